/*
 * Gives a Tcl interpreter commands that find, create, select and release kernel objects and call
 * the commands of their classes. The handlers keep no state of their own: the current object lives
 * in the kernel server, where sel sets it and psel and call read it. Objects cross into Tcl as
 * path strings through pathObj and come back through a lookup, so a script holds no pointer. For
 * call, convert turns words into typed arguments, the class's handler runs, and outputObj turns
 * its outputs into the Tcl result.
 */
#include "script/ntclbinding.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include "kernel/nlog.h"
#include <tcl.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

nKernelServer* ks()
{
    return nKernelServer::Instance();
}

int fail(Tcl_Interp* interp, const nString& text)
{
    // The message becomes the interpreter's result, where Tcl looks for error text; returning
    // TCL_ERROR lets a handler report and leave in one statement.
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.Get(), text.Length()));
    return TCL_ERROR;
}

Tcl_Obj* pathObj(const nRoot* obj)
{
    // Null becomes the empty string, which convert reads back as null, so a null output can be
    // passed on as an argument.
    if (!obj)
        return Tcl_NewStringObj("", 0);
    nString path = obj->GetFullName();
    return Tcl_NewStringObj(path.Get(), path.Length());
}

// The object at the path of objv[1], or null with the error set.
nRoot* objectArg(Tcl_Interp* interp, Tcl_Obj* path, const char* fn)
{
    nRoot* obj = ks()->Lookup(Tcl_GetString(path));
    if (!obj)
        fail(interp, nString::Printf("%s: no object '%s'", fn, Tcl_GetString(path)));
    return obj;
}

int tclNew(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "class path");
        return TCL_ERROR;
    }
    const char* className = Tcl_GetString(objv[1]);
    const char* path = Tcl_GetString(objv[2]);
    nRoot* obj = ks()->New(className, path);
    if (!obj)
        return fail(interp, nString::Printf("new: can't create '%s' of class '%s'", path, className));
    Tcl_SetObjResult(interp, pathObj(obj));
    return TCL_OK;
}

int tclLookup(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path");
        return TCL_ERROR;
    }
    // A path that leads nowhere is no error here: the script gets "" and can test for it, while
    // sel and delete fail on the same path.
    Tcl_SetObjResult(interp, pathObj(ks()->Lookup(Tcl_GetString(objv[1]))));
    return TCL_OK;
}

int tclExists(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path");
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(ks()->Lookup(Tcl_GetString(objv[1])) != nullptr));
    return TCL_OK;
}

int tclSel(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path");
        return TCL_ERROR;
    }
    nRoot* obj = objectArg(interp, objv[1], "sel");
    if (!obj)
        return TCL_ERROR;
    // Later call commands go to this object until another sel, or other code that sets the current
    // object, changes it.
    ks()->SetCwd(obj);
    Tcl_SetObjResult(interp, pathObj(obj));
    return TCL_OK;
}

int tclPsel(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, "");
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, pathObj(ks()->GetCwd()));
    return TCL_OK;
}

int tclDelete(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "path");
        return TCL_ERROR;
    }
    nRoot* obj = objectArg(interp, objv[1], "delete");
    if (!obj)
        return TCL_ERROR;
    // Compared by pointer, so any spelling of a path that leads to the root is caught.
    if (obj == ks()->GetRoot())
        return fail(interp, "delete: can't delete the root object");
    // Gives up a reference rather than destroying the object outright, so the object may outlive
    // the command while others hold it.
    obj->Release();
    return TCL_OK;
}

bool convert(Tcl_Obj* value, nArg::Type type, nArg* arg)
{
    // Returns false when the word doesn't fit the type. The Tcl getters receive no interpreter and
    // so leave no message; tclCall writes one that names the argument.
    switch (type) {
    case nArg::Int: {
        double d;
        if (Tcl_GetDoubleFromObj(nullptr, value, &d) != TCL_OK)
            return false;
        // Whole numbers are read as doubles, so "3.7" gives 3 and "-3.7" gives -3. Cutting the
        // fraction before the range check lets 2147483647.9 pass as 2147483647, while 2147483648
        // is refused.
        d = std::trunc(d);
        // The negated form also refuses a NaN, for which both comparisons are false; converting
        // such a value or one out of range to int would be undefined.
        if (!(d >= INT_MIN && d <= INT_MAX))
            return false;
        arg->SetI(int(d));
        return true;
    }
    case nArg::Float: {
        double d;
        if (Tcl_GetDoubleFromObj(nullptr, value, &d) != TCL_OK)
            return false;
        arg->SetF(float(d));
        return true;
    }
    case nArg::String:
        arg->SetS(Tcl_GetString(value));
        return true;
    case nArg::Bool: {
        int b;
        // Tcl's own spellings are accepted: numbers, true and false, yes and no, on and off.
        if (Tcl_GetBooleanFromObj(nullptr, value, &b) != TCL_OK)
            return false;
        arg->SetB(b != 0);
        return true;
    }
    case nArg::Object: {
        const char* path = Tcl_GetString(value);
        nRoot* obj = *path ? ks()->Lookup(path) : nullptr;
        arg->SetO(obj);
        // An empty path is a valid null object; a path that is not empty but finds nothing is a
        // failed conversion.
        return obj || !*path;
    }
    default:
        return false;
    }
}

const char* typeDescription(nArg::Type type)
{
    switch (type) {
    case nArg::Int: return "an int";
    case nArg::Float: return "a float";
    case nArg::Bool: return "a bool";
    case nArg::Object: return "the path of an object";
    default: return "a string";
    }
}

Tcl_Obj* outputObj(const nArg* arg)
{
    switch (arg->GetType()) {
    case nArg::Int: return Tcl_NewIntObj(arg->GetI());
    // The float widens to a double, so Tcl may show more digits than were set: 0.1f reads as
    // 0.10000000149011612.
    case nArg::Float: return Tcl_NewDoubleObj(arg->GetF());
    case nArg::String: return Tcl_NewStringObj(arg->GetS(), -1);
    case nArg::Bool: return Tcl_NewBooleanObj(arg->GetB());
    case nArg::Object: return pathObj(static_cast<const nRoot*>(arg->GetO()));
    default: return Tcl_NewObj();
    }
}

int tclCall(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "command ?arg ...?");
        return TCL_ERROR;
    }
    nRoot* obj = ks()->GetCwd();
    const char* name = Tcl_GetString(objv[1]);
    const nCmdProto* proto = obj->GetClass()->FindCmdByName(name);
    // A command that is declared but has no handler is reported like an unknown one, since there
    // is nothing to run.
    if (!proto || !proto->GetHandler())
        return fail(interp, nString::Printf("%s: no command '%s'", obj->GetClass()->GetName(), name));
    // The words "call" and the command name don't count: "call setlevelname a" has objc 3 and
    // gives 1 argument. The count must match exactly, as no argument is optional.
    int given = objc - 2;
    if (given != proto->GetNumInArgs())
        return fail(interp, nScriptServer::CmdExpectation(obj, proto) +
                                nString::Printf(", got %d argument%s", given, given == 1 ? "" : "s"));
    nCmd cmd(proto);
    for (int i = 0; i < given; i++) {
        // Every argument is converted before the handler runs, so a bad third argument leaves the
        // object untouched by the first two.
        if (!convert(objv[i + 2], proto->GetInType(i), cmd.GetInArg(i)))
            return fail(interp, nScriptServer::CmdExpectation(obj, proto) +
                                    nString::Printf(", argument %d '%s' is not %s", i + 1,
                                                    Tcl_GetString(objv[i + 2]), typeDescription(proto->GetInType(i))));
    }
    try {
        proto->GetHandler()(obj, &cmd);
    } catch (const std::exception& e) {
        // a fatal error trapped by a caller must not unwind through Tcl
        return fail(interp, nString::Printf("%s failed: %s", name, e.what()));
    }
    cmd.Rewind();
    // A single output is returned bare, so a script can use it directly; several come back as a
    // Tcl list in the order of the outputs.
    if (cmd.GetNumOutArgs() == 1) {
        Tcl_SetObjResult(interp, outputObj(cmd.GetOutArg(0)));
    } else if (cmd.GetNumOutArgs() > 1) {
        Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
        for (int i = 0; i < cmd.GetNumOutArgs(); i++)
            Tcl_ListObjAppendElement(nullptr, list, outputObj(cmd.GetOutArg(i)));
        Tcl_SetObjResult(interp, list);
    }
    return TCL_OK;
}

int tclPuts(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    // With two words the second is the text even if it reads "-nonewline". A channel name is not
    // accepted: "puts stdout hi" ends in the usage error.
    bool noNewline = objc == 3 && strcmp(Tcl_GetString(objv[1]), "-nonewline") == 0;
    if (objc != 2 && !noNewline) {
        Tcl_WrongNumArgs(interp, 1, objv, "?-nonewline? text");
        return TCL_ERROR;
    }
    // The text is passed as an argument and not as the format, so a percent sign in it prints as
    // it is.
    n_printf(noNewline ? "%s" : "%s\n", Tcl_GetString(objv[objc - 1]));
    return TCL_OK;
}

}  // namespace

void nTclBinding::Register(Tcl_Interp* interp)
{
    // Creating a command replaces one of the same name, so puts here takes the place of Tcl's own
    // and writes to the log.
    Tcl_CreateObjCommand(interp, "new", tclNew, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "lookup", tclLookup, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "exists", tclExists, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "sel", tclSel, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "psel", tclPsel, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "delete", tclDelete, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "call", tclCall, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "puts", tclPuts, nullptr, nullptr);
}

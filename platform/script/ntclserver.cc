/*
 * Runs Tcl scripts in one interpreter that lives as long as the server, so procs and variables set
 * by one run are there for the next. Run and RunScript pass their text through Evaluate, while
 * RunFunction invokes a command directly; Logged then reports failures and passes the outcome on.
 */
#include "script/ntclserver.h"
#include "script/ntclbinding.h"
#include "script/nkeepalive.h"
#include "kernel/nlog.h"
#include "file/nfileserver2.h"
#include <tcl.h>
#include <mutex>

nTclServer::nTclServer()
{
    // Tcl must be initialised before an interpreter is created; the flag makes simultaneous first
    // constructions wait for that.
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { Tcl_FindExecutable(nullptr); });
    interp = Tcl_CreateInterp();
    // The restriction comes first and the object commands are added afterwards to the reduced set.
    Tcl_MakeSafe(interp);
    nTclBinding::Register(interp);
}

nTclServer::~nTclServer()
{
    Tcl_DeleteInterp(interp);
}

bool nTclServer::Evaluate(Tcl_Interp* in, const std::string& text, const char* file, nString& result)
{
    nFileServer2::ScriptScope scope;
    int status = Tcl_EvalEx(in, text.data(), int(text.size()), 0);
    const char* answer = Tcl_GetStringResult(in);
    // A script that ends with return at its top level has succeeded too, and its value is the
    // result.
    if (status == TCL_OK || status == TCL_RETURN) {
        result = answer;
        return true;
    }
    if (file)
        result.Format("%s:%d: %s", file, Tcl_GetErrorLine(in), answer);
    else
        result = answer;
    return false;
}

bool nTclServer::Logged(bool ok, const nString& result)
{
    if (!ok)
        n_printf("nTclServer: %s\n", result.Get());
    return ok;
}

bool nTclServer::Run(const char* text, nString& result)
{
    // The script can release objects through delete while it runs, so keep spans the whole call,
    // including the logging after it.
    nKeepAlive keep(this);
    return Logged(Evaluate(interp, text, nullptr, result), result);
}

bool nTclServer::RunScript(const char* file, nString& result)
{
    nKeepAlive keep(this);
    std::string text;
    if (!nFileServer2::Instance()->ReadFile(file, text)) {
        result.Format("can't read '%s'", file);
        return Logged(false, result);
    }
    return Logged(Evaluate(interp, text, file, result), result);
}

bool nTclServer::RunFunction(const char* name, nString& result)
{
    nKeepAlive keep(this);
    Tcl_CmdInfo info;
    if (!Tcl_GetCommandInfo(interp, name, &info)) {
        result.Format("no function '%s'", name);
        n_printf("nTclServer: no function '%s'\n", name);
        return false;
    }
    // The name is the whole command, one word that is never parsed: "spin 3" would be looked up as
    // a command of that name, not as spin with an argument.
    Tcl_Obj* call = Tcl_NewStringObj(name, -1);
    // A new Tcl object starts with no references; holding one across the call keeps it alive until
    // it is released below.
    Tcl_IncrRefCount(call);
    nFileServer2::ScriptScope scope;
    int status = Tcl_EvalObjv(interp, 1, &call, 0);
    Tcl_DecrRefCount(call);
    result = Tcl_GetStringResult(interp);
    return Logged(status == TCL_OK || status == TCL_RETURN, result);
}

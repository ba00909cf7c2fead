/*
 * Replays a parsed list of statements as operations on a live object tree. Run hands each one to
 * New, Sel or Call, which share a cursor: the current object and its depth below the root. Sel
 * moves that cursor through Walk, New creates relative to it, and Call converts the values with
 * Convert before running the handler on it. Failures travel as a false or null result with the
 * text kept in one error string, to which Run adds file and line. A failed run leaves what it has
 * already built in place for the caller to release.
 */
#include "script/nobjectloader.h"
#include "script/nscriptserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <locale.h>
#include <strings.h>

namespace {

// Splits at slashes and drops empty pieces, so "a//b/" gives "a" and "b", and "" or "/" gives no
// parts at all. "." and ".." come through as ordinary parts for the caller to judge.
std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Wording for error messages. String and Word both end in the default.
const char* describe(const nScriptValue& value)
{
    switch (value.kind) {
    case nScriptValue::Nil: return "nil";
    case nScriptValue::Bool: return "a boolean";
    case nScriptValue::Number: return "a number";
    case nScriptValue::Path: return "an object";
    default: return "a string";
    }
}

const char* typeName(nArg::Type type)
{
    switch (type) {
    case nArg::Int: return "an int";
    case nArg::Float: return "a float";
    case nArg::Bool: return "a bool";
    case nArg::Object: return "the path of an object";
    default: return "a string";
    }
}

// A Tcl word read as a number, in the C locale.
bool wordNumber(const std::string& word, double& out)
{
    // Created on the first call and kept for the life of the process. Passing it to strtod_l keeps
    // "1.5" readable when the process locale uses a decimal comma.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const char* s = word.c_str();
    while (*s == ' ' || *s == '\t')
        s++;
    char* end = nullptr;
    out = strtod_l(s, &end, cLocale);
    while (end && (*end == ' ' || *end == '\t'))
        end++;
    // Something must have been read and nothing but blanks may follow: "12 " passes, while "",
    // "12x" and "nan" do not. Infinity does pass here; intFrom refuses it for ints.
    return end != s && *end == '\0' && !std::isnan(out);
}

// A Tcl word read as a boolean, as Tcl reads one.
bool wordBool(const std::string& word, bool& out)
{
    static const char* const yes[] = {"1", "true", "yes", "on"};
    static const char* const no[] = {"0", "false", "no", "off"};
    for (const char* w : yes)
        if (strcasecmp(word.c_str(), w) == 0)
            return out = true, true;
    for (const char* w : no)
        if (strcasecmp(word.c_str(), w) == 0)
            return out = false, true;
    // Other numbers count by value, so "2" is true and "0.0" is false. Anything else, such as
    // "maybe", is no boolean.
    double d;
    if (wordNumber(word, d)) {
        out = d != 0.0;
        return true;
    }
    return false;
}

// 3.9 becomes 3 and -3.9 becomes -3. With a 32-bit int, 2147483647.5 still fits as 2147483647, but
// 2147483648 is refused. NaN fails both comparisons, so it is refused before the cast, which would
// be undefined for it.
bool intFrom(double d, nArg* arg)
{
    // the conversion truncates toward zero; the bounds keep it in range
    if (!(d > INT_MIN - 1.0 && d < INT_MAX + 1.0))
        return false;
    arg->SetI(int(d));
    return true;
}

}  // namespace

// The cursor starts on the file's own object at depth 0. The file name is kept as a pointer, so
// the caller's string must outlive the loader.
nObjectLoader::nObjectLoader(nRoot* r, const char* f) : root(r), current(r), file(f)
{
}

// Returns false in every case so that callers can record the text and leave in one statement.
bool nObjectLoader::Fail(const std::string& what)
{
    error = what;
    return false;
}

bool nObjectLoader::Run(const nScriptStatements& statements, nString& reason)
{
    for (const nScriptStatement& statement : statements) {
        bool ok;
        if (statement.name == "new")
            ok = New(statement);
        else if (statement.name == "sel")
            ok = Sel(statement);
        else if (statement.name == "call")
            ok = Call(statement);
        else
            ok = Fail("found '" + statement.name + "': an object file holds only new, sel and call");
        // A command may have deleted objects, including the one it ran on. Both references are
        // tested before the next statement uses them, and only after a success, so that a
        // statement's own error is not overwritten.
        if (ok && !root.isvalid())
            ok = Fail("the file's own object is gone");
        else if (ok && !current.isvalid())
            ok = Fail("the current object is gone");
        if (!ok) {
            reason.Format("%s:%d: %s", file, statement.line, error.c_str());
            return false;
        }
    }
    return true;
}

// Follows the path part by part while counting levels below the root. From the root, "kid/../.."
// goes to depth 1, back to 0, and is then refused at the second "..". An empty path gives the
// starting object. The depth limit is not applied here; Sel does that.
nRoot* nObjectLoader::Walk(nRoot* from, int fromDepth, const std::string& path, int& outDepth)
{
    nRoot* at = from;
    outDepth = fromDepth;
    for (const std::string& part : components(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (outDepth == 0) {
                Fail("'" + path + "' leaves the file's object");
                return nullptr;
            }
            // The depth is above 0 here, so the parent is still the root or something below it.
            at = at->GetParent();
            outDepth--;
            continue;
        }
        at = at->Find(part.c_str());
        outDepth++;
        if (!at) {
            Fail("no object '" + path + "' in the file's object");
            return nullptr;
        }
    }
    return at;
}

bool nObjectLoader::New(const nScriptStatement& statement)
{
    const auto& args = statement.args;
    if (args.size() != 2 || args[0].kind == nScriptValue::Path || args[1].kind == nScriptValue::Path ||
        (args[0].kind != nScriptValue::String && args[0].kind != nScriptValue::Word) ||
        (args[1].kind != nScriptValue::String && args[1].kind != nScriptValue::Word))
        return Fail("new takes a class and a name");
    const std::string& className = args[0].text;
    const std::string& name = args[1].text;
    std::vector<std::string> parts = components(name);
    // Refuses absolute names and names made of slashes alone. The loop after it refuses dot parts,
    // so the depth sum below can count each part as one level down.
    if (name.empty() || name[0] == '/' || parts.empty())
        return Fail("new: '" + name + "' is not a name below the current object");
    for (const std::string& part : parts)
        if (part == "." || part == "..")
            return Fail("new: '" + name + "' is not a name below the current object");
    // At depth 98 the name "a/b" reaches 100 and is accepted, while "a/b/c" would reach 101.
    if (depth + int(parts.size()) > MaxDepth)
        return Fail("new: nested deeper than " + std::to_string(MaxDepth));
    nKernelServer* ks = nKernelServer::Instance();
    if (!ks->FindClass(className.c_str()))
        return Fail("new: unknown class '" + className + "'");
    nRoot* obj;
    {
        // The name is relative, so the kernel's current directory has to be the loader's current
        // object during creation. The cursor itself stays where it was; a sel has to follow to
        // enter the new object.
        nCwdGuard guard(current.get());
        obj = ks->New(className.c_str(), name.c_str());
    }
    if (!obj)
        return Fail("new: can't create '" + name + "' of class '" + className + "'");
    return true;
}

bool nObjectLoader::Sel(const nScriptStatement& statement)
{
    const auto& args = statement.args;
    if (args.size() != 1 || (args[0].kind != nScriptValue::String && args[0].kind != nScriptValue::Word))
        return Fail("sel takes one path");
    const std::string& path = args[0].text;
    if (!path.empty() && path[0] == '/')
        return Fail("sel: '" + path + "' leaves the file's object");
    int newDepth;
    nRoot* obj = Walk(current.get(), depth, path, newDepth);
    if (!obj)
        return false;
    // New's check does not count objects that a command created by itself, so the limit is tested
    // here too.
    if (newDepth > MaxDepth)
        return Fail("sel: nested deeper than " + std::to_string(MaxDepth));
    // Object and depth change together, and only once every check has passed. Walk relies on the
    // pair matching to stop at the root.
    current = obj;
    depth = newDepth;
    return true;
}

nRoot* nObjectLoader::ObjectArgument(const std::string& path)
{
    int ignored;
    if (path.empty() || path[0] != '/')
        return Walk(current.get(), depth, path, ignored);
    std::string top = root->GetFullName().Std();
    if (path == top)
        return root.get();
    // The slash at the end makes the comparison stop at a whole name. With the root at
    // "/usr/ship", "/usr/ship/gun" continues as "gun", but "/usr/ship2/gun" does not match.
    std::string prefix = top == "/" ? top : top + "/";
    if (path.compare(0, prefix.size(), prefix) != 0) {
        Fail("'" + path + "' is not an object of the file");
        return nullptr;
    }
    // The remainder is walked from depth 0, so a ".." in an absolute name can't climb past the
    // root either.
    return Walk(root.get(), 0, path.substr(prefix.size()), ignored);
}

// A Word has no type of its own and is read as whatever the prototype asks for. Other kinds must
// match the prototype: the number 5 is refused for a string input, while the Word "5" is accepted
// for a string, an int or a float.
bool nObjectLoader::Convert(const nScriptValue& value, const nCmdProto* proto, int i, nCmd& cmd)
{
    nArg* arg = cmd.GetInArg(i);
    nArg::Type type = proto->GetInType(i);
    bool word = value.kind == nScriptValue::Word;
    double number = value.number;
    bool flag = value.b;
    bool ok = false;
    switch (type) {
    case nArg::Int:
        ok = (word ? wordNumber(value.text, number) : value.kind == nScriptValue::Number) && intFrom(number, arg);
        break;
    case nArg::Float:
        ok = word ? wordNumber(value.text, number) : value.kind == nScriptValue::Number;
        if (ok)
            arg->SetF(float(number));
        break;
    case nArg::String:
        ok = word || value.kind == nScriptValue::String;
        if (ok)
            arg->SetS(value.text.c_str());
        break;
    case nArg::Bool:
        ok = word ? wordBool(value.text, flag) : value.kind == nScriptValue::Bool;
        if (ok)
            arg->SetB(flag);
        break;
    case nArg::Object:
        // Nil and the empty Word both mean no object. An empty Path does not; it walks to the
        // current object.
        if (value.kind == nScriptValue::Nil || (word && value.text.empty())) {
            arg->SetO(nullptr);
            return true;
        }
        if (value.kind == nScriptValue::Path || word) {
            nRoot* obj = ObjectArgument(value.text);
            if (!obj) {
                // ObjectArgument has already stored its reason, so the command and the argument
                // position are put in front of it.
                error = nScriptServer::CmdExpectation(current.get(), proto).Std() +
                        ", argument " + std::to_string(i + 1) + ": " + error;
                return false;
            }
            arg->SetO(obj);
            return true;
        }
        break;
    default:
        break;
    }
    if (ok)
        return true;
    // A Word is quoted in the message, other values are named by kind. A Number fails for an Int
    // input only in intFrom, hence the separate range text.
    std::string found = word ? "'" + value.text + "' is not " + typeName(type)
                             : std::string("is ") + (type == nArg::Int && value.kind == nScriptValue::Number
                                                         ? "out of the int range"
                                                         : describe(value));
    return Fail(nScriptServer::CmdExpectation(current.get(), proto).Std() + ", argument " +
                std::to_string(i + 1) + " " + found);
}

bool nObjectLoader::Call(const nScriptStatement& statement)
{
    const auto& args = statement.args;
    if (args.empty() || (args[0].kind != nScriptValue::String && args[0].kind != nScriptValue::Word))
        return Fail("call takes the name of a command first");
    nRoot* obj = current.get();
    const std::string& name = args[0].text;
    const nCmdProto* proto = obj->GetClass()->FindCmdByName(name.c_str());
    // A prototype without a handler can't be run, so it is reported like an unknown command.
    if (!proto || !proto->GetHandler())
        return Fail(std::string(obj->GetClass()->GetName()) + ": no command '" + name + "'");
    int given = int(args.size()) - 1;
    // The count must match exactly; there are no default or optional inputs.
    if (given != proto->GetNumInArgs())
        return Fail(nScriptServer::CmdExpectation(obj, proto).Std() + ", got " + std::to_string(given) +
                    (given == 1 ? " argument" : " arguments"));
    nCmd cmd(proto);
    for (int i = 0; i < given; i++)
        if (!Convert(args[size_t(i) + 1], proto, i, cmd))
            return false;
    // Outputs get their declared types before the handler runs. Their values are dropped with cmd
    // afterwards.
    for (int i = 0; i < proto->GetNumOutArgs(); i++)
        cmd.GetOutArg(i)->Reset(proto->GetOutType(i));
    cmd.Rewind();
    // An exception becomes an ordinary load error with a line number. The guard sits inside the
    // try, so it is undone before the error is recorded. The handler may have deleted obj, so
    // don't touch it after this; Run tests the references instead.
    try {
        nCwdGuard guard(obj);
        proto->GetHandler()(obj, &cmd);
    } catch (const std::exception& e) {
        return Fail(name + " failed: " + e.what());
    }
    return true;
}

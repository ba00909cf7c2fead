/*
 * Turns an object tree into a text of statements and builds a tree back from such a text. Saving
 * goes from SaveObject through SaveToString to the recursive WriteObject, whose SaveCmds calls
 * come back into GetCmd and PutCmd. Those calls share the output string, the indent depth, the
 * saved root and the object being written, so SaveToString sets these up and restores them
 * afterwards. Loading checks the header, the end marker and the syntax before it creates anything,
 * then lets nObjectLoader carry out the statements.
 */
#include "script/npersistserver.h"
#include "script/nluacallparser.h"
#include "script/nobjectloader.h"
#include "script/ntclcallparser.h"
#include "script/nkeepalive.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "file/nfileserver2.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A Lua string literal no value can end early: quotes, backslashes and
// control bytes are escaped, the latter as three-digit decimal escapes.
void appendString(std::string& out, const char* s)
{
    out += '\'';
    // Read as unsigned bytes, since with a signed char the bytes from 0x80 up would be negative
    // and taken for control bytes. As it is, they are copied unchanged.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++) {
        switch (*p) {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        default:
            if (*p < 0x20 || *p == 0x7f) {
                char buf[8];
                // Three digits are needed because Lua takes up to three after a backslash. Byte 1
                // followed by the character 2 is written \0012; a short \12 would read back as a
                // newline.
                snprintf(buf, sizeof buf, "\\%03u", unsigned(*p));
                out += buf;
            } else {
                out += char(*p);
            }
        }
    }
    out += '\'';
}

// "%.9g" in the C locale; infinities and NaN as expressions Lua reads back.
// Negative zero is written as 0, since Lua reads "-0" as 0 anyway.
void appendFloat(std::string& out, float f)
{
    if (f == 0.0f) {
        out += '0';
    } else if (std::isnan(f)) {
        out += "0/0";
    } else if (std::isinf(f)) {
        out += f > 0 ? "1/0" : "-1/0";
    } else {
        char buf[32];
        // Nine significant digits are enough to get the same float back: 0.1f is written as
        // 0.100000001. to_chars ignores the locale and adds no terminator, so the length comes
        // from res.ptr.
        auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 9);
        out.append(buf, res.ptr);
    }
}

// Objects are handled in PutCmd, which knows the object being written; one passed here would come
// out as nil.
void appendValue(std::string& out, const nArg* arg)
{
    switch (arg->GetType()) {
    case nArg::Int: out += std::to_string(arg->GetI()); break;
    case nArg::Float: appendFloat(out, arg->GetF()); break;
    case nArg::String: appendString(out, arg->GetS()); break;
    case nArg::Bool: out += arg->GetB() ? "true" : "false"; break;
    default: out += "nil"; break;
    }
}

// "$key...$" in the header line.
bool headerField(const std::string& line, const char* key, std::string& value)
{
    // The key carries its own "$" and ":", so for "$class:" the header "$class:nroot$" gives
    // "nroot". A missing closing "$" or an empty value counts as no field.
    size_t start = line.find(key);
    if (start == std::string::npos)
        return false;
    start += strlen(key);
    size_t end = line.find('$', start);
    if (end == std::string::npos)
        return false;
    value = line.substr(start, end - start);
    return !value.empty();
}

struct Header
{
    std::string parser;
    std::string className;
    bool marked = false;  // the file must end with the end marker
};

bool parseHeader(const std::string& text, Header& header)
{
    // Just the first line is examined. Without a newline find gives npos, and substr then takes
    // the whole text.
    std::string line = text.substr(0, text.find('\n'));
    bool comment = line.rfind("--", 0) == 0 || line.rfind("#", 0) == 0;
    // Files whose header lacks this mark are accepted without an end marker.
    header.marked = line.find(" $end$") != std::string::npos;
    return comment && headerField(line, "$parser:", header.parser) && headerField(line, "$class:", header.className);
}

const char* const LuaParser = "nluaserver";
const char* const TclParser = "ntclserver";

// The end marker's line in the parser's comment form.
std::string endMarker(const std::string& parser)
{
    // Any name other than the Tcl one gets the Lua form, so Load rejects unknown parsers before
    // asking.
    return parser == TclParser ? "# $end$" : "-- $end$";
}

// Whether the last line that is not blank is the end marker.
bool endsWithMarker(const std::string& text, const std::string& marker)
{
    size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos || end + 1 < marker.size())
        return false;
    // The marker must fill its line from the first column: "call('x') -- $end$" does not count,
    // but blank lines after the marker do no harm. The length test above keeps this subtraction
    // from wrapping around.
    size_t start = end + 1 - marker.size();
    return text.compare(start, marker.size(), marker) == 0 && (start == 0 || text[start - 1] == '\n');
}

void releaseObject(nRoot* obj)
{
    obj->Remove();
    obj->Release();
}

// The path from one object of a saved tree to another: "..", "kid/n", ".".
std::string relativePath(const nRoot* from, const nRoot* to)
{
    // Lists the target and its ancestors, deepest first. The second loop climbs from the start,
    // adding ".." until it meets one of them, then goes down the list backwards. From /a/b/c to
    // /a/d/e it climbs twice to a and gives "../../d/e".
    std::vector<const nRoot*> down;
    for (const nRoot* at = to; at; at = at->GetParent())
        down.push_back(at);
    std::string path;
    for (const nRoot* at = from; at; at = at->GetParent()) {
        auto common = std::find(down.begin(), down.end(), at);
        if (common == down.end()) {
            path += path.empty() ? ".." : "/..";
            continue;
        }
        for (auto it = std::make_reverse_iterator(common); it != down.rend(); ++it) {
            if (!path.empty())
                path += '/';
            path += (*it)->GetName();
        }
        return path.empty() ? "." : path;
    }
    return path;
}

// The top object counts as inside itself, and a null object is inside nothing.
bool isInside(const nRoot* obj, const nRoot* top)
{
    for (; obj; obj = obj->GetParent())
        if (obj == top)
            return true;
    return false;
}

}  // namespace

nPersistServer::nPersistServer()
{
    nKernelServer::Instance()->SetPersistence(this);
}

nPersistServer::~nPersistServer()
{
    nKernelServer* ks = nKernelServer::Instance();
    // Another persistence object may have been registered since, and the kernel server may already
    // be gone; in both cases there is nothing to take back.
    if (ks && ks->GetPersistence() == this)
        ks->SetPersistence(nullptr);
}

nCmd* nPersistServer::GetCmd(nRoot* obj, nFourCC code)
{
    const nCmdProto* proto = obj->GetClass() ? obj->GetClass()->FindCmdById(code) : nullptr;
    if (!proto) {
        char buf[5];
        n_error("nPersistServer::GetCmd(): class '%s' has no command '%s'\n",
                obj->GetClass() ? obj->GetClass()->GetName() : "?", n_fourcc2str(code, buf));
    }
    // There is one pending command at a time. A second GetCmd destroys the first, so each one must
    // be filled and put before the next is asked for.
    pendingCmd = std::make_unique<nCmd>(proto);
    return pendingCmd.get();
}

bool nPersistServer::PutCmd(nCmd* cmd)
{
    // This local hides the member of the same name, which WriteObjectArgument uses for the object
    // being written.
    bool writing = out != nullptr;
    if (writing) {
        WriteIndent();
        *out += "call(";
        appendString(*out, cmd->GetProto()->GetName().c_str());
        for (int i = 0; i < cmd->GetNumInArgs(); i++) {
            *out += ", ";
            if (cmd->GetInArg(i)->GetType() == nArg::Object)
                WriteObjectArgument(static_cast<const nRoot*>(cmd->GetInArg(i)->GetO()), cmd);
            else
                appendValue(*out, cmd->GetInArg(i));
        }
        *out += ")\n";
    }
    // Frees a command that came from GetCmd, whether or not it was written, so the caller's
    // pointer is dead after this. A command from elsewhere stays with its owner.
    if (cmd == pendingCmd.get())
        pendingCmd.reset();
    return writing;
}

// Objects of the saved tree by their path from the object being written; the
// reader reaches no other object, so anything else is written as nil.
void nPersistServer::WriteObjectArgument(const nRoot* obj, const nCmd* cmd)
{
    // The path starts at the object being written because the loader resolves it from its current
    // object. For a sibling named gun it is '../gun'.
    if (obj && isInside(obj, savedRoot) && writing) {
        *out += "lookup(";
        appendString(*out, relativePath(writing, obj).c_str());
        *out += ')';
        return;
    }
    if (obj)
        n_printf("nPersistServer: '%s' of '%s' is outside the saved object '%s', written as nil\n",
                 obj->GetFullName().Get(), cmd->GetProto()->GetName().c_str(), savedRoot->GetFullName().Get());
    *out += "nil";
}

void nPersistServer::WriteIndent()
{
    out->append(size_t(depth) * 4, ' ');
}

bool nPersistServer::WriteObject(nRoot* obj)
{
    // Not set back after a child returns. That works because the object's own commands are written
    // before its children; a command written after the loop would get paths relative to the wrong
    // object.
    writing = obj;
    if (!obj->SaveCmds(this)) {
        n_printf("nPersistServer: the save commands of '%s' failed\n", obj->GetFullName().Get());
        return false;
    }
    for (nRoot* child = obj->GetHead(); child; child = child->GetSucc()) {
        WriteIndent();
        *out += "new(";
        appendString(*out, child->GetClass()->GetName());
        *out += ", ";
        appendString(*out, child->GetName());
        *out += ")\n";
        // Each child's sel is paired with a sel('..') after its subtree, so the reader is back on
        // this object when the next new comes.
        WriteIndent();
        *out += "sel(";
        appendString(*out, child->GetName());
        *out += ")\n";
        depth++;
        bool ok = WriteObject(child);
        // Done before the result is tested, so the depth is balanced on failure too.
        depth--;
        if (!ok)
            return false;
        WriteIndent();
        *out += "sel('..')\n";
    }
    return true;
}

bool nPersistServer::SaveToString(nRoot* obj, std::string& text)
{
    // a save command may itself save another object, or fail with a
    // trapped fatal error: the outer writer comes back on every path
    struct OuterWriter
    {
        nPersistServer* ps;
        std::string* out;
        int depth;
        // Holds a command the outer save was still filling. Moving it here keeps the caller's
        // pointer valid while the inner save uses pendingCmd for its own.
        std::unique_ptr<nCmd> cmd;
        nRoot* savedRoot;
        nRoot* writing;
        ~OuterWriter()
        {
            ps->out = out;
            ps->depth = depth;
            ps->pendingCmd = std::move(cmd);
            ps->savedRoot = savedRoot;
            ps->writing = writing;
        }
    } outer{this, out, depth, std::move(pendingCmd), savedRoot, writing};

    text = "-- $parser:nluaserver$ $class:";
    text += obj->GetClass()->GetName();
    text += "$ $end$\n";
    out = &text;
    depth = 0;
    savedRoot = obj;
    // On failure the text holds a partial file without its end marker, and the caller must discard
    // it.
    if (!WriteObject(obj))
        return false;
    text += endMarker(LuaParser) + "\n";
    return true;
}

bool nPersistServer::SaveObject(nRoot* obj, const char* path)
{
    // The whole text is built in memory first, so a failing save command leaves the directory and
    // the existing file untouched.
    std::string text;
    if (!SaveToString(obj, text))
        return false;
    nFileServer2* fs = nFileServer2::Instance();
    nString dir = nString(path).ExtractDirName();
    if (!dir.IsEmpty())
        fs->MakePath(dir.Get());
    if (!fs->WriteFile(path, text)) {
        n_printf("nPersistServer: can't write '%s'\n", path);
        return false;
    }
    return true;
}

// Every check up to the creation of the root works on the text alone, so a failure there leaves
// the object tree as it was.
nRoot* nPersistServer::Load(const char* path, const char* name, nString& reason)
{
    nKernelServer* ks = nKernelServer::Instance();
    std::string text;
    if (!nFileServer2::Instance()->ReadFile(path, text)) {
        reason = "can't read the file";
        return nullptr;
    }
    Header header;
    if (!parseHeader(text, header)) {
        reason = "no header line naming the parser and the class";
        return nullptr;
    }
    if (header.parser != LuaParser && header.parser != TclParser) {
        reason.Format("unknown parser '%s'", header.parser.c_str());
        return nullptr;
    }
    // Tested before parsing, because a file cut off between two statements would still parse and
    // load as a smaller tree.
    if (header.marked && !endsWithMarker(text, endMarker(header.parser))) {
        reason = "the end marker is missing: the file is cut short";
        return nullptr;
    }
    nScriptStatements statements;
    int line = 0;
    std::string error;
    bool parsed = header.parser == LuaParser ? nLuaCallParser::Parse(text, statements, line, error)
                                             : nTclCallParser::Parse(text, statements, line, error);
    if (!parsed) {
        reason.Format("%s:%d: %s (an object file holds only new, sel and call with literal arguments)", path, line,
                      error.c_str());
        return nullptr;
    }
    // Asked separately so that an unknown class gets its own reason, apart from a failed creation.
    if (!ks->FindClass(header.className.c_str())) {
        reason.Format("unknown class '%s'", header.className.c_str());
        return nullptr;
    }
    nRoot* root = ks->New(header.className.c_str(), name);
    if (!root) {
        reason.Format("can't create '%s'", name);
        return nullptr;
    }

    // A command in the file may delete the root. This reference shows whether it still exists, so
    // a failed load does not release it a second time.
    nRef<nRoot> rootRef(root);
    bool ok;
    {
        nFileServer2::DataScope scope;
        nCwdGuard guard(root);
        ok = nObjectLoader(root, path).Run(statements, reason);
    }
    // Run tests the root after each statement, so the raw pointer is still good after a success.
    if (ok)
        return root;
    // everything the file made is below its object
    if (rootRef.isvalid())
        releaseObject(root);
    return nullptr;
}

nRoot* nPersistServer::LoadObject(const char* path, const char* name, nString* reason)
{
    nKeepAlive keep(this);
    nString why;
    nRoot* obj = Load(path, name, why);
    if (!obj)
        n_printf("nPersistServer: can't load '%s': %s\n", path, why.Get());
    // The caller's string is written on failure only and may be null; the log line above appears
    // either way.
    if (!obj && reason)
        *reason = why;
    return obj;
}

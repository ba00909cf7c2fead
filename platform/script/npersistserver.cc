#include "script/npersistserver.h"
#include "script/nscriptserver.h"
#include "script/nkeepalive.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "file/nfileserver2.h"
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
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++) {
        switch (*p) {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        default:
            if (*p < 0x20 || *p == 0x7f) {
                char buf[8];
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
        auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 9);
        out.append(buf, res.ptr);
    }
}

void appendValue(std::string& out, const nArg* arg)
{
    switch (arg->GetType()) {
    case nArg::Int: out += std::to_string(arg->GetI()); break;
    case nArg::Float: appendFloat(out, arg->GetF()); break;
    case nArg::String: appendString(out, arg->GetS()); break;
    case nArg::Bool: out += arg->GetB() ? "true" : "false"; break;
    case nArg::Object:
        if (const nRoot* obj = static_cast<const nRoot*>(arg->GetO())) {
            out += "lookup(";
            appendString(out, obj->GetFullName().Get());
            out += ')';
        } else {
            out += "nil";
        }
        break;
    default: out += "nil"; break;
    }
}

// "$key...$" in the header line.
bool headerField(const std::string& line, const char* key, std::string& value)
{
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

bool parseHeader(const std::string& text, std::string& parser, std::string& className)
{
    std::string line = text.substr(0, text.find('\n'));
    bool comment = line.rfind("--", 0) == 0 || line.rfind("#", 0) == 0;
    return comment && headerField(line, "$parser:", parser) && headerField(line, "$class:", className);
}

void releaseObject(nRoot* obj)
{
    obj->Remove();
    obj->Release();
}

}  // namespace

nPersistServer::nPersistServer()
{
    nKernelServer::Instance()->SetPersistence(this);
}

nPersistServer::~nPersistServer()
{
    nKernelServer* ks = nKernelServer::Instance();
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
    pendingCmd = std::make_unique<nCmd>(proto);
    return pendingCmd.get();
}

bool nPersistServer::PutCmd(nCmd* cmd)
{
    bool writing = out != nullptr;
    if (writing) {
        WriteIndent();
        *out += "call(";
        appendString(*out, cmd->GetProto()->GetName().c_str());
        for (int i = 0; i < cmd->GetNumInArgs(); i++) {
            *out += ", ";
            appendValue(*out, cmd->GetInArg(i));
        }
        *out += ")\n";
    }
    if (cmd == pendingCmd.get())
        pendingCmd.reset();
    return writing;
}

void nPersistServer::WriteIndent()
{
    out->append(size_t(depth) * 4, ' ');
}

bool nPersistServer::WriteObject(nRoot* obj)
{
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
        WriteIndent();
        *out += "sel(";
        appendString(*out, child->GetName());
        *out += ")\n";
        depth++;
        bool ok = WriteObject(child);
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
        std::unique_ptr<nCmd> cmd;
        ~OuterWriter()
        {
            ps->out = out;
            ps->depth = depth;
            ps->pendingCmd = std::move(cmd);
        }
    } outer{this, out, depth, std::move(pendingCmd)};

    text = "-- $parser:nluaserver$ $class:";
    text += obj->GetClass()->GetName();
    text += "$\n";
    out = &text;
    depth = 0;
    return WriteObject(obj);
}

bool nPersistServer::SaveObject(nRoot* obj, const char* path)
{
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

nScriptServer* nPersistServer::FindParser(const std::string& parser)
{
    static const struct { const char* module; const char* path; } parsers[] = {
        {"nluaserver", "/sys/servers/script"},
        {"ntclserver", "/sys/servers/tcl"},
    };
    nKernelServer* ks = nKernelServer::Instance();
    for (const auto& p : parsers) {
        if (parser != p.module)
            continue;
        nRoot* obj = ks->Lookup(p.path);
        if (!obj && ks->FindClass(p.module))
            obj = ks->New(p.module, p.path);
        return (obj && obj->IsA(p.module)) ? static_cast<nScriptServer*>(obj) : nullptr;
    }
    return nullptr;
}

nRoot* nPersistServer::Load(const char* path, const char* name, nString& reason)
{
    nKernelServer* ks = nKernelServer::Instance();
    std::string text;
    if (!nFileServer2::Instance()->ReadFile(path, text)) {
        reason = "can't read the file";
        return nullptr;
    }
    std::string parser, className;
    if (!parseHeader(text, parser, className)) {
        reason = "no header line naming the parser and the class";
        return nullptr;
    }
    nScriptServer* script = FindParser(parser);
    if (!script) {
        reason.Format("unknown parser '%s'", parser.c_str());
        return nullptr;
    }
    if (!ks->FindClass(className.c_str())) {
        reason.Format("unknown class '%s'", className.c_str());
        return nullptr;
    }
    nRoot* root = ks->New(className.c_str(), name);
    if (!root) {
        reason.Format("can't create '%s'", name);
        return nullptr;
    }

    nRef<nRoot> rootRef(root);
    nCreatedObjects created;
    bool ok;
    {
        nKeepAlive keepScript(script);
        nCwdGuard guard(root);
        ok = script->RunObjectFile(text, path, created, reason);
    }
    if (ok && !rootRef.isvalid()) {
        ok = false;
        reason = "the file deleted its own object";
    }
    if (ok)
        return root;
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        if (it->isvalid())
            releaseObject(it->get());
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
    if (!obj && reason)
        *reason = why;
    return obj;
}

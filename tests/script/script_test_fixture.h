/*
 * Gives each test its own kernel and a class whose state can be reached from both sides. Scripts
 * call the functions in script_test, which take arguments from the command's In side and put
 * answers on its Out side, while tests read the fields of ScriptTestObj directly. SaveCmds goes
 * the other way and turns those fields back into commands for the persist server. The constructor
 * registers packages and class before it makes the Lua server, and the destructor detaches the log
 * before the members go.
 */
#ifndef SCRIPT_TEST_FIXTURE_H
#define SCRIPT_TEST_FIXTURE_H
// A kernel with the file and script packages, a Lua server, a test class
// with commands of every type, a captured log and a scratch folder.
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "kernel/ncmd.h"
#include "kernel/nlog.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "script/nluapackage.h"
#include "script/nscriptpackage.h"
#include "script/nluaserver.h"
#include "script/npersistserver.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Print and Message are joined in one text in the order they arrive, so a test can search it with
// find. It grows until the test clears it.
class CapturedLog : public nLogHandler
{
public:
    void Print(const char* text) override { text_ += text; }
    void Message(const char* text) override { text_ += text; }
    std::string text_;
};

class ScriptTestObj : public nRoot
{
public:
    bool SaveCmds(nPersistServer* ps) override;

    int i = 0;
    float f = 0.0f;
    nString s;
    bool b = false;
    nRef<nRoot> o;
    // Lets a script make SaveCmds report failure, through the command setfailsave.
    bool failSave = false;
    // Set from C++ alone, as init registers no command for it. SaveCmds then asks for a command id
    // the class doesn't have.
    bool dieInSave = false;
};

namespace script_test {

// The cast is unchecked. It holds because init adds these commands to the scripttest class and to
// no other.
inline ScriptTestObj* self(void* slf) { return static_cast<ScriptTestObj*>(slf); }

// The getter used on In and the setter used on Out must fit the letters of the prototype string
// given to AddCmd in init.
inline void seti(void* slf, nCmd* cmd) { self(slf)->i = cmd->In()->GetI(); }
inline void geti(void* slf, nCmd* cmd) { cmd->Out()->SetI(self(slf)->i); }
inline void setf(void* slf, nCmd* cmd) { self(slf)->f = cmd->In()->GetF(); }
inline void getf(void* slf, nCmd* cmd) { cmd->Out()->SetF(self(slf)->f); }
inline void sets(void* slf, nCmd* cmd) { self(slf)->s = cmd->In()->GetS(); }
inline void gets(void* slf, nCmd* cmd) { cmd->Out()->SetS(self(slf)->s.Get()); }
inline void setb(void* slf, nCmd* cmd) { self(slf)->b = cmd->In()->GetB(); }
inline void getb(void* slf, nCmd* cmd) { cmd->Out()->SetB(self(slf)->b); }
inline void seto(void* slf, nCmd* cmd) { self(slf)->o = static_cast<nRoot*>(cmd->In()->GetO()); }
inline void geto(void* slf, nCmd* cmd) { cmd->Out()->SetO(self(slf)->o.get_unsafe()); }
inline void setfailsave(void* slf, nCmd* cmd) { self(slf)->failSave = cmd->In()->GetB(); }
// Raises n_error from inside a command, so that tests can see how a script server reports it.
inline void explode(void*, nCmd*) { n_error("scripttest: exploded\n"); }

// Adding the object's own i shows that the command ran on the right object: with i = 4, add 1 2
// gives 7.
inline void add(void* slf, nCmd* cmd)
{
    int a = cmd->In()->GetI();
    cmd->Out()->SetI(a + cmd->In()->GetI() + self(slf)->i);
}

inline void divmod(void*, nCmd* cmd)
{
    // Each GetI takes the next argument, so the dividend has to be read in a statement of its own
    // before the divisor. 7 and 3 give 2 and 1; -7 and 3 give -2 and -1, since C++ rounds the
    // quotient towards zero.
    int a = cmd->In()->GetI();
    int d = cmd->In()->GetI();
    cmd->Out()->SetI(a / d);
    cmd->Out()->SetI(a % d);
}

inline void getall(void* slf, nCmd* cmd)
{
    // The order of these calls must follow the letters "ifsbo" of the prototype.
    cmd->Out()->SetI(self(slf)->i);
    cmd->Out()->SetF(self(slf)->f);
    cmd->Out()->SetS(self(slf)->s.Get());
    cmd->Out()->SetB(self(slf)->b);
    cmd->Out()->SetO(self(slf)->o.get_unsafe());
}

// Runs Lua from inside a command: the result, or the error text.
inline void run(void*, nCmd* cmd)
{
    auto* lua = static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"));
    nString result;
    // The returned success flag is dropped, so the calling script can tell an error from an answer
    // by the text alone.
    lua->Run(cmd->In()->GetS(), result);
    cmd->Out()->SetS(result.Get());
}

// Loads an object file from inside a command.
inline void load(void*, nCmd* cmd)
{
    const char* file = cmd->In()->GetS();
    const char* name = cmd->In()->GetS();
    // LoadAs gives null for a file it refuses, and the caller then gets that null as its object.
    cmd->Out()->SetO(nKernelServer::Instance()->LoadAs(file, name));
}

inline bool init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ScriptTestObj");
    cl->SetInstanceSize(sizeof(ScriptTestObj));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // A prototype names the output types, the command and the input types, with v for none:
    // "ii_divmod_ii" takes two ints and returns two. SaveCmds looks commands up by the four-letter
    // id, so an id must be unique in the class and the same in both places.
    cl->AddCmd("v_seti_i", MAKE_FOURCC('S', 'E', 'T', 'I'), seti);
    cl->AddCmd("i_geti_v", MAKE_FOURCC('G', 'E', 'T', 'I'), geti);
    cl->AddCmd("v_setf_f", MAKE_FOURCC('S', 'E', 'T', 'F'), setf);
    cl->AddCmd("f_getf_v", MAKE_FOURCC('G', 'E', 'T', 'F'), getf);
    cl->AddCmd("v_sets_s", MAKE_FOURCC('S', 'E', 'T', 'S'), sets);
    cl->AddCmd("s_gets_v", MAKE_FOURCC('G', 'E', 'T', 'S'), gets);
    cl->AddCmd("v_setb_b", MAKE_FOURCC('S', 'E', 'T', 'B'), setb);
    cl->AddCmd("b_getb_v", MAKE_FOURCC('G', 'E', 'T', 'B'), getb);
    cl->AddCmd("v_seto_o", MAKE_FOURCC('S', 'E', 'T', 'O'), seto);
    cl->AddCmd("o_geto_v", MAKE_FOURCC('G', 'E', 'T', 'O'), geto);
    // SETF already belongs to setf, hence the different id.
    cl->AddCmd("v_setfailsave_b", MAKE_FOURCC('S', 'F', 'S', 'V'), setfailsave);
    cl->AddCmd("v_explode_v", MAKE_FOURCC('E', 'X', 'P', 'L'), explode);
    cl->AddCmd("i_add_ii", MAKE_FOURCC('A', 'D', 'D', '_'), add);
    cl->AddCmd("ii_divmod_ii", MAKE_FOURCC('D', 'I', 'V', 'M'), divmod);
    cl->AddCmd("ifsbo_getall_v", MAKE_FOURCC('G', 'A', 'L', 'L'), getall);
    cl->AddCmd("s_run_s", MAKE_FOURCC('R', 'U', 'N', '_'), run);
    cl->AddCmd("o_load_ss", MAKE_FOURCC('L', 'O', 'A', 'D'), load);
    cl->EndCmds();
    return true;
}

}  // namespace script_test

// Its state in prototype order; the object only when set.
inline bool ScriptTestObj::SaveCmds(nPersistServer* ps)
{
    // The base class writes its commands first, so with failSave the save breaks off after that
    // part has succeeded.
    if (!nRoot::SaveCmds(ps) || failSave)
        return false;
    if (dieInSave)
        ps->GetCmd(this, MAKE_FOURCC('N', 'O', 'P', 'E'));
    // Every value takes the same three steps: get the command by its id, fill its inputs, put it
    // back. The put comes before the next get, as the one variable is reused.
    nCmd* cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'E', 'T', 'I'));
    cmd->In()->SetI(i);
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'E', 'T', 'F'));
    cmd->In()->SetF(f);
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'E', 'T', 'S'));
    cmd->In()->SetS(s.Get());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'E', 'T', 'B'));
    cmd->In()->SetB(b);
    ps->PutCmd(cmd);
    if (o.isvalid()) {
        cmd = ps->GetCmd(this, MAKE_FOURCC('S', 'E', 'T', 'O'));
        cmd->In()->SetO(o.get());
        ps->PutCmd(cmd);
    }
    return true;
}

class ScriptTest : public ::testing::Test
{
protected:
    ScriptTest()
    {
        setenv("ZRV_DIALOGS", "0", 1);
        // Installed before the packages, so that whatever they log while registering is captured
        // too.
        ks.SetLogHandler(&log);
        nfilepackage();
        nscriptpackage();
        nluapackage();
        // "scripttest" is the name scripts and ks.New use to create the class. init describes it
        // and the last argument builds an instance.
        ks.AddModule("scripttest", script_test::init, n_new_object<ScriptTestObj>);
        lua = static_cast<nLuaServer*>(ks.New("nluaserver", "/sys/servers/script"));
        // mkdtemp writes the unique name over the X's, so it needs a writable array and not a
        // string literal.
        char tmpl[] = "/tmp/zrv_script_XXXXXX";
        dir = mkdtemp(tmpl);
        // the scratch folder is the game's folders, so scripts may use it
        nFileServer2::Instance()->SetAssign("home", (dir + "/home").c_str());
        nFileServer2::Instance()->SetAssign("user", dir.c_str());
    }

    ~ScriptTest() override
    {
        std::filesystem::remove_all(dir);
        // Members are destroyed in reverse order, so log goes before ks. Detaching it here keeps
        // the kernel from writing to a dead handler while it shuts down.
        ks.SetLogHandler(nullptr);
    }

    // Runs Lua; `result` holds the answer or the error.
    bool Run(const std::string& text)
    {
        result.Clear();
        return lua->Run(text.c_str(), result);
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }

    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    // A file that can't be opened reads as an empty string.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    ScriptTestObj* NewTestObj(const char* path)
    {
        return static_cast<ScriptTestObj*>(ks.New("scripttest", path));
    }

    nKernelServer ks;
    CapturedLog log;
    nLuaServer* lua = nullptr;
    nString result;
    std::string dir;
};

#endif

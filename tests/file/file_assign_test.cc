/*
 * These tests cover the assigns of nFileServer2, the short names before a colon that stand for
 * folders. A path is expanded by replacing its assign, again and again if the replacement starts
 * with another one, and is then cleaned into an absolute host path. The tests also check the
 * defaults taken from the environment, the move of assigns to a replacement server, and the script
 * commands for the same work.
 */
#include "file_test_fixture.h"
#include "kernel/ncmd.h"
#include <initializer_list>

namespace {

std::string Cwd()
{
    return std::filesystem::current_path().string();
}

// Runs a script command with string inputs; the command stays readable.
struct ScriptCall
{
    // The arguments go in as strings in the given order, and then the object runs the command. The
    // command is kept as a member so that its outputs can be read afterwards.
    ScriptCall(nRoot* obj, const char* name, std::initializer_list<const char*> args)
        : cmd(obj->GetClass()->FindCmdByName(name))
    {
        for (const char* arg : args)
            cmd.In()->SetS(arg);
        ok = obj->Dispatch(&cmd);
    }
    nCmd cmd;
    bool ok;
};

}  // namespace

TEST_F(FileTest, DefaultAssignsComeFromTheEnvironment)
{
    // The environment is set before the file server is asked for its defaults. A closing slash is
    // added to the folder when it has none.
    EnvGuard home("ZRV_HOME", "/games/zorvan");
    EnvGuard data("XDG_DATA_HOME", (root + "xdg").c_str());
    EXPECT_STREQ(fs()->GetAssign("home").Get(), "/games/zorvan/");
    EXPECT_EQ(fs()->GetAssign("user").Std(), root + "xdg/Tamberlin Soft/");
}

TEST_F(FileTest, HomeDefaultsToTheBundledDemo)
{
    // With the variable absent, home falls back to the bundled tree. The user folder falls back in
    // the same way to .local/share below HOME.
    EnvGuard home("ZRV_HOME", nullptr);
    EnvGuard data("XDG_DATA_HOME", nullptr);
    EnvGuard user("HOME", "/home/player");
    EXPECT_STREQ(fs()->GetAssign("home").Get(), ZRV_DEMO_TREE "/");
    EXPECT_STREQ(fs()->GetAssign("user").Get(), "/home/player/.local/share/Tamberlin Soft/");
}

TEST_F(FileTest, ManglePathExpandsAssigns)
{
    nFileServer2* server = fs();
    server->SetAssign("data", "tmp:data");
    // An assign may point to another one: lvl:a.n2 becomes data:levels/a.n2, then
    // tmp:data/levels/a.n2, then a path below the test's root.
    server->SetAssign("lvl", "data:levels\\");
    struct Case { const char* path; std::string host; };
    // An unknown assign is treated as part of a relative file name, and a colon inside an absolute
    // path is left alone.
    const Case cases[] = {
        {"lvl:a.n2", root + "data/levels/a.n2"},
        {"lvl:\\sub\\b.n2", root + "data/levels/sub/b.n2"},
        {"data:", root + "data/"},
        {"data:x/../y/./z", root + "data/y/z"},
        {"tmp:/a//b", root + "a/b"},
        {"nosuch:x.n2", Cwd() + "/nosuch:x.n2"},
        {"rel/file.txt", Cwd() + "/rel/file.txt"},
        {"/abs/dir:x/file", "/abs/dir:x/file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server->ManglePath(c.path).Std(), c.host) << c.path;
}

TEST_F(FileTest, SetAssignNormalisesAndRejectsBadNames)
{
    nFileServer2* server = fs();
    server->SetAssign("win", "C\\games\\zorvan");
    EXPECT_STREQ(server->GetAssign("win").Get(), "C/games/zorvan/");
    // Setting an empty path removes the assign.
    server->SetAssign("win", "");
    EXPECT_TRUE(server->GetAssign("win").IsEmpty());
    EXPECT_TRUE(server->GetAssign("never").IsEmpty());

    for (const char* bad : {"", "a:", "a/b", "..", "x\\y"}) {
        // The log is emptied in each pass, so the message found belongs to this name and not to an
        // earlier one.
        log.text.clear();
        server->SetAssign(bad, "/somewhere");
        EXPECT_NE(log.text.find("nFileServer2: invalid assign name"), std::string::npos) << bad;
        EXPECT_TRUE(server->GetAssign(bad).IsEmpty()) << bad;
    }
}

TEST_F(FileTest, AssignCycleEndsWithALogLine)
{
    nFileServer2* server = fs();
    // a:y becomes b:y, then a:x/y, and so on without end; ManglePath has to notice this, log it
    // and return.
    server->SetAssign("a", "b:");
    server->SetAssign("b", "a:x");
    server->ManglePath("a:y");
    EXPECT_NE(log.text.find("nFileServer2: assign 'a:' refers to itself"), std::string::npos);
}

TEST_F(FileTest, ReplacingTheFileServerKeepsAssigns)
{
    EXPECT_EQ(ks.Lookup("/sys/servers/file2"), nullptr);
    nFileServer2* first = fs();
    EXPECT_EQ(ks.Lookup("/sys/servers/file2"), first);
    EXPECT_TRUE(first->IsInstanceOf("nfileserver2"));
    first->SetAssign("levels", "tmp:levels/");

    // The old server is replaced here, so the pointer to it is not used again. The new one must
    // know both levels and the tmp assign it builds on.
    ks.ReplaceFileServer("nnpkfileserver");
    nFileServer2* second = nFileServer2::Instance();
    EXPECT_EQ(ks.Lookup("/sys/servers/file2"), second);
    EXPECT_TRUE(second->IsInstanceOf("nnpkfileserver"));
    // IsA also accepts a parent class, so code asking for the base server still accepts this one.
    EXPECT_TRUE(second->IsA("nfileserver2"));
    EXPECT_STREQ(second->GetClass()->GetProperName(), "nNpkFileServer");
    EXPECT_EQ(second->ManglePath("levels:a.n2").Std(), root + "levels/a.n2");
    EXPECT_NE(second->GetClass()->FindCmdByName("setassign"), nullptr);
}

TEST_F(FileTest, ScriptCommandsOfTheStartUpScript)
{
    nFileServer2* server = fs();
    Put("template.lua", "settings");
    EXPECT_TRUE(ScriptCall(server, "setassign", {"cfg", "tmp:config"}).ok);
    EXPECT_STREQ(ScriptCall(server, "getassign", {"cfg"}).cmd.Out()->GetS(), "tmp:config/");
    EXPECT_STREQ(ScriptCall(server, "manglepath", {"cfg:x"}).cmd.Out()->GetS(), (root + "config/x").c_str());
    // Neither config nor the folders below it exist yet, so makepath has to create the whole
    // chain. The copy below relies on that folder.
    EXPECT_TRUE(ScriptCall(server, "makepath", {"cfg:deep/er"}).cmd.Out()->GetB());
    EXPECT_TRUE(std::filesystem::is_directory(root + "config/deep/er"));
    EXPECT_FALSE(ScriptCall(server, "fileexists", {"cfg:settings.lua"}).cmd.Out()->GetB());
    EXPECT_TRUE(ScriptCall(server, "copyfile", {"tmp:template.lua", "cfg:settings.lua"}).cmd.Out()->GetB());
    EXPECT_TRUE(ScriptCall(server, "fileexists", {"cfg:settings.lua"}).cmd.Out()->GetB());
    EXPECT_EQ(Get("config/settings.lua"), "settings");
    EXPECT_TRUE(ScriptCall(server, "deletefile", {"cfg:settings.lua"}).cmd.Out()->GetB());
    EXPECT_FALSE(std::filesystem::exists(root + "config/settings.lua"));
}

// Paths from scripts and data stay inside the game's folders.
#include "file_test_fixture.h"
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Host paths of the three folders: two that belong to the game and one beside them that scripts
// must not reach.
struct Folders
{
    std::string home, user, outside;
};

}  // namespace

// Builds a small game tree with one file in each folder. The assigns are set without a script
// scope, which is why "elsewhere" may point outside the game's folders.
class ConfineTest : public FileTest
{
protected:
    ConfineTest()
    {
        folders = {root + "home", root + "user", root + "outside"};
        for (const std::string* dir : {&folders.home, &folders.user, &folders.outside})
            std::filesystem::create_directories(*dir);
        Put("home/levels/a.n2", "level");
        Put("user/save.n2", "save");
        Put("outside/secret", "secret");
        fs()->SetAssign("home", folders.home.c_str());
        fs()->SetAssign("user", folders.user.c_str());
        fs()->SetAssign("levels", "home:levels/");
        fs()->SetAssign("elsewhere", folders.outside.c_str());
    }
    Folders folders;
};

TEST_F(ConfineTest, ScriptsReadInsideTheGameFoldersAndWriteBelowUser)
{
    // Each path is judged by where it ends up, with one more rule: it may not leave the folder of
    // its own assign. So levels:../levels/a.n2 is readable, but levels:../system/x.n2 is refused
    // even though it would still lie below home.
    struct Case { std::string path; bool read, write; };
    const Case cases[] = {
        {"levels:a.n2", true, false},
        {"home:levels/a.n2", true, false},
        {"user:save.n2", true, true},
        {"user:new/deeper/x.n2", true, true},
        {folders.home + "/levels/a.n2", true, false},  // the host path of a game folder is that folder
        {"levels:../levels/a.n2", true, false},
        {"levels:../system/x.n2", false, false},       // climbs out of its assign
        {"user:../outside/secret", false, false},
        {"home:../../../../etc/passwd", false, false},
        {"/etc/passwd", false, false},
        {folders.outside + "/secret", false, false},
        {"elsewhere:secret", false, false},
        {"secret", false, false},                       // relative to the process's folder
        {"nosuchassign:x", false, false},
    };
    nFileServer2* server = fs();
    std::string host;
    // The scope lasts to the end of the test, so all the server calls below count as coming from a
    // script.
    nFileServer2::ScriptScope scope;
    for (const Case& c : cases) {
        EXPECT_EQ(server->Resolve(c.path.c_str(), nFileServer2::Read, host), c.read) << c.path;
        EXPECT_EQ(server->Resolve(c.path.c_str(), nFileServer2::Write, host), c.write) << c.path;
    }
    std::string data;
    EXPECT_FALSE(server->ReadFile((folders.outside + "/secret").c_str(), data));
    EXPECT_FALSE(server->DeleteFile("elsewhere:secret"));
    // A copy is checked at both ends: this one fails on its target, and the next one on its
    // source.
    EXPECT_FALSE(server->CopyFile("user:save.n2", "elsewhere:copy"));
    EXPECT_FALSE(server->CopyFile("elsewhere:secret", "user:stolen"));
    EXPECT_FALSE(server->WriteFile("levels:a.n2", "overwritten"));
    EXPECT_FALSE(server->MakePath("home:made"));
    EXPECT_FALSE(server->RenameFile("user:save.n2", "elsewhere:moved"));
    EXPECT_FALSE(server->FileExists("elsewhere:secret"));
    // The files are read back to show that the refused calls left no trace, not merely that they
    // returned false.
    EXPECT_EQ(Get("outside/secret"), "secret");
    EXPECT_EQ(Get("home/levels/a.n2"), "level");
    EXPECT_FALSE(std::filesystem::exists(root + "home/made"));
    EXPECT_FALSE(std::filesystem::exists(root + "user/stolen"));
    EXPECT_NE(log.text.find("nFileServer2: refused 'elsewhere:secret': it is outside the game's folders"),
              std::string::npos) << log.text;
    EXPECT_NE(log.text.find("nFileServer2: refused to write 'levels:a.n2': scripts write only below user:"),
              std::string::npos);
    // The allowed direction: the source may be read and the target lies below user.
    EXPECT_TRUE(server->CopyFile("levels:a.n2", "user:copy.n2"));
    EXPECT_EQ(Get("user/copy.n2"), "level");
}

TEST_F(ConfineTest, DataFilesWriteNothingAndTheEngineItselfIsNotLimited)
{
    nFileServer2* server = fs();
    {
        nFileServer2::ScriptScope script;
        // The data scope lies inside the script scope and is stricter: even user:, where scripts
        // may write, is refused. Reading still works.
        nFileServer2::DataScope data;
        EXPECT_FALSE(server->WriteFile("user:save.n2", "from a data file"));
        EXPECT_NE(log.text.find("refused to write 'user:save.n2' while a data file loads"), std::string::npos);
        std::string text;
        EXPECT_TRUE(server->ReadFile("user:save.n2", text));
        // The innermost scope decides, so the engine can write its own files even while a script
        // or a data file is being handled.
        nFileServer2::EngineScope engine;
        EXPECT_TRUE(server->WriteFile("elsewhere:log", "the engine's own"));
    }
    EXPECT_EQ(Get("user/save.n2"), "save");
    // All scopes ended with the block above, and without one there is no limit on where the server
    // writes.
    EXPECT_TRUE(server->WriteFile("elsewhere:fixture", "a test fixture"));
    EXPECT_EQ(Get("outside/fixture"), "a test fixture");
}

TEST_F(ConfineTest, ScriptsAddAssignsOnlyInsideTheGameFolders)
{
    nFileServer2* server = fs();
    nFileServer2::ScriptScope scope;
    server->SetAssign("saves", "user:saves/");
    EXPECT_EQ(server->GetAssign("saves").Std(), "user:saves/");
    // Absolute folders, a climb out of home and an existing assign that lies outside are each
    // refused, and the name stays unset.
    for (const char* path : {"/", "/etc/", "home:../", "elsewhere:"}) {
        server->SetAssign("escape", path);
        EXPECT_TRUE(server->GetAssign("escape").IsEmpty()) << path;
    }
    // home and user define the limits themselves, so a script can neither move them nor remove
    // them with an empty path.
    server->SetAssign("user", "/");
    server->SetAssign("home", "");
    EXPECT_EQ(server->GetAssign("user").Std(), folders.user + "/");
    EXPECT_EQ(server->GetAssign("home").Std(), folders.home + "/");
    EXPECT_NE(log.text.find("nFileServer2: refused to change the assign 'user:'"), std::string::npos);
}

TEST_F(ConfineTest, OnlyRegularFilesAreRead)
{
    std::string fifo = folders.user + "/fifo.n2";
    // Opening a pipe for reading normally waits until somebody writes to it, so the server has to
    // look at the file type before it can block.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    EXPECT_FALSE(fs()->ReadFile("user:fifo.n2", text)) << "returns at once instead of waiting for a writer";
    EXPECT_NE(log.text.find("is not a regular file"), std::string::npos) << log.text;
    // The bare assign names a folder, which is not a regular file either.
    EXPECT_FALSE(fs()->ReadFile("user:", text));
}

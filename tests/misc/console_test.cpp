/*
 * Runs the console through simulated frames and checks what it passes to its drawer. ScriptedInput
 * puts prepared key and text events into the input server, the console acts on them in Render, and
 * RecordingDrawer keeps the latest picture for the checks. Frame holds the order this needs:
 * events in, render, events out. The servers belong to the kernel, which is built anew for each
 * test.
 */
#include "input/ninputpackage.h"
#include "input/ninputserver.h"
#include "kernel/napploghandler.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "misc/ncondrawer.h"
#include "misc/nconserver.h"
#include "misc/nmiscpackage.h"
#include "file/nfilepackage.h"
#include "kernel/nloghandler.h"
#include "script/nluapackage.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Output is joined into one string, so a search can span several Print calls.
class CapturingLog : public nLogHandler
{
public:
    void Print(const char* text) override { lines += text; }
    std::string lines;
};

// Stores copies, so a test can still check them after the log they came from has closed.
class RecordingDrawer : public nConDrawer
{
public:
    void Draw(const std::vector<nString>& w, const vector2&, const std::vector<nString>& l, const char* line,
              bool isOpen) override
    {
        watched = w;
        log = l;
        commandLine = line;
        open = isOpen;
        draws++;
    }
    std::vector<nString> watched, log;
    std::string commandLine;
    bool open = false;
    int draws = 0;
};

// Input that a test hands over event by event.
class ScriptedInput : public nInputServer
{
public:
    std::vector<nInputEvent> next;

protected:
    void CollectEvents(std::vector<nInputEvent>& out) override
    {
        out.insert(out.end(), next.begin(), next.end());
        // Events are handed over once; left in place, they would come again in the next frame.
        next.clear();
    }
};

bool scriptedinput_init(nClass* cl, nKernelServer* ks)
{
    // Puts the class under ninputserver, whose package SetUp has loaded by then.
    ks->AddClass("ninputserver", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// A key press alone carries no text, so tests add typed() where the key would also print a
// character.
nInputEvent key(const char* name)
{
    nInputEvent e;
    e.type = nInputEvent::KeyDown;
    e.key = nKeyNames::GetKey(name);
    return e;
}

nInputEvent typed(const char* text)
{
    nInputEvent e;
    e.type = nInputEvent::Char;
    e.text = text;
    return e;
}

std::vector<std::string> texts(const std::vector<nString>& lines)
{
    std::vector<std::string> out;
    for (const nString& l : lines)
        out.push_back(l.Std());
    return out;
}

}  // namespace

class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The kernel comes first because the packages and New calls below register with it.
        kernel = std::make_unique<nKernelServer>();
        ninputpackage();
        nmiscpackage();
        kernel->AddModule("scriptedinput", scriptedinput_init, n_new_object<ScriptedInput>);
        input = static_cast<ScriptedInput*>(kernel->New("scriptedinput", "/sys/servers/input"));
        console = static_cast<nConServer*>(kernel->New("nconserver", "/sys/servers/console"));
        console->SetDrawer(&drawer);
    }

    // The console was given a pointer to drawer, so the kernel and its servers go while drawer
    // still exists.
    void TearDown() override { kernel.reset(); }

    void NewVar(const char* name, int value)
    {
        auto* env = static_cast<nEnv*>(kernel->New("nenv", (std::string("/sys/var/") + name).c_str()));
        env->SetI(value);
    }

    // One frame: input, then the console's render after the GUI.
    void Frame(std::vector<nInputEvent> events)
    {
        input->next = std::move(events);
        input->Trigger(0.0);
        console->Render();
        // Flushed after Render, which needs the events, so that the next frame starts without
        // them.
        input->FlushEvents();
    }

    std::unique_ptr<nKernelServer> kernel;
    ScriptedInput* input = nullptr;
    nConServer* console = nullptr;
    RecordingDrawer drawer;
};

TEST_F(ConsoleTest, WatchedVariablesAreDrawnWhetherOpenOrNot)
{
    NewVar("zrvFPS", 60);
    NewVar("other", 1);
    NewVar("zrvLevel", 2);
    console->Render();
    EXPECT_TRUE(drawer.watched.empty());

    console->Watch("zrv*");
    // Changed after Watch, so the 42 below shows that values are read at render time, not when the
    // watch is set.
    static_cast<nEnv*>(kernel->Lookup("/sys/var/zrvFPS"))->SetI(42);
    console->Render();
    EXPECT_EQ(texts(drawer.watched), (std::vector<std::string>{"zrvFPS = 42", "zrvLevel = 2"}));
    EXPECT_FALSE(drawer.open);
    EXPECT_TRUE(drawer.log.empty());

    console->Toggle();
    console->Render();
    EXPECT_TRUE(drawer.open);
    EXPECT_EQ(drawer.watched.size(), 2u);

    console->Unwatch();
    console->Render();
    EXPECT_TRUE(drawer.watched.empty());
}

TEST_F(ConsoleTest, OpenConsoleTakesTheKeyboardAndRunsTheCommandLine)
{
    CapturingLog log;
    kernel->SetLogHandler(&log);
    nfilepackage();
    nluapackage();
    ASSERT_NE(kernel->New("nluaserver", "/sys/servers/script"), nullptr);

    // Maps p to a button so the test can see whether key presses get past the console.
    input->BeginMap();
    input->Map("keyb0:p.pressed", "pick");
    input->EndMap();
    console->Open();
    Frame({key("grave"), typed("`")});  // the key that opened it
    EXPECT_EQ(drawer.commandLine, "");

    // The x is typed and erased, then é, which takes two bytes in UTF-8 but must go with one
    // backspace. What is left is puts('h plus i').
    Frame({key("p"), typed("p"), typed("uts('hx"), key("backspace"), typed("é"), key("backspace"), typed("i')")});
    EXPECT_FALSE(input->GetButton("pick")) << "the console has the keyboard";
    EXPECT_EQ(drawer.commandLine, "puts('hi')");

    Frame({key("return")});
    // The command is echoed after "> " and the script's own output follows on the next line.
    EXPECT_NE(log.lines.find("> puts('hi')\nhi"), std::string::npos) << log.lines;
    EXPECT_EQ(drawer.commandLine, "");

    nInputEvent up = key("p");
    // Releasing p here makes the press in the next frame a new one.
    up.type = nInputEvent::KeyUp;
    // The x arrives after escape in the same frame and must not stay in the command line.
    Frame({up, key("escape"), typed("x")});
    EXPECT_FALSE(console->IsOpen());
    EXPECT_FALSE(input->IsKeyboardTaken());
    Frame({key("p")});
    EXPECT_TRUE(input->GetButton("pick"));
    EXPECT_EQ(drawer.commandLine, "");
    // log is a local object, so the kernel must let go of it before the test returns.
    kernel->SetLogHandler(nullptr);
}

TEST_F(ConsoleTest, CommandWithoutScriptServerIsDropped)
{
    console->Open();
    // An empty opening frame, so that x arrives in a later one.
    Frame({});
    Frame({typed("x"), key("return")});
    EXPECT_EQ(drawer.commandLine, "");
}

TEST_F(ConsoleTest, ShowsTheLastLinesOfTheLog)
{
    char path[] = "/tmp/zrv_console_log_XXXXXX";
    // mkstemp creates the file and writes the real name over the Xs, so path has to be a writable
    // array.
    close(mkstemp(path));
    // Set before Open so that the log goes to the temporary file.
    setenv("ZRV_LOG", path, 1);
    {
        nAppLogHandler log("Zorvan", "Tamberlin Soft");
        ASSERT_TRUE(log.Open());
        kernel->SetLogHandler(&log);
        for (int i = 0; i < 30; i++)
            n_printf("line %d\n", i);
        console->Open();
        console->Render();
        // Detached before the handler is closed and destroyed at the end of this block.
        kernel->SetLogHandler(nullptr);
        log.Close();
    }
    unsetenv("ZRV_LOG");
    std::remove(path);
    ASSERT_EQ(drawer.log.size(), size_t(nConServer::NumLogLines));
    // 30 lines were printed, 0 to 29, and the last 16 start at 14.
    EXPECT_EQ(drawer.log.front().Std(), "line 14");
    EXPECT_EQ(drawer.log.back().Std(), "line 29");
}

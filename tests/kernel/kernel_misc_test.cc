/*
 * Exercises the kernel's support classes: strings, arrays, lists, assertions, time, variables and
 * environment objects. Tests that need the object tree or its servers build a local nKernelServer
 * first, and it goes away with the test. Fatal errors are checked in two ways: EXPECT_EXIT runs
 * the statement in a child process and matches exit code 1 and the text on stderr, while an
 * nErrorTrap turns the errors into exceptions within the test process.
 */
#include "kernel/nkernelserver.h"
#include "kernel/narray.h"
#include "kernel/nlist.h"
#include "kernel/nstring.h"
#include "kernel/ntimeserver.h"
#include "kernel/nvariableserver.h"
#include "kernel/nvariablecontext.h"
#include "kernel/nenv.h"
#include <gtest/gtest.h>

TEST(StringTest, FileNameHelpers)
{
    struct Case { const char* path; const char* file; const char* ext; const char* stripped; };
    // The first two rows show that ':' and '\\' both end the directory part. The last has its only
    // dot in a directory name, so "/a.b/c" has no extension and must come through StripExtension
    // unchanged.
    const Case cases[] = {
        {"savegames:save_20261221.n2", "save_20261221.n2", "n2", "savegames:save_20261221"},
        {"meshes:props\\Crate.N3D2", "Crate.N3D2", "N3D2", "meshes:props\\Crate"},
        {"/a.b/c", "c", nullptr, "/a.b/c"},
    };
    for (const Case& c : cases) {
        nString s(c.path);
        EXPECT_STREQ(s.ExtractFileName().Get(), c.file) << c.path;
        if (c.ext)
            EXPECT_STREQ(s.GetExtension(), c.ext) << c.path;
        else
            EXPECT_EQ(s.GetExtension(), nullptr) << c.path;
        // Strips in place, so it has to follow the checks that still need the extension.
        s.StripExtension();
        EXPECT_STREQ(s.Get(), c.stripped) << c.path;
    }
    EXPECT_TRUE(nString("a.N3D2").CheckExtension("n3d2"));
}

TEST(StringTest, TokenizeSubstituteFormat)
{
    // Runs of separators give no empty tokens, neither at the ends nor between ";;", so exactly a,
    // b and c remain.
    auto tokens = nString(" a, b;;c ").Tokenize(",; ");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_STREQ(tokens[2].Get(), "c");
    EXPECT_STREQ(nString("a__b__c").Substitute("__", "_").Get(), "a_b_c");
    EXPECT_STREQ(nString::Printf("%s(auto%i)", "x", 3).Get(), "x(auto3)");
    nString copy("src");
    nString other = copy;
    // Changing the copy must leave the source string alone.
    other.Append("!");
    EXPECT_STREQ(copy.Get(), "src");
}

TEST(ArrayTest, OutOfBoundsIsFatal)
{
    nArray<int> a;
    a.Append(1);
    a.Insert(0, 0);
    EXPECT_EQ(a[0], 0);
    a.Erase(0);
    EXPECT_EQ(a[0], 1);
    // Insert made the array {0, 1} and Erase left {1}, so index 1 is just past the end.
    EXPECT_EXIT(a[1], ::testing::ExitedWithCode(1), "NEBULA ASSERTION");
}

TEST(ListTest, NonEmptyListAtDestructionIsFatal)
{
    // The node is still linked when the list goes out of scope at the closing brace, so the check
    // in the list's destructor fires.
    EXPECT_EXIT({
        nNode* node = new nNode;
        nList list;
        list.AddTail(node);
    }, ::testing::ExitedWithCode(1), "0 == this->head->succ");
}

TEST(LogTest, AssertionText)
{
    nKernelServer ks;
    EXPECT_EXIT(n_assert(1 == 2), ::testing::ExitedWithCode(1),
                "\\*\\*\\* NEBULA ASSERTION \\*\\*\\*\nexpression: 1 == 2\nfile: .*\nline: [0-9]+\n");
    EXPECT_EXIT(n_assert2(false, "why"), ::testing::ExitedWithCode(1), "message: why");
}

TEST(TimeTest, FixedStepAdvancesAtTriggerOnly)
{
    nKernelServer ks;
    nTimeServer* ts = ks.GetTimeServer();
    // With a fixed step the clock moves by 0.02 per Trigger and ignores real time, so the two
    // sleeps below must not show. A step of 0 goes back to real time.
    ts->SetFixedStep(0.02);
    double t0 = ts->GetTime();
    ts->Trigger();
    EXPECT_NEAR(ts->GetTime() - t0, 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(ts->GetFrameTime(), ts->GetTime());
    n_sleep(0.0001);
    n_sleep(0.5);
    EXPECT_NEAR(ts->GetTime() - t0, 0.02, 1e-9);
    ts->SetFixedStep(0.0);
    double real = ts->GetTime();
    n_sleep(0.002);
    EXPECT_GT(ts->GetTime(), real);
}

TEST(VariableTest, HandlesAreDeclaredByFirstUse)
{
    nKernelServer ks;
    ks.New("nvariableserver", "/sys/servers/variable");
    nVariableServer* vs = nVariableServer::Instance();
    // Asking by name declares an unknown variable, whereas FindVariableHandleByName only looks and
    // gives InvalidHandle.
    nVariable::Handle time = vs->GetVariableHandleByName("time");
    EXPECT_EQ(vs->GetVariableHandleByName("time"), time);
    EXPECT_NE(vs->GetVariableHandleByName("wind"), time);
    EXPECT_STREQ(vs->GetVariableName(time), "time");
    EXPECT_EQ(vs->FindVariableHandleByName("nothing"), nVariable::InvalidHandle);

    nVariableContext ctx;
    ctx.AddVariable(nVariable(time, 0.0f));
    // The same handle again replaces the value, so the count stays 1 and 2.5 is read back.
    ctx.AddVariable(nVariable(time, 2.5f));
    EXPECT_EQ(ctx.GetNumVariables(), 1);
    EXPECT_FLOAT_EQ(ctx.GetVariable(time)->GetFloat(), 2.5f);
    EXPECT_EXIT(ctx.GetVariable(time)->GetInt(), ::testing::ExitedWithCode(1), "wrong variable type");
}

TEST(EnvTest, HoldsOneTypedValue)
{
    nKernelServer ks;
    nEnv* env = static_cast<nEnv*>(ks.New("nenv", "/sys/var/zrvFPS"));
    env->SetI(60);
    EXPECT_EQ(env->GetI(), 60);
    EXPECT_STREQ(env->GetAsText().Get(), "60");
}

TEST(LogTest, TrapTurnsFatalErrorsIntoExceptions)
{
    nKernelServer ks;
    {
        // The trap works for the length of this block. Once it is gone, n_error ends the process
        // again.
        nErrorTrap trap;
        EXPECT_THROW(n_error("broken %s", "data"), nFatalError);
        EXPECT_THROW(n_assert(false), nFatalError);
    }
    EXPECT_FALSE(nErrorTrap::IsActive());
    EXPECT_EXIT(n_error("after"), ::testing::ExitedWithCode(1), "after");
}

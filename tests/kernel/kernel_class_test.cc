/*
 * Checks how the kernel registers classes and runs their commands. An init function names the
 * superclass with AddClass and lists commands between BeginCmds and EndCmds; the finished table
 * also holds the inherited commands. A caller finds a command by name, fills an nCmd with its
 * arguments and passes it to Dispatch, which runs the handler. Registration errors end the
 * process, so those tests expect an exit with code 1 and a message.
 */
#include "kernel_test_classes.h"
#include <gtest/gtest.h>

namespace {

// Adds no data, so handlers written for TestCounter work on it unchanged.
class Derived : public TestCounter
{
};

void n_set(void* slf, nCmd* cmd)
{
    static_cast<TestCounter*>(slf)->value = cmd->In()->GetI();
}

// Adds double the argument so that a result tells this handler apart from the inherited one.
void n_addtwice(void* slf, nCmd* cmd)
{
    static_cast<TestCounter*>(slf)->value += 2 * cmd->In()->GetI();
}

bool derived_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("Derived");
    ks->AddClass("testcounter", cl);
    cl->BeginCmds();
    cl->AddCmd("v_set_i", MAKE_FOURCC('S', 'E', 'T', '_'), n_set);
    // same name as the inherited "add": replaces it
    cl->AddCmd("v_add_i", MAKE_FOURCC('A', 'D', 'D', '2'), n_addtwice);
    cl->EndCmds();
    return true;
}

bool empty_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("testcounter", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

// The two names differ, so the shared code is the one thing that can clash.
bool duplicate_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_a_v", MAKE_FOURCC('D', 'U', 'P', '_'), n_set);
    cl->AddCmd("v_b_v", MAKE_FOURCC('D', 'U', 'P', '_'), n_set);
    cl->EndCmds();
    return true;
}

bool orphan_init(nClass* cl, nKernelServer* ks)
{
    ks->AddClass("nosuper", cl);
    return true;
}

// Runs a command that takes one integer and returns the counter's value afterwards, read straight
// from the object. The name must exist in the class and obj must be a TestCounter, as neither is
// checked.
int callWithInt(nRoot* obj, const char* name, int value)
{
    const nCmdProto* proto = obj->GetClass()->FindCmdByName(name);
    nCmd cmd(proto);
    cmd.In()->SetI(value);
    obj->Dispatch(&cmd);
    return static_cast<TestCounter*>(obj)->value;
}

}  // namespace

class ClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The superclass has to be registered first: naming an unknown one stops registration.
        ks.AddModule("testcounter", testcounter_init, n_new_object<TestCounter>);
        ks.AddModule("derived", derived_init, n_new_object<Derived>);
        ks.AddModule("emptycmds", empty_init, n_new_object<TestCounter>);
    }
    nKernelServer ks;
};

TEST_F(ClassTest, CommandTableMergesTheSuperclass)
{
    nClass* cl = ks.FindClass("derived");
    EXPECT_STREQ(cl->GetProperName(), "Derived");
    EXPECT_NE(cl->FindCmdByName("set"), nullptr);
    EXPECT_NE(cl->FindCmdByName("get"), nullptr);
    EXPECT_NE(cl->FindCmdByName("getname"), nullptr);  // from nroot
    // the replaced command is gone by code as well as by name
    EXPECT_EQ(cl->FindCmdById(MAKE_FOURCC('A', 'D', 'D', '_')), nullptr);
    EXPECT_EQ(cl->FindCmdByName("add")->GetId(), MAKE_FOURCC('A', 'D', 'D', '2'));
    const auto& cmds = cl->GetCmds();
    // Strictly rising codes mean that the merged table is sorted and holds no code twice.
    for (size_t i = 1; i < cmds.size(); i++)
        EXPECT_LT(cmds[i - 1]->GetId(), cmds[i]->GetId());
}

TEST_F(ClassTest, EmptyTableAnswersExactlyTheSuperclassChain)
{
    nClass* empty = ks.FindClass("emptycmds");
    nClass* super = ks.FindClass("testcounter");
    EXPECT_EQ(empty->GetCmds(), super->GetCmds());
}

TEST_F(ClassTest, DispatchRunsTheHandlerByCode)
{
    nRoot* obj = ks.New("derived", "/obj");
    EXPECT_EQ(callWithInt(obj, "set", 5), 5);
    // The handler is the replacement, and the object keeps its value between calls: 5 + 2 * 3 =
    // 11, where the inherited add would give 8.
    EXPECT_EQ(callWithInt(obj, "add", 3), 11);
    nCmd get(obj->GetClass()->FindCmdByName("get"));
    ASSERT_TRUE(obj->Dispatch(&get));
    EXPECT_EQ(get.Out()->GetI(), 11);
}

TEST_F(ClassTest, IsAFollowsTheRegisteredChain)
{
    nRoot* obj = ks.New("derived", "/obj");
    EXPECT_TRUE(obj->IsA("testcounter"));
    EXPECT_TRUE(obj->IsA("nroot"));
    // "emptycmds" creates the same C++ type as "testcounter", but the answer follows the
    // registered names, and it is a sibling here. IsInstanceOf accepts the object's own class and
    // no superclass.
    EXPECT_FALSE(obj->IsA("emptycmds"));
    EXPECT_TRUE(obj->IsInstanceOf("derived"));
    EXPECT_FALSE(obj->IsInstanceOf("testcounter"));
}

TEST_F(ClassTest, DuplicateCodeStopsRegistration)
{
    // The statement runs in a child process, so the exit doesn't end the test program.
    EXPECT_EXIT(ks.AddModule("dup", duplicate_init, n_new_object<nRoot>), ::testing::ExitedWithCode(1),
                "duplicate command code 'DUP_' in class 'dup'");
}

TEST_F(ClassTest, UnknownSuperclassStopsRegistration)
{
    EXPECT_EXIT(ks.AddModule("orphan", orphan_init, n_new_object<nRoot>), ::testing::ExitedWithCode(1),
                "unknown superclass 'nosuper' of 'orphan'");
}

TEST(CmdProtoTest, ParsesPrototypes)
{
    struct Case { const char* proto; const char* name; int ins; int outs; };
    // Letters before the name are results, letters after it are arguments, and v stands for none:
    // "v_settarget_offf" takes four arguments and returns nothing.
    const Case cases[] = {
        {"v_setbgcolor_ffff", "setbgcolor", 4, 0},
        {"ii_getdisplaypos_v", "getdisplaypos", 0, 2},
        {"o_createcreator_v", "createcreator", 0, 1},
        {"v_settarget_offf", "settarget", 4, 0},
        {"ffffffffffffffff_gettransformation_v", "gettransformation", 0, 16},
    };
    for (const Case& c : cases) {
        nCmdProto proto(c.proto, 0, nullptr);
        EXPECT_EQ(proto.GetName(), c.name) << c.proto;
        EXPECT_EQ(proto.GetNumInArgs(), c.ins) << c.proto;
        EXPECT_EQ(proto.GetNumOutArgs(), c.outs) << c.proto;
    }
    // "v_bad" lacks the argument part; "v_bad_x" has one, but x is no type letter.
    EXPECT_EXIT(nCmdProto("v_bad", 0, nullptr), ::testing::ExitedWithCode(1), "malformed prototype");
    EXPECT_EXIT(nCmdProto("v_bad_x", 0, nullptr), ::testing::ExitedWithCode(1), "unknown type letter");
}

TEST(ArgTest, WrongTypeGetterIsFatal)
{
    nArg arg;
    arg.SetS("text");
    EXPECT_STREQ(arg.GetS(), "text");
    // An argument remembers the type it was set with, and reading it as another type ends the
    // process instead of converting.
    EXPECT_EXIT(arg.GetI(), ::testing::ExitedWithCode(1), "NEBULA ASSERTION");
}

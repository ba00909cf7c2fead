/*
 * Checks how the kernel server creates, finds, moves and destroys objects in its tree, and how
 * references notice that an object has died. The fixture registers the counter class, whose static
 * destruction count shows when objects really go away. Objects are made by path through New,
 * mostly absolute and in some tests relative to the current object, and Release takes them out of
 * the tree again.
 */
#include "kernel_test_classes.h"
#include "kernel/nautoref.h"
#include <gtest/gtest.h>

int TestCounter::destroyed = 0;

class TreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ks.AddModule("testcounter", testcounter_init, n_new_object<TestCounter>);
        // The count is static and outlives a test, so destructions in earlier tests would be
        // counted without this.
        TestCounter::destroyed = 0;
    }
    nKernelServer ks;
};

TEST_F(TreeTest, NewMakesMissingParentsAndLooksUp)
{
    nRoot* obj = ks.New("testcounter", "/a/b/c");
    ASSERT_NE(obj, nullptr);
    EXPECT_STREQ(obj->GetFullName().Get(), "/a/b/c");
    EXPECT_TRUE(ks.Lookup("/a")->IsInstanceOf("nroot"));
    // Empty path parts and a trailing slash are skipped, "." stays in place and ".." goes up one
    // level.
    EXPECT_EQ(ks.Lookup("/a//b/c/"), obj);
    EXPECT_EQ(ks.Lookup("/a/b/./c"), obj);
    EXPECT_EQ(ks.Lookup("/a/b/c/.."), ks.Lookup("/a/b"));
    EXPECT_EQ(ks.Lookup("/a/x"), nullptr);
    EXPECT_EQ(ks.Lookup("/"), ks.GetRoot());
}

TEST_F(TreeTest, RelativePathsFollowTheCurrentObject)
{
    nRoot* a = ks.New("nroot", "/a");
    {
        nCwdGuard guard(a);
        // Brackets and parentheses are ordinary name characters, so this is a single path
        // component below the current object.
        nRoot* b = ks.New("testcounter", "b[proto](auto1)");
        EXPECT_EQ(b->GetParent(), a);
        EXPECT_EQ(ks.Lookup("b[proto](auto1)"), b);
        EXPECT_EQ(ks.Lookup("../a/b[proto](auto1)"), b);
    }
    EXPECT_EQ(ks.GetCwd(), ks.GetRoot());
}

TEST_F(TreeTest, UnknownClassGivesNull)
{
    EXPECT_EQ(ks.New("nosuchclass", "/x"), nullptr);
    EXPECT_EQ(ks.Lookup("/x"), nullptr);
}

TEST_F(TreeTest, NewAtAnExistingPathKeepsTheLiveObject)
{
    nRoot* live = ks.New("testcounter", "/run/level");
    nRef<nRoot> liveRef(live);
    // New gives null on an occupied path, whether the class matches or not. The child count below
    // shows that no second "level" was added beside the live one.
    EXPECT_EQ(ks.New("testcounter", "/run/level"), nullptr);
    EXPECT_EQ(ks.New("nroot", "/run/level"), nullptr);
    EXPECT_TRUE(liveRef.isvalid());
    EXPECT_EQ(ks.Lookup("/run/level"), live);
    EXPECT_EQ(ks.Lookup("/run")->GetNumChildren(), 1);
    EXPECT_EQ(TestCounter::destroyed, 0);
}

TEST_F(TreeTest, ChildrenKeepInsertionOrderAndFindTakesTheFirst)
{
    nRoot* p = ks.New("nroot", "/p");
    nRoot* x = ks.New("testcounter", "/p/x");
    nRoot* y = ks.New("testcounter", "/p/y");
    // Siblings may share a name. Find then gives the first in child order, which is why moving x
    // to the end changes the answer to y.
    y->SetName("x");
    EXPECT_EQ(p->GetHead(), x);
    EXPECT_EQ(x->GetSucc(), y);
    EXPECT_EQ(p->Find("x"), x);
    p->AddTail(x);  // move to the end
    EXPECT_EQ(p->GetHead(), y);
    EXPECT_EQ(p->Find("x"), y);
}

TEST_F(TreeTest, ReleaseTakesChildrenAlongUnlessHeld)
{
    nRoot* p = ks.New("nroot", "/p");
    nRoot* a = ks.New("testcounter", "/p/a");
    nRoot* b = ks.New("testcounter", "/p/b");
    nRef<nRoot> refA(a), refB(b);
    // This extra reference is what lets b outlive its parent. Releasing p destroys a, so the count
    // is 1, and leaves b without a parent until its own Release makes it 2.
    b->AddRef();
    p->Release();
    EXPECT_EQ(ks.Lookup("/p"), nullptr);
    EXPECT_FALSE(refA.isvalid());
    ASSERT_TRUE(refB.isvalid());
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(TestCounter::destroyed, 1);
    b->Release();
    EXPECT_FALSE(refB.isvalid());
    EXPECT_EQ(TestCounter::destroyed, 2);
}

TEST_F(TreeTest, ReleaseOfAVeryDeepTreeTakesEveryObject)
{
    // Deep enough that a release using one nested call per level would be likely to run out of
    // stack.
    const int depth = 300000;
    nRoot* top = ks.New("testcounter", "/deep");
    nRoot* node = top;
    for (int i = 1; i < depth; i++) {
        // Making each child relative to the current object keeps the path short. An absolute path
        // would grow with every level.
        ks.SetCwd(node);
        node = ks.New("testcounter", "n");
    }
    ks.SetCwd(nullptr);
    // a held object deep inside outlives the tree, out of it
    nRef<nRoot> held(node->GetParent());
    held->AddRef();
    top->Release();
    EXPECT_EQ(ks.Lookup("/deep"), nullptr);
    // The held object is the last but one, so it and the child below it survive: 300000 - 2 =
    // 299998. Its own Release then takes both.
    EXPECT_EQ(TestCounter::destroyed, depth - 2);
    ASSERT_TRUE(held.isvalid());
    EXPECT_EQ(held->GetParent(), nullptr);
    held->Release();
    EXPECT_EQ(TestCounter::destroyed, depth);
}

TEST_F(TreeTest, DyingCurrentObjectMakesItsParentCurrent)
{
    nRoot* p = ks.New("nroot", "/p");
    nRoot* c = ks.New("nroot", "/p/c/d");
    ks.SetCwd(c);
    // The current object d dies together with its parent c, so the nearest living ancestor, p,
    // takes over.
    ks.Lookup("/p/c")->Release();
    EXPECT_EQ(ks.GetCwd(), p);
}

TEST_F(TreeTest, PushAndPopRestoreInOrder)
{
    nRoot* a = ks.New("nroot", "/a");
    nRoot* b = ks.New("nroot", "/b");
    ks.PushCwd(a);
    ks.PushCwd(b);
    EXPECT_EQ(ks.GetCwd(), b);
    // PushCwd had saved the root and then a, so the pops go back to a first and to the root
    // second.
    ks.PopCwd();
    EXPECT_EQ(ks.GetCwd(), a);
    ks.PopCwd();
    EXPECT_EQ(ks.GetCwd(), ks.GetRoot());
}

TEST_F(TreeTest, NullRefAccessIsFatal)
{
    nRef<nRoot> ref;
    EXPECT_EXIT(ref.get(), ::testing::ExitedWithCode(1), "Null pointer access through nRef!");
}

TEST_F(TreeTest, AutoRefResolvesLazily)
{
    // Only the path is given here, and the target need not exist until get() looks it up.
    nAutoRef<TestCounter> ref("/later/obj");
    EXPECT_FALSE(ref.isvalid());
    nRoot* obj = ks.New("testcounter", "/later/obj");
    EXPECT_EQ(ref.get(), obj);
    obj->Release();
    EXPECT_FALSE(ref.isvalid());
    // The dead target isn't handed out: get() fails and names the path.
    EXPECT_EXIT(ref.get(), ::testing::ExitedWithCode(1), "nAutoRef: no target object '/later/obj'!");
}

TEST_F(TreeTest, KernelServersExistFromConstruction)
{
    EXPECT_NE(ks.Lookup("/sys/servers/time"), nullptr);
    EXPECT_NE(ks.GetTimeServer(), nullptr);
}

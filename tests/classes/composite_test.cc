/*
 * Builds small trees of prototypes and parameter blocks by kernel path and checks what the
 * composite code derives from them: block slots, game-object class, group members, multi-object
 * state and pick geometry. Where a test calls init(), it creates the children and sets their
 * parameters first, because init() is what sorts the children into slots or members. Every test
 * gets its own kernel from the fixture, so paths such as /p/crate can be reused. The pick tests
 * swap in recording blocks to see which blocks are asked and in what order.
 */
#include "classes_test_support.h"

typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Composite C;

class CompositeTest : public ClassesTest
{
protected:
    ZRV_PRM_Prototype* prototype(const char* path) { return make<ZRV_PRM_Prototype>("zrvprmprototype", path); }
};

TEST_F(CompositeTest, InitMapsChildrenToSlots)
{
    ZRV_PRM_Prototype* p = prototype("/p/crate");
    ZRV_PRM_Parameters* first = block("zrvprmcollision", "/p/crate/a");
    ZRV_PRM_Parameters* visual = block("zrvprmvisual", "/p/crate/visual");
    visual->setParam(ZRV_PRM_Parameters::P_TYPE, P("occluder"));  // loads no model
    // A second collision block under the same parent: the slot ends up with the one created later,
    // while the earlier block stays in the tree as a child without a slot.
    ZRV_PRM_Parameters* second = block("zrvprmcollision", "/p/crate/b");
    ASSERT_TRUE(p->init());
    EXPECT_TRUE(p->isInited());
    EXPECT_FALSE(p->isContainer());
    EXPECT_EQ(p->getDescriptor(), 1);
    EXPECT_EQ(p->getVisualParams(), visual);
    EXPECT_EQ(p->getCollisionParams(), second);
    EXPECT_NE(p->getCollisionParams(), first);
    EXPECT_EQ(p->GetNumChildren(), 3);
    EXPECT_EQ(p->getBodyParams(), nullptr);
    EXPECT_TRUE(p->hasVisualParams());
    EXPECT_FALSE(p->hasSoundParams());
    EXPECT_STREQ(p->getClassName().Get(), "zrvgogameobject");
    // The script command has to give the same object as the C++ getter, and a null object when the
    // slot is empty.
    EXPECT_EQ(Call(p, "getvisualparams").run().out(0)->GetO(), static_cast<nRoot*>(visual));
    EXPECT_EQ(Call(p, "getlightparams").run().out(0)->GetO(), nullptr);

    ASSERT_TRUE(p->load());
    EXPECT_TRUE(p->isLoaded());
    p->clear();
    EXPECT_FALSE(p->isInited());
    EXPECT_FALSE(p->isLoaded());
    EXPECT_EQ(p->getVisualParams(), nullptr);
    EXPECT_TRUE(p->getClassName().IsEmpty());
    // clear() forgets the slots and the class name but deletes no nodes, so the three blocks are
    // still there.
    EXPECT_EQ(p->GetNumChildren(), 3);
}

TEST_F(CompositeTest, GameObjectClassFollowsTheBlocks)
{
    struct Case { std::vector<const char*> blocks; const char* actorType; const char* expected; };
    // Blocks are created in the order listed. Light before camera gives zrvgocamera, so the first
    // block does not simply win; actor before gun gives zrvgoactor, so neither does the last. A
    // null actorType leaves the actor block's type unset.
    const Case cases[] = {
        {{"zrvprmactor"}, "hero", "zrvgohero"},
        {{"zrvprmactor"}, "basic", "zrvgoactor"},
        {{"zrvprmactor", "zrvprmgun"}, nullptr, "zrvgoactor"},
        {{"zrvprmlight", "zrvprmcamera"}, nullptr, "zrvgocamera"},
        {{"zrvprmtrigger", "zrvprmgate"}, nullptr, "zrvgogate"},
        {{"zrvprmexplosion", "zrvprmprojectile"}, nullptr, "zrvgoprojectile"},
        {{"zrvprmlight"}, nullptr, "zrvgolight"},
        {{"zrvprmtrigger"}, nullptr, "zrvgotrigger"},
        {{"zrvprmgun"}, nullptr, "zrvgogun"},
        {{"zrvprmexplosion"}, nullptr, "zrvgoexplosion"},
        {{"zrvprmvisual", "zrvprmcollision"}, nullptr, "zrvgogameobject"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row needs its own path (/p/proto0, /p/proto1 and so on), or blocks of earlier rows
        // would be found under the same prototype.
        const nString path = nString::Printf("/p/proto%d", n++);
        ZRV_PRM_Prototype* p = prototype(path.Get());
        for (const char* module : c.blocks) {
            ZRV_PRM_Parameters* b = block(module, (path + "/" + module).Get());
            if (c.actorType && std::string(module) == "zrvprmactor")
                b->setParam(ZRV_PRM_Parameters::P_TYPE, P(c.actorType));
            if (std::string(module) == "zrvprmtrigger")
                b->setParam(ZRV_PRM_Parameters::P_TYPE, P("sphere"));
        }
        ASSERT_TRUE(p->init());
        EXPECT_STREQ(p->getClassName().Get(), c.expected) << path.Get();
    }
}

TEST_F(CompositeTest, GroupsAndTheirMembers)
{
    ZRV_PRM_Prototype* group = prototype("/p/squad");
    ZRV_PRM_Prototype* guard = prototype("/p/squad/guard");
    block("zrvprmactor", "/p/squad/guard/actor");
    // A plain block between two prototypes of a group: it must become neither a member nor the
    // group's visual block.
    block("zrvprmvisual", "/p/squad/stray");
    ZRV_PRM_Prototype* dog = prototype("/p/squad/dog");
    ASSERT_TRUE(group->init());
    EXPECT_TRUE(group->isContainer());
    EXPECT_TRUE(group->isMultiObject());
    EXPECT_TRUE(group->getClassName().IsEmpty());
    // Only the group was initialised by the test, so a class name here shows that init() reaches
    // the members too.
    EXPECT_STREQ(guard->getClassName().Get(), "zrvgoactor");
    EXPECT_STREQ(dog->getClassName().Get(), "zrvgogameobject");
    EXPECT_EQ(group->getVisualParams(), nullptr);

    std::vector<ZRV_PRM_Prototype*> members;
    // The group keeps the cursor itself: firstMember() rewinds it and getMember() returns null
    // past the end.
    for (group->firstMember(); group->getMember(); group->nextMember())
        members.push_back(group->getMember());
    EXPECT_EQ(members, (std::vector<ZRV_PRM_Prototype*>{guard, dog}));
    EXPECT_EQ(ZRV_PRM_Prototype::getRootPrototype(dog), group);
    EXPECT_EQ(ZRV_PRM_Prototype::getRootPrototype(group), group);
    EXPECT_FALSE(guard->isMultiObject());
}

// The reverse of the stray block in a group: here the visual block comes first and a prototype
// follows, which ends the program.
TEST_F(CompositeTest, AChildOfAnotherClassStops)
{
    ZRV_PRM_Prototype* p = prototype("/p/bad");
    block("zrvprmvisual", "/p/bad/visual");
    prototype("/p/bad/inner");
    // The death test runs init() in a child process, so the exit does not end the test run.
    EXPECT_EXIT(p->init(), ::testing::ExitedWithCode(1), "Unknown parameter class: zrvprmprototype");
}

TEST_F(CompositeTest, MultiObjectFromTheVisualBlock)
{
    ZRV_PRM_Prototype* plain = prototype("/p/crate");
    block("zrvprmvisual", "/p/crate/visual");
    ZRV_PRM_Prototype* chest = prototype("/p/chest");
    block("zrvprmvisual", "/p/chest/visual")->setParam(ZRV_PRM_Parameters::P_MULTIOBJECT, P(true));
    // Without a visual block there is nothing to ask, and the answer must be false.
    ZRV_PRM_Prototype* bare = prototype("/p/bare");
    block("zrvprmcollision", "/p/bare/collision");
    ASSERT_TRUE(plain->init());
    ASSERT_TRUE(chest->init());
    ASSERT_TRUE(bare->init());
    EXPECT_FALSE(plain->isMultiObject());
    EXPECT_EQ(plain->getMultiObjectVisual(), nullptr);
    EXPECT_TRUE(chest->isMultiObject());
    EXPECT_EQ(chest->getMultiObjectVisual(), dynamic_cast<ZRV_PRM_MultiObject*>(chest->getVisualParams()));
    EXPECT_FALSE(bare->isMultiObject());
}

TEST_F(CompositeTest, KeepAliveHoldsOneReference)
{
    ZRV_PRM_Prototype* p = prototype("/p/crate");
    p->setKeepAlive(true);
    p->setKeepAlive(true);
    // One reference from creation plus one from keep-alive; repeating the same setting adds none.
    EXPECT_EQ(p->GetRefCount(), 2);
    p->Release();
    EXPECT_EQ(ks.Lookup("/p/crate"), p);
    nRef<ZRV_PRM_Prototype> ref(p);
    // Release() left only the keep-alive reference, so dropping it destroys the object. The nRef
    // notices this, but p dangles from here on.
    p->setKeepAlive(false);
    EXPECT_FALSE(ref.isvalid());
}

class PickCounting : public ZRV_PRM_Parameters
{
public:
    bool createPickGeoms(ZRV_Agent*, bool) override
    {
        // Records the node name, not the class name, so the expected lists depend on how the test
        // names its blocks.
        asked.push_back(GetName());
        return isParam(P_STATE);
    }
    // Shared by all instances, whatever module they were created from, so one list shows the order
    // across blocks. It also outlives a test and must be cleared.
    static std::vector<std::string> asked;
};
std::vector<std::string> PickCounting::asked;

class PickTest : public CompositeTest
{
protected:
    // addTestModule() skips a module that is already registered, so the full game package would
    // keep the recording blocks out.
    void registerGameClasses() override { registerCompositeCore(); }
    void addStandIns() override
    {
        for (const char* module : {"zrvprmcollision", "zrvprmcamera", "zrvprmlight", "zrvprmsound"})
            addTestModule<PickCounting>(ks, module, "PickCounting", "zrvprmparameters");
        PickCounting::asked.clear();
    }
};

TEST_F(PickTest, PickGeomsComeFromTheFirstBlockThatAnswers)
{
    ZRV_PRM_Prototype* p = prototype("/p/lamp");
    // Created in the opposite order to the one expected below, so creation order cannot produce
    // the right result by accident.
    for (const char* module : {"zrvprmsound", "zrvprmlight", "zrvprmcamera", "zrvprmcollision"})
        block(module, (nString("/p/lamp/") + module).Get());
    static_cast<ZRV_PRM_Parameters*>(ks.Lookup("/p/lamp/zrvprmlight"))->setParam(ZRV_PRM_Parameters::P_STATE, P(1));
    ASSERT_TRUE(p->init());
    EXPECT_TRUE(p->createPickGeoms(nullptr, true));
    // Collision and camera have no P_STATE and answer false, light answers true, and sound is
    // therefore not asked.
    EXPECT_EQ(PickCounting::asked, (std::vector<std::string>{"zrvprmcollision", "zrvprmcamera", "zrvprmlight"}));

    // every member of a group is asked
    PickCounting::asked.clear();
    ZRV_PRM_Prototype* group = prototype("/p/group");
    prototype("/p/group/a");
    block("zrvprmcamera", "/p/group/a/camera");
    prototype("/p/group/b");
    block("zrvprmcollision", "/p/group/b/collision");
    ASSERT_TRUE(group->init());
    EXPECT_FALSE(group->createPickGeoms(nullptr, true));
    // Members are asked in turn, so a's camera comes before b's collision, although collision goes
    // first within one prototype.
    EXPECT_EQ(PickCounting::asked, (std::vector<std::string>{"camera", "collision"}));
}

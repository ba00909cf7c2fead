/*
 * Takes creators from a prototype file name to finished scene objects and checks each stage on the
 * way. A test sets keys, blocks and the level first, then calls init, which finds the prototype
 * and pairs the creator's own blocks with those of the prototype, then createGameObjects, and then
 * walks the results with getGameObject and nextGameObject. Prototypes, creators and blocks are
 * nodes of one name tree, so their paths decide what init can find. The tests share that tree and
 * the level made in SetUp, and read reference counts to see what a creator still holds.
 */
#include "classes_test_support.h"
#include "ZRV_Resources.h"
#include "ZRV_Rotation.h"

typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Parameters B;

class CreatorTest : public ClassesTest
{
protected:
    void SetUp() override
    {
        ClassesTest::SetUp();
        ZRV_Resources::createRoots();
        level = make<TestLevel>("testlevel", "/levels/yard");
    }
    // A prototype as the loader keeps it: under "/resources/prototypes", named after its file.
    ZRV_PRM_Prototype* prototype(const char* name) { return make<ZRV_PRM_Prototype>("zrvprmprototype", (nString("/resources/prototypes/") + name).Get()); }
    // A null prototype_file leaves P_PROTOTYPE unset, which is how a test provokes a failing init.
    // The creator comes back uninitialised, so keys and blocks can still be added before init
    // reads them.
    ZRV_PRM_Creator* creator(const char* name, const char* prototype_file)
    {
        ZRV_PRM_Creator* c = make<ZRV_PRM_Creator>("zrvprmcreator", (nString("/levels/yard/creators/") + name).Get());
        if (prototype_file)
            c->setParam(B::P_PROTOTYPE, P(prototype_file));
        c->setLevel(level);
        return c;
    }
    void multiObjectVisual(const char* path, std::vector<const char*> parts)
    {
        B* visual = block("zrvprmvisual", path);
        visual->setParam(B::P_MULTIOBJECT, P(true));
        // addParam appends to the list opened here until endList closes it, so the parts keep the
        // order in which the instances are later expected.
        visual->beginList(B::P_STATE);
        for (const char* part : parts)
            visual->addParam(P(part));
        visual->endList();
    }
    // Reads the current object before it moves on, so the last one is included. The walk uses up
    // the cursor: afterwards the creator stands on its last object, and getInstancePrototype
    // answers for that one.
    std::vector<std::string> instanceNames(ZRV_PRM_Creator* c)
    {
        std::vector<std::string> names;
        if (!c->getGameObject())
            return names;
        do {
            names.push_back(c->getGameObject()->GetName());
            EXPECT_EQ(c->getGameObject()->GetParent(), level->getSceneNode());
        } while (c->nextGameObject());
        return names;
    }
    TestLevel* level = nullptr;
};

TEST_F(CreatorTest, PlainPrototypeGivesOneObjectNamedAfterTheCreator)
{
    ZRV_PRM_Prototype* p = prototype("crate");
    block("zrvprmcollision", "/resources/prototypes/crate/collision");
    ZRV_PRM_Creator* c = creator("crate", "prototypes:crate.n2");
    ASSERT_TRUE(c->init());
    ASSERT_TRUE(c->load());
    EXPECT_TRUE(p->isInited());
    EXPECT_TRUE(p->isLoaded());
    EXPECT_EQ(c->getPrototype(), p);
    EXPECT_EQ(c->getOriginal(), p);
    EXPECT_EQ(c->getCollisionParams(), p->getCollisionParams());
    // One count is the prototype's own and one is held by the creator. The count of 1 after clear
    // shows that the creator gave its share back.
    EXPECT_EQ(p->GetRefCount(), 2);
    ASSERT_TRUE(c->createGameObjects());
    EXPECT_EQ(instanceNames(c), std::vector<std::string>{"crate"});
    EXPECT_EQ(c->getInstancePrototype(), p);
    // The cursor is already at the end. A refused step leaves it on the last object, so the next
    // line can still use getGameObject.
    EXPECT_FALSE(c->nextGameObject());
    EXPECT_TRUE(c->getGameObject()->IsA("zrvgogameobject"));
    EXPECT_EQ(c->getLoadStepsNumber(), 0);

    c->clear();
    EXPECT_FALSE(c->isInited());
    EXPECT_EQ(c->getPrototype(), nullptr);
    EXPECT_EQ(p->GetRefCount(), 1);
}

// The stand-in visual names its sub-objects by a list, so no model is loaded.
class StandInCreatorTest : public CreatorTest
{
protected:
    void registerGameClasses() override { registerCompositeCore(); }
};

TEST_F(StandInCreatorTest, MultiObjectsAndGroupsNameTheirInstances)
{
    prototype("chest");
    multiObjectVisual("/resources/prototypes/chest/visual", {"lid", "box"});
    ZRV_PRM_Creator* chest = creator("crate", "prototypes:chest.n2");
    ASSERT_TRUE(chest->init());
    ASSERT_TRUE(chest->createGameObjects());
    // The text before the bracket is the creator's name, not the prototype's: the creator "crate"
    // of the prototype "chest" gives crate[lid] and crate[box].
    EXPECT_EQ(instanceNames(chest), (std::vector<std::string>{"crate[lid]", "crate[box]"}));

    ZRV_PRM_Prototype* group = prototype("squad");
    ZRV_PRM_Prototype* guard = make<ZRV_PRM_Prototype>("zrvprmprototype", "/resources/prototypes/squad/guard");
    block("zrvprmactor", "/resources/prototypes/squad/guard/actor");
    ZRV_PRM_Prototype* dog = make<ZRV_PRM_Prototype>("zrvprmprototype", "/resources/prototypes/squad/dog");
    multiObjectVisual("/resources/prototypes/squad/dog/visual", {"head", "tail"});
    ZRV_PRM_Creator* squad = creator("squad", "prototypes:squad.n2");
    ASSERT_TRUE(squad->init());
    ASSERT_TRUE(squad->createGameObjects());
    // The guard has no multi-object visual and gives one object, while the dog's visual lists two
    // parts and gives two, with member and part joined by a dash: 1 + 2 = 3 objects.
    EXPECT_EQ(instanceNames(squad), (std::vector<std::string>{"squad[guard]", "squad[dog-head]", "squad[dog-tail]"}));
    EXPECT_EQ(squad->getInstancePrototype(), dog);
    // The actor block of the guard decides the class of its object; the plain crate of the first
    // test became a zrvgogameobject.
    EXPECT_TRUE(ks.Lookup("/levels/yard/scene/squad[guard]")->IsA("zrvgoactor"));
    EXPECT_EQ(group->GetRefCount(), 2);
    (void)guard;

    // a second run empties the list first and leaves earlier objects alone
    squad->SetName("squad2");
    ASSERT_TRUE(squad->createGameObjects());
    // The number is 3 and not 6 because the list holds the new run alone. The new creator name
    // keeps the names of the two runs apart in the scene.
    EXPECT_EQ(squad->getGameObjectsNumber(), 3);
    EXPECT_STREQ(squad->getGameObject()->GetName(), "squad2[guard]");
    EXPECT_NE(ks.Lookup("/levels/yard/scene/squad[guard]"), nullptr);
}

TEST_F(CreatorTest, PlacementFromTheKeys)
{
    prototype("crate");
    ZRV_PRM_Creator* c = creator("crate", "prototypes:crate.n2");
    // A turn of 45 degrees about y: sin(22.5°) = 0.38268 and cos(22.5°) = 0.92388. The y angle
    // expected below is therefore N_PI / 4.
    const quaternion q(0.0f, 0.38268343f, 0.0f, 0.92387953f);
    c->setParam(B::P_POSITION, P(vector3(1, 2, 3)));
    c->setParam(B::P_SCALE, P(vector3(2, 2, 2)));
    c->setParam(B::P_ROTATIONQUATERNION, P(vector4(q.x, q.y, q.z, q.w)));
    ASSERT_TRUE(c->init());
    EXPECT_EQ(c->getPosition(), vector3(1, 2, 3));
    EXPECT_EQ(c->getScale(), vector3(2, 2, 2));
    // init converts the quaternion to angles for getRotation, and this flag remembers that the
    // quaternion key was given.
    EXPECT_TRUE(c->hasQuaternionRotation());
    EXPECT_TRUE(c->getRotation().isequal(ZRV_Rotation::quaternionToEuler(q), 1e-6f));
    EXPECT_NEAR(c->getRotation().y, N_PI / 4, 1e-5f);

    ZRV_PRM_Creator* both = creator("both", "prototypes:crate.n2");
    both->setParam(B::P_ROTATION, P(vector3(0.1f, 0.2f, 0.3f)));
    both->setParam(B::P_ROTATIONQUATERNION, P(vector4(q.x, q.y, q.z, q.w)));
    ASSERT_TRUE(both->init());
    // With both keys set the angles win: y stays 0.2, where the quaternion would have given about
    // 0.785. The flag is still true, so it says nothing about where getRotation got its value.
    EXPECT_EQ(both->getRotation(), vector3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(both->hasQuaternionRotation());

    c->clear();
    EXPECT_EQ(c->getPosition(), vector3());
    // The neutral scale is 1 on each axis, not 0, so a cleared creator describes an unscaled
    // object.
    EXPECT_EQ(c->getScale(), vector3(1, 1, 1));
    EXPECT_FALSE(c->hasQuaternionRotation());
}

TEST_F(CreatorTest, BlocksPairWithTheirPrototypeCounterparts)
{
    prototype("guard");
    B* body = block("zrvprmbody", "/resources/prototypes/guard/body");
    body->setParam(B::P_MASS, P(80.0f));
    body->setParam(B::P_FRICTION, P(0.4f));
    B* sound = block("zrvprmsound", "/resources/prototypes/guard/sound");
    B* step = block("zrvprmsound", "/resources/prototypes/guard/sound/step");
    block("zrvprmscript", "/resources/prototypes/guard/script");

    ZRV_PRM_Creator* c = creator("guard2", "prototypes:guard.n2");
    B* own_body = block("zrvprmbody", "/levels/yard/creators/guard2/body");
    own_body->setParam(B::P_MASS, P(60.0f));
    B* own_sound = block("zrvprmsound", "/levels/yard/creators/guard2/sound");
    B* own_step = block("zrvprmsound", "/levels/yard/creators/guard2/sound/step");
    B* removed = block("zrvprmscript", "/levels/yard/creators/guard2/script");
    // A removed block is still paired and getScriptParams still returns it, so the removed flag,
    // not a null pointer, tells that the component is switched off.
    removed->setRemoved(true);
    block("zrvprmlight", "/levels/yard/creators/guard2/lamp");
    B* flat = block("zrvprmsound", "/levels/yard/creators/guard2/flat");
    block("zrvprmsound", "/resources/prototypes/guard/flat");
    // This child makes the prototype's "flat" a container, while the creator's "flat" has no
    // children. The two differ in kind although both are zrvprmsound, so init drops the creator's
    // block.
    block("zrvprmsound", "/resources/prototypes/guard/flat/inner");
    (void)flat;

    ASSERT_TRUE(c->init());
    EXPECT_EQ(own_body->getOriginal(), body);
    // A key set in the creator's block wins, 60 over the prototype's 80; a key it lacks, such as
    // the friction, is read from the paired block.
    EXPECT_EQ(own_body->getParam(B::P_MASS).getFloat(), 60.0f);
    EXPECT_EQ(own_body->getParam(B::P_FRICTION).getFloat(), 0.4f);
    EXPECT_EQ(own_sound->getOriginal(), sound);
    EXPECT_EQ(own_step->getOriginal(), step);
    EXPECT_EQ(removed->getOriginal(), static_cast<B*>(ks.Lookup("/resources/prototypes/guard/script")));
    EXPECT_EQ(c->getBodyParams(), own_body);
    EXPECT_EQ(c->getScriptParams(), removed);
    // a block without counterpart, and one whose container kind differs, are dropped
    EXPECT_EQ(ks.Lookup("/levels/yard/creators/guard2/lamp"), nullptr);
    EXPECT_EQ(ks.Lookup("/levels/yard/creators/guard2/flat"), nullptr);
    EXPECT_EQ(c->getLightParams(), nullptr);
}

TEST_F(CreatorTest, FailuresAndPreconditions)
{
    ZRV_PRM_Creator* none = creator("empty", nullptr);
    EXPECT_FALSE(none->init());
    ZRV_PRM_Creator* missing = creator("lost", "prototypes:nowhere.n2");
    EXPECT_FALSE(missing->init());
    EXPECT_FALSE(missing->load());
    // After a failed init, load merely returns false, but this call ends the process. EXPECT_EXIT
    // runs it in a child process, so the test itself goes on.
    EXPECT_EXIT(missing->getLoadStepsNumber(), ::testing::ExitedWithCode(1), "isInited\\(\\)");

    prototype("crate");
    ZRV_PRM_Creator* c = creator("crate", "prototypes:crate.n2");
    c->setLevel(nullptr);
    // init works without a level; createGameObjects is the step that demands one.
    ASSERT_TRUE(c->init());
    EXPECT_EXIT(c->createGameObjects(), ::testing::ExitedWithCode(1), "m_ptr_level");
}

TEST_F(CreatorTest, SharedCreatorOfAPrototype)
{
    prototype("guns__uzi");
    ZRV_PRM_Creator* c = ZRV_Resources::getCreator("prototypes:guns/uzi.n2");
    ASSERT_NE(c, nullptr);
    // The folder separator becomes a double underscore, so "guns/uzi" is looked up and stored as
    // "guns__uzi". A backslash is treated alike, which is why the second call below finds the same
    // creator.
    EXPECT_STREQ(c->GetFullName().Get(), "/resources/creators/guns__uzi");
    EXPECT_TRUE(c->isInited());
    EXPECT_TRUE(c->isLoaded());
    EXPECT_EQ(ZRV_Resources::getCreator("prototypes:guns\\uzi.n2"), c);
    // Two getCreator calls have left a count of 2, and the test gives one back with Release.
    EXPECT_EQ(c->GetRefCount(), 2);
    c->Release();
}

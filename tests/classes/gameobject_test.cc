/*
 * Checks the pose of a game object from the arithmetic upward: first the conversions between
 * matrices, quaternions and Euler angles, then the object that builds its matrix from scale,
 * rotation and translation, then the exchange of that pose with its agents. Later tests connect
 * objects with creators in both directions: init takes prototype, level and placement from an
 * initialised creator, and createCreator writes a creator back from an object. The fixture
 * supplies one level and one bare object in its scene, and the tests add agents, prototypes and
 * creators to the same name tree.
 */
#include "classes_test_support.h"
#include "ZRV_Resources.h"
#include "ZRV_Rotation.h"
#include "ZRV_Space.h"

typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Parameters B;
typedef ZRV_GO_GameObject GO;

// Compares all 16 elements by absolute difference. A tolerance of 0 demands equal values, which
// the tests use where a matrix must come back as it was set.
static bool sameMatrix(const matrix44& a, const matrix44& b, float tol)
{
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tol)
                return false;
    return true;
}

// Rotations of the same matrix: equal up to the sign of the quaternion.
static bool sameRotation(const quaternion& a, const quaternion& b) { return std::fabs(std::fabs(a.dot(b)) - 1.0f) < 1e-5f; }

TEST(Rotation, MatrixToEulerInvertsTheEulerBuild)
{
    // Two rows have y at plus or minus 90 degrees, where different x and z angles give the same
    // matrix. The loop therefore compares rebuilt matrices and not angles.
    const vector3 angles[] = {{0.3f, -0.7f, 1.2f}, {-2.5f, 1.4f, 0.1f}, {3.0f, 0.0f, -3.0f},
                              {0.4f, N_PI / 2, 0.9f}, {0.4f, -N_PI / 2, 0.9f}, {0.0f, 0.0f, 0.0f}};
    for (const vector3& e : angles) {
        matrix33 m;
        m.set_euler(e);
        matrix33 back;
        back.set_euler(ZRV_Rotation::matrixToEuler(m));
        EXPECT_TRUE(back.isequal(m, 1e-5f)) << e.x << " " << e.y << " " << e.z;
        // a scale in the rows (scale first, then rotation) changes nothing
        matrix33 scaled;
        // The three factors differ, so dividing the whole matrix by one common factor would not
        // recover the rotation.
        scaled.scale(vector3(2.0f, 3.0f, 0.5f));
        scaled = scaled * m;
        matrix33 unscaled;
        unscaled.set_euler(ZRV_Rotation::matrixToEuler(scaled));
        EXPECT_TRUE(unscaled.isequal(m, 1e-5f));
    }
    // Away from the poles, with y between -90 and 90 degrees, the angles are unique enough to be
    // compared directly.
    const vector3 e = ZRV_Rotation::matrixToEuler([] { matrix33 m; m.set_euler({0.3f, -0.7f, 1.2f}); return m; }());
    EXPECT_TRUE(e.isequal(vector3(0.3f, -0.7f, 1.2f), 1e-5f));
}

TEST(Rotation, MatrixToQuaternionInvertsTheQuaternionBuild)
{
    // Two of these have w = 0, a half turn, where a conversion that divides by w would break down.
    quaternion qs[] = {{0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, 0, 0}, {0, 0.6f, 0.8f, 0}, {0.1f, -0.7f, 0.2f, 0.3f}};
    for (quaternion q : qs) {
        // The last entry has a squared length of 0.63. Both the matrix build and the dot product
        // in sameRotation need unit length, so it is normalised first.
        q.normalize();
        matrix33 m(q);
        EXPECT_TRUE(sameRotation(ZRV_Rotation::matrixToQuaternion(m), q));
        m.scale(vector3(4, 4, 4));
        EXPECT_TRUE(sameRotation(ZRV_Rotation::matrixToQuaternion(m), q));
    }
}

TEST(Rotation, QuaternionToEulerInvertsTheXZYOrder)
{
    // In each row z stays inside plus or minus 90 degrees, the range in which this order has one
    // answer, so the angles can be compared directly. x and y may go beyond it, as -2.0 and 2.5
    // do.
    const vector3 angles[] = {{0.3f, -0.7f, 1.2f}, {-2.0f, 2.5f, -0.4f}, {0.0f, 1.0f, 0.0f}, {0.2f, 0.5f, 1.5f}};
    for (const vector3& e : angles) {
        quaternion qx, qy, qz;
        qx.set_rotate_x(e.x);
        qy.set_rotate_y(e.y);
        qz.set_rotate_z(e.z);
        const quaternion q = qy * qz * qx;  // about x first, then z, then y
        EXPECT_TRUE(ZRV_Rotation::quaternionToEuler(q).isequal(e, 1e-4f)) << e.x << " " << e.y << " " << e.z;
    }
    // at the poles the x turn is folded into y
    quaternion pole;
    pole.set_rotate_z(N_PI / 2);
    EXPECT_TRUE(ZRV_Rotation::quaternionToEuler(pole).isequal(vector3(0, 0, N_PI / 2), 1e-5f));
}

class GameObjectTest : public ClassesTest
{
protected:
    void SetUp() override
    {
        ClassesTest::SetUp();
        ZRV_Resources::createRoots();
        level = make<TestLevel>("testlevel", "/levels/yard");
        go = make<GO>("zrvgogameobject", "/levels/yard/scene/crate");
    }
    TestAgent* agent(const char* name) { return make<TestAgent>("testagent", (nString("/run/yard/agents/") + name).Get()); }
    // A prototype with the given blocks and a creator of it, initialised.
    ZRV_PRM_Creator* creatorOf(const char* name, std::vector<const char*> blocks)
    {
        nString path = nString("/resources/prototypes/") + name;
        make<ZRV_PRM_Prototype>("zrvprmprototype", path.Get());
        // Each block is named after its class, which gives paths such as
        // /resources/prototypes/guard/zrvprmsound.
        for (const char* module : blocks)
            block(module, (path + "/" + module).Get());
        ZRV_PRM_Creator* c = make<ZRV_PRM_Creator>("zrvprmcreator", (nString("/levels/yard/creators/") + name).Get());
        c->setParam(B::P_PROTOTYPE, P((nString("prototypes:") + name + ".n2").Get()));
        c->setLevel(level);
        EXPECT_TRUE(c->init());
        return c;
    }
    TestLevel* level = nullptr;
    GO* go = nullptr;
};

TEST_F(GameObjectTest, ANewObjectIsInQuaternionMode)
{
    EXPECT_TRUE(go->isQuaternionRotation());
    EXPECT_EQ(go->getType(), GO::GAMEOBJECT);
    EXPECT_EQ(go->getScale(), vector3(1, 1, 1));
    EXPECT_TRUE(sameMatrix(go->getTransformation(), matrix44(), 0.0f));
    EXPECT_EQ(go->getTimeScale(), 1.0);
    EXPECT_EQ(go->getPrototype(), nullptr);
    // The object already lies under the level's scene, yet it has no level: that comes from init
    // and not from the path.
    EXPECT_EQ(go->getLevel(), nullptr);
    go->setRotation(vector3(0.1f, 0.2f, 0.3f));
    EXPECT_FALSE(go->isQuaternionRotation());
    // the stored quaternion is not derived from the angles
    EXPECT_EQ(go->getQuaternionRotation().w, 1.0f);
    go->setQuaternionRotation(quaternion(0, 1, 0, 0));
    EXPECT_TRUE(go->isQuaternionRotation());
    // The angles are not updated either: the quaternion is now a half turn about y while
    // getRotation still gives the old values. A caller must ask isQuaternionRotation first to know
    // which of the two is current.
    EXPECT_EQ(go->getRotation(), vector3(0.1f, 0.2f, 0.3f));
}

TEST_F(GameObjectTest, MatrixIsScaleThenRotationThenTranslation)
{
    go->setScale(vector3(2, 2, 2));
    go->setRotation(vector3(0, 0, N_PI / 2));
    go->setTranslation(vector3(10, 0, 0));
    const vector3 p = go->getTransformation().transform_coord(vector3(1, 0, 0));
    // The point (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0) and moved
    // to (10, 2, 0).
    EXPECT_TRUE(p.isequal(vector3(10, 2, 0), 1e-5f));
    go->setQuaternionRotation([] { quaternion q; q.set_rotate_z(N_PI / 2); return q; }());
    EXPECT_TRUE(go->getTransformation().transform_coord(vector3(1, 0, 0)).isequal(vector3(10, 2, 0), 1e-5f));
}

TEST_F(GameObjectTest, SetTransformationKeepsTheMatrixUntilTheNextSetter)
{
    matrix44 m;
    m.scale(vector3(3, 3, 3));
    // The left factor acts first here, so the scale goes before the rotation, the order in which
    // the object builds its own matrix.
    m = m * matrix44(matrix33([] { quaternion q; q.set_rotate_y(0.5f); return q; }()));
    m.translate(vector3(1, 2, 3));
    go->setTransformation(m);
    EXPECT_TRUE(sameMatrix(go->getTransformation(), m, 0.0f));
    EXPECT_EQ(go->getPosition(), vector3(1, 2, 3));
    // The y part of a turn by 0.5 about y is sin(0.25). It comes out right although the matrix
    // also carries a scale of 3.
    EXPECT_NEAR(go->getQuaternionRotation().y, std::sin(0.25f), 1e-5f);
    // The scale of the matrix is not taken over: the stored scale stays 1 while the matrix itself
    // still scales by 3.
    EXPECT_EQ(go->getScale(), vector3(1, 1, 1));
    // The position is the same as before, but the setter makes the object rebuild its matrix from
    // the stored parts, and the scale of 3 is lost.
    go->setTranslation(vector3(1, 2, 3));
    matrix44 rebuilt(matrix33([] { quaternion q; q.set_rotate_y(0.5f); return q; }()));
    rebuilt.translate(vector3(1, 2, 3));
    EXPECT_TRUE(sameMatrix(go->getTransformation(), rebuilt, 1e-5f));

    // in Euler mode the angles come from the matrix
    go->setRotation(vector3());
    // setTransformation leaves the rotation mode as it is; the mode decides whether angles or a
    // quaternion are drawn from the matrix.
    go->setTransformation(m);
    EXPECT_TRUE(go->getRotation().isequal(vector3(0, 0.5f, 0), 1e-5f));
}

TEST_F(GameObjectTest, AgentTableKeepsRegistrationOrder)
{
    TestAgent* visual = agent("v");
    TestAgent* physical = agent("p");
    TestAgent* sound = agent("s");
    go->setVisualAgent(visual);
    go->setPhysicalAgent(physical);
    go->setSoundAgent(sound);
    EXPECT_EQ(go->getAgentIndex(GO::SOUND), 2);
    // Setting null takes the entry out and the later ones move up: physical goes from 1 to 0 and
    // sound from 2 to 1. An index must not be kept across such a call.
    go->setVisualAgent(nullptr);
    EXPECT_EQ(go->getAgentIndex(GO::VISUAL), -1);
    EXPECT_EQ(go->getAgentIndex(GO::PHYSICAL), 0);
    EXPECT_EQ(go->getAgentIndex(GO::SOUND), 1);
    EXPECT_EQ(go->getPhysicalAgent(), physical);
    EXPECT_FALSE(go->isVisual());
    // Clearing a kind that has no agent changes nothing, so the table still holds two.
    go->setAgent(GO::AI, nullptr);
    EXPECT_EQ(go->getAgentsNumber(), 2);
    // Replacing an agent keeps its slot: sound stays at index 1, unlike removing it and adding it
    // again after others.
    go->setSoundAgent(visual);
    EXPECT_EQ(go->getSoundAgent(), visual);
    EXPECT_EQ(go->getAgentIndex(GO::SOUND), 1);

    EXPECT_EQ(GO::getComponentOfAgent(GO::PHYSICAL), ZRV_PRM_Composite::C_COLLISION);
    EXPECT_EQ(GO::getComponentOfAgent(GO::AI), ZRV_PRM_Composite::C_INTELLIGENCE);
    EXPECT_EQ(GO::getComponentOfAgent(GO::ROLE), ZRV_PRM_Composite::C_ROLE);
    // Only kinds below PICK have a component, so PICK itself fails the assertion and ends the
    // process.
    EXPECT_EXIT(GO::getComponentOfAgent(GO::PICK), ::testing::ExitedWithCode(1), "agent<PICK");
}

TEST_F(GameObjectTest, PoseTravelsBetweenObjectAndAgents)
{
    TestAgent* physical = agent("p");
    TestAgent* sound = agent("s");
    physical->setGameObject(go);
    go->setPhysicalAgent(physical);
    go->setSoundAgent(sound);
    EXPECT_EQ(physical->getGameObject(), go);

    // This command changes the object alone. The agents learn of the new pose with "move", so
    // several values can be set before one synchronisation.
    Call(go, "settranslation").f(1).f(2).f(3).run();
    EXPECT_EQ(physical->synchronized, 0);
    Call(go, "move").run();
    EXPECT_EQ(physical->synchronized, 1);
    EXPECT_EQ(sound->synchronized, 1);

    physical->collided = true;
    // The agent that supplied the pose is not synchronised back, so physical stays at 1 while
    // sound goes to 2. Its collided state is passed on to the sound agent.
    go->takeTransformFromAgent(GO::PHYSICAL);
    EXPECT_EQ(physical->synchronized, 1);
    EXPECT_EQ(sound->synchronized, 2);
    EXPECT_EQ(sound->contactSounds, std::vector<bool>{true});
    EXPECT_EQ(physical->getTranslation(), vector3(1, 2, 3));
    // The object has no visual agent, yet the call still synchronises both others. contactSounds
    // stays at one entry, so this route reports no contact.
    go->takeTransformFromAgent(GO::VISUAL);
    EXPECT_EQ(physical->synchronized, 2);
    EXPECT_EQ(sound->contactSounds.size(), 1u);

    ZRV_Agent* lonely = agent("lonely");
    // The command answers null for an agent without an object, but the pose getters read through
    // the reference to the object and end the process when it is empty.
    EXPECT_EQ(Call(lonely, "getgameobject").run().out(0)->GetO(), nullptr);
    EXPECT_EXIT(lonely->getTranslation(), ::testing::ExitedWithCode(1), "Null pointer access through nRef!");
}

TEST_F(GameObjectTest, ScriptCommandsReadAndWriteThePose)
{
    Call(go, "setrotation").f(0.1f).f(0.2f).f(0.3f).run();
    Call q(go, "getquaternionrotation");
    q.run();
    // The object is in Euler mode here, so the command returns the stored quaternion with w = 1
    // and not one made from the angles.
    EXPECT_EQ(q.out(3)->GetF(), 1.0f);
    Call(go, "setquaternionrotation").f(0).f(0).f(0).f(1).run();
    Call(go, "setscale").f(2).f(2).f(2).run();
    Call scale(go, "getscale");
    EXPECT_EQ(scale.run().out(1)->GetF(), 2.0f);
    Call r(go, "getrotation");
    EXPECT_EQ(r.run().out(2)->GetF(), 0.3f);

    Call set(go, "settransformation");
    // The values go row by row: a scale of 2 with a quarter turn about x in the upper rows, and
    // the position 5, 6, 7 in the last. The same order must come back from "gettransformation".
    const float m[16] = {2, 0, 0, 0, 0, 0, 2, 0, 0, -2, 0, 0, 5, 6, 7, 1};
    for (float v : m)
        set.f(v);
    set.run();
    Call get(go, "gettransformation");
    get.run();
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(get.out(i)->GetF(), m[i]);
    Call t(go, "gettranslation");
    EXPECT_EQ(t.run().out(2)->GetF(), 7.0f);
    EXPECT_FALSE(Call(go, "islocked").run().out(0)->GetB());
    go->lock();
    EXPECT_TRUE(Call(go, "islocked").run().out(0)->GetB());
    EXPECT_EQ(Call(go, "getscriptagent").run().out(0)->GetO(), nullptr);
}

TEST_F(GameObjectTest, InitTakesPrototypeLevelAndPlacement)
{
    ZRV_PRM_Creator* c = creatorOf("crate", {"zrvprmcollision"});
    c->setParam(B::P_POSITION, P(vector3(1, 0, 0)));
    // creatorOf has already run init, so keys set later need a new one. After clear the prototype
    // and position keys are set again, while the level is not and still serves createGameObjects.
    c->clear();
    c->setParam(B::P_POSITION, P(vector3(1, 0, 0)));
    c->setParam(B::P_PROTOTYPE, P("prototypes:crate.n2"));
    c->setParam(B::P_ROTATION, P(vector3(0, 1, 0)));
    ASSERT_TRUE(c->init());
    ASSERT_TRUE(c->createGameObjects());
    GO* object = c->getGameObject();
    TestAgent* a = agent("crate");
    object->setPhysicalAgent(a);
    // The agent is attached before init, which is why init can hand it the new pose and its count
    // reaches 1.
    object->init(c);
    EXPECT_EQ(object->getPrototype(), c->getPrototype());
    EXPECT_EQ(object->getLevel(), level);
    EXPECT_EQ(object->getPosition(), vector3(1, 0, 0));
    EXPECT_FALSE(object->isQuaternionRotation());
    EXPECT_EQ(object->getRotation(), vector3(0, 1, 0));
    EXPECT_EQ(a->synchronized, 1);
    // the object keeps its prototype alive
    EXPECT_EQ(c->getPrototype()->GetRefCount(), 3);
    object->enableLevelUpdate();
    object->enableLevelUpdate();
    EXPECT_TRUE(object->isLevelUpdated());
    // The second enableLevelUpdate has no effect, so the level lists the object once and would not
    // update it twice in a frame.
    EXPECT_EQ(level->updated, std::vector<GO*>{object});
    // nRef watches the prototype without adding a count, and it is needed because getPrototype
    // gives null after clear. Creator and object then drop their shares: 3 - 2 = 1.
    nRef<ZRV_PRM_Prototype> proto(c->getPrototype());
    c->clear();
    object->Release();
    EXPECT_EQ(proto->GetRefCount(), 1);
}

TEST_F(GameObjectTest, CreatorsBuiltBackFromObjects)
{
    ZRV_PRM_Creator* c = creatorOf("guard", {"zrvprmcollision", "zrvprmsound", "zrvprmscript"});
    ASSERT_TRUE(c->createGameObjects());
    GO* object = c->getGameObject();
    object->init(c);
    TestAgent* physical = agent("guard_p");
    TestAgent* script = agent("guard_s");
    script->storeBlock = true;
    object->setPhysicalAgent(physical);
    object->setScriptAgent(script);

    nRoot* out = ks.New("nroot", "/out");
    // createcreator places the new node in the current directory, so the guard makes /out current
    // and restores the old one when the test ends.
    nCwdGuard guard(out);
    ZRV_PRM_Creator* back = static_cast<ZRV_PRM_Creator*>(Call(object, "createcreator").run().out(0)->GetO());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetParent(), out);
    EXPECT_STREQ(back->GetName(), "guard");
    EXPECT_STREQ(back->getParam(B::P_PROTOTYPE).getString().Get(), "prototypes:guard.n2");
    // The object stands at the default placement, so none of the four placement keys is written
    // and the prototype name is enough.
    EXPECT_FALSE(back->isParam(B::P_POSITION));
    EXPECT_FALSE(back->isParam(B::P_ROTATION));
    EXPECT_FALSE(back->isParam(B::P_ROTATIONQUATERNION));
    EXPECT_FALSE(back->isParam(B::P_SCALE));
    // the sound component has no agent: a removed block switches it off
    B* sound = static_cast<B*>(back->Find("zrvprmsound"));
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isRemoved());
    EXPECT_TRUE(sound->IsA("zrvprmsound"));
    // The collision component has an agent that stores nothing, so no block is written. That
    // differs from the removed sound block: a missing block leaves the prototype's own in force.
    EXPECT_EQ(back->Find("zrvprmcollision"), nullptr);
    EXPECT_NE(back->Find("script"), nullptr);
    EXPECT_EQ(ks.GetCwd(), out);

    // a creator of that name already there is kept, and none is made
    EXPECT_EQ(Call(object, "createcreator").run().out(0)->GetO(), nullptr);
    EXPECT_EQ(out->Find("guard"), back);
    // The name must be free again, or the next createCreator would fail for the existing node and
    // not for the refusing agent.
    back->Release();

    // an agent that refuses leaves no creator behind
    object->SetName("guard[left]");
    script->storeResult = false;
    EXPECT_EQ(object->createCreator(), nullptr);
    EXPECT_EQ(out->Find("guard"), nullptr);
    EXPECT_EQ(ks.GetCwd(), out);
}

TEST_F(GameObjectTest, StoreTransformWritesOnlyWhatDiffers)
{
    ZRV_PRM_Creator* c = make<ZRV_PRM_Creator>("zrvprmcreator", "/out/c");
    // An offset of 0.000005 counts as no difference, while 0.00002 below is written, so the limit
    // lies between them.
    go->setTranslation(vector3(0.000005f, 0, 0));
    go->storeTransform(c);
    EXPECT_FALSE(c->isParam(B::P_POSITION));
    go->setTranslation(vector3(0.00002f, 0, 0));
    go->setScale(vector3(1, 1, 1.5f));
    // The quaternion is held to a finer measure than the position: a z of 0.000001 is enough to
    // write the key.
    go->setQuaternionRotation(quaternion(0, 0, 0.000001f, 1));
    go->storeTransform(c);
    EXPECT_TRUE(c->isParam(B::P_POSITION));
    EXPECT_TRUE(c->isParam(B::P_SCALE));
    EXPECT_TRUE(c->isParam(B::P_ROTATIONQUATERNION));
    EXPECT_FALSE(c->isParam(B::P_ROTATION));
    // A fresh creator is used because the first already holds the quaternion key. The rotation
    // mode decides which of the two rotation keys is written.
    ZRV_PRM_Creator* e = make<ZRV_PRM_Creator>("zrvprmcreator", "/out/e");
    go->setRotation(vector3(0, 0, 0.00002f));
    go->storeTransform(e);
    EXPECT_TRUE(e->isParam(B::P_ROTATION));
    EXPECT_FALSE(e->isParam(B::P_ROTATIONQUATERNION));
}

TEST_F(GameObjectTest, SpacesStartClosedAndMakeTheirAgentsNode)
{
    ZRV_Space* space = make<ZRV_Space>("zrvspace", "/levels/yard/physics");
    EXPECT_FALSE(space->isActive());
    EXPECT_FALSE(space->isOpened());
    EXPECT_EQ(space->getAgentsNumber(), 0);
    nRoot* family = space->createAgentsNode("physics");
    // The returned node is the family node, one step above the node that holds the agents;
    // getAgentsNode gives the lower one.
    EXPECT_STREQ(family->GetFullName().Get(), "/run/yard/physics");
    EXPECT_STREQ(space->getAgentsNode()->GetFullName().Get(), "/run/yard/physics/agents");
    EXPECT_TRUE(space->setOpened());
    space->activate();
    space->incAgentsNumber();
    EXPECT_TRUE(space->isActive());
    EXPECT_EQ(space->getAgentsNumber(), 1);
}

// A subclass as projectiles and actors are: flags from the constructor, one update per frame.
class GuardedObject : public ZRV_GO_GameObject
{
public:
    GuardedObject() { setFlags(F_POSE_CHECK | F_LEVEL_UPDATE); }
    void update(double time, double frame_time, int frame_number) override
    {
        ZRV_GO_GameObject::update(time, frame_time, frame_number);
        // enterFrame accepts a frame number once, so a second update in the same frame does no
        // work of the subclass.
        if (enterFrame(frame_number))
            updates++;
    }
    int updates = 0;
};

TEST_F(GameObjectTest, FlagsAndTheOncePerFrameGuard)
{
    addTestModule<GuardedObject>(ks, "guardedobject", "GuardedObject", "zrvgogameobject");
    GuardedObject* object = make<GuardedObject>("guardedobject", "/levels/yard/scene/shot");
    EXPECT_TRUE(object->needsPoseCheck());
    EXPECT_TRUE(object->isLevelUpdated());
    EXPECT_FALSE(object->isAuxiliary());
    object->setAuxiliary(true);
    EXPECT_TRUE(object->isAuxiliary());
    object->lock();
    object->unlock();
    EXPECT_FALSE(object->isLocked());
    object->update(0.0, 0.01, 0);
    object->update(0.0, 0.01, 0);
    object->update(0.01, 0.01, 1);
    // Frame 0 comes twice and frame 1 once, which makes two updates. Frame 0 is accepted the first
    // time, so the initial state of the guard must differ from 0.
    EXPECT_EQ(object->updates, 2);
    // already flagged: the level is not asked again
    object->enableLevelUpdate();
    EXPECT_TRUE(level->updated.empty());
}

TEST_F(GameObjectTest, AnObjectWithoutPrototypeMakesNoCreator)
{
    nRoot* out = ks.New("nroot", "/out");
    nCwdGuard guard(out);
    // Without a prototype there is nothing to put under P_PROTOTYPE, so the command returns null,
    // and /out stays empty with no half-made creator in it.
    EXPECT_EQ(Call(go, "createcreator").run().out(0)->GetO(), nullptr);
    EXPECT_EQ(out->GetHead(), nullptr);
}

// The role, intelligence, projectile, explosion, gate and trigger blocks:
// their keys, defaults, words, messages, resources and object files.
#include "classes_test_support.h"
#include "ZRV_PRM_Explosion.h"
#include "ZRV_PRM_Gate.h"
#include "ZRV_PRM_Intelligence.h"
#include "ZRV_PRM_Projectile.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_PRM_Trigger.h"
#include "ZRV_Resources.h"
#include "file/nfileserver2.h"
#include "kernel/nloghandler.h"
#include "scene/nscenenode.h"
#include "scene/nscenepackage.h"
#include <fstream>
#include <sstream>
#include <unistd.h>

// The C++ type of the argument decides the kind of value: P(4) holds an int and P(4.0f) a float.
// The difference matters, since a block that reads a key as another kind ends the program.
typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Parameters B;

// A model node that counts how often its resources are loaded.
class CountingNode : public nSceneNode
{
public:
    bool LoadResources() override
    {
        // Counted before the base class does its work, so an attempt that fails counts too.
        loads++;
        return nSceneNode::LoadResources();
    }
    int loads = 0;
};

// Joins everything logged into one string without adding separators. A newline in an expected text
// therefore comes from the message itself, and some messages have none.
class CapturedLog : public nLogHandler
{
public:
    void Print(const char* text) override { text_ += text; }
    void Message(const char* text) override { text_ += text; }
    std::string text_;
};

class BlocksTest : public ClassesTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the calls below use the kernel server it provides.
        // The scene package precedes CountingNode, which is registered with nscenenode as its
        // parent class.
        ClassesTest::SetUp();
        nscenepackage();
        addTestModule<CountingNode>(ks, "countingnode", "CountingNode", "nscenenode");
        // the classes of these resources come with later areas
        addTestModule<nRoot>(ks, "zrvaistatemachine", "StateMachine", "nroot");
        // Plain nRoot objects under these class names are enough here: the tests compare the
        // resources by pointer, class name and reference count and call nothing specific on them.
        addTestModule<nRoot>(ks, "nanimmixer", "AnimMixer", "nroot");
        addTestModule<nRoot>(ks, "nanimeditor", "AnimEditor", "nroot");
        ZRV_Resources::createRoots();
        // Attached last, so that messages from the set-up above do not end up in a test's expected
        // log.
        ks.SetLogHandler(&log);
    }
    // The log is a member of the test object, so the kernel server must let go of it before the
    // object is destroyed.
    void TearDown() override { ks.SetLogHandler(nullptr); }

    // A list of sets, as a file writes it with beginlist and beginset.
    static void setList(B* b, int key, const std::vector<std::vector<P>>& sets)
    {
        // The calls have to nest in this order. An empty inner vector still writes a beginSet and
        // endSet pair, which is how the tests produce a set without values.
        b->beginList(key);
        for (const auto& set : sets) {
            b->beginSet();
            for (const P& value : set)
                b->addParam(value);
            b->endSet();
        }
        b->endList();
    }

    // Reads the log written since the last call.
    std::string takeLog()
    {
        // Clearing after the copy means a test compares just the messages of its latest step, and
        // a message left over from an earlier step shows up as a mismatch in the next one.
        std::string text = log.text_;
        log.text_.clear();
        return text;
    }

    // A shared resource as a loaded file leaves it under its root.
    nRoot* resource(const char* module, const char* path) { return ks.NewNoFail(module, path); }
    // A prototype with a visual block and the shared creator made for it.
    void prototypeFile(const char* name)
    {
        // The name is already in resource form, with "__" in place of the slash:
        // "prototypes:fx/boom.n2" is looked up as fx__boom. The creator made for it gets the same
        // name under /resources/creators.
        const nString path = nString("/resources/prototypes/") + name;
        resource("zrvprmprototype", path.Get());
        // an occluder, so that loading the prototype needs no model file
        block("zrvprmvisual", (path + "/visual").Get())->setParam(B::P_TYPE, P("occluder"));
    }

    CapturedLog log;
};

// ---- role ----

TEST_F(BlocksTest, RoleReadsTypePrototypeAndCharacteristics)
{
    ZRV_PRM_Role* proto = make<ZRV_PRM_Role>("zrvprmrole", "/p/role");
    proto->setParam(B::P_TYPE, P("character"));
    proto->setParam(B::P_PROTOTYPE, P("guard"));
    // One characteristic with a value, one without, and a name that occurs twice. All three sets
    // count towards the number, even the repeated one.
    setList(proto, B::P_CHARACTERISTIC, {{P("health"), P("50")}, {P("armour")}, {P("health"), P("80")}});
    ZRV_PRM_Role* own = make<ZRV_PRM_Role>("zrvprmrole", "/c/role");
    // The block reads a key from its original when it lacks the key itself. So the type and the
    // characteristics come from the prototype block, while "captain" hides "guard".
    own->setOriginal(proto);
    own->setParam(B::P_PROTOTYPE, P("captain"));

    ASSERT_TRUE(own->init());
    EXPECT_TRUE(own->isInited());
    EXPECT_STREQ(own->getRoleType().Get(), "character");
    EXPECT_STREQ(own->getPrototypeName().Get(), "captain");
    EXPECT_EQ(own->getCharacteristicsNumber(), 3);
    ASSERT_NE(own->findProperty("health"), nullptr);
    // The first set with the name wins: "50", not the later "80".
    EXPECT_STREQ(own->findProperty("health")->Get(), "50");
    ASSERT_NE(own->findProperty("armour"), nullptr);
    // A characteristic without a value is found and empty, whereas an unknown one gives a null
    // pointer. Callers can tell the two apart only by testing the pointer first.
    EXPECT_TRUE(own->findProperty("armour")->IsEmpty());
    EXPECT_EQ(own->findProperty("speed"), nullptr);
    EXPECT_TRUE(own->load());
    EXPECT_TRUE(own->isLoaded());
    EXPECT_EQ(own->getDescriptor(), B::D_CONTAINER);

    // Clearing resets both flags and the values read, so the getters answer like those of a block
    // that was not initialised.
    own->clear();
    EXPECT_FALSE(own->isInited());
    EXPECT_FALSE(own->isLoaded());
    EXPECT_TRUE(own->getRoleType().IsEmpty());
    EXPECT_TRUE(own->getPrototypeName().IsEmpty());
    EXPECT_EQ(own->findProperty("health"), nullptr);
}

TEST_F(BlocksTest, RoleCharacteristicSetsHoldANameAndAtMostAValue)
{
    // The first list has a set of three values. The second starts with a correct set and then has
    // an empty one, so a check of the first set alone would miss it.
    const std::vector<std::vector<P>> bad[] = {
        {{P("health"), P("50"), P("extra")}},
        {{P("health"), P("50")}, {}},
    };
    for (const auto& sets : bad) {
        ZRV_PRM_Role* role = make<ZRV_PRM_Role>("zrvprmrole", "/p/role");
        setList(role, B::P_CHARACTERISTIC, sets);
        EXPECT_FALSE(role->init());
        EXPECT_FALSE(role->isInited());
        EXPECT_EQ(takeLog(), "Mismatched parameters!");
        // Releasing the block frees the path /p/role for the next round.
        role->Release();
    }
}

TEST_F(BlocksTest, ARoleContainerInitsItsChildrenOnly)
{
    ZRV_PRM_Role* roles = make<ZRV_PRM_Role>("zrvprmrole", "/p/role");
    roles->setParam(B::P_TYPE, P("character"));
    // The path makes this block a child of the one above, which turns the parent into a container.
    ZRV_PRM_Role* body = make<ZRV_PRM_Role>("zrvprmrole", "/p/role/body");
    body->setParam(B::P_TYPE, P("zorvan"));
    ASSERT_TRUE(roles->init());
    // init succeeds for a container, yet isInited stays false and its own type key is not read.
    // Code that needs a block's values has to ask isInited, not just look at the result of init.
    EXPECT_FALSE(roles->isInited());
    EXPECT_TRUE(roles->getRoleType().IsEmpty());
    EXPECT_TRUE(body->isInited());
    EXPECT_STREQ(body->getRoleType().Get(), "zorvan");

    // A set of three values makes this child fail, and one failing child makes the whole
    // container's init fail although the other child is good.
    setList(make<ZRV_PRM_Role>("zrvprmrole", "/p/role/bad"), B::P_CHARACTERISTIC, {{P("a"), P("b"), P("c")}});
    EXPECT_FALSE(roles->init());
}

// ---- intelligence ----

TEST_F(BlocksTest, IntelligenceWordsAndDefaults)
{
    // A null word leaves the key unset, and the first row shows what that gives: kind 0 and enemy
    // 2. The words are case-sensitive, so "Actor" is refused. The kind and enemy columns of the
    // two failing rows are not compared, because init returns false there.
    const struct { const char* type; const char* type2; bool ok; int kind; int enemy; const char* message; } cases[] = {
        {nullptr, nullptr, true, 0, 2, ""},
        {"obstacle", "hero", true, 1, 0, ""},
        {"actor", "clan", true, 2, 1, ""},
        {"barrier", "others", true, 3, 2, ""},
        {"Actor", nullptr, false, 0, 2, "Unknown AI type \"Actor\".\n"},
        {"actor", "friends", false, 2, 2, "Unknown enemy type \"friends\".\n"},
    };
    for (const auto& c : cases) {
        ZRV_PRM_Intelligence* ai = make<ZRV_PRM_Intelligence>("zrvprmintelligence", "/p/ai");
        if (c.type)
            ai->setParam(B::P_TYPE, P(c.type));
        if (c.type2)
            ai->setParam(B::P_TYPE2, P(c.type2));
        EXPECT_EQ(ai->init(), c.ok) << c.type;
        EXPECT_EQ(ai->isInited(), c.ok);
        if (c.ok) {
            EXPECT_EQ(ai->getType(), c.kind) << c.type;
            EXPECT_EQ(ai->getEnemyKind(), c.enemy) << c.type2;
        }
        EXPECT_EQ(takeLog(), c.message);
        // Released so that the next row gets a fresh block at the same path, without keys from
        // this one.
        ai->Release();
    }

    ZRV_PRM_Intelligence* ai = make<ZRV_PRM_Intelligence>("zrvprmintelligence", "/p/ai");
    ASSERT_TRUE(ai->init());
    EXPECT_EQ(ai->getWidth(), 0.5f);
    // Compared with the double 0.2. A default that passed through a float would be about
    // 0.200000003 and fail this check.
    EXPECT_EQ(ai->getReflex(), 0.2);
    EXPECT_EQ(ai->getSight(), 10.0f);
    EXPECT_EQ(ai->getEarshot(), 5.0f);
    EXPECT_EQ(ai->getFov(), 0.785f);
    EXPECT_EQ(ai->getRangeDistance(), 5.0f);
    EXPECT_EQ(ai->getOptimumDistance(), 10.0f);
    EXPECT_EQ(ai->getPathLimit(), 75.0f);
    EXPECT_EQ(ai->getClan(), 0);
    EXPECT_EQ(ai->getClan2(), 1);
    EXPECT_FALSE(ai->isLocked());
    EXPECT_EQ(ai->getStateMachine(), nullptr);
}

TEST_F(BlocksTest, IntelligenceValuesFallBackToThePrototypeBlock)
{
    // The prototype block sets ten keys. The character's block sets only the two clans, so P_CLAN
    // exists in both and P_CLAN2 only in the character's own.
    B* proto = block("zrvprmintelligence", "/p/ai");
    proto->setParam(B::P_TYPE, P("actor"));
    proto->setParam(B::P_WIDTH, P(0.75f));
    proto->setParam(B::P_REFLEX, P(0.5f));
    proto->setParam(B::P_SIGHT, P(20.0f));
    proto->setParam(B::P_EARSHOT, P(8.0f));
    proto->setParam(B::P_FOV, P(1.5f));
    proto->setParam(B::P_DISTANCE1, P(3.0f));
    proto->setParam(B::P_DISTANCE2, P(6.0f));
    proto->setParam(B::P_LENGHT, P(40.0f));
    proto->setParam(B::P_CLAN, P(2));
    proto->setParam(B::P_LOCK, P(true));
    ZRV_PRM_Intelligence* ai = make<ZRV_PRM_Intelligence>("zrvprmintelligence", "/c/ai");
    ai->setOriginal(proto);
    ai->setParam(B::P_CLAN, P(4));
    ai->setParam(B::P_CLAN2, P(5));

    ASSERT_TRUE(ai->init());
    EXPECT_EQ(ai->getType(), ZRV_PRM_Intelligence::T_ACTOR);
    EXPECT_EQ(ai->getWidth(), 0.75f);
    // The key holds a float and the getter returns a double; 0.5 is exact in both, so the
    // comparison can be exact.
    EXPECT_EQ(ai->getReflex(), double(0.5f));
    EXPECT_EQ(ai->getSight(), 20.0f);
    EXPECT_EQ(ai->getEarshot(), 8.0f);
    EXPECT_EQ(ai->getFov(), 1.5f);
    EXPECT_EQ(ai->getRangeDistance(), 3.0f);
    EXPECT_EQ(ai->getOptimumDistance(), 6.0f);
    EXPECT_EQ(ai->getPathLimit(), 40.0f);
    // The block's own 4 hides the prototype's 2.
    EXPECT_EQ(ai->getClan(), 4);
    EXPECT_EQ(ai->getClan2(), 5);
    EXPECT_TRUE(ai->isLocked());

    // After clear the getters return the defaults again and not the prototype's values: the width
    // goes from 0.75 back to 0.5 and the clan from 4 to 0.
    ai->clear();
    EXPECT_EQ(ai->getType(), ZRV_PRM_Intelligence::T_NONE);
    EXPECT_EQ(ai->getClan(), 0);
    EXPECT_EQ(ai->getWidth(), 0.5f);
    EXPECT_FALSE(ai->isLocked());

    // a value of another kind than the block reads is fatal data
    ai->setParam(B::P_CLAN, P(4.0f));
    // EXPECT_EXIT matches what the child process writes to stderr. With the capturing handler
    // still attached the message would end up in the log string instead.
    ks.SetLogHandler(nullptr);
    EXPECT_EXIT(ai->init(), ::testing::ExitedWithCode(1), "m_type==T_INT");
}

TEST_F(BlocksTest, BlocksThatTakeNoChildrenRefuseThem)
{
    for (const char* module : {"zrvprmintelligence", "zrvprmprojectile", "zrvprmexplosion", "zrvprmgate"}) {
        B* parent = block(module, "/p/block");
        // Creating an object below the block's path is enough to make it a container, which these
        // four classes refuse in init. Role and trigger blocks accept children.
        block(module, "/p/block/child");
        EXPECT_FALSE(parent->init()) << module;
        EXPECT_FALSE(parent->isInited());
        EXPECT_EQ(takeLog(), std::string("Container is not allowed for class: ") + module);
        parent->Release();
    }
}

TEST_F(BlocksTest, IntelligenceLoadsItsStateMachineShared)
{
    // The test's resource starts with one reference. A file name maps to such a path by its assign
    // and name: "system:ai/guard.n2" becomes ai__guard under /resources/system, with the slash
    // turned into "__" and the extension dropped.
    nRoot* machine = resource("zrvaistatemachine", "/resources/system/ai__guard");
    resource("nroot", "/resources/system/ai__notamachine");
    ZRV_PRM_Intelligence* ai = make<ZRV_PRM_Intelligence>("zrvprmintelligence", "/p/ai");
    ai->setParam(B::P_STATEMACHINE, P("system:ai/guard.n2"));
    ASSERT_TRUE(ai->init());
    // The first call reports the step and the second reports 0, so a caller that adds up steps
    // over several passes counts this block once.
    EXPECT_EQ(ai->getLoadStepsNumber(), 1);
    EXPECT_EQ(ai->getLoadStepsNumber(), 0);
    ASSERT_TRUE(ai->load());
    EXPECT_TRUE(ai->isLoaded());
    EXPECT_EQ(ai->getStateMachine(), machine);
    // One reference from creating the resource and one taken by load. Loading again must not take
    // another, or clear would leave one behind.
    EXPECT_EQ(machine->GetRefCount(), 2);
    EXPECT_TRUE(ai->load());
    EXPECT_EQ(machine->GetRefCount(), 2);

    // Being referenced takes one more reference on top of the one from load. Setting the same
    // state twice changes nothing, so the calls need not be counted by the caller.
    ai->setReferenced(true);
    EXPECT_TRUE(ai->isReferenced());
    EXPECT_EQ(machine->GetRefCount(), 3);
    ai->setReferenced(true);
    EXPECT_EQ(machine->GetRefCount(), 3);
    ai->setReferenced(false);
    EXPECT_EQ(machine->GetRefCount(), 2);

    // Gives back the reference taken by load, so the resource is left with the one from its
    // creation.
    ai->clear();
    EXPECT_EQ(machine->GetRefCount(), 1);
    EXPECT_EQ(ai->getStateMachine(), nullptr);
    EXPECT_FALSE(ai->isLoaded());

    // another class under that name, or no file at all
    for (const char* file : {"system:ai/notamachine.n2", "system:ai/missing.n2"}) {
        ai->setParam(B::P_STATEMACHINE, P(file));
        ASSERT_TRUE(ai->init());
        EXPECT_FALSE(ai->load()) << file;
        EXPECT_FALSE(ai->isLoaded());
        ai->clear();
    }
    // Searched for rather than compared whole, because the failed load of the missing file may log
    // text of its own.
    EXPECT_NE(takeLog().find("Object '/resources/system/ai__notamachine' is not of class 'zrvaistatemachine'.\n"),
              std::string::npos);

    // a block destroyed while referenced gives every reference back
    ai->setParam(B::P_STATEMACHINE, P("system:ai/guard.n2"));
    ASSERT_TRUE(ai->init());
    ASSERT_TRUE(ai->load());
    ai->setReferenced(true);
    EXPECT_EQ(machine->GetRefCount(), 3);
    // The destructor has two references to return, one from load and one from setReferenced, which
    // takes the count from 3 to 1.
    ai->Release();
    EXPECT_EQ(machine->GetRefCount(), 1);
}

// ---- projectile and explosion ----

TEST_F(BlocksTest, ProjectileKindsFallBackToGeneric)
{
    // Two different fallbacks: a block without the key is an arrow, while an unknown word becomes
    // generic with a message. In both cases init succeeds, unlike in the intelligence block, where
    // an unknown word fails it.
    const struct { const char* word; int kind; const char* message; } cases[] = {
        {nullptr, ZRV_PRM_Projectile::K_ARROW, ""},
        {"generic", ZRV_PRM_Projectile::K_GENERIC, ""},
        {"grenade", ZRV_PRM_Projectile::K_GRENADE, ""},
        {"rocket", ZRV_PRM_Projectile::K_ROCKET, ""},
        {"arrow", ZRV_PRM_Projectile::K_ARROW, ""},
        {"bolt", ZRV_PRM_Projectile::K_GENERIC, "Unknown projectile type \"bolt\". Generic type was set.\n"},
    };
    for (const auto& c : cases) {
        ZRV_PRM_Projectile* shot = make<ZRV_PRM_Projectile>("zrvprmprojectile", "/p/projectile");
        if (c.word)
            shot->setParam(B::P_TYPE, P(c.word));
        EXPECT_TRUE(shot->init());
        EXPECT_EQ(shot->getType(), c.kind) << c.word;
        EXPECT_EQ(takeLog(), c.message);
        shot->Release();
    }
}

TEST_F(BlocksTest, ACreatorsProjectileStateOverridesOnlyTheAge)
{
    B* proto = block("zrvprmprojectile", "/p/projectile");
    proto->setParam(B::P_TYPE, P("rocket"));
    proto->setParam(B::P_GAMEOBJECT, P("hero"));
    proto->setParam(B::P_LINEARVELOCITY, P(30.0f));
    proto->setParam(B::P_HOLDER, P(9.81f));
    proto->setParam(B::P_LIFETIME, P(4.0f));
    proto->setParam(B::P_STATE, P(0.25f));
    proto->setParam(B::P_LOCK, P(true));
    ZRV_PRM_Projectile* shot = make<ZRV_PRM_Projectile>("zrvprmprojectile", "/c/projectile");
    shot->setOriginal(proto);
    // The one key set on the block itself. Its 1.5 replaces the prototype's 0.25 as the start age,
    // and the other values come through from the prototype.
    shot->setParam(B::P_STATE, P(1.5f));

    ASSERT_TRUE(shot->init());
    EXPECT_EQ(shot->getStartAge(), 1.5);
    EXPECT_EQ(shot->getType(), ZRV_PRM_Projectile::K_ROCKET);
    EXPECT_STREQ(shot->getTargetName().Get(), "hero");
    EXPECT_EQ(shot->getVelocity(), 30.0f);
    EXPECT_EQ(shot->getFallAcceleration(), 9.81f);
    EXPECT_EQ(shot->getLifetime(), 4.0);
    EXPECT_TRUE(shot->isLocked());

    // Everything goes back to its default, and the default kind is the arrow.
    shot->clear();
    EXPECT_EQ(shot->getType(), ZRV_PRM_Projectile::K_ARROW);
    EXPECT_EQ(shot->getStartAge(), 0.0);
    EXPECT_EQ(shot->getLifetime(), 0.0);
    EXPECT_EQ(shot->getVelocity(), 0.0f);
    EXPECT_EQ(shot->getFallAcceleration(), 0.0f);
    EXPECT_TRUE(shot->getTargetName().IsEmpty());
    EXPECT_FALSE(shot->isLocked());
}

TEST_F(BlocksTest, ProjectileLoadsItsModelAndExplosionCreator)
{
    // The cast is valid because the object was created through the "countingnode" module
    // registered in SetUp.
    CountingNode* model = static_cast<CountingNode*>(resource("countingnode", "/resources/models/fx__rocket"));
    prototypeFile("fx__boom");
    ZRV_PRM_Projectile* shot = make<ZRV_PRM_Projectile>("zrvprmprojectile", "/p/projectile");
    shot->setParam(B::P_MODEL, P("models:fx/rocket.n2"));
    shot->setParam(B::P_PROTOTYPE, P("prototypes:fx/boom.n2"));
    ASSERT_TRUE(shot->init());
    // A projectile reports no steps even though it has a model and a prototype to load.
    EXPECT_EQ(shot->getLoadStepsNumber(), 0);
    ASSERT_TRUE(shot->load());
    EXPECT_EQ(shot->getModel(), model);
    EXPECT_EQ(model->loads, 1);
    ZRV_PRM_Creator* creator = shot->getCreator();
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->GetFullName().Get(), "/resources/creators/fx__boom");
    // The model counts the test's own reference and the one from load. The creator has a single
    // one, since it was made during load and the block is its only holder.
    EXPECT_EQ(model->GetRefCount(), 2);
    EXPECT_EQ(creator->GetRefCount(), 1);

    shot->setReferenced(true);
    EXPECT_EQ(model->GetRefCount(), 3);
    EXPECT_EQ(creator->GetRefCount(), 2);
    shot->setReferenced(false);
    // the shared creator lives as long as someone holds it
    shot->clear();
    // With its references returned the model stays alive on the one from its creation, while the
    // creator drops to none and disappears from the tree.
    EXPECT_EQ(model->GetRefCount(), 1);
    EXPECT_EQ(ks.Lookup("/resources/creators/fx__boom"), nullptr);
    EXPECT_EQ(shot->getModel(), nullptr);
    EXPECT_EQ(shot->getCreator(), nullptr);

    // a model that does not load fails the load
    shot->setParam(B::P_MODEL, P("models:fx/missing.n2"));
    ASSERT_TRUE(shot->init());
    EXPECT_FALSE(shot->load());
    EXPECT_EQ(takeLog(), "Can't load file: models:fx/missing.n2!");

    // without keys it loads nothing
    ZRV_PRM_Projectile* plain = make<ZRV_PRM_Projectile>("zrvprmprojectile", "/p/plain");
    ASSERT_TRUE(plain->init());
    EXPECT_TRUE(plain->load());
    EXPECT_EQ(plain->getModel(), nullptr);
    EXPECT_EQ(plain->getCreator(), nullptr);
}

TEST_F(BlocksTest, ExplosionRadiusImpulseAndModel)
{
    ZRV_PRM_Explosion* blast = make<ZRV_PRM_Explosion>("zrvprmexplosion", "/p/explosion");
    ASSERT_TRUE(blast->init());
    EXPECT_EQ(blast->getRadius(), 1.0f);
    EXPECT_EQ(blast->getImpulse(), 1.0f);
    // Without a model key there is nothing to load, and load still succeeds.
    EXPECT_TRUE(blast->load());
    EXPECT_EQ(blast->getModel(), nullptr);
    blast->clear();

    CountingNode* model = static_cast<CountingNode*>(resource("countingnode", "/resources/models/fx__blast"));
    blast->setParam(B::P_RADIUS, P(4.0f));
    blast->setParam(B::P_IMPULSE, P(250.0f));
    blast->setParam(B::P_MODEL, P("models:fx/blast.n2"));
    ASSERT_TRUE(blast->init());
    EXPECT_EQ(blast->getRadius(), 4.0f);
    EXPECT_EQ(blast->getImpulse(), 250.0f);
    ASSERT_TRUE(blast->load());
    EXPECT_EQ(blast->getModel(), model);
    EXPECT_EQ(model->loads, 1);
    blast->setReferenced(true);
    // One reference from the test, one from load and one from setReferenced. The next call returns
    // the last, and clear the one from load.
    EXPECT_EQ(model->GetRefCount(), 3);
    blast->setReferenced(false);

    // clear forgets the model and the keys, not the radius and impulse read
    blast->clear();
    EXPECT_EQ(model->GetRefCount(), 1);
    EXPECT_FALSE(blast->isInited());
    EXPECT_FALSE(blast->isParam(B::P_RADIUS));
    EXPECT_EQ(blast->getRadius(), 4.0f);
    EXPECT_EQ(blast->getImpulse(), 250.0f);

    blast->setParam(B::P_MODEL, P("models:fx/missing.n2"));
    ASSERT_TRUE(blast->init());
    EXPECT_FALSE(blast->load());
}

// ---- gate ----

TEST_F(BlocksTest, GateLocksFromKeysAndStates)
{
    struct Case
    {
        // The keys are set one by one, the states are written as a list of sets of locked, open
        // and time, and the locks are what init should make of both.
        std::vector<std::pair<int, P>> keys;
        std::vector<std::vector<P>> states;
        std::vector<ZRV_PRM_Gate::Lock> locks;
        const char* message;
    };
    // P_VOLUME gives the number of locks, one if it is missing. P_LOCK, P_OPEN and P_LIFETIME fill
    // in the locks that have no state of their own. In the third row two states serve locks 0 and
    // 1, and lock 2 takes P_LOCK false with the defaults closed and -1. In the fourth, three
    // states meet two locks, so the last is dropped with a message and init still succeeds.
    const Case cases[] = {
        {{}, {}, {{true, false, -1.0}}, ""},
        {{{B::P_VOLUME, P(3)}, {B::P_OPEN, P(true)}, {B::P_LIFETIME, P(5.0f)}},
         {},
         {{true, true, 5.0}, {true, true, 5.0}, {true, true, 5.0}},
         ""},
        {{{B::P_VOLUME, P(3)}, {B::P_LOCK, P(false)}},
         {{P(false), P(true), P(2.5f)}, {P(true), P(false), P(-1.0f)}},
         {{false, true, 2.5}, {true, false, -1.0}, {false, false, -1.0}},
         ""},
        {{{B::P_VOLUME, P(2)}},
         {{P(false), P(true), P(1.0f)}, {P(false), P(false), P(2.0f)}, {P(false), P(true), P(3.0f)}},
         {{false, true, 1.0}, {false, false, 2.0}},
         "ZRV_PRM_Gate: '/p/gate' holds 3 lock states for 2 locks; the rest is ignored.\n"},
        {{{B::P_VOLUME, P(0)}}, {}, {}, ""},
    };
    for (const Case& c : cases) {
        ZRV_PRM_Gate* gate = make<ZRV_PRM_Gate>("zrvprmgate", "/p/gate");
        for (const auto& key : c.keys)
            gate->setParam(key.first, key.second);
        // Rows without states leave the key out altogether, so they test a missing list and not an
        // empty one.
        if (!c.states.empty())
            setList(gate, B::P_STATE, c.states);
        ASSERT_TRUE(gate->init());
        // Stops the test on a wrong count, because the loop below uses the same index for the
        // expected locks.
        ASSERT_EQ(gate->getLocksNumber(), int(c.locks.size()));
        for (int i = 0; i < gate->getLocksNumber(); i++) {
            EXPECT_EQ(gate->getLock(i).locked, c.locks[i].locked) << i;
            EXPECT_EQ(gate->getLock(i).open, c.locks[i].open) << i;
            EXPECT_EQ(gate->getLock(i).time, c.locks[i].time) << i;
        }
        EXPECT_EQ(takeLog(), c.message);
        gate->Release();
    }
}

TEST_F(BlocksTest, GateStatesHoldThreeValues)
{
    // One value too few and one too many: a state must hold exactly three, with no default for a
    // missing time.
    for (const std::vector<P>& set : {std::vector<P>{P(true), P(false)}, std::vector<P>{P(true), P(false), P(1.0f), P(2.0f)}}) {
        ZRV_PRM_Gate* gate = make<ZRV_PRM_Gate>("zrvprmgate", "/p/gate");
        setList(gate, B::P_STATE, {set});
        EXPECT_FALSE(gate->init());
        EXPECT_FALSE(gate->isInited());
        EXPECT_EQ(takeLog(), "Mismatched parameters!");
        gate->Release();
    }
}

TEST_F(BlocksTest, GateValuesDefaultsAndClear)
{
    ZRV_PRM_Gate* gate = make<ZRV_PRM_Gate>("zrvprmgate", "/p/gate");
    ASSERT_TRUE(gate->init());
    EXPECT_EQ(gate->getOpenTime(), -1.0);
    EXPECT_EQ(gate->getFadeTime(), 0.0);
    EXPECT_EQ(gate->getRadius(), 1.0f);
    gate->clear();

    B* proto = block("zrvprmgate", "/p/proto");
    proto->setParam(B::P_LENGHT, P(0.5f));
    proto->setParam(B::P_RADIUS, P(2.0f));
    proto->setParam(B::P_LIFETIME, P(3.0f));
    proto->setParam(B::P_VOLUME, P(2));
    gate->setOriginal(proto);
    // The gate's own list describes only lock 0, while the number of locks, 2, comes from the
    // prototype. Lock 1 is therefore filled from the keys: locked by default, with the prototype's
    // lifetime of 3.0 as its time.
    setList(gate, B::P_STATE, {{P(false), P(true), P(0.5f)}});
    ASSERT_TRUE(gate->init());
    EXPECT_EQ(gate->getFadeTime(), 0.5);
    EXPECT_EQ(gate->getRadius(), 2.0f);
    EXPECT_EQ(gate->getOpenTime(), 3.0);
    ASSERT_EQ(gate->getLocksNumber(), 2);
    EXPECT_FALSE(gate->getLock(0).locked);
    EXPECT_TRUE(gate->getLock(1).locked);
    EXPECT_EQ(gate->getLock(1).time, 3.0);

    // a second init reads the same locks, not twice as many
    ASSERT_TRUE(gate->init());
    EXPECT_EQ(gate->getLocksNumber(), 2);

    gate->clear();
    EXPECT_EQ(gate->getLocksNumber(), 0);
    EXPECT_EQ(gate->getOpenTime(), -1.0);
    EXPECT_EQ(gate->getFadeTime(), 0.0);
    EXPECT_EQ(gate->getRadius(), 1.0f);
}

TEST_F(BlocksTest, GateLoadsAnimationAndCreators)
{
    // The assign and the folder in the tree differ here: "animations:gates/door.n2" is found under
    // /resources/anims.
    nRoot* mixer = resource("nanimmixer", "/resources/anims/gates__door");
    nRoot* editor = resource("nanimeditor", "/resources/system/gates__door_editor");
    prototypeFile("fx__opened");
    prototypeFile("fx__closed");

    ZRV_PRM_Gate* gate = make<ZRV_PRM_Gate>("zrvprmgate", "/p/gate");
    gate->setParam(B::P_ANIMMIXER, P("animations:gates/door.n2"));
    gate->setParam(B::P_ANIMEDITOR, P("system:gates/door_editor.n2"));
    gate->setParam(B::P_PROTOTYPE, P("prototypes:fx/opened.n2"));
    gate->setParam(B::P_PROTOTYPE2, P("prototypes:fx/closed.n2"));
    ASSERT_TRUE(gate->init());
    // Three steps for this gate on the first call and none on the second. The plain gate below
    // reports one, so the number depends on the keys.
    EXPECT_EQ(gate->getLoadStepsNumber(), 3);
    EXPECT_EQ(gate->getLoadStepsNumber(), 0);
    ASSERT_TRUE(gate->load());
    EXPECT_EQ(gate->getAnimMixer(), mixer);
    EXPECT_EQ(gate->getAnimEditor(), editor);
    ASSERT_NE(gate->getOpenCreator(), nullptr);
    ASSERT_NE(gate->getCloseCreator(), nullptr);
    EXPECT_STREQ(gate->getOpenCreator()->GetName(), "fx__opened");
    EXPECT_STREQ(gate->getCloseCreator()->GetName(), "fx__closed");
    // Kept in a variable so that its reference count can be read below; after clear the pointer
    // must not be used, as the creator is gone.
    ZRV_PRM_Creator* opened = gate->getOpenCreator();

    gate->setReferenced(true);
    // The mixer has the test's reference, load's and setReferenced's. The creator has one fewer,
    // because the test holds none.
    EXPECT_EQ(mixer->GetRefCount(), 3);
    EXPECT_EQ(opened->GetRefCount(), 2);
    gate->setReferenced(false);
    gate->clear();
    EXPECT_EQ(mixer->GetRefCount(), 1);
    EXPECT_EQ(editor->GetRefCount(), 1);
    // Looked up by path, not through the old pointer, since the last reference went with clear.
    EXPECT_EQ(ks.Lookup("/resources/creators/fx__opened"), nullptr);
    EXPECT_EQ(gate->getAnimMixer(), nullptr);
    EXPECT_EQ(gate->getOpenCreator(), nullptr);

    // a gate without keys counts its one step and loads nothing
    ZRV_PRM_Gate* plain = make<ZRV_PRM_Gate>("zrvprmgate", "/p/plain");
    ASSERT_TRUE(plain->init());
    EXPECT_EQ(plain->getLoadStepsNumber(), 1);
    EXPECT_TRUE(plain->load());
    EXPECT_EQ(plain->getAnimMixer(), nullptr);
    EXPECT_EQ(plain->getCloseCreator(), nullptr);
}

TEST_F(BlocksTest, AGateMixerNeedsAnEditor)
{
    nRoot* mixer = resource("nanimmixer", "/resources/anims/gates__door");
    // This object exists under the editor's path but has the wrong class, so finding something by
    // that name is not enough.
    resource("nroot", "/resources/system/gates__stray");
    ZRV_PRM_Gate* gate = make<ZRV_PRM_Gate>("zrvprmgate", "/p/gate");
    gate->setParam(B::P_ANIMMIXER, P("animations:gates/door.n2"));
    ASSERT_TRUE(gate->init());
    EXPECT_FALSE(gate->load());
    EXPECT_FALSE(gate->isLoaded());
    EXPECT_EQ(takeLog(), "When animation mixer is present in the gate params then the animation editor is mandatory.");

    // The next three loads fail in turn on an editor of the wrong class, an editor without a file
    // and a mixer without a file.
    gate->setParam(B::P_ANIMEDITOR, P("system:gates/stray.n2"));
    EXPECT_FALSE(gate->load());
    gate->setParam(B::P_ANIMEDITOR, P("system:gates/missing.n2"));
    EXPECT_FALSE(gate->load());
    gate->setParam(B::P_ANIMMIXER, P("animations:gates/missing.n2"));
    EXPECT_FALSE(gate->load());
    // a load that failed half-way keeps no reference
    gate->clear();
    EXPECT_EQ(mixer->GetRefCount(), 1);
}

// ---- trigger ----

TEST_F(BlocksTest, TriggerShapesAndTheirSizes)
{
    struct Case
    {
        const char* type;
        std::vector<std::pair<int, P>> keys;
        int shape;
        float radius;
        vector3 box;
        vector3 start, end;
    };
    // The values a size keeps when its key is not read: a unit box, and a ray from the origin to
    // (1, 1, 1).
    const vector3 unit(1, 1, 1), origin(0, 0, 0);
    // A shape reads just its own sizes: the second box row sets a radius of 9, yet getRadius stays
    // at 1. In the last row P_TENSOR is the ray's end point and not a direction; added to the
    // start it would give (2, 4, 16) instead of (1, 2, 13).
    const Case cases[] = {
        {"sphere", {}, ZRV_PRM_Trigger::S_SPHERE, 1.0f, unit, origin, unit},
        {"sphere", {{B::P_RADIUS, P(2.5f)}}, ZRV_PRM_Trigger::S_SPHERE, 2.5f, unit, origin, unit},
        {"box", {}, ZRV_PRM_Trigger::S_BOX, 1.0f, unit, origin, unit},
        {"box", {{B::P_LENGHTS, P(vector3(2, 3, 4))}, {B::P_RADIUS, P(9.0f)}}, ZRV_PRM_Trigger::S_BOX, 1.0f,
         vector3(2, 3, 4), origin, unit},
        {"ray", {}, ZRV_PRM_Trigger::S_RAY, 1.0f, unit, origin, unit},
        {"ray", {{B::P_POSITION, P(vector3(1, 2, 3))}, {B::P_TENSOR, P(vector3(1, 2, 13))}}, ZRV_PRM_Trigger::S_RAY,
         1.0f, unit, vector3(1, 2, 3), vector3(1, 2, 13)},
    };
    for (const Case& c : cases) {
        ZRV_PRM_Trigger* trigger = make<ZRV_PRM_Trigger>("zrvprmtrigger", "/p/trigger");
        trigger->setParam(B::P_TYPE, P(c.type));
        for (const auto& key : c.keys)
            trigger->setParam(key.first, key.second);
        ASSERT_TRUE(trigger->init()) << c.type;
        EXPECT_EQ(trigger->getShape(), c.shape);
        EXPECT_EQ(trigger->getRadius(), c.radius) << c.type;
        EXPECT_EQ(trigger->getBoxSize(), c.box) << c.type;
        EXPECT_EQ(trigger->getRay().start(), c.start) << c.type;
        EXPECT_EQ(trigger->getRay().end(), c.end) << c.type;
        trigger->Release();
    }
}

TEST_F(BlocksTest, TriggerTypeIsRequiredAndAWord)
{
    // A missing type is an error here, with its own message, whereas the intelligence and
    // projectile blocks have a default for it.
    const struct { const char* type; const char* message; } cases[] = {
        {nullptr, "Trigger type was not set!\n"},
        {"cone", "Unknown trigger type 'cone'.\n"},
    };
    for (const auto& c : cases) {
        ZRV_PRM_Trigger* trigger = make<ZRV_PRM_Trigger>("zrvprmtrigger", "/p/trigger");
        if (c.type)
            trigger->setParam(B::P_TYPE, P(c.type));
        EXPECT_FALSE(trigger->init());
        EXPECT_FALSE(trigger->isInited());
        EXPECT_EQ(takeLog(), c.message);
        trigger->Release();
    }

    // a container reads no keys of its own, not even the type
    ZRV_PRM_Trigger* group = make<ZRV_PRM_Trigger>("zrvprmtrigger", "/p/group");
    // The child gives the group its container role. The group has no type, which would fail init
    // for a single trigger, but passes here without a message.
    make<ZRV_PRM_Trigger>("zrvprmtrigger", "/p/group/a")->setParam(B::P_TYPE, P("box"));
    EXPECT_TRUE(group->init());
    EXPECT_FALSE(group->isInited());
    EXPECT_EQ(group->getShape(), ZRV_PRM_Trigger::S_NONE);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(BlocksTest, TriggerValuesActionsAndClear)
{
    B* proto = block("zrvprmtrigger", "/p/trigger");
    proto->setParam(B::P_TYPE, P("sphere"));
    proto->setParam(B::P_RATE, P(0.5f));
    proto->setParam(B::P_LENGHT, P(1.5f));
    proto->setParam(B::P_GAMEOBJECT, P("zorvan"));
    // A set holds the action word, then a target, then an argument, and the last two may be left
    // out. The second set has only its word.
    setList(proto, B::P_ACT,
            {{P("opengate"), P("gate1"), P("-1")}, {P("script")}, {P("changelevel"), P("zorvan"), P("levels:two.n2")}});
    ZRV_PRM_Trigger* trigger = make<ZRV_PRM_Trigger>("zrvprmtrigger", "/c/trigger");
    trigger->setOriginal(proto);
    // These two keys are the block's own; the shape, rate, fade time, filter and actions come from
    // the prototype.
    trigger->setParam(B::P_STATE, P(true));
    trigger->setParam(B::P_LIFETIME, P(2.0f));

    ASSERT_TRUE(trigger->init());
    EXPECT_EQ(trigger->getRate(), 0.5f);
    EXPECT_EQ(trigger->getFadeTime(), 1.5f);
    EXPECT_EQ(trigger->getHoldTime(), 2.0f);
    EXPECT_TRUE(trigger->isTriggered());
    EXPECT_STREQ(trigger->getFilterName().Get(), "zorvan");
    ASSERT_EQ(trigger->getActionsNumber(), 3);
    EXPECT_EQ(trigger->getAction(0).kind, ZRV_PRM_Trigger::A_OPENGATE);
    EXPECT_STREQ(trigger->getAction(0).target.Get(), "gate1");
    EXPECT_STREQ(trigger->getAction(0).argument.Get(), "-1");
    EXPECT_EQ(trigger->getAction(1).kind, ZRV_PRM_Trigger::A_SCRIPT);
    // Values left out of the set come back as empty strings.
    EXPECT_TRUE(trigger->getAction(1).target.IsEmpty());
    EXPECT_TRUE(trigger->getAction(1).argument.IsEmpty());
    EXPECT_EQ(trigger->getAction(2).kind, ZRV_PRM_Trigger::A_CHANGELEVEL);
    EXPECT_STREQ(trigger->getAction(2).argument.Get(), "levels:two.n2");
    // A second init must replace the actions and not append to them, or there would be six.
    ASSERT_TRUE(trigger->init());
    EXPECT_EQ(trigger->getActionsNumber(), 3);

    trigger->clear();
    EXPECT_FALSE(trigger->isInited());
    EXPECT_EQ(trigger->getShape(), ZRV_PRM_Trigger::S_NONE);
    EXPECT_EQ(trigger->getRate(), 0.2f);
    // The default fade time is negative, which keeps an unset time distinct from a fade time of 0.
    EXPECT_EQ(trigger->getFadeTime(), -1.0f);
    EXPECT_EQ(trigger->getHoldTime(), 0.0f);
    EXPECT_FALSE(trigger->isTriggered());
    EXPECT_TRUE(trigger->getFilterName().IsEmpty());
    EXPECT_EQ(trigger->getActionsNumber(), 0);

    // defaults of a block with only its type
    ZRV_PRM_Trigger* plain = make<ZRV_PRM_Trigger>("zrvprmtrigger", "/p/plain");
    plain->setParam(B::P_TYPE, P("box"));
    ASSERT_TRUE(plain->init());
    EXPECT_EQ(plain->getRate(), 0.2f);
    EXPECT_EQ(plain->getFadeTime(), -1.0f);
    EXPECT_EQ(plain->getActionsNumber(), 0);
    EXPECT_TRUE(plain->load());
    EXPECT_EQ(plain->getLoadStepsNumber(), 0);
}

TEST_F(BlocksTest, TriggerActionSetsAreChecked)
{
    // Four values are one too many, and an empty set lacks even the action word. One to three are
    // accepted.
    for (const std::vector<P>& set : {std::vector<P>{P("script"), P("a"), P("b"), P("c")}, std::vector<P>{}}) {
        ZRV_PRM_Trigger* trigger = make<ZRV_PRM_Trigger>("zrvprmtrigger", "/p/trigger");
        trigger->setParam(B::P_TYPE, P("sphere"));
        setList(trigger, B::P_ACT, {set});
        EXPECT_FALSE(trigger->init());
        EXPECT_EQ(takeLog(), "Mismatched parameters!");
        trigger->Release();
    }

    // an unknown word in data stops the program
    ZRV_PRM_Trigger* trigger = make<ZRV_PRM_Trigger>("zrvprmtrigger", "/p/trigger");
    trigger->setParam(B::P_TYPE, P("sphere"));
    setList(trigger, B::P_ACT, {{P("playsound"), P("a")}});
    // Detached so that the message reaches stderr, where EXPECT_EXIT looks for it.
    ks.SetLogHandler(nullptr);
    EXPECT_EXIT(trigger->init(), ::testing::ExitedWithCode(1), "Unknown trigger action type 'playsound'");
}

TEST_F(BlocksTest, TriggerActionWords)
{
    // The order matters: a word's index in this array is the number its action kind must have.
    const char* const words[] = {"script", "playanim", "opengate", "closegate", "changelevel"};
    for (int kind = 0; kind < 5; kind++) {
        EXPECT_EQ(ZRV_PRM_Trigger::stringToAction(words[kind]), kind);
        EXPECT_EQ(ZRV_PRM_Trigger::findAction(words[kind]), kind);
        EXPECT_STREQ(ZRV_PRM_Trigger::actionToString(kind), words[kind]);
    }
    // Lookups that succeed write nothing to the log.
    EXPECT_EQ(takeLog(), "");
    EXPECT_STREQ(ZRV_PRM_Trigger::actionToString(7), "unknown");
    EXPECT_STREQ(ZRV_PRM_Trigger::actionToString(-1), "unknown");
    // Numbers on both sides of the range give "unknown" and one message each, without ending the
    // program.
    EXPECT_EQ(takeLog(), "Unknown trigger action type.\nUnknown trigger action type.\n");

    // a word a script command hands in is refused, and the program goes on
    EXPECT_EQ(ZRV_PRM_Trigger::findAction("OpenGate"), -1);
    EXPECT_EQ(takeLog(), "Unknown trigger action type 'OpenGate'.\n");
    ks.SetLogHandler(nullptr);
    // The same lookup with a harsher result: stringToAction ends the program on an unknown word
    // where findAction returns -1. Words that come in at run time therefore have to go through
    // findAction.
    EXPECT_EXIT(ZRV_PRM_Trigger::stringToAction("dance"), ::testing::ExitedWithCode(1), "Unknown trigger action type.");
}

// ---- object files ----

class BlockFilesTest : public BlocksTest
{
protected:
    void SetUp() override
    {
        BlocksTest::SetUp();
        // mkdtemp fills in the X characters of this array, and dir copies the result before the
        // array goes out of scope.
        char tmpl[] = "/tmp/zrvblocksXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The trailing slash is needed because the file name is put right behind the assign's
        // value: "prototypes:switch.n2" becomes switch.n2 inside the folder.
        nFileServer2::Instance()->SetAssign("prototypes", (dir + "/").c_str());
    }
    void TearDown() override
    {
        BlocksTest::TearDown();
        std::string cmd = "rm -rf '" + dir + "'";
        // The command's result is checked, so a folder that cannot be removed fails the test.
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        // Copies the file unchanged, line ends included, which lets the test compare two saves
        // byte for byte.
        text << in.rdbuf();
        return text.str();
    }
    void write(const std::string& file, const std::string& text)
    {
        // The stream closes when the function returns, so the text is on disk before a test loads
        // it.
        std::ofstream out(file);
        out << text;
    }
    std::string dir;
};

// A prototype file as an author writes it, with one block of each class.
static const char* const s_prototype_file = R"(-- $parser:nluaserver$ $class:zrvprmprototype$
new('zrvprmrole', 'role')
sel('role')
call('setparamstring', 'type', 'trigger')
call('setparamstring', 'prototype', 'door_switch')
call('beginlist', 'characteristic')
call('beginset')
call('addparamstring', 'noise')
call('addparamstring', 'it\'s "loud"')
call('endset')
call('endlist')
sel('..')
new('zrvprmintelligence', 'ai')
sel('ai')
call('setparamstring', 'type', 'barrier')
call('setparamfloat', 'width', 1.25)
call('setparamint', 'clan2', 3)
sel('..')
new('zrvprmprojectile', 'projectile')
sel('projectile')
call('setparamstring', 'type', 'grenade')
call('setparamfloat', 'holder', 9.5)
call('setparamfloat', 'state', 0.75)
sel('..')
new('zrvprmexplosion', 'explosion')
sel('explosion')
call('setparamfloat', 'impulse', 120)
sel('..')
new('zrvprmgate', 'gate')
sel('gate')
call('setparamint', 'volume', 2)
call('setparambool', 'lock', false)
call('beginlist', 'state')
call('beginset')
call('addparambool', true)
call('addparambool', false)
call('addparamfloat', 2.5)
call('endset')
call('endlist')
sel('..')
new('zrvprmtrigger', 'trigger')
sel('trigger')
call('setparamstring', 'type', 'ray')
call('setparamvector3', 'tensor', 0, 0, 10)
call('beginlist', 'act')
call('beginset')
call('addparamstring', 'closegate')
call('addparamstring', 'gate1')
call('addparamstring', '0')
call('endset')
call('endlist')
call('setparambool', 'state', true)
sel('..')
)";

TEST_F(BlockFilesTest, EveryBlockLoadsAndSavesItsKeys)
{
    write(dir + "/switch.n2", s_prototype_file);
    ZRV_PRM_Prototype* p = ZRV_Resources::loadPrototype("prototypes:switch.n2");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->init());
    // The class name is the projectile's, although the role's type says "trigger" and the file
    // holds gate and trigger blocks as well.
    EXPECT_STREQ(p->getClassName().Get(), "zrvgoprojectile");

    const ZRV_PRM_Role* role = static_cast<ZRV_PRM_Role*>(p->getRoleParams());
    ASSERT_NE(role->findProperty("noise"), nullptr);
    // The file text is a raw literal, so the backslash before the apostrophe reaches the script,
    // which removes it while reading the string.
    EXPECT_STREQ(role->findProperty("noise")->Get(), "it's \"loud\"");
    const ZRV_PRM_Intelligence* ai = static_cast<ZRV_PRM_Intelligence*>(p->getAIParams());
    EXPECT_EQ(ai->getType(), ZRV_PRM_Intelligence::T_BARRIER);
    EXPECT_EQ(ai->getWidth(), 1.25f);
    EXPECT_EQ(ai->getClan2(), 3);
    const ZRV_PRM_Projectile* shot = static_cast<ZRV_PRM_Projectile*>(p->getProjectileParams());
    EXPECT_EQ(shot->getType(), ZRV_PRM_Projectile::K_GRENADE);
    EXPECT_EQ(shot->getFallAcceleration(), 9.5f);
    EXPECT_EQ(shot->getStartAge(), 0.75);
    EXPECT_EQ(static_cast<ZRV_PRM_Explosion*>(p->getExplosionParams())->getImpulse(), 120.0f);
    const ZRV_PRM_Gate* gate = static_cast<ZRV_PRM_Gate*>(p->getGateParams());
    ASSERT_EQ(gate->getLocksNumber(), 2);
    // Lock 0 has its own state, which keeps it locked for all that the gate's lock key says false.
    // Lock 1 has none and takes that false.
    EXPECT_TRUE(gate->getLock(0).locked);
    EXPECT_EQ(gate->getLock(0).time, 2.5);
    EXPECT_FALSE(gate->getLock(1).locked);
    const ZRV_PRM_Trigger* trigger = static_cast<ZRV_PRM_Trigger*>(p->getTriggerParams());
    EXPECT_EQ(trigger->getRay().end(), vector3(0, 0, 10));
    ASSERT_EQ(trigger->getActionsNumber(), 1);
    EXPECT_EQ(trigger->getAction(0).kind, ZRV_PRM_Trigger::A_CLOSEGATE);
    EXPECT_TRUE(trigger->isTriggered());

    // the writer gives the keys back in key order, and the same bytes twice
    ASSERT_TRUE(p->saveAsKnownObject());
    const std::string saved = read(dir + "/switch.n2");
    // Each find returns the first match in the whole file. "'state', true" is searched with its
    // value because the projectile and the gate write a 'state' too, and a shorter search would
    // hit theirs first.
    EXPECT_LT(saved.find("'tensor'"), saved.find("'act'"));
    EXPECT_LT(saved.find("'act'"), saved.find("'state', true"));
    // The object must be gone before the next load; otherwise the shared one in memory could be
    // returned and the saved file would not be read.
    p->clear();
    p->Release();
    ASSERT_EQ(ks.Lookup("/resources/prototypes/switch"), nullptr);
    ZRV_PRM_Prototype* again = ZRV_Resources::loadPrototype("prototypes:switch.n2");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->init());
    EXPECT_EQ(static_cast<ZRV_PRM_Gate*>(again->getGateParams())->getLock(0).time, 2.5);
    ASSERT_TRUE(again->saveAsKnownObject());
    // Saving what was loaded from a saved file must change nothing, so values such as 2.5 and the
    // escaped quotes have to survive the round trip.
    EXPECT_EQ(read(dir + "/switch.n2"), saved);
    again->Release();
}

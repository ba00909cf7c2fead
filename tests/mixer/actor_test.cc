// The actor block: its keys and lists, the mixer, IK skeleton and editor it
// loads, and the demo's humanoid prototype.
#include "mixer_fixture.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Resources.h"
#include "gameClassPackage.h"
#include "gui/nguipackage.h"
#include "kernel/nvariableserver.h"
#include <cmath>

namespace {

typedef ZRV_DT_Parameter P;
typedef ZRV_PRM_Parameters B;

// Packs the values into one parameter that holds a list. The list keys nest two levels: ListOf()
// makes the outer list, and each Set() in it is one entry, such as a name, a number and a flag.
P Set(std::initializer_list<P> values)
{
    P::List list;
    for (const P& v : values)
        list.Append(v);
    return P(list);
}

P ListOf(std::initializer_list<P> sets) { return Set(sets); }

// Prepares the files a block can load, so that a test just sets keys that point at them. The
// constructor points "system:" at the fixture's folder and writes two editor files, an IK skeleton
// and a saved mixer.
class ActorTest : public MixerTest
{
protected:
    ActorTest()
    {
        nguipackage();
        gameClassPackage();
        nFileServer2::Instance()->SetAssign("system", (folder + "/").c_str());
        std::filesystem::create_directories(folder + "/AnimationEditors");
        const std::string editor = "-- $parser:nluaserver$ $class:nanimeditor$\ncall('begintrack', 'idle', false)\n"
                                   "call('endtrack')\ncall('setdefaulttrack', 'idle')\n";
        WriteFile("AnimationEditors/editor_npc.n2", editor);
        // This editor has two tracks and the other has one, so the configuration count tells which
        // of them a block loaded.
        WriteFile("AnimationEditors/editor_zorvan.n2", editor + "call('begintrack', 'walk', false)\ncall('endtrack')\n");
        WriteFile("ik.n2", "-- $parser:nluaserver$ $class:nikskeleton$\n"
                           "call('setboneconfiguration', 2, true, 'enabled', -1, -1, -1, 1, 1, 1)\n");
        // The mixer is saved and released, so the blocks get it from the file. Its 3 joints are
        // checked after loading.
        nAnimMixer* mixer = NewMixer("/source", 3);
        EXPECT_TRUE(mixer->SaveAs("tmp:mixer.n2"));
        mixer->Release();
    }

    ZRV_PRM_Actor* Block(const char* path = "/p/actor")
    {
        return static_cast<ZRV_PRM_Actor*>(ks.NewNoFail("zrvprmactor", path));
    }
};

TEST_F(ActorTest, KeysAndDefaults)
{
    ZRV_PRM_Actor* actor = Block();
    // With no key set, init() still succeeds and leaves the defaults checked below.
    ASSERT_TRUE(actor->init());
    EXPECT_EQ(actor->getType(), ZRV_PRM_Actor::BASIC);
    EXPECT_EQ(actor->getWalkSpeed(), 1.0f);
    EXPECT_EQ(actor->getTurnSpeed(), 3.14159274f);
    EXPECT_EQ(actor->getAnimationSpeed(), 1.0f);
    EXPECT_EQ(actor->getLifetime(), 1.0);
    EXPECT_TRUE(actor->isAlive());
    EXPECT_EQ(actor->getHealthBarFrames(), 0);
    EXPECT_EQ(actor->getDescriptor(), B::D_REQUIRES_VISUAL);

    // a creator's block takes the rest from the prototype's
    ZRV_PRM_Actor* proto = Block("/p/proto");
    proto->setParam(B::P_TYPE, P("hero"));
    proto->setParam(B::P_LINEARVELOCITY, P(3.0f));
    proto->setParam(B::P_ACT, P(false));
    // P_VOLUME carries the number of health bar frames here, and P_ACT above carries whether the
    // actor is alive.
    proto->setParam(B::P_VOLUME, P(11));
    proto->setParam(B::P_LIFETIME, P(2.5f));
    actor->setOriginal(proto);
    // The states are set on the block itself, while type, speed and the rest come from the
    // prototype, so one init() has to draw on both.
    actor->setParam(B::P_STATE, ListOf({Set({P("walk"), P(0.5f), P(true)})}));
    ASSERT_TRUE(actor->init());
    EXPECT_EQ(actor->getType(), ZRV_PRM_Actor::HERO);
    EXPECT_EQ(actor->getWalkSpeed(), 3.0f);
    EXPECT_FALSE(actor->isAlive());
    EXPECT_EQ(actor->getHealthBarFrames(), 11);
    EXPECT_EQ(actor->getLifetime(), 2.5);
    ASSERT_EQ(actor->getTrackStatesNumber(), 1);
    EXPECT_STREQ(actor->getTrackState(0).name.Get(), "walk");
    EXPECT_EQ(actor->getTrackState(0).value, 0.5f);
    EXPECT_TRUE(actor->getTrackState(0).flag);

    // The bad type sits in the prototype, yet the init() of the block that refers to it fails.
    proto->setParam(B::P_TYPE, P("zombie"));
    EXPECT_FALSE(actor->init());
    EXPECT_NE(TakeLog().find("Unknown character type \"zombie\".\n"), std::string::npos);
}

TEST_F(ActorTest, HoldersTensorsHeldObjectsAndTimeScales)
{
    ZRV_PRM_Actor* actor = Block();
    // A holder entry is a name, a joint index, a position and rotation angles in radians.
    actor->setParam(B::P_HOLDER, ListOf({Set({P("gun"), P(13), P(vector3(1, 2, 3)), P(vector3(0, 1.5707964f, 0))}),
                                         Set({P("lu"), P(4), P(vector3()), P(vector3())})}));
    actor->setParam(B::P_TENSOR, ListOf({Set({P("lu"), P(4)}), Set({P("ru"), P(7)})}));
    // This key is matched to the holders by name: "gun" gets an object, while the holder "lu" has
    // no entry and answers an empty name.
    actor->setParam(B::P_GAMEOBJECT, ListOf({Set({P("gun"), P("guard1_gun")})}));
    actor->setParam(B::P_ANIMATION2, ListOf({Set({P("walk"), P(1.5f)})}));
    ASSERT_TRUE(actor->init());
    ASSERT_EQ(actor->getHoldersNumber(), 2);
    const ZRV_PRM_Actor::Holder& gun = actor->getHolder(0);
    EXPECT_EQ(gun.joint, 13);
    // turned a quarter about y, then moved to the position
    const vector3 x = gun.offset.transform_coord(vector3(1, 0, 0));
    // The turn takes (1, 0, 0) to (0, 0, -1), and adding (1, 2, 3) gives (1, 2, 2). Moving first
    // and turning afterwards would give (3, 2, -2).
    EXPECT_NEAR(x.x, 1.0f, 1e-5f);
    EXPECT_NEAR(x.y, 2.0f, 1e-5f);
    EXPECT_NEAR(x.z, 2.0f, 1e-5f);
    EXPECT_STREQ(actor->getHoldedObject(gun).Get(), "guard1_gun");
    EXPECT_STREQ(actor->getHoldedObject(actor->getHolder(1)).Get(), "");
    EXPECT_EQ(actor->getTensor("ru"), 7);
    // A name that is not in the list gives -1 and no failure.
    EXPECT_EQ(actor->getTensor("rb"), -1);
    ASSERT_EQ(actor->getTimeScalesNumber(), 1);
    EXPECT_EQ(actor->getTimeScale(0).value, 1.5f);

    // Two cases repeat a name within a list. The other two have the wrong number of parts: four
    // for a state, which takes three, and two for a holder, which takes four.
    const struct { int key; P value; const char* message; } bad[] = {
        {B::P_TENSOR, ListOf({Set({P("lu"), P(4)}), Set({P("lu"), P(5)})}), "ZRV_PRM_Actor: Duplicit name of tensor is not allowed!\n"},
        {B::P_GAMEOBJECT, ListOf({Set({P("gun"), P("a")}), Set({P("gun"), P("b")})}), "ZRV_PRM_Actor: Duplicit name of holded game object!\n"},
        {B::P_STATE, ListOf({Set({P("walk"), P(0.5f), P(true), P(1)})}), "Mismatched parameters!"},
        {B::P_HOLDER, ListOf({Set({P("gun"), P(13)})}), "Mismatched parameters!"},
    };
    for (const auto& b : bad) {
        // Each case gets a new block with a single key set, so the failure can come from that key
        // alone.
        ZRV_PRM_Actor* broken = Block("/p/broken");
        broken->setParam(b.key, b.value);
        // Empties the log, so that the comparison below sees the message of this init() and
        // nothing older.
        TakeLog();
        EXPECT_FALSE(broken->init());
        EXPECT_FALSE(broken->isInited());
        EXPECT_EQ(TakeLog(), b.message);
        // Frees the path for the block of the next case.
        broken->Release();
    }
}

TEST_F(ActorTest, LoadsTheMixerItsSkeletonAndTheEditor)
{
    ZRV_PRM_Actor* actor = Block();
    ASSERT_TRUE(actor->init());
    // A missing mixer key is no error for init(); it shows up when load() needs the file.
    EXPECT_FALSE(actor->load());
    EXPECT_EQ(TakeLog(), "Animation mixer file was not set!\n");

    actor->setParam(B::P_ANIMMIXER, P("tmp:mixer.n2"));
    actor->setParam(B::P_SKELETON, P("tmp:ik.n2"));
    // The keys set since the last init() are taken over by this one, which therefore has to come
    // before load().
    ASSERT_TRUE(actor->init());
    ASSERT_TRUE(actor->load());
    nAnimMixer* mixer = actor->getAnimMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->GetNumJoints(), 3);
    nIKSkeleton* ik = mixer->GetIKSkeleton();
    ASSERT_NE(ik, nullptr);
    // The skeleton is named "ikskeleton" under the mixer, whatever its file is called.
    EXPECT_STREQ(ik->GetName(), "ikskeleton");
    EXPECT_TRUE(ik->getBone(2)->isLimited());
    EXPECT_EQ(actor->getAnimEditor()->getConfigurationsNumber(), 1);  // the basic character's editor

    // a second block on the same mixer finds its skeleton there and reads no file
    ZRV_PRM_Actor* hero = Block("/p/hero");
    hero->setParam(B::P_TYPE, P("hero"));
    hero->setParam(B::P_ANIMMIXER, P("tmp:mixer.n2"));
    // This file does not exist. If the block tried to read it, load() would fail, as it does for
    // the third block below.
    hero->setParam(B::P_SKELETON, P("tmp:nowhere.n2"));
    ASSERT_TRUE(hero->init());
    ASSERT_TRUE(hero->load());
    EXPECT_EQ(hero->getAnimMixer(), mixer);
    EXPECT_EQ(hero->getAnimEditor()->getConfigurationsNumber(), 2);  // the hero's editor

    // Both blocks hold the same mixer. Clearing one gives back a single reference, and the mixer
    // stays alive for the other.
    const int refs = mixer->GetRefCount();
    hero->clear();
    EXPECT_EQ(mixer->GetRefCount(), refs - 1);
    EXPECT_EQ(hero->getAnimMixer(), nullptr);

    // This block needs a mixer of its own that has no skeleton yet, or the missing skeleton file
    // would go unnoticed as it did for the hero.
    ZRV_PRM_Actor* other = Block("/p/other");
    other->setParam(B::P_ANIMMIXER, P("tmp:other.n2"));
    {
        nAnimMixer* second = NewMixer("/second", 2);
        ASSERT_TRUE(second->SaveAs("tmp:other.n2"));
        second->Release();
    }
    other->setParam(B::P_SKELETON, P("tmp:nowhere.n2"));
    ASSERT_TRUE(other->init());
    TakeLog();
    EXPECT_FALSE(other->load());
    EXPECT_EQ(TakeLog(), "Skeleton file \"tmp:nowhere.n2\" does not exists!\n");

    other->setParam(B::P_PROTOTYPE, P("prototypes:death.n2"));
    other->setParam(B::P_MODEL, P("models:marker.n2"));
    // Mixer, skeleton, prototype and model are set by now, so the steps are not counted one per
    // file. The count follows the new keys without another init().
    EXPECT_EQ(other->getLoadStepsNumber(), 3);
}

TEST_F(ActorTest, TheDemoHumanoid)
{
    nFileServer2* fs = nFileServer2::Instance();
    fs->SetAssign("home", ZRV_DEMO_TREE "/");
    // This also moves "system:" away from the fixture's folder, so the editor comes from the demo
    // tree and not from the small files written above.
    for (const char* assign : {"models", "meshes", "animations", "textures", "system", "prototypes"})
        fs->SetAssign(assign, (std::string("home:") + assign + "/").c_str());
    ZRV_PRM_Prototype* proto = ZRV_Resources::loadPrototype("prototypes:humanoid.n2");
    ASSERT_NE(proto, nullptr);
    // The prototype keeps its actor block as a child named "actor".
    ZRV_PRM_Actor* actor = static_cast<ZRV_PRM_Actor*>(proto->Find("actor"));
    ASSERT_TRUE(actor->init());
    ASSERT_TRUE(actor->load());
    nAnimMixer* mixer = actor->getAnimMixer();
    EXPECT_EQ(mixer->GetNumJoints(), 22);
    // Compares with the joint looked up by name, so the holder has to agree with the skeleton and
    // not with a number written here.
    EXPECT_EQ(actor->getHolder(0).joint, mixer->GetJointIndexByName(nVariableServer::Instance()->GetVariableHandleByName("hand_r")));
    nIKSkeleton* ik = mixer->GetIKSkeleton();
    ASSERT_NE(ik, nullptr);
    EXPECT_FALSE(ik->getBone(11)->isEnabled());
    EXPECT_TRUE(ik->getBone(12)->isEnabled());
    EXPECT_TRUE(ik->getBone(13)->isEnabled());
    // The block's editor is a template. The copy is what gets tied to the mixer and animated.
    nAnimEditor* editor = actor->getAnimEditor()->copyAndAttach("/guard/anim_editor", mixer->GetFullName().Get());
    ASSERT_EQ(editor->getTrackNumber(), 9);
    EXPECT_TRUE(editor->getTrack(1)->hasTimeline());  // walk
    EXPECT_STREQ(editor->getTrack(1)->getName(), "walk");
    // Nothing has called play(): the first update starts track 0 by itself.
    editor->animate(0.1);
    EXPECT_TRUE(editor->getTrack(0)->isPlaying());
}

}  // namespace

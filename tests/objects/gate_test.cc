// Gates and triggers in a level: locks, opening by editor or fade, the state
// objects, timed closing held up by bodies, the creators they turn into; the
// trigger's shapes, filter, actions, release and level changes.
#include "level_fixture.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Gate.h"
#include "ZRV_AI_Agent.h"
#include "ailib/AI_Obstacle.h"
#include "ZRV_GO_Trigger.h"
#include "ZRV_PRM_Gate.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Trigger.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimmixer.h"
#include "animmixer/nanimtrack.h"
#include "kernel/nvariableserver.h"

namespace {

// A blocker: collision only, no body, so it never holds its gate open.
const char* kBlockerBody = R"(
new('zrvprmcollision', 'collision')
sel('collision')
call('setparamstring', 'type', 'box')
call('setparamvector3', 'lenghts', 2, 2, 0.2)
sel('..')
)";

// The gate's "open" and "close" sounds.
const char* kGateSounds = R"(
new('zrvprmsound', 'sound')
sel('sound')
new('zrvprmsound', 'open')
sel('open')
call('setparamstring', 'sound', 'sounds:props/clink.wav')
sel('..')
new('zrvprmsound', 'close')
sel('close')
call('setparamstring', 'sound', 'sounds:props/knock.wav')
sel('..')
sel('..')
)";

// Used in two ways: alone it is the whole prototype "gate_mark", the object shown by an open gate,
// and as a block placed before the gate's own it gives the gate the visual agent whose render
// variables the tests read.
const char* kMarkerVisual = R"(
new('zrvprmvisual', 'visual')
sel('visual')
call('setparamstring', 'type', 'visible')
call('setparamstring', 'model', 'models:props/marker.n2')
call('setparamstring', 'state', 'local')
sel('..')
)";

// A one-joint door: its four clips hold still, opening and closing last 0.5 s.
const char* kDoorAnim = "nanim 1\n"
                        "group open keys 1 keytime 0.1 loop repeat\nt 0 0 1\nr 0 0 0 1\ns 1 1 1\n"
                        "group closed keys 1 keytime 0.1 loop repeat\nt 0 0 0\nr 0 0 0 1\ns 1 1 1\n"
                        "group opening keys 5 keytime 0.1 loop clamp\nt 0 0 0.5\nr 0 0 0 1\ns 1 1 1\n"
                        "group closing keys 5 keytime 0.1 loop clamp\nt 0 0 0.5\nr 0 0 0 1\ns 1 1 1\n";

// Builds the mixer's script as text: one root joint, then one timeline and one clip for each name.
// The position of a name in the array is also the group number handed to setanimstate, so the
// names must keep the order of the groups in kDoorAnim.
std::string doorMixer()
{
    std::string out = "-- $parser:nluaserver$ $class:nanimmixer$\n"
                      "call('beginjoints', 1)\ncall('setjoint', 0, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 'root')\n"
                      "call('endjoints')\n";
    // Open is 0, closed 1, opening 2 and closing 3, as in kDoorAnim; swapping two names here would
    // play the wrong group under a right-looking name.
    const char* clips[] = {"open", "closed", "opening", "closing"};
    for (const char* clip : clips)
        out += std::string("call('addtimeline', '") + clip + "')\n";
    for (int i = 0; i < 4; i++) {
        const std::string name = clips[i];
        out += "new('nmemoryanimtimeline', '" + name + "')\nsel('" + name + "')\n";
        // Index 0 and 1 are the resting clips and loop. Index 2 and 3 are the movements and play
        // once: 5 keys of 0.1 s give their 0.5 s.
        out += std::string("call('setloop', ") + (i < 2 ? "true" : "false") + ", 0)\n";
        out += "call('setfadein', 0)\ncall('setfadeout', 0)\ncall('settimescale', 1)\ncall('setidealblendweight', 1)\n";
        // This path and the one to the mixer itself lead to files that SetUp writes, so a renamed
        // file has to change in both places.
        out += "call('setanim', 'animations:gatetest/door.anim')\n";
        out += "call('setanimstate', " + std::to_string(i) + ")\n";
        out += "call('beginbones', 1)\ncall('setboneenabled', 0, true)\ncall('endbones')\nsel('..')\n";
    }
    return out;
}

// Track names match the mixer's timelines one for one. With "closed" as the default track, a gate
// that has been told nothing rests shut.
const char* kDoorEditor = "-- $parser:nluaserver$ $class:nanimeditor$\n"
                          "call('begintrack', 'open', true)\ncall('endtrack')\n"
                          "call('begintrack', 'closed', true)\ncall('endtrack')\n"
                          "call('begintrack', 'opening', true)\ncall('endtrack')\n"
                          "call('begintrack', 'closing', true)\ncall('endtrack')\n"
                          "call('setdefaulttrack', 'closed')\n";

// Tests follow one order: write a prototype, place an object made from it, run a frame so that it
// settles, then act and check. One frame is 0.02 s, which the waits below count on: a lock with 5
// s left shows 4.9 s after 5 frames.
class GateTest : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // These files are written for each test, before any gate is placed, because the gate
        // prototypes name them by path.
        writePrototype("gate_block", kBlockerBody);
        writePrototype("gate_mark", kMarkerVisual);
        home.write("animations/gatetest/door.anim", kDoorAnim);
        home.write("animations/gatetest/door.n2", doorMixer());
        home.write("system/AnimationEditors/editor_gatetest.n2", kDoorEditor);
    }

    // A gate prototype: the gate block's own lines, and other blocks before it.
    void writeGate(const std::string& name, const std::string& gateLines, const std::string& blocks = "")
    {
        // The extra blocks become siblings of the gate block. The gate lines must leave the gate
        // block selected when they end, since the closing sel('..') steps up just one level.
        writePrototype(name, blocks + "new('zrvprmgate', 'gate')\nsel('gate')\n" + gateLines + "sel('..')\n");
    }
    // Goes inside the gate block, as part of the gate lines. Both paths point at files from SetUp;
    // a gate without these two lines has no editor and fades or snaps instead.
    static std::string animated()
    {
        return "call('setparamstring', 'animmixer', 'animations:gatetest/door.n2')\n"
               "call('setparamstring', 'animeditor', 'system:AnimationEditors/editor_gatetest.n2')\n";
    }

    // A creator at a position, with the given lines run inside it (its own blocks).
    ZRV_GO_GameObject* placeAt(const char* name, const std::string& prototype, const vector3& position,
                               const std::string& creatorLines = "")
    {
        nKernelServer* ks = nKernelServer::Instance();
        // Each creator gets a directory of its own name, and the guard makes it the current one,
        // so that the relative name in the next line lands there: "g" ends up as
        // /test_creators/g/g.
        nCwdGuard guard(ks->New("nroot", nString::Printf("/test_creators/%s", name).Get()));
        auto* creator = static_cast<ZRV_PRM_Creator*>(ks->NewNoFail("zrvprmcreator", name));
        // Callers pass the bare name given to writePrototype: "gate_two" becomes
        // "prototypes:gate_two.n2".
        creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter(("prototypes:" + prototype + ".n2").c_str()));
        creator->setParam(ZRV_PRM_Parameters::P_POSITION, ZRV_DT_Parameter(position));
        if (!creatorLines.empty()) {
            nCwdGuard inside(creator);
            // The creator is selected by its full path, so the lines work whatever object the
            // script had selected before.
            EXPECT_TRUE(lua("sel('" + std::string(creator->GetFullName().Get()) + "')\n" + creatorLines));
        }
        // The object is built from the creator here, so parameters and own blocks have to be
        // complete by now; later changes to the creator would come too late for it.
        EXPECT_TRUE(level->addGameObjects(creator, nullptr));
        // The object is found again by the creator's name, so objects that live in one test need
        // different names. A failed placement gives null.
        return level->findGameObject(name);
    }
    ZRV_GO_Gate* placeGate(const char* name, const std::string& prototype, const std::string& creatorLines = "")
    {
        // Gates stand at this fixed place. A test that wants a body in the gate puts it at the
        // same x and z.
        ZRV_GO_GameObject* object = placeAt(name, prototype, vector3(7.0f, 0.0f, 6.0f), creatorLines);
        // EXPECT is used since ASSERT needs a function that returns nothing. A missing object
        // therefore comes back as null, and the caller has to check it where that matters.
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::GATE);
        return static_cast<ZRV_GO_Gate*>(object);
    }
    // Runs a gate or trigger command from Lua and gives its result as text.
    std::string command(ZRV_GO_GameObject* object, const std::string& call)
    {
        // Going through the object's full path and a method call exercises the script commands,
        // not just the C++ methods. Results are text, so a boolean is compared with "true" or
        // "false".
        return luaValue("lookup('" + std::string(object->GetFullName().Get()) + "'):" + call);
    }
    // The creator the object turns into, and its own block of that name if it wrote one.
    ZRV_PRM_Parameters* savedBlock(ZRV_GO_GameObject* object, const char* block)
    {
        // The tree of the previous call is dropped first. A block returned earlier must not be
        // used after the next call.
        if (nRoot* earlier = nKernelServer::Instance()->Lookup("/test_saved"))
            earlier->Release();
        // Made current before createCreator so that the new creator is stored below this
        // directory, where the next call can release it as a whole.
        nCwdGuard guard(nKernelServer::Instance()->New("nroot", "/test_saved"));
        ZRV_PRM_Creator* creator = object->createCreator();
        EXPECT_NE(creator, nullptr);
        // Null means that the object wrote no such block, which is how the tests see that nothing
        // differs from its prototype.
        nRoot* found = creator ? creator->Find(block) : nullptr;
        return found ? static_cast<ZRV_PRM_Parameters*>(found) : nullptr;
    }
    static bool playing(ZRV_GO_Gate* gate, int track) { return gate->getAnimEditor()->getTrack(track)->isPlaying(); }
};

// ---- gates ----

TEST_F(GateTest, EveryLockMustOpenForTheGateToOpenAndOneClosingClosesIt)
{
    // The parameter 'volume' is the number of locks, here 2, and 'lock' false starts them
    // unlocked. The object from 'prototype2' stands in the gate while it is shut.
    writeGate("gate_two",
              "call('setparambool', 'lock', false)\ncall('setparamint', 'volume', 2)\n"
              "call('setparamstring', 'prototype2', 'prototypes:gate_block.n2')\n",
              kGateSounds);
    ZRV_GO_Gate* gate = placeGate("g", "gate_two");
    ASSERT_NE(gate, nullptr);
    auto* sounds = static_cast<ZRV_SND_Agent*>(gate->getSoundAgent());
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(gate->isLevelUpdated());
    // The gate puts up its closed object while the level runs, so one frame comes before the first
    // look at it.
    frames(1);
    ZRV_GO_GameObject* blocker = gate->getClosedObject();
    ASSERT_NE(blocker, nullptr);
    EXPECT_TRUE(blocker->isAuxiliary());
    EXPECT_LT((blocker->getPosition() - gate->getPosition()).len(), 1e-5f);
    // Copied now because the blocker goes away when the gate opens; afterwards its name is what is
    // left to search for.
    const nString blockerName = blocker->GetName();

    command(gate, "opengate(0)");
    EXPECT_EQ(command(gate, "isgateopened(0)"), "true");
    // An index of -1 asks about the locks together. With lock 0 open and lock 1 shut the answer is
    // false, though lock 0 alone says true.
    EXPECT_EQ(command(gate, "isgateopened(-1)"), "false");
    EXPECT_FALSE(gate->isGateOpened());

    // The first lock did not move the gate, so no sound may have started; -1 asks about any sound
    // of the agent.
    EXPECT_FALSE(sounds->isPlaying(-1));
    command(gate, "opengate(1)");
    EXPECT_TRUE(gate->isGateOpened());  // no animation to wait for
    // Gives the opening sound time to start and the level time to drop the blocker. The gate
    // itself already counts as open before this frame.
    frames(1);
    EXPECT_TRUE(sounds->isPlaying(sounds->getSoundIndexByName("open")));
    EXPECT_EQ(level->findGameObject(blockerName.Get()), nullptr);

    // One closed lock is enough to shut the gate while lock 1 stays open. The new blocker is there
    // at once, before another frame runs.
    command(gate, "closegate(0)");
    EXPECT_FALSE(gate->isGateOpened());
    EXPECT_EQ(command(gate, "isgateopened(1)"), "true");
    EXPECT_NE(gate->getClosedObject(), nullptr);
    frames(1);
    EXPECT_TRUE(sounds->isPlaying(sounds->getSoundIndexByName("close")));
}

TEST_F(GateTest, LocksStartLockedAndKeepTheGateShutUntilUnlocked)
{
    // With no lines of its own the gate gets the defaults: a single lock, number 0, that starts
    // locked and shut.
    writeGate("gate_plain", "");
    ZRV_GO_Gate* gate = placeGate("g", "gate_plain");
    frames(1);
    EXPECT_EQ(command(gate, "isgatelocked(-1)"), "true");
    // Opening a locked lock is quietly ignored: no error, and the lock stays shut. The same call
    // works after unlockgate.
    command(gate, "opengate(-1)");
    EXPECT_EQ(command(gate, "isgateopened(-1)"), "false");
    command(gate, "unlockgate(0)");
    command(gate, "opengate(-1)");
    EXPECT_TRUE(gate->isGateOpened());
    // Locked and open are separate flags of a lock, so a lock can be both at once.
    command(gate, "lockgate(-1)");
    EXPECT_EQ(command(gate, "isgatelocked(0)"), "true");
    EXPECT_EQ(command(gate, "isgateopened(0)"), "true");  // locking does not close
}

TEST_F(GateTest, OpenLocksCloseAfterTheirLifetimeUnlessABodyStandsInTheGate)
{
    // A lifetime of 0.5 s is 25 frames. After 20 frames (0.4 s) the gate must still be open, after
    // 30 (0.6 s) it must be shut.
    writeGate("gate_timed", "call('setparambool', 'lock', false)\ncall('setparamint', 'volume', 2)\n"
                            "call('setparamfloat', 'lifetime', 0.5)\n");
    ZRV_GO_Gate* gate = placeGate("g", "gate_timed");
    frames(1);
    gate->open(-1);
    frames(20);
    EXPECT_TRUE(gate->isGateOpened());
    frames(10);
    EXPECT_FALSE(gate->isGateOpened());
    EXPECT_FALSE(gate->isOpened(0));

    // a crate in the gate: the timed-out lock is marked closed, the other gets a fresh timer
    ZRV_GO_GameObject* crate = placeAt("crate", "crate", vector3(7.0f, 0.5f, 6.0f));
    gate->open(0);
    frames(10);
    // The gate opens here, with its second lock. Lock 0 is 10 frames (0.2 s) ahead, so its time
    // runs out first, about 15 frames from now.
    gate->open(1);
    frames(20);
    EXPECT_TRUE(gate->isGateOpened());
    EXPECT_FALSE(gate->isOpened(0));
    EXPECT_TRUE(gate->isOpened(1));
    // Without a fresh timer lock 1 would have 0.5 - 0.4 = 0.1 s left. Restarted when lock 0 ran
    // out, about 5 frames ago, it has about 0.4 s, so the bound of 0.35 tells the two apart.
    EXPECT_GT(gate->getLock(1).time, 0.35);
    level->releaseGameObject(crate);
    // With the crate gone nothing holds the gate, and 30 frames (0.6 s) outlast a full lifetime.
    frames(30);
    EXPECT_FALSE(gate->isGateOpened());
}

TEST_F(GateTest, ALockOpenUntilClosedIgnoresTheTimersOfTheOthers)
{
    // Each set in the 'state' list describes one lock in order: locked, open, time left. A time of
    // -1 means open until closed. There is one set for two locks, so lock 1 falls back to the
    // prototype's unlocked and shut.
    writeGate("gate_mixed", "call('setparambool', 'lock', false)\ncall('setparamint', 'volume', 2)\n"
                            "call('setparamfloat', 'lifetime', 0.3)\n"
                            "call('beginlist', 'state')\n"
                            "call('beginset')\ncall('addparambool', false)\ncall('addparambool', true)\n"
                            "call('addparamfloat', -1)\ncall('endset')\n"
                            "call('endlist')\n");
    ZRV_GO_Gate* gate = placeGate("g", "gate_mixed");
    frames(1);
    // Lock 0 starts open from the list, so opening lock 1 completes the gate.
    gate->open(1);
    EXPECT_TRUE(gate->isGateOpened());
    // 0.4 s is past lock 1's 0.3 s. It closes and shuts the gate, while lock 0 keeps its open
    // flag.
    frames(20);
    EXPECT_FALSE(gate->isGateOpened());
    EXPECT_TRUE(gate->isOpened(0));
    EXPECT_FALSE(gate->isOpened(1));
}

TEST_F(GateTest, AnEditorGatePlaysItsOwnTracksOnItsOwnMixer)
{
    // The object from 'prototype' stands for the open gate and the one from 'prototype2' for the
    // shut gate; the test checks when each appears and goes.
    writeGate("gate_anim",
              animated() + "call('setparambool', 'lock', false)\n"
                           "call('setparamstring', 'prototype', 'prototypes:gate_mark.n2')\n"
                           "call('setparamstring', 'prototype2', 'prototypes:gate_block.n2')\n",
              kMarkerVisual);
    ZRV_GO_Gate* gate = placeGate("g", "gate_anim");
    ASSERT_NE(gate->getAnimMixer(), nullptr);
    EXPECT_EQ(gate->getAnimMixer()->GetParent(), gate);
    EXPECT_STREQ(gate->getAnimMixer()->GetName(), "anim_mixer");
    auto* block = static_cast<ZRV_PRM_Gate*>(gate->getPrototype()->getGateParams());
    // The gate plays on a mixer of its own, apart from the one in the prototype's block. Sharing
    // that one would make gates of one prototype move together.
    EXPECT_NE(static_cast<nRoot*>(gate->getAnimMixer()), block->getAnimMixer());
    EXPECT_EQ(gate->getAnimEditor()->getAnimMixer(), gate->getAnimMixer());
    auto* visual = static_cast<ZRV_VIS_Agent*>(gate->getVisualAgent());
    // The renderer gets the mixer through this variable of the visual's render context. It has to
    // point at the gate's own mixer, or the drawn door would not follow the tracks.
    nVariable* variable =
        visual->getRenderContext().GetVariable(nVariableServer::Instance()->GetVariableHandleByName("animmixer"));
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->GetObj(), gate->getAnimMixer());

    frames(1);
    EXPECT_TRUE(playing(gate, ZRV_GO_Gate::T_CLOSED));
    // Opening the lock starts the movement, but the gate counts as shut and keeps its blocker
    // until the movement ends. That is why isOpened and isGateOpened differ here.
    gate->open(-1);
    EXPECT_TRUE(gate->isTransitionRunning());
    EXPECT_TRUE(playing(gate, ZRV_GO_Gate::T_OPENING));
    EXPECT_TRUE(gate->isOpened(-1));  // the locks answer, not the animation
    EXPECT_FALSE(gate->isGateOpened());
    EXPECT_NE(gate->getClosedObject(), nullptr);
    // 40 frames are 0.8 s, well past the 0.5 s opening clip.
    frames(40);
    EXPECT_FALSE(gate->isTransitionRunning());
    EXPECT_TRUE(gate->isGateOpened());
    EXPECT_NE(gate->getOpenObject(), nullptr);
    EXPECT_EQ(gate->getClosedObject(), nullptr);

    // Closing is not the mirror of opening: the gate stops being open and blocks again at the
    // start of the movement, so nothing can pass a door that is falling shut.
    gate->close(-1);
    EXPECT_FALSE(gate->isGateOpened());  // the blocker comes before the animation
    EXPECT_NE(gate->getClosedObject(), nullptr);
    EXPECT_TRUE(playing(gate, ZRV_GO_Gate::T_CLOSING));
    frames(40);
    EXPECT_FALSE(gate->isTransitionRunning());
}

TEST_F(GateTest, WithoutEditorTheGateFadesOverItsLength)
{
    // With a visual but no editor, 'lenght' is the duration of the fade in seconds.
    writeGate("gate_fade",
              "call('setparambool', 'lock', false)\ncall('setparamfloat', 'lenght', 0.5)\n"
              "call('setparamstring', 'prototype2', 'prototypes:gate_block.n2')\n",
              kMarkerVisual);
    ZRV_GO_Gate* gate = placeGate("g", "gate_fade");
    frames(1);
    auto* visual = static_cast<ZRV_VIS_Agent*>(gate->getVisualAgent());
    // The fade is driven by this time variable: 0 is the shut gate and 0.5, the full length, the
    // open one. The same pointer is read again at the end, so it must stay valid through the fade.
    nVariable* time = visual->getRenderContext().GetVariable(game->getTimeVariable());
    ASSERT_NE(time, nullptr);
    EXPECT_FLOAT_EQ(time->GetFloat(), 0.0f);
    gate->open(-1);
    EXPECT_TRUE(gate->isTransitionRunning());
    EXPECT_TRUE(visual->isTimeRunning());
    EXPECT_NE(gate->getClosedObject(), nullptr);
    game->run();  // the fade runs on the game's clock
    EXPECT_FALSE(gate->isTransitionRunning());
    EXPECT_TRUE(gate->isGateOpened());
    EXPECT_EQ(gate->getClosedObject(), nullptr);
    EXPECT_FLOAT_EQ(time->GetFloat(), 0.5f);
}

TEST_F(GateTest, WithoutEditorOrFadeTimeTheGateOpensAndClosesAtOnce)
{
    // Neither an editor nor a 'lenght' is given, so there is nothing to wait for and no transition
    // may start.
    writeGate("gate_snap", "call('setparambool', 'lock', false)\n", kMarkerVisual);
    ZRV_GO_Gate* gate = placeGate("g", "gate_snap");
    frames(1);
    gate->open(-1);
    EXPECT_TRUE(gate->isGateOpened());
    EXPECT_FALSE(gate->isTransitionRunning());
    // Closing and opening follow each other without a frame between them, which shows that neither
    // leaves work for a later update.
    gate->close(-1);
    gate->open(-1);
    EXPECT_TRUE(gate->isGateOpened());
}

TEST_F(GateTest, AnOpenGateLetsAgentsThroughItsObstacle)
{
    // There is no 'prototype2' here, so no closed object is involved: the blocking checked below
    // is that of the gate's own AI obstacle.
    writeGate("gate_post", "call('setparambool', 'lock', false)\n",
              std::string(kMarkerVisual) + "new('zrvprmintelligence', 'ai')\nsel('ai')\n"
                                          "call('setparamstring', 'type', 'obstacle')\nsel('..')\n");
    ZRV_GO_Gate* gate = placeGate("g", "gate_post");
    frames(1);
    auto* agent = static_cast<ZRV_AI_Agent*>(gate->getAIAgent());
    ASSERT_NE(agent, nullptr);
    // The kind is checked with ASSERT because the static cast after it checks nothing itself.
    ASSERT_EQ(agent->getEntity()->getKind(), AI_Entity::OBSTACLE);
    auto* obstacle = static_cast<AI_Obstacle*>(agent->getEntity());
    gate->open(-1);
    EXPECT_FALSE(obstacle->isBlocking());
    gate->close(-1);
    EXPECT_TRUE(obstacle->isBlocking());
}

TEST_F(GateTest, StateObjectsAreReplacedWhenShownAgainAndGoWithTheirGate)
{
    // The gate stays shut through this test, so the closed object is the one that is replaced and
    // later removed.
    writeGate("gate_two", "call('setparambool', 'lock', false)\n"
                          "call('setparamstring', 'prototype2', 'prototypes:gate_block.n2')\n");
    ZRV_GO_Gate* gate = placeGate("g", "gate_two");
    frames(1);
    const nString first = gate->getClosedObject()->GetName();
    // The gate is already shut. Showing the state again still builds a new object, and the old one
    // has to go rather than pile up in the same place.
    gate->closeInstantly();
    frames(1);
    // Searching by the old name proves the removal because the replacement carries a different
    // name.
    EXPECT_EQ(level->findGameObject(first.Get()), nullptr);
    ASSERT_NE(gate->getClosedObject(), nullptr);

    const nString second = gate->getClosedObject()->GetName();
    // Marks the gate for removal while the level runs. The frames after it let the level take out
    // the gate and then the object that belonged to it.
    level->addZombie(gate);
    frames(2);
    EXPECT_EQ(level->findGameObject("g"), nullptr);
    EXPECT_EQ(level->findGameObject(second.Get()), nullptr);
}

TEST_F(GateTest, TheCreatorKeepsLocksThatDifferFromThePrototype)
{
    writeGate("gate_plain", "");
    // An untouched gate: its locks are as the prototype made them, so its creator needs no gate
    // block.
    ZRV_GO_GameObject* calm = placeAt("calm", "gate_plain", vector3(-30.0f, 0.0f, 0.0f));
    frames(1);
    EXPECT_EQ(savedBlock(calm, "gate"), nullptr);

    writeGate("gate_timed", "call('setparamint', 'volume', 2)\ncall('setparamfloat', 'lifetime', 5)\n");
    ZRV_GO_Gate* gate = placeGate("g", "gate_timed");
    frames(1);

    // The locks start locked, so they are unlocked first; otherwise open(0) would do nothing. Lock
    // 1 stays shut and the gate with it.
    gate->unlock(-1);
    gate->open(0);
    frames(5);
    ZRV_PRM_Parameters* block = savedBlock(gate, "gate");
    ASSERT_NE(block, nullptr);
    const ZRV_DT_Parameter::List& states = block->getParam(ZRV_PRM_Parameters::P_STATE).getList();
    ASSERT_EQ(states.Size(), 2);
    EXPECT_FALSE(states[0].getList()[0].getBool());
    EXPECT_TRUE(states[0].getList()[1].getBool());
    // Time left is stored, not the lifetime: 5 frames of 0.02 s take 0.1 s from the 5 s.
    EXPECT_NEAR(states[0].getList()[2].getFloat(), 4.9f, 1e-3f);
    EXPECT_FALSE(states[1].getList()[0].getBool());
    EXPECT_FALSE(states[1].getList()[1].getBool());
    // The count of 2 comes from the prototype and is not repeated. A creator with a count of its
    // own does write it, as the last part of this test shows.
    EXPECT_FALSE(block->hasOwnParam(ZRV_PRM_Parameters::P_VOLUME));

    // a reloaded gate keeps its half-open locks and the time left
    const std::string stored = "new('zrvprmgate', 'gate')\nsel('gate')\ncall('beginlist', 'state')\n"
                               "call('beginset')\ncall('addparambool', false)\ncall('addparambool', true)\n"
                               "call('addparamfloat', 2.5)\ncall('endset')\ncall('endlist')\nsel('..')\n";
    ZRV_GO_Gate* again = static_cast<ZRV_GO_Gate*>(placeAt("again", "gate_timed", vector3(), stored));
    frames(1);
    EXPECT_TRUE(again->isOpened(0));
    EXPECT_FALSE(again->isGateOpened());
    // The timer goes on from the stored 2.5 s instead of starting again at 5 s; one frame takes
    // 0.02 s off it.
    EXPECT_NEAR(again->getLock(0).time, 2.48, 1e-3);

    // a lock count of the creator's own is written with the states
    ZRV_GO_Gate* wider = static_cast<ZRV_GO_Gate*>(
        placeAt("wider", "gate_timed", vector3(), "new('zrvprmgate', 'gate')\nsel('gate')\n"
                                                  "call('setparamint', 'volume', 3)\nsel('..')\n"));
    ASSERT_EQ(wider->getLocksNumber(), 3);
    // This call releases the tree of the previous one, so the old block and the states list read
    // from it end here.
    block = savedBlock(wider, "gate");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getParam(ZRV_PRM_Parameters::P_VOLUME).getInt(), 3);
}

TEST_F(GateTest, AStoredOpenGateStartsOpenWithoutItsOpeningAnimation)
{
    // No 'lock' line here: the prototype's single lock would start locked. The creator's own state
    // overrides that with unlocked, open and no time limit.
    writeGate("gate_anim", animated() + "call('setparamstring', 'prototype', 'prototypes:gate_mark.n2')\n");
    const std::string stored = "new('zrvprmgate', 'gate')\nsel('gate')\ncall('beginlist', 'state')\n"
                               "call('beginset')\ncall('addparambool', false)\ncall('addparambool', true)\n"
                               "call('addparamfloat', -1)\ncall('endset')\ncall('endlist')\nsel('..')\n";
    ZRV_GO_Gate* gate = placeGate("g", "gate_anim", stored);
    // One frame is far shorter than the 0.5 s opening clip, so a gate that had started that clip
    // would still be caught playing it.
    frames(1);
    EXPECT_TRUE(gate->isGateOpened());
    EXPECT_TRUE(playing(gate, ZRV_GO_Gate::T_OPENED));
    EXPECT_FALSE(playing(gate, ZRV_GO_Gate::T_OPENING));
    EXPECT_NE(gate->getOpenObject(), nullptr);
}

TEST_F(GateTest, ALockIndexBeyondTheLocksStopsTheProgram)
{
    writeGate("gate_plain", "");
    ZRV_GO_Gate* gate = placeGate("g", "gate_plain");
    // The statement runs in a child process, so the stop leaves this test's gate and level intact.
    // With one lock the valid indices are 0 and -1 for all; the pattern is matched against the
    // text of the failed check.
    EXPECT_EXIT(gate->open(1), ::testing::ExitedWithCode(1), "i_lock<m_arr_locks.Size\\(\\)");
    EXPECT_EXIT(command(gate, "isgatelocked(3)"), ::testing::ExitedWithCode(1), "i_lock<m_arr_locks.Size\\(\\)");
}

// ---- triggers ----

class TriggerTest : public GateTest
{
protected:
    // A trigger prototype with a script act "hit" that counts its runs in Lua.
    void writeTrigger(const std::string& name, const std::string& triggerLines)
    {
        // Also sets the counter back to 0, so a test must write its triggers before it starts
        // counting.
        EXPECT_TRUE(lua("hits = 0 function hit() hits = hits + 1 end"));
        // The script block defines an act named "hit". A trigger action "script" that targets an
        // object with this block and passes "hit" runs it, so the triggers below target themselves
        // by name.
        writePrototype(name, "new('zrvprmscript', 'script')\nsel('script')\ncall('beginlist', 'act')\n"
                             "call('beginset')\ncall('addparamstring', 'demand')\ncall('addparamstring', 'hit')\n"
                             "call('addparambool', true)\ncall('endset')\ncall('endlist')\nsel('..')\n"
                             "new('zrvprmtrigger', 'trigger')\nsel('trigger')\n" +
                                 triggerLines + "sel('..')\n");
    }
    ZRV_GO_Trigger* placeTrigger(const char* name, const std::string& prototype, const vector3& position)
    {
        ZRV_GO_GameObject* object = placeAt(name, prototype, position);
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::TRIGGER);
        return static_cast<ZRV_GO_Trigger*>(object);
    }
    // One entry of a trigger's 'act' list. The three values are strings even where the argument is
    // a lock index, hence "1" or "-1".
    static std::string act(const char* action, const char* target, const char* argument)
    {
        return std::string("call('beginset')\ncall('addparamstring', '") + action + "')\ncall('addparamstring', '" +
               target + "')\ncall('addparamstring', '" + argument + "')\ncall('endset')\n";
    }
    // Acts run a frame after the look that caused them, so a count read right after a look may
    // still lack its last hit.
    int hits() { return std::stoi(luaValue("hits")); }
};

TEST_F(TriggerTest, ABodyInsideTriggersItAndTheActionsRepeatUntilTheLifetimeAfterItLeft)
{
    // The lifetime here is how long the trigger stays triggered after the last body has left. The
    // action's target "plate1" has to match the name used when the trigger is placed.
    writeTrigger("plate", "call('setparamstring', 'type', 'sphere')\ncall('setparamfloat', 'radius', 1)\n"
                          "call('setparamfloat', 'lifetime', 1)\ncall('beginlist', 'act')\n" +
                              act("script", "plate1", "hit") + "call('endlist')\n");
    ZRV_GO_Trigger* trigger = placeTrigger("plate1", "plate", vector3(7.0f, 0.0f, 3.0f));
    frames(5);
    EXPECT_FALSE(trigger->isActive());
    ZRV_GO_GameObject* crate = placeAt("crate", "crate", vector3(7.0f, 0.5f, 3.0f));
    frames(5);
    EXPECT_FALSE(trigger->isTriggered());  // nothing looks while inactive

    trigger->activate();
    frames(2);  // the first update looks at once; the act runs in the next frame
    EXPECT_TRUE(trigger->isTriggered());
    EXPECT_EQ(hits(), 1);
    frames(50);  // a second: a look every 0.2 s
    // The first hit plus five looks in 1 s gives 6; a look or its act that falls just past the
    // last frame leaves 5.
    EXPECT_GE(hits(), 5);
    EXPECT_LE(hits(), 6);

    level->releaseGameObject(crate);
    const int before = hits();
    int frame = 0;
    // Capped at 200 frames (4 s), far beyond the 1 s lifetime, so a trigger that never lets go
    // fails the check below instead of hanging the test.
    while (trigger->isTriggered() && frame++ < 200)
        frames(1);
    // Lets the act from the last look run before the hits are counted.
    frames(1);
    EXPECT_FALSE(trigger->isTriggered());
    // The actions go on through the 1 s after the crate left: five looks 0.2 s apart, or four when
    // the end falls just before one.
    EXPECT_GE(hits() - before, 4);
    EXPECT_LE(hits() - before, 5);

    trigger->deactivate();
    placeAt("crate2", "crate", vector3(7.0f, 0.5f, 3.0f));
    // 0.4 s is two look intervals, enough for a trigger that was still looking to find the new
    // crate.
    frames(20);
    EXPECT_FALSE(trigger->isTriggered());
}

TEST_F(TriggerTest, WithoutLifetimeTheFirstEmptyLookReleases)
{
    writeTrigger("plate", "call('setparamstring', 'type', 'sphere')\n");
    ZRV_GO_Trigger* trigger = placeTrigger("plate1", "plate", vector3(7.0f, 0.0f, 3.0f));
    ZRV_GO_GameObject* crate = placeAt("crate", "crate", vector3(7.0f, 0.5f, 3.0f));
    trigger->activate();
    frames(1);
    EXPECT_TRUE(trigger->isTriggered());
    level->releaseGameObject(crate);
    // 11 frames are 0.22 s, just past one look interval of 0.2 s, so one empty look has taken
    // place.
    frames(11);
    EXPECT_FALSE(trigger->isTriggered());
}

TEST_F(TriggerTest, OnlyTheFilterObjectTriggersWhenOneIsNamed)
{
    // 'gameobject' names the one object that may set the trigger off; other bodies inside the
    // shape are passed over.
    writeTrigger("plate", "call('setparamstring', 'type', 'sphere')\ncall('setparamfloat', 'radius', 1.5)\n"
                          "call('setparamstring', 'gameobject', 'mine')\n");
    ZRV_GO_Trigger* trigger = placeTrigger("plate1", "plate", vector3(7.0f, 0.0f, 3.0f));
    placeAt("other", "crate", vector3(7.0f, 0.5f, 3.0f));
    // Starts well outside the sphere, so the first check sees the unnamed crate alone in it.
    ZRV_GO_GameObject* mine = placeAt("mine", "crate", vector3(-7.0f, 0.5f, 6.0f));
    trigger->activate();
    frames(12);
    EXPECT_FALSE(trigger->isTriggered());
    // 1.2 along z and 0.5 up is about 1.3 from the centre, inside the radius of 1.5.
    mine->setTranslation(vector3(7.0f, 0.5f, 4.2f));
    // Passes the new place on to the object's agents, so that the trigger's next look meets the
    // body where the object now is.
    mine->pushTransformToAgents();
    frames(12);
    EXPECT_TRUE(trigger->isTriggered());
}

TEST_F(TriggerTest, BoxesTurnWithTheTriggerAndRaysLookFromItsPlace)
{
    // The body's place is relative to the trigger and the turn is in radians about y. The box is
    // long along x (5) and short along z (1): a crate 2 away on x is inside, 2 away on z outside,
    // and a quarter turn brings the latter in. The rays run toward positive x, so a crate at x = 3
    // is met and one at x = -3 lies behind the start.
    struct Case
    {
        const char* lines;
        float turn;
        vector3 body;
        bool triggered;
    } cases[] = {
        {"call('setparamstring', 'type', 'box')\ncall('setparamvector3', 'lenghts', 5, 2, 1)\n", 0.0f, {2.0f, 0.5f, 0.0f}, true},
        {"call('setparamstring', 'type', 'box')\ncall('setparamvector3', 'lenghts', 5, 2, 1)\n", 0.0f, {0.0f, 0.5f, 2.0f}, false},
        {"call('setparamstring', 'type', 'box')\ncall('setparamvector3', 'lenghts', 5, 2, 1)\n", 1.5707963f, {0.0f, 0.5f, 2.0f}, true},
        {"call('setparamstring', 'type', 'ray')\ncall('setparamvector3', 'position', 0, 0.5, 0)\n"
         "call('setparamvector3', 'tensor', 4, 0.5, 0)\n", 0.0f, {3.0f, 0.5f, 0.0f}, true},
        {"call('setparamstring', 'type', 'ray')\ncall('setparamvector3', 'position', 0, 0.5, 0)\n"
         "call('setparamvector3', 'tensor', 4, 0.5, 0)\n", 0.0f, {-3.0f, 0.5f, 0.0f}, false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        const Case& c = cases[i];
        const std::string name = "t" + std::to_string(i);
        // Places are 20 apart along z, far more than the longest shape, so no trigger can meet the
        // crate of another case.
        const vector3 place(-40.0f, 0.0f, 20.0f * float(i));
        writeTrigger(name, c.lines);
        ZRV_GO_Trigger* trigger = placeTrigger(name.c_str(), name, place);
        // Turned before it is activated, because the first look comes with the next update.
        trigger->setRotation(vector3(0.0f, c.turn, 0.0f));
        placeAt(("body" + name).c_str(), "crate", place + c.body);
        trigger->activate();
    }
    frames(1);
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
        auto* trigger = static_cast<ZRV_GO_Trigger*>(level->findGameObject(("t" + std::to_string(i)).c_str()));
        EXPECT_EQ(trigger->isTriggered(), cases[i].triggered) << "case " << i;
    }
}

TEST_F(TriggerTest, GateActionsOpenAndCloseTheirLocks)
{
    writeGate("gate_two", "call('setparambool', 'lock', false)\ncall('setparamint', 'volume', 2)\n");
    ZRV_GO_Gate* gate = placeGate("door", "gate_two");
    // The second action asks for an animation on a gate that has no editor; the lock must open all
    // the same.
    writeTrigger("plate", "call('setparamstring', 'type', 'sphere')\ncall('beginlist', 'act')\n" +
                              act("opengate", "door", "1") + act("playanim", "door", "") + "call('endlist')\n");
    ZRV_GO_Trigger* trigger = placeTrigger("plate1", "plate", vector3(7.0f, 0.0f, 3.0f));
    placeAt("crate", "crate", vector3(7.0f, 0.5f, 3.0f));
    trigger->activate();
    frames(1);
    EXPECT_TRUE(gate->isOpened(1));
    EXPECT_FALSE(gate->isOpened(0));

    // Rewrites action 0 to close the locks together, with a target name that no object has.
    command(trigger, "setaction(0, 'closegate', 'nobody', '-1')");
    // Runs the actions directly, without a look or a frame, so the result can be checked on the
    // next line.
    trigger->trigger();
    EXPECT_FALSE(gate->isOpened(1));  // the target found before stays
}

TEST_F(TriggerTest, ChangeLevelCarriesALivingActorWithWhatItHolds)
{
    // A bare name gets both the assign and the extension. The loop below shows that parts already
    // there, even a doubled assign, are not added again.
    ASSERT_EQ(ZRV_GO_Trigger::levelFile("demo2"), "levels:demo2.n2");
    for (const char* name : {"levels:demo2.n2", "demo2.lvl", "levels:levels:demo2"})
        EXPECT_EQ(ZRV_GO_Trigger::levelFile(name), "levels:demo2.n2") << name;

    writeTrigger("exit", "call('setparamstring', 'type', 'box')\n");
    ZRV_GO_Trigger* trigger = placeTrigger("exit1", "exit", vector3(7.0f, 0.0f, 3.0f));
    auto* actor = static_cast<ZRV_GO_Actor*>(level->findGameObject("humanoid"));
    ASSERT_NE(actor, nullptr);
    // The actor has to hold something for the test to mean anything: aim_target is searched for in
    // the next level along with the actor.
    actor->pickGameObject(ZRV_DT_String("gun"), ZRV_DT_String("aim_target"));
    // Records the change without making it. The active name is already the new one, while the
    // level itself is replaced in switchLevel.
    trigger->changeLevel("levels:demo2", actor);
    EXPECT_TRUE(game->isLevelChangePending());
    EXPECT_EQ(game->getActiveLevelName(), "levels:demo2.n2");
    ASSERT_TRUE(game->switchLevel());
    ZRV_Level* next = game->getActiveLevel();
    // Only the address of the old level is compared; from here on the checks go through the new
    // one.
    ASSERT_NE(next, level);
    EXPECT_NE(next->findGameObject("humanoid"), nullptr);
    EXPECT_NE(next->findGameObject("aim_target"), nullptr);
}

TEST_F(TriggerTest, ADeadActorChangesNoLevel)
{
    writeTrigger("exit", "call('setparamstring', 'type', 'box')\n");
    ZRV_GO_Trigger* trigger = placeTrigger("exit1", "exit", vector3(7.0f, 0.0f, 3.0f));
    auto* actor = static_cast<ZRV_GO_Actor*>(level->findGameObject("humanoid"));
    // Dies before the call, so changeLevel must return without leaving a change pending.
    actor->die();
    trigger->changeLevel("demo2", actor);
    EXPECT_FALSE(game->isLevelChangePending());
}

TEST_F(TriggerTest, ScriptsEditTheActionsAndTheCreatorKeepsThemWithTheTriggeredState)
{
    writeTrigger("plate", "call('setparamstring', 'type', 'sphere')\ncall('setparamfloat', 'lifetime', 3)\n"
                          "call('beginlist', 'act')\n" + act("script", "plate1", "hit") + "call('endlist')\n");
    ZRV_GO_Trigger* trigger = placeTrigger("plate1", "plate", vector3(7.0f, 0.0f, 3.0f));
    EXPECT_EQ(savedBlock(trigger, "trigger"), nullptr);

    // Sets the number of actions to 2 in place of the prototype's single one; the entries start
    // empty and setaction fills them by index.
    command(trigger, "beginactions(2)");
    command(trigger, "setaction(0, 'opengate', 'door', '-1')");
    command(trigger, "setaction(1, 'bogus', 'door', '1')");  // refused: the action stays empty
    command(trigger, "endactions()");
    EXPECT_EQ(command(trigger, "getactionsnumber()"), "2");
    // getaction returns three values, while luaValue gives one text, so they are gathered in a
    // table and joined with spaces.
    EXPECT_EQ(luaValue("table.concat({lookup('" + std::string(trigger->GetFullName().Get()) + "'):getaction(0)}, ' ')"),
              "opengate door -1");
    // An empty action reads as a script action without a target, which is what a refused setaction
    // leaves behind.
    EXPECT_EQ(trigger->getAction(1).action, ZRV_PRM_Trigger::A_SCRIPT);
    EXPECT_TRUE(trigger->getAction(1).target_name.IsEmpty());

    ZRV_PRM_Parameters* block = savedBlock(trigger, "trigger");
    ASSERT_NE(block, nullptr);
    const ZRV_DT_Parameter::List& acts = block->getParam(ZRV_PRM_Parameters::P_ACT).getList();
    ASSERT_EQ(acts.Size(), 2);
    EXPECT_STREQ(acts[0].getList()[0].getString().Get(), "opengate");
    EXPECT_STREQ(acts[0].getList()[2].getString().Get(), "-1");
    // The trigger has not been set off yet, so the saved block holds the edited actions but no
    // state.
    EXPECT_FALSE(block->hasOwnParam(ZRV_PRM_Parameters::P_STATE));

    placeAt("crate", "crate", vector3(7.0f, 0.5f, 3.0f));
    trigger->activate();
    frames(1);
    ASSERT_TRUE(trigger->isTriggered());
    frames(5);
    block = savedBlock(trigger, "trigger");
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->getParam(ZRV_PRM_Parameters::P_STATE).getBool());
    // In a saved block the lifetime is the time the trigger may still stay triggered without a
    // body, not the prototype's 3 s.
    EXPECT_NEAR(block->getParam(ZRV_PRM_Parameters::P_LIFETIME).getFloat(), trigger->getAbsenceTime(), 1e-6f);

    const std::string stored = "new('zrvprmtrigger', 'trigger')\nsel('trigger')\n"
                               "call('setparambool', 'state', true)\ncall('setparamfloat', 'lifetime', 0.7)\nsel('..')\n";
    auto* again = static_cast<ZRV_GO_Trigger*>(placeAt("again", "plate", vector3(-30.0f, 0.0f, 0.0f), stored));
    // Checked without activating it or running a frame: the state and the time left come straight
    // from the creator's block.
    EXPECT_TRUE(again->isTriggered());
    EXPECT_FLOAT_EQ(again->getAbsenceTime(), 0.7f);
}

TEST_F(TriggerTest, BadActionIndicesAndGateActionsOnOtherObjectsStopTheProgram)
{
    // The crate plays both parts here: it is the body that sets the trigger off and the wrong kind
    // of target for opengate.
    writeTrigger("plate", "call('setparamstring', 'type', 'sphere')\ncall('beginlist', 'act')\n" +
                              act("opengate", "crate", "0") + "call('endlist')\n");
    ZRV_GO_Trigger* trigger = placeTrigger("plate1", "plate", vector3(7.0f, 0.0f, 3.0f));
    EXPECT_EXIT(command(trigger, "getaction(1)"), ::testing::ExitedWithCode(1), "i<m_arr_actions.Size\\(\\)");
    // Unlike a lock index, -1 has no special meaning for actions and is refused like one past the
    // end.
    EXPECT_EXIT(trigger->setAction(-1, "script", "", ""), ::testing::ExitedWithCode(1), "i<m_arr_actions.Size\\(\\)");
    placeAt("crate", "crate", vector3(7.0f, 0.5f, 3.0f));
    trigger->activate();
    // The target's type is checked when the action runs, not when the trigger is placed, so it
    // takes a body inside and a frame to get there.
    EXPECT_EXIT(frames(1), ::testing::ExitedWithCode(1), "action.m_ref_game_object->getType\\(\\)==GATE");
}

}  // namespace

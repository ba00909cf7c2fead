// Actors in a level: their own mixer and editor, tracks from their block,
// the creator they turn back into, holders, walking, turning and dying.
#include "level_fixture.h"
#include "walker_prototype.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_VIS_Agent.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimmixer.h"
#include "animmixer/nanimtimeline.h"
#include "animmixer/nanimtrack.h"
#include "kernel/nvariableserver.h"
#include <cmath>

namespace {

// Joint indices in the character skeleton. The aim test takes the line from the first to the
// second as the direction of the arm.
const int kShoulder = 11;
const int kHand = 13;

class ActorTest : public LevelTest
{
protected:
    // The type check comes before the cast because static_cast verifies nothing itself. A missing
    // object comes back as null, so callers that may meet one assert on the result.
    ZRV_GO_Actor* humanoid()
    {
        ZRV_GO_GameObject* object = level->findGameObject("humanoid");
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::ACTOR);
        return static_cast<ZRV_GO_Actor*>(object);
    }
    ZRV_GO_Actor* walker()
    {
        // The script functions are defined before the actor is placed. Their counters start as
        // nil, so a value of "1" later means exactly one call.
        EXPECT_TRUE(lua("function die() died = (died or 0) + 1 end function cheer() cheers = (cheers or 0) + 1 end"));
        writePrototype("walker", kWalkerBody);
        ZRV_GO_GameObject* object = place("walker", "walker");
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::ACTOR);
        return static_cast<ZRV_GO_Actor*>(object);
    }
    static vector3 jointInWorld(ZRV_GO_Actor* actor, int joint)
    {
        // The skeleton holds joints in model space; the actor's transformation takes them into the
        // world, where they can be compared with other objects' positions.
        const vector3 model = actor->getAnimMixer()->GetCharSkeleton().GetJointAt(joint).GetMatrix().pos_component();
        return actor->getTransformation().transform_coord(model);
    }
    static bool playing(ZRV_GO_Actor* actor, int track)
    {
        return actor->getAnimEditor()->getTrack(track)->isPlaying();
    }
    // The creator the actor turns into, and its own actor block if it wrote one.
    ZRV_PRM_Parameters* savedActorBlock(ZRV_GO_Actor* actor)
    {
        // The result of an earlier call is released first, so each call starts with an empty node.
        // A block returned before, and any list reference taken from it, must not be used after
        // the next call.
        if (nRoot* earlier = nKernelServer::Instance()->Lookup("/test_saved"))
            earlier->Release();
        // The guard makes the new node the current directory while the creator is built, which
        // keeps it apart from the level's own objects.
        nCwdGuard guard(nKernelServer::Instance()->New("nroot", "/test_saved"));
        ZRV_PRM_Creator* creator = actor->createCreator();
        EXPECT_NE(creator, nullptr);
        nRoot* block = creator ? creator->Find("actor") : nullptr;
        return block ? static_cast<ZRV_PRM_Parameters*>(block) : nullptr;
    }
};

TEST_F(ActorTest, TheDemoHumanoidWalksWithItsOwnMixerAndAimsItsArm)
{
    ZRV_GO_Actor* actor = humanoid();
    ASSERT_NE(actor, nullptr);
    nAnimMixer* mixer = actor->getAnimMixer();
    ASSERT_NE(mixer, nullptr);
    // The actor must own a copy of the mixer rather than share the template in its block, or
    // actors made from the same prototype would animate together. The editor has to drive that
    // copy as well.
    EXPECT_EQ(mixer->GetParent(), actor);
    EXPECT_NE(mixer, actor->getActorParams()->getAnimMixer());
    EXPECT_EQ(actor->getAnimEditor()->getAnimMixer(), mixer);
    EXPECT_NE(actor->getIKSkeleton(), nullptr);
    EXPECT_TRUE(playing(actor, ZRV_GO_Actor::T_WALK));  // from the block's "state" list
    EXPECT_EQ(actor->getHoldersNumber(), 1);
    // The humanoid has a single holder, so index 1 is the first one out of range and ends the
    // process with the failed expression.
    EXPECT_EXIT(actor->getHolder(1), ::testing::ExitedWithCode(1), "expression: m_arr_holders.Size\\(\\)>i_index");

    auto* visual = static_cast<ZRV_VIS_Agent*>(actor->getVisualAgent());
    nVariable* variable = visual->getRenderContext().GetVariable(
        nVariableServer::Instance()->GetVariableHandleByName("animmixer"));
    ASSERT_NE(variable, nullptr);
    // Drawing finds the mixer through this variable, so it must name the actor's own copy;
    // otherwise the picture would not follow the tracks.
    EXPECT_EQ(variable->GetObj(), mixer);

    // Gives the arm time to turn before its direction is measured.
    frames(40);
    ZRV_GO_GameObject* target = level->findGameObject("aim_target");
    ASSERT_NE(target, nullptr);
    vector3 toHand = jointInWorld(actor, kHand) - jointInWorld(actor, kShoulder);
    vector3 toTarget = target->getPosition() - jointInWorld(actor, kShoulder);
    toHand.norm();
    toTarget.norm();
    // Both vectors have length one, so the product is the cosine of the angle between them; 0.95
    // allows about 18 degrees.
    EXPECT_GT(toHand.dot(toTarget), 0.95f);
}

TEST_F(ActorTest, UpdatesOncePerFrameId)
{
    ZRV_GO_Actor* actor = humanoid();
    nAnimTimeline* walk = actor->getAnimEditor()->getTrack(ZRV_GO_Actor::T_WALK)->getTimeline();
    // The last argument is the frame id. A second update with 9000 must leave the walk track's
    // clock alone, and 9001 moves it again.
    actor->update(0.0, 0.1, 9000);
    const float once = walk->GetCurTime();
    actor->update(0.0, 0.1, 9000);
    EXPECT_FLOAT_EQ(walk->GetCurTime(), once);
    actor->update(0.0, 0.1, 9001);
    EXPECT_GT(walk->GetCurTime(), once);
}

TEST_F(ActorTest, WalkAndTurnRefreshTheirTracksFromTheSpeeds)
{
    ZRV_GO_Actor* actor = humanoid();
    struct Case
    {
        float turnSpeed;
        float turnY;
        bool left, right;
    } cases[] = {{1.0f, 1.0f, true, false}, {1.0f, 0.0f, false, true}, {1.0f, -1.0f, false, true}, {0.0f, 1.0f, false, false}};
    // The sign of the direction picks the track: above zero is left, zero or below is right. A
    // turn speed of 0 plays neither, whatever the direction.
    for (const Case& c : cases) {
        // Both tracks are cut off without a fade, so a track left from the previous case can't be
        // taken for one started by this one.
        actor->getAnimEditor()->getTrack(ZRV_GO_Actor::T_TURN_LEFT)->stopInstantly();
        actor->getAnimEditor()->getTrack(ZRV_GO_Actor::T_TURN_RIGHT)->stopInstantly();
        actor->setTurnSpeed(c.turnSpeed);
        actor->setTurnDirection(vector3(0.0f, c.turnY, 0.0f));
        ASSERT_TRUE(lua("lookup('" + std::string(actor->GetFullName().Get()) + "'):turn(false)"));
        EXPECT_EQ(playing(actor, ZRV_GO_Actor::T_TURN_LEFT), c.left) << c.turnSpeed << " " << c.turnY;
        EXPECT_EQ(playing(actor, ZRV_GO_Actor::T_TURN_RIGHT), c.right) << c.turnSpeed << " " << c.turnY;
    }
    actor->setWalkSpeed(0.0f);
    ASSERT_TRUE(lua("lookup('" + std::string(actor->GetFullName().Get()) + "'):walk(true)"));
    nAnimTrack* walk = actor->getAnimEditor()->getTrack(ZRV_GO_Actor::T_WALK);
    // Either outcome is accepted, because a track that is fading out may still count as playing.
    EXPECT_TRUE(!walk->isPlaying() || walk->isFadingOut());  // stopping fades it out
}

TEST_F(ActorTest, HeadingsWrapIntoOneTurn)
{
    ZRV_GO_Actor* actor = humanoid();
    // Headings end up between 0 and 2 pi: -0.5 + 6.2831853 gives 5.7831853, and 7.0 - 6.2831853
    // gives 0.7168147. -7.0 needs two turns added, so a single correction would not be enough.
    const float cases[][2] = {{-0.5f, 5.7831855f}, {7.0f, 0.7168145f}, {1.0f, 1.0f}, {-7.0f, 5.5663710f}};
    for (const auto& c : cases) {
        actor->setRotation(vector3(0.0f, c[0], 0.0f));
        actor->wrapHeading();
        EXPECT_NEAR(actor->getRotation().y, c[1], 1e-5f) << c[0];
    }
}

TEST_F(ActorTest, TheCreatorKeepsPlayingTracksHoldersAndDeath)
{
    ZRV_GO_Actor* actor = humanoid();
    frames(3);
    ZRV_PRM_Parameters* block = savedActorBlock(actor);
    ASSERT_NE(block, nullptr);
    const ZRV_DT_Parameter::List& states = block->getParam(ZRV_PRM_Parameters::P_STATE).getList();
    ASSERT_EQ(states.Size(), 1);
    // Each state entry is a list of its own, with the track name first and a number second that is
    // above zero once the track has run for some frames.
    EXPECT_STREQ(states[0].getList()[0].getString().Get(), "walk");
    EXPECT_GT(states[0].getList()[1].getFloat(), 0.0f);
    // A living actor with empty holders writes neither parameter, so an absent P_ACT stands for
    // alive.
    EXPECT_FALSE(block->isParam(ZRV_PRM_Parameters::P_GAMEOBJECT));
    EXPECT_FALSE(block->isParam(ZRV_PRM_Parameters::P_ACT));

    // The object is picked up before the death, which shows that the holder's contents are still
    // written for a dead actor.
    actor->pickGameObject(ZRV_DT_String("gun"), ZRV_DT_String("aim_target"));
    actor->die();
    block = savedActorBlock(actor);
    ASSERT_NE(block, nullptr);
    const ZRV_DT_Parameter::List& held = block->getParam(ZRV_PRM_Parameters::P_GAMEOBJECT).getList();
    ASSERT_EQ(held.Size(), 1);
    // In a holder entry the object's name is the second element.
    EXPECT_STREQ(held[0].getList()[1].getString().Get(), "aim_target");
    EXPECT_FALSE(block->getParam(ZRV_PRM_Parameters::P_ACT).getBool());
}

TEST_F(ActorTest, AStoredDeadActorStartsDead)
{
    writePrototype("walker", kWalkerBody);
    nKernelServer* ks = nKernelServer::Instance();
    nCwdGuard guard(ks->New("nroot", "/test_creators/corpse"));
    auto* creator = static_cast<ZRV_PRM_Creator*>(ks->NewNoFail("zrvprmcreator", "corpse"));
    // The creator is built by hand, as a stored level would hold it: it refers to the prototype
    // and adds only what differs from it.
    creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter("prototypes:walker.n2"));
    {
        // With the creator as current directory, the block becomes its child. The name "actor"
        // matters, since the block is looked up by it.
        nCwdGuard inside(creator);
        static_cast<ZRV_PRM_Parameters*>(ks->NewNoFail("zrvprmactor", "actor"))
            ->setParam(ZRV_PRM_Parameters::P_ACT, ZRV_DT_Parameter(false));
    }
    ASSERT_TRUE(level->addGameObjects(creator, nullptr));
    auto* corpse = static_cast<ZRV_GO_Actor*>(level->findGameObject("corpse"));
    ASSERT_NE(corpse, nullptr);
    EXPECT_FALSE(corpse->isAlive());
}

TEST_F(ActorTest, AHeldObjectFollowsItsHolderAndStaysLockedWhenDropped)
{
    ZRV_GO_Actor* actor = humanoid();
    ZRV_GO_GameObject* marker = level->findGameObject("aim_target");
    ASSERT_TRUE(lua("lookup('" + std::string(actor->GetFullName().Get()) + "'):pickgameobject('gun', 'aim_target')"));
    EXPECT_TRUE(marker->isLocked());
    frames(2);
    EXPECT_TRUE(marker->isLocked());
    const vector3 holder = actor->getHolderMatrix(actor->getHolder(0)).pos_component();
    // The object sits on the holder's matrix almost exactly, while the hand joint gets a wider
    // margin of 0.05 because the holder is a little away from the joint.
    EXPECT_LT((marker->getPosition() - holder).len(), 1e-4f);
    EXPECT_LT((marker->getPosition() - jointInWorld(actor, kHand)).len(), 0.05f);

    actor->dropGameObject(ZRV_DT_String("gun"));
    // Dropping clears the holder's link to the object but does not unlock the object.
    EXPECT_FALSE(actor->getHolder(0).object.isvalid());
    EXPECT_TRUE(marker->isLocked());

    // a name the level does not know empties the holder at the next frame
    actor->getHolder(0).held_name = ZRV_DT_String("nowhere");
    // Writing held_name directly does not resolve it; the dirty flag makes the next frame look the
    // names up.
    actor->setDirtyHolders(true);
    frames(1);
    EXPECT_TRUE(actor->getHolder(0).held_name.IsEmpty());
}

TEST_F(ActorTest, WalksThroughItsBodyAndStopsDeadWhenStanding)
{
    ZRV_GO_Actor* actor = walker();
    actor->setTranslation(vector3(-2.0f, 1.0f, 2.0f));
    // setTranslation moves the actor; the push carries the new place over to its agents, so that
    // the physical body starts from there too.
    actor->pushTransformToAgents();
    // Lets the body come to rest, so that the start position below does not include any settling.
    frames(30);
    auto* body = static_cast<ZRV_PHY_Agent*>(actor->getPhysicalAgent());
    ASSERT_NE(body, nullptr);
    const vector3 start = actor->getPosition();

    actor->setWalkDirection(vector3(1.0f, 0.0f, 0.0f));
    actor->setWalkSpeed(1.5f);
    frames(1);
    EXPECT_NEAR(body->getLinearVelocity().x, 1.5f, 0.2f);  // the first step sets the speed at once
    frames(49);
    // One frame plus 49 at a speed of 1.5 should cover 1.5, which is one second of walking. The
    // margin leaves room for the physics.
    EXPECT_NEAR(actor->getPosition().x - start.x, 1.5f, 0.35f);
    EXPECT_NEAR(actor->getPosition().z, start.z, 0.1f);

    actor->setWalkSpeed(0.0f);
    frames(10);
    // Speed 0 must bring the body to a halt within ten frames instead of letting it slide on.
    EXPECT_LT(body->getLinearVelocity().len(), 0.05f);
    EXPECT_NEAR(actor->getRotation().x, 0.0f, 1e-4f);  // physics never tips it over
    EXPECT_NEAR(actor->getRotation().z, 0.0f, 1e-4f);
}

TEST_F(ActorTest, TurningChangesTheHeadingBySpeedAndTime)
{
    ZRV_GO_Actor* actor = walker();
    actor->setTurnDirection(vector3(0.0f, 1.0f, 0.0f));
    actor->setTurnSpeed(1.0f);
    frames(10, 0.05);
    // Ten frames of 0.05 s at a speed of 1.0 give a heading of 0.5.
    EXPECT_NEAR(actor->getRotation().y, 0.5f, 0.02f);
}

TEST_F(ActorTest, DyingRunsItsScriptOnceAndTheCorpseWaitsOnTheUpdateList)
{
    ZRV_GO_Actor* actor = walker();
    actor->die();
    // The second call must have no effect: the script counter checked at the end stays at 1.
    actor->die();
    EXPECT_FALSE(actor->isAlive());
    EXPECT_TRUE(actor->isLevelUpdated());
    // The physical body is gone as soon as the actor dies, yet the actor itself stays on the
    // level's update list.
    EXPECT_EQ(actor->getPhysicalAgent(), nullptr);
    frames(2);
    EXPECT_EQ(luaValue("died"), "1");
}

TEST_F(ActorTest, AnimationEventsRunScriptCommandsByName)
{
    ZRV_GO_Actor* actor = walker();
    actor->onAnimEvent(0, ZRV_GO_Actor::E_SCRIPT, "cheer");
    // A name with no script function behind it is passed over, and so is a kind other than
    // E_SCRIPT in the next call, even with a valid name. Only the first event may raise the
    // counter.
    actor->onAnimEvent(0, ZRV_GO_Actor::E_SCRIPT, "missing");
    actor->onAnimEvent(0, 42, "cheer");
    // The counter is read after a frame has run, so the command need not take effect inside
    // onAnimEvent.
    frames(1);
    EXPECT_EQ(luaValue("cheers"), "1");
}

}  // namespace

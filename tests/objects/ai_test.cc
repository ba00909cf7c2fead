// The AI of a level: the space's entities, agents and brains, actors that
// walk, turn, wander and steer round obstacles by their AI agents, state
// machines loaded from files, deaths, hits and what a saved level keeps.
#include "level_fixture.h"
#include "walker_prototype.h"
#include "grid_mesh.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Brain.h"
#include "ZRV_AI_Space.h"
#include "ZRV_AI_StateMachine.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_PRM_Actor.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateChase.h"
#include "ailib/AI_StateIsAct.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"
#include "kernel/nloghandler.h"
#include <cmath>
#include <vector>

namespace {

// Keeps what the engine logs while it lives.
class KeptLog : public nLogHandler
{
public:
    // The handler in place is read into m_previous before this one replaces it, so the destructor
    // can put it back. Several of these must therefore end in the reverse order of their making,
    // as locals do.
    KeptLog() : m_previous(nKernelServer::Instance()->GetLogHandler()) { nKernelServer::Instance()->SetLogHandler(this); }
    ~KeptLog() override { nKernelServer::Instance()->SetLogHandler(m_previous); }
    void Print(const char* text) override { log += text; }
    void Message(const char* text) override { log += text; }
    // A warning becomes one "title: text" entry, so a test can compare the whole list and its
    // order. Plain output runs together in one string that is searched for a phrase.
    void WarningBox(const char* title, const char* text) override { warnings.push_back(std::string(title) + ": " + text); }

    std::string log;
    std::vector<std::string> warnings;

private:
    nLogHandler* m_previous;
};

// Wraps script lines so that they run with a new 'ai' block selected, then steps back out. The
// lines must end in a newline because the closing sel is glued straight on; an empty string gives
// a block without parameters.
std::string intelligence(const std::string& lines)
{
    return "new('zrvprmintelligence', 'ai')\nsel('ai')\n" + lines + "sel('..')\n";
}

// Height is left out on purpose: the actors stand near y = 1 while the points they walk to are
// given with y = 0.
float distanceXZ(const vector3& a, const vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

class AISpaceTest : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // The base set-up has to come first, since it provides the level that is asked for its AI
        // space here.
        space = level->getAISpace();
        ASSERT_NE(space, nullptr);
        // the hero would stand in the way of the walks below
        if (ZRV_GO_GameObject* hero = level->findGameObject("zorvan"))
            space->removeGameObject(hero);
        // The width of 0.4 comes back as the agent's radius and as the actor's drop distance, so
        // changing it here changes the numbers expected further down.
        writePrototype("thinker", kWalkerBody + intelligence("call('setparamstring', 'type', 'actor')\n"
                                                             "call('setparamfloat', 'width', 0.4)\n"));
    }

    // Walkable for x in [4, 9] and z in [1, 9], a free corner of the demo yard.
    // Points of the tests keep off the cells' lines.
    void buildFloor()
    {
        // Rows are indexed by z and characters by x. The loops stop at 8 because a cell reaches to
        // the next whole number: the cell at x = 8 covers 8 to 9, which gives 5 by 8 open cells.
        std::vector<std::string> rows(10, std::string(10, '#'));
        for (int z = 1; z < 9; z++)
            for (int x = 4; x < 9; x++)
                rows[size_t(z)][size_t(x)] = '.';
        fillGrid(space->getWorld().getNavigationMesh(), rows);
        // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(space->getWorld().getNavigationMesh().build());
    }

    // Places the object by prototype, moves it, then hands the new position to its agents at once,
    // so that the AI sees the actor there before a frame has run.
    ZRV_GO_Actor* actorAt(const char* name, const vector3& position, const std::string& prototype = "thinker")
    {
        ZRV_GO_GameObject* object = place(name, prototype);
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::ACTOR);
        object->setTranslation(position);
        object->pushTransformToAgents();
        return static_cast<ZRV_GO_Actor*>(object);
    }
    // An actor on the floor, settled and thinking.
    ZRV_GO_Actor* enabledActor(const char* name, const vector3& position, const std::string& prototype = "thinker")
    {
        // The 20 frames let the actor come to rest before its brain is switched on, so its first
        // decision is made from a standing start. Actors from actorAt alone keep a brain that
        // nobody has enabled.
        ZRV_GO_Actor* actor = actorAt(name, position, prototype);
        frames(20);
        actor->getBrain()->setEnable(true);
        return actor;
    }
    // Gives null for an object that has no AI agent. Obstacles and plain entities are looked at
    // through entityOf instead, which returns the more general type.
    static AI_Agent* agentOf(ZRV_GO_GameObject* object)
    {
        auto* agent = static_cast<ZRV_AI_Agent*>(object->getAIAgent());
        return agent ? agent->getAIAgent() : nullptr;
    }
    static AI_Entity* entityOf(ZRV_GO_GameObject* object)
    {
        auto* agent = static_cast<ZRV_AI_Agent*>(object->getAIAgent());
        return agent ? agent->getEntity() : nullptr;
    }
    // A track that is being faded out still runs for a while, so it is counted as no longer
    // playing. Without that, a walk that has just ended would still look like walking.
    static bool playing(ZRV_GO_Actor* actor, int track)
    {
        nAnimTrack* t = actor->getAnimEditor()->getTrack(track);
        return t->isPlaying() && !t->isFadingOut();
    }
    // The header line names the parser and the class the kernel builds from the file. What is
    // written here under system/ai is what scripts and prototypes address as "system:ai/".
    void writeMachine(const char* name, const std::string& body)
    {
        home.write(std::string("system/ai/") + name + ".n2", "-- $parser:nluaserver$ $class:zrvaistatemachine$\n" + body);
    }
    // A thinker whose behaviour is the state machine of that name.
    void writeThinkerWith(const char* prototype, const char* machine)
    {
        // Same block as that of "thinker" plus the path of the machine. The tests write the
        // machine's file and this prototype before they place an actor that uses them.
        writePrototype(prototype, kWalkerBody + intelligence("call('setparamstring', 'type', 'actor')\n"
                                                             "call('setparamfloat', 'width', 0.4)\n"
                                                             "call('setparamstring', 'statemachine', 'system:ai/" +
                                                             std::string(machine) + ".n2')\n"));
    }
    // The intelligence block of the creator the object turns into, if it wrote one.
    ZRV_PRM_Parameters* savedIntelligence(ZRV_GO_GameObject* object)
    {
        // Frees the creator of the previous call, so a block returned earlier must not be used
        // after calling this again.
        if (nRoot* earlier = nKernelServer::Instance()->Lookup("/test_saved"))
            earlier->Release();
        // The guard makes the scratch node the current directory while the creator is built, so
        // that the creator lands under it and not in the level.
        nCwdGuard guard(nKernelServer::Instance()->New("nroot", "/test_saved"));
        ZRV_PRM_Creator* creator = object->createCreator();
        EXPECT_NE(creator, nullptr);
        nRoot* block = creator ? creator->Find("ai") : nullptr;
        // Null here means that the object had nothing about its intelligence to save, which the
        // tests take as a valid answer.
        return block ? static_cast<ZRV_PRM_Parameters*>(block) : nullptr;
    }

    // Belongs to the level and is merely borrowed; it is fetched anew for every test.
    ZRV_AI_Space* space = nullptr;
};

TEST_F(AISpaceTest, EntitiesFollowTheIntelligenceType)
{
    writePrototype("post", intelligence("call('setparamstring', 'type', 'obstacle')\ncall('setparamfloat', 'width', 0.7)\n"));
    writePrototype("fence", intelligence("call('setparamstring', 'type', 'barrier')\n"));
    writePrototype("thing", intelligence(""));
    // Counts are compared with this start value, so the test doesn't depend on how many agents the
    // level brings along.
    const int before = space->getAgentsNumber();
    // Has to exist before the objects are placed, because the message about the missing type is
    // logged while "thing" is being added.
    KeptLog kept;
    ZRV_GO_GameObject* post = place("post", "post");
    ZRV_GO_GameObject* fence = place("fence", "fence");
    ZRV_GO_GameObject* thing = place("thing", "thing");
    ZRV_GO_Actor* actor = actorAt("thinker", vector3(6.0f, 1.0f, 3.0f));

    // "fence" sets no width and is expected to get 0.5, and "thing" sets no type and is expected
    // to become a plain entity of radius 0. An aiType of -1 marks the case that has no AI type to
    // ask for.
    struct Case
    {
        ZRV_GO_GameObject* object;
        int kind;
        int aiType;
        float radius;
    } cases[] = {{post, AI_Entity::OBSTACLE, AI_Obstacle::TYPE_OBSTACLE, 0.7f},
                 {fence, AI_Entity::OBSTACLE, AI_Obstacle::TYPE_BARRIER, 0.5f},
                 {actor, AI_Entity::AGENT, AI_Obstacle::TYPE_ACTOR, 0.4f},
                 {thing, AI_Entity::ENTITY, -1, 0.0f}};
    for (const Case& c : cases) {
        ASSERT_NE(c.object, nullptr);
        AI_Entity* entity = entityOf(c.object);
        ASSERT_NE(entity, nullptr) << c.object->GetName();
        EXPECT_EQ(entity->getKind(), c.kind) << c.object->GetName();
        EXPECT_EQ(entity->getWorld(), &space->getWorld());
        // Checks the way back: from the entity, the AI side must find the same game object that
        // owns it.
        EXPECT_EQ(ZRV_AI_Agent::gameObjectOf(entity), c.object);
        EXPECT_FLOAT_EQ(AI_Obstacle::radiusOf(*entity), c.radius) << c.object->GetName();
        // The cast holds for obstacles and agents alone, so the plain entity is left out through
        // its -1.
        if (c.aiType >= 0) {
            EXPECT_EQ(static_cast<AI_Obstacle*>(entity)->getAIType(), c.aiType) << c.object->GetName();
        }
        // The brain is a child node of the game object, and of these four kinds just the agent may
        // have one.
        EXPECT_EQ(c.object->Find("brain") != nullptr, c.kind == AI_Entity::AGENT) << c.object->GetName();
    }
    EXPECT_NE(kept.log.find("ZRV_AI_Space: Unknown AI agent type. The default agent was created!\n"), std::string::npos);
    // The plain entity counts as well: four objects placed, four more in the space.
    EXPECT_EQ(space->getAgentsNumber(), before + 4);
    EXPECT_EQ(actor->getBrain(), actor->Find("brain"));
    EXPECT_FLOAT_EQ(actor->getDropDistance(), 0.4f);

    // the agent starts from its actor block and stays within the near and far limits
    AI_Agent* agent = agentOf(actor);
    EXPECT_FLOAT_EQ(agent->getTurnSpeed(), actor->getActorParams()->getTurnSpeed());
    EXPECT_FLOAT_EQ(agent->getWalkSpeed(), actor->getActorParams()->getWalkSpeed());
    EXPECT_EQ(agent->getEnemyMode(), AI_Agent::OTHERS);
    // Having an agent doesn't make it act; it stays inactive until something enables it.
    EXPECT_FALSE(agent->isActive());

    // The first call also clears the object's own pointer to its agent. The second finds nothing
    // to remove, returns false and leaves the count alone, so the total falls by one and not by
    // two.
    EXPECT_TRUE(space->removeGameObject(post));
    EXPECT_FALSE(space->removeGameObject(post));
    EXPECT_EQ(post->getAIAgent(), nullptr);
    EXPECT_EQ(space->getAgentsNumber(), before + 3);
}

TEST_F(AISpaceTest, ARemovedBlockMakesNoAgentAndNoBrain)
{
    const int before = space->getAgentsNumber();
    nKernelServer* ks = nKernelServer::Instance();
    // The creator is built by hand here, where the other tests use place, because it needs a block
    // of its own before the level reads it.
    nCwdGuard guard(ks->New("nroot", "/test_creators/ghost"));
    auto* creator = static_cast<ZRV_PRM_Creator*>(ks->NewNoFail("zrvprmcreator", "ghost"));
    // The prototype does have an intelligence block. The creator's own block of the same name and
    // class, marked as removed, has to cancel it.
    creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter("prototypes:thinker.n2"));
    {
        // The inner guard puts the block under the creator. It ends with these braces, before the
        // level is given the creator.
        nCwdGuard inside(creator);
        static_cast<ZRV_PRM_Parameters*>(ks->NewNoFail("zrvprmintelligence", "ai"))->setRemoved(true);
    }
    ASSERT_TRUE(level->addGameObjects(creator, nullptr));
    auto* ghost = static_cast<ZRV_GO_Actor*>(level->findGameObject("ghost"));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getAIAgent(), nullptr);
    EXPECT_EQ(ghost->getBrain(), nullptr);
    EXPECT_EQ(space->getAgentsNumber(), before);
    // Without an agent there is no radius to use, so the drop distance is 1.0 where a normal
    // "thinker" has 0.4.
    EXPECT_FLOAT_EQ(ghost->getDropDistance(), 1.0f);
    EXPECT_EQ(ghost->getTarget(nullptr), nullptr);
}

TEST_F(AISpaceTest, OnlyTheFirstObjectOfThePivotNameLeads)
{
    // The name must be set before "lead" is placed, because objects are matched against it as they
    // join the space.
    ASSERT_TRUE(lua("lookup('" + std::string(space->GetFullName().Get()) + "'):setautoenabledisablepivotname('lead')"));
    ZRV_GO_Actor* lead = actorAt("lead", vector3(5.0f, 1.0f, 2.0f));
    ZRV_GO_Actor* other = actorAt("other", vector3(8.0f, 1.0f, 8.0f));
    writePrototype("post", intelligence("call('setparamstring', 'type', 'obstacle')\n"));
    // An obstacle added afterwards must leave the pivot, the hero and the list of active agents as
    // they are.
    place("post", "post");
    AI_World& world = space->getWorld();
    EXPECT_EQ(world.getPivot(), agentOf(lead));
    EXPECT_EQ(world.getHero(), entityOf(lead));
    ASSERT_EQ(world.getActiveAgents().Size(), 1);
    EXPECT_EQ(world.getActiveAgents()[0], agentOf(lead));

    // later objects of a new pivot name change nothing
    space->setPivotName("late");
    ZRV_GO_Actor* late = actorAt("late", vector3(8.0f, 1.0f, 4.0f));
    EXPECT_FALSE(agentOf(late)->isActive());
    EXPECT_EQ(world.getPivot(), agentOf(lead));
    EXPECT_FALSE(agentOf(other)->isActive());
}

TEST_F(AISpaceTest, AnActorWalksToAPointTurningFirst)
{
    buildFloor();
    // From here to the target is (2.3, 4.3) on the ground, well off the heading the actor starts
    // with, so it has to turn before it can walk.
    ZRV_GO_Actor* actor = enabledActor("thinker", vector3(5.3f, 1.0f, 2.4f));
    const vector3 target(7.6f, 0.0f, 6.7f);
    ASSERT_TRUE(lua("lookup('" + std::string(actor->GetFullName().Get()) + "/brain'):walkto(7.6, 0, 6.7)"));
    frames(3);
    EXPECT_EQ(agentOf(actor)->getAct(), AI_Agent::TURN);
    EXPECT_TRUE(playing(actor, ZRV_GO_Actor::T_TURN_LEFT) || playing(actor, ZRV_GO_Actor::T_TURN_RIGHT));
    bool walked = false, turnedWhileWalking = false;
    // Runs until the agent waits again, with 400 frames as the limit so that an actor that never
    // arrives fails the checks below and doesn't hang the test.
    for (int i = 0; i < 400 && agentOf(actor)->getAct() != AI_Agent::WAIT; i++) {
        frames(1);
        const bool walking = playing(actor, ZRV_GO_Actor::T_WALK);
        // leaving the turn stops its track once the walk begins
        turnedWhileWalking = turnedWhileWalking || (walking && walked &&
                             (playing(actor, ZRV_GO_Actor::T_TURN_LEFT) || playing(actor, ZRV_GO_Actor::T_TURN_RIGHT)));
        walked = walked || walking;
    }
    EXPECT_TRUE(walked);
    EXPECT_FALSE(turnedWhileWalking);
    EXPECT_EQ(agentOf(actor)->getAct(), AI_Agent::WAIT);
    EXPECT_LT(distanceXZ(actor->getPosition(), target), 0.6f);
    // the heading of (2.3, 4.3): 2 pi - acos(2.3 / 4.877)
    EXPECT_NEAR(actor->getRotation().y, 5.2034f, 0.35f);
    // The act has changed to waiting, but the actor takes its speed and tracks from it in the
    // following frames.
    frames(2);
    EXPECT_FLOAT_EQ(actor->getWalkSpeed(), 0.0f);
    EXPECT_FALSE(playing(actor, ZRV_GO_Actor::T_WALK));
}

TEST_F(AISpaceTest, AnActorTurnsToAHeadingAndStopsTurning)
{
    buildFloor();
    ZRV_GO_Actor* actor = enabledActor("thinker", vector3(6.0f, 1.0f, 4.0f));
    actor->getBrain()->turnTo(1.5f);
    frames(60);
    EXPECT_NEAR(actor->getRotation().y, 1.5f, 0.1f);
    EXPECT_FLOAT_EQ(actor->getTurnSpeed(), 0.0f);
    // Both directions are checked because the test doesn't lay down which way round the actor
    // turns.
    EXPECT_FALSE(playing(actor, ZRV_GO_Actor::T_TURN_LEFT));
    EXPECT_FALSE(playing(actor, ZRV_GO_Actor::T_TURN_RIGHT));
}

TEST_F(AISpaceTest, AWanderingActorRoamsTheFloor)
{
    buildFloor();
    // A graph of a single state at index 0, so the actor has nothing to do but wander.
    writeMachine("wander", "call('beginstates', 1)\ncall('setstatewander', 0, 0)\ncall('endstates')\n");
    writeThinkerWith("wanderer", "wander");
    // Near the middle of the floor, with at least 2.5 of free ground on each side, so that it can
    // set off in any direction.
    const vector3 start(6.5f, 1.0f, 5.0f);
    ZRV_GO_Actor* actor = enabledActor("wanderer", start, "wanderer");
    frames(200);
    EXPECT_EQ(agentOf(actor)->getAct(), AI_Agent::WANDER);
    EXPECT_TRUE(playing(actor, ZRV_GO_Actor::T_WALK));
    // This is the distance from the start and not the path walked. A low limit is enough, as a
    // wanderer may have turned back by now.
    EXPECT_GT(distanceXZ(actor->getPosition(), start), 0.3f);
}

TEST_F(AISpaceTest, AWalkerSteersRoundAnObstacle)
{
    buildFloor();
    // the Yard's hero stands near the walker's goal; it is an AI agent too
    level->getHero()->setTranslation(vector3(-6.0f, 0.9f, -6.0f));
    // Moving the object alone doesn't tell its AI agent; the push does. The new place lies outside
    // the floor the walker uses.
    level->getHero()->pushTransformToAgents();
    writePrototype("post", intelligence("call('setparamstring', 'type', 'obstacle')\ncall('setparamfloat', 'width', 0.5)\n"));
    ZRV_GO_GameObject* post = place("post", "post");
    post->setTranslation(vector3(6.5f, 0.0f, 5.0f));
    post->pushTransformToAgents();
    // The straight way to the goal leads through the post's very centre: halfway, at z = 5, it is
    // at x = 6.5. The actor can't get there without leaving the line.
    ZRV_GO_Actor* actor = enabledActor("thinker", vector3(6.45f, 1.0f, 2.3f));
    const vector3 target(6.55f, 0.0f, 7.7f);
    actor->getBrain()->walkTo(target);
    float closest = 100.0f;
    for (int i = 0; i < 500 && distanceXZ(actor->getPosition(), target) > 0.5f; i++) {
        frames(1);
        // Keeps the smallest gap of the whole walk. The gap at the end would say nothing about a
        // walker that had pushed through the post.
        closest = std::min(closest, distanceXZ(actor->getPosition(), post->getPosition()));
    }
    EXPECT_LT(distanceXZ(actor->getPosition(), target), 0.6f);
    EXPECT_GT(closest, 0.75f);  // the radii 0.5 and 0.4, less a little slack
}

TEST_F(AISpaceTest, AHitByAThinkingAttackerSwitchesTheStateMachine)
{
    buildFloor();
    // State 0 asks for a hit and goes on to 1 if there was one, else to 2. So the guard stands
    // still in 2 until it is hit and then wanders in 1.
    writeMachine("guard", "call('beginstates', 3)\n"
                          "call('setstateisfeedback', 0, 'hit', 1, 2)\n"
                          "call('setstatewander', 1, 0)\n"
                          "call('setstatestop', 2, 0)\n"
                          "call('endstates')\n");
    writeThinkerWith("guard", "guard");
    ZRV_GO_Actor* guard = enabledActor("guard", vector3(6.5f, 1.0f, 5.0f), "guard");
    // The attacker's brain stays off. It just has to have an AI entity that the guard can remember
    // as its attacker.
    ZRV_GO_Actor* attacker = actorAt("attacker", vector3(5.3f, 1.0f, 2.4f));
    agentOf(attacker)->setClan(1);  // a friend's hit is not answered
    frames(20);
    EXPECT_EQ(agentOf(guard)->getAct(), AI_Agent::WAIT);

    guard->hit(level->findGameObject("humanoid"));  // no AI agent: no feedback
    guard->hit(nullptr);
    frames(20);
    EXPECT_EQ(agentOf(guard)->getAct(), AI_Agent::WAIT);

    guard->hit(attacker);
    // The attacker is noted within the call itself, while the change of state needs frames in
    // which the brain runs.
    EXPECT_EQ(agentOf(guard)->getLastAttacker(), entityOf(attacker));
    frames(20);
    EXPECT_EQ(agentOf(guard)->getAct(), AI_Agent::WANDER);
    EXPECT_EQ(guard->getTarget(nullptr), attacker);  // the hit made it the enemy
}

TEST_F(AISpaceTest, TheBrainAttacksOnceAnAnimationAndReportsItsEnd)
{
    ZRV_GO_Actor* actor = actorAt("thinker", vector3(6.0f, 1.0f, 4.0f));
    ZRV_AI_Brain* brain = actor->getBrain();
    AI_Agent* agent = agentOf(actor);
    nAnimTrack* attack = actor->getAnimEditor()->getTrack(ZRV_GO_Actor::T_ATTACK);
    // The act is set and the brain triggered by hand, with no frames in between, so that each
    // trigger can be checked by itself.
    agent->setAct(AI_Agent::ATTACK);
    brain->trigger();
    EXPECT_TRUE(attack->isPlaying());
    // While the track still plays, a trigger neither restarts it nor reports an end.
    brain->trigger();
    EXPECT_EQ(agent->getFeedback() & AI_Agent::ATTACKFINISHED, 0);

    // Stands in for the animation reaching its end. The next trigger sets the flag but starts no
    // new attack; that waits until the flag has been cleared.
    attack->stopInstantly();
    brain->trigger();
    EXPECT_NE(agent->getFeedback() & AI_Agent::ATTACKFINISHED, 0);
    EXPECT_FALSE(attack->isPlaying());
    agent->clearFeedback(AI_Agent::ATTACKFINISHED);
    brain->trigger();
    EXPECT_TRUE(attack->isPlaying());
    EXPECT_EQ(agent->getFeedback() & AI_Agent::ATTACKFINISHED, 0);
}

TEST_F(AISpaceTest, StopHaltsTheActorAndKeepsThePlan)
{
    buildFloor();
    ZRV_GO_Actor* actor = enabledActor("thinker", vector3(5.3f, 1.0f, 2.4f));
    actor->getBrain()->walkTo(vector3(7.6f, 0.0f, 6.7f));
    frames(60);
    // After 60 frames the actor may be turning or walking, so the sum of both speeds shows that it
    // is moving at all.
    ASSERT_GT(actor->getWalkSpeed() + actor->getTurnSpeed(), 0.0f);
    ASSERT_TRUE(lua("lookup('" + std::string(actor->GetFullName().Get()) + "/brain'):stop()"));
    EXPECT_EQ(agentOf(actor)->getAct(), AI_Agent::WAIT);
    // stop changes the act and leaves the target point as it was. The speeds below are zero
    // without another frame, so the halt takes effect inside the call.
    EXPECT_EQ(agentOf(actor)->getTargetPoint(), vector3(7.6f, 0.0f, 6.7f));
    EXPECT_FLOAT_EQ(actor->getWalkSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(actor->getTurnSpeed(), 0.0f);
}

TEST_F(AISpaceTest, ChasingSomethingWithoutAnAIEntityStops)
{
    buildFloor();
    ZRV_GO_Actor* actor = enabledActor("thinker", vector3(5.3f, 1.0f, 2.4f));
    ZRV_GO_Actor* prey = actorAt("prey", vector3(7.6f, 1.0f, 6.7f));
    // A first, valid chase gives the agent a chase target, so that the next one has something to
    // clear.
    actor->getBrain()->chase(prey);
    EXPECT_EQ(agentOf(actor)->getChaseTarget(), entityOf(prey));

    KeptLog kept;
    const std::string brain = "lookup('" + std::string(actor->GetFullName().Get()) + "/brain')";
    // "humanoid" has no AI entity to follow. The old target must go as well, or the actor would
    // carry on after the prey.
    ASSERT_TRUE(lua(brain + ":chase(lookup('" + std::string(level->findGameObject("humanoid")->GetFullName().Get()) + "'))"));
    EXPECT_EQ(agentOf(actor)->getChaseTarget(), nullptr);
    EXPECT_EQ(agentOf(actor)->getAct(), AI_Agent::WAIT);
    ASSERT_TRUE(lua(brain + ":chase(nil)"));
    EXPECT_NE(kept.log.find("nothing to chase"), std::string::npos);
}

TEST_F(AISpaceTest, TheDeathActKillsTheActorOnce)
{
    // The global starts out as nil, so the first call makes it 1; a second death message would
    // make it 2.
    EXPECT_TRUE(lua("function die() died = (died or 0) + 1 end"));
    ZRV_GO_Actor* actor = actorAt("thinker", vector3(6.0f, 1.0f, 4.0f));
    actor->getBrain()->setEnable(true);
    const int before = space->getAgentsNumber();
    agentOf(actor)->setAct(AI_Agent::DEATH);
    actor->getBrain()->trigger();
    actor->getBrain()->trigger();  // queued twice, told once
    // The triggers merely queue the death; it is carried out during these frames.
    frames(3);
    EXPECT_FALSE(actor->isAlive());
    EXPECT_EQ(actor->getAIAgent(), nullptr);
    EXPECT_EQ(space->getAgentsNumber(), before - 1);
    EXPECT_EQ(luaValue("died"), "1");
    // The brain outlives its agent, so its methods must cope with having none.
    EXPECT_EQ(actor->getBrain()->getAgent(), nullptr);
    actor->getBrain()->walkTo(vector3(1.0f, 0.0f, 1.0f));  // a brain without agent does nothing
}

TEST_F(AISpaceTest, OnlyAChangedClanIsSaved)
{
    ZRV_GO_Actor* actor = actorAt("thinker", vector3(6.0f, 1.0f, 4.0f));
    // An actor that is still as its prototype describes it writes no block at all.
    EXPECT_EQ(savedIntelligence(actor), nullptr);
    agentOf(actor)->setClan(3);
    ZRV_PRM_Parameters* block = savedIntelligence(actor);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsA("zrvprmintelligence"));
    EXPECT_EQ(block->getParam(ZRV_PRM_Parameters::P_CLAN).getInt(), 3);
    // The saved block holds the difference alone: the type still comes from the prototype.
    EXPECT_FALSE(block->isParam(ZRV_PRM_Parameters::P_TYPE));
}

TEST_F(AISpaceTest, OpeningChoosesTheMeshReaderByExactExtension)
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->New("nroot", "/test_yard");
    // Extensions are compared with their case, so ".CINM" is as unknown as ".obj" or none. The
    // four known ones get as far as opening a file that isn't there, which gives the other
    // message. An empty name is no error and opens without a mesh.
    struct Case
    {
        const char* mesh;
        bool opens;
        const char* says;
    } cases[] = {{"", true, "No navigation mesh set.\n"},
                 {"levels:level.CINM", false, "Unknown mesh file: levels:level.CINM!"},
                 {"levels:level.obj", false, "Unknown mesh file: levels:level.obj!"},
                 {"levels:level", false, "Unknown mesh file: levels:level!"},
                 {"levels:missing.cenm", false, "ZRV_AI_Space: Can't open navigation mesh 'levels:missing.cenm'"},
                 {"levels:missing.cinm", false, "ZRV_AI_Space: Can't open navigation mesh 'levels:missing.cinm'"},
                 {"levels:missing.n3d2", false, "ZRV_AI_Space: Can't open navigation mesh 'levels:missing.n3d2'"},
                 {"levels:missing.nvx2", false, "ZRV_AI_Space: Can't open navigation mesh 'levels:missing.nvx2'"}};
    for (const Case& c : cases) {
        auto* fresh = static_cast<ZRV_AI_Space*>(ks->NewNoFail("zrvaispace", "/test_yard/ai"));
        fresh->setNavigationMesh(c.mesh);
        // Opening may change the current directory while it works, and must restore it on failure
        // too.
        nRoot* cwd = ks->GetCwd();
        KeptLog kept;
        EXPECT_EQ(fresh->open(), c.opens) << c.mesh;
        EXPECT_NE(kept.log.find(c.says), std::string::npos) << c.mesh << ": " << kept.log;
        EXPECT_EQ(ks->GetCwd(), cwd);
        EXPECT_TRUE(fresh->getWorld().getNavigationMesh().isWideAgents());
        // Frees the path so that the next case can create its space under the same name.
        fresh->Release();
    }
}

TEST_F(AISpaceTest, CommandsAndTheSavedSpace)
{
    const std::string ai = "lookup('" + std::string(space->GetFullName().Get()) + "')";
    ASSERT_TRUE(lua(ai + ":setautoenable(true) " + ai + ":setautodisabledistance(33) " + ai + ":setwideagents(false) " + ai +
                    ":toggledebug()"));
    EXPECT_EQ(luaValue(ai + ":isautoenable()"), "true");
    // This and the enable distance of 10 were not set above, so they show the defaults.
    EXPECT_EQ(luaValue(ai + ":isautodisable()"), "false");
    EXPECT_EQ(luaValue(ai + ":getautodisabledistance()"), "33");
    EXPECT_EQ(luaValue(ai + ":getautoenabledistance()"), "10");
    EXPECT_EQ(luaValue(ai + ":iswideagents()"), "false");
    EXPECT_EQ(luaValue(ai + ":getnavigationmesh()"), "");

    ASSERT_TRUE(space->SaveAs("home:ai_plain.n2"));
    const std::string plain = home.read("ai_plain.n2");
    // The closing quote matters: a bare setautoenable would also be found inside
    // setautoenabledistance.
    for (const char* command : {"setautoenable", "setautodisable", "setautoenabledistance", "setautodisabledistance"})
        EXPECT_NE(plain.find(std::string("'") + command + "'"), std::string::npos) << command;
    // The mesh and the pivot name are written once they have been set; both are still empty here.
    EXPECT_EQ(plain.find("setnavigationmesh"), std::string::npos);
    EXPECT_EQ(plain.find("pivotname"), std::string::npos);
    // Wide agents were switched off above and still don't show up, so this setting isn't kept by
    // saving.
    EXPECT_EQ(plain.find("wideagents"), std::string::npos);

    ASSERT_TRUE(lua(ai + ":setnavigationmesh('levels:yard.cenm') " + ai + ":setautoenabledisablepivotname('zorvan')"));
    EXPECT_EQ(luaValue(ai + ":getautoenabledisablepivotname()"), "zorvan");
    ASSERT_TRUE(space->SaveAs("home:ai_full.n2"));
    const std::string full = home.read("ai_full.n2");
    const size_t mesh = full.find("'setnavigationmesh', 'levels:yard.cenm'");
    const size_t pivot = full.find("'setautoenabledisablepivotname', 'zorvan'");
    ASSERT_NE(mesh, std::string::npos) << full;
    ASSERT_NE(pivot, std::string::npos) << full;
    // The order in the file counts: the mesh, then the pivot name, then the switches.
    EXPECT_LT(mesh, pivot);
    EXPECT_LT(pivot, full.find("'setautoenable'"));
}

TEST_F(AISpaceTest, StateMachineFilesBuildTheirGraph)
{
    // Three slots, 0 to 2. Index 3 is refused, index 1 is given twice so that the chase replaces
    // the stop, and index 0 is never filled and stays null.
    writeMachine("sloppy", "call('beginstates', 3)\n"
                           "call('setstatestop', 3, 0)\n"
                           "call('setstatestop', 1, 0)\n"
                           "call('setstatechase', 1, 0)\n"
                           "call('setstateisact', 2, 'wander', 'chased', 0, 1)\n"
                           "call('endstates')\n");
    KeptLog kept;
    nRoot* object = nKernelServer::Instance()->LoadAs("system:ai/sloppy.n2", "/test_sloppy");
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsA("zrvaistatemachine"));
    AI_StateGraph& graph = static_cast<ZRV_AI_StateMachine*>(object)->getStateGraph();
    EXPECT_EQ(graph.getSize(), 3);
    EXPECT_EQ(graph.getState(0), nullptr);
    EXPECT_NE(dynamic_cast<AI_StateChase*>(graph.getState(1)), nullptr);
    EXPECT_NE(dynamic_cast<AI_StateIsAct*>(graph.getState(2)), nullptr);
    // The whole list is compared, so the empty slot 0 must not cause a third warning.
    const std::vector<std::string> expected = {"AI Message: Too high state index.",
                                               "AI Message: The item of this index allready filled."};
    EXPECT_EQ(kept.warnings, expected);
    object->Release();
}

TEST(AIStateMachineNames, UnknownNamesStopTheProgram)
{
    // "wander" is a name the first lookup knows and the one for setstateact refuses, so the two
    // lists of acts must not be merged.
    EXPECT_EQ(ZRV_AI_StateMachine::actOfIsAct("wander"), AI_Agent::WANDER);
    EXPECT_EQ(ZRV_AI_StateMachine::actOfStateAct("death"), AI_Agent::DEATH);
    EXPECT_EQ(ZRV_AI_StateMachine::actorCode("chased"), AI_StateIsAct::CHASED);
    EXPECT_EQ(ZRV_AI_StateMachine::feedbackCode("hit"), AI_Agent::HIT);
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 ends that child and
    // not the test run. The text is matched against what the child wrote to stderr.
    EXPECT_EXIT(ZRV_AI_StateMachine::actOfStateAct("wander"), ::testing::ExitedWithCode(1),
                "Unknown state in script command \"setstateact\"!");
    EXPECT_EXIT(ZRV_AI_StateMachine::actOfIsAct("Walk"), ::testing::ExitedWithCode(1), "Unknown act 'Walk'!");
    EXPECT_EXIT(ZRV_AI_StateMachine::actorCode("you"), ::testing::ExitedWithCode(1), "Unknown actor 'you'!");
    EXPECT_EXIT(ZRV_AI_StateMachine::feedbackCode("kiss"), ::testing::ExitedWithCode(1), "Unknown feedback 'kiss'!");
}

}  // namespace

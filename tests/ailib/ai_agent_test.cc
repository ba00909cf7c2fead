/*
 * Drives one active agent in an open room through its public calls and checks what becomes of its
 * distances, decision times, acts, enemies, neighbours and path. Calls such as walkTo, attack or
 * chase set an act at once, often a turn with the real act pending, and world.update or run then
 * lets time pass until that act takes over. The timing tests bind a graph with one final state
 * that counts its evaluations, so the counter equals the number of decisions. The fixture's agent
 * starts in clan 0 and facing +x, which several expected values rest on.
 */
#include "ailib_fixture.h"
#include "ailib/AI_StateGraph.h"

namespace {

const std::vector<std::string> ROOM(12, std::string(12, '.'));

// A final state that counts the decisions and changes nothing.
class CountingState : public AI_State
{
public:
    explicit CountingState(int& count) : count(count) {}
    std::uint16_t evaluate(AI_StateGraphContext&) override
    {
        ++count;
        return 0;
    }
    bool isFinal() const override { return true; }
    // Refers to the fixture's counter, so this state must not be evaluated once the fixture is
    // gone.
    int& count;
};

class AIAgentTest : public AITest
{
protected:
    AIAgentTest()
    {
        buildWorld(ROOM);
        agent = addAgent(vector3(2.3f, 0, 2.4f));
        agent->setActive(true);
    }
    void bindCounter()
    {
        graph.init(1);
        graph.setState(0, new CountingState(decisions));
        agent->setStateGraph(&graph);
    }

    AI_Agent* agent = nullptr;
    AI_StateGraph graph;
    int decisions = 0;
};

TEST_F(AIAgentTest, RadiusAndWalkSpeedSetTheDistancesThatAreNotFixed)
{
    EXPECT_FLOAT_EQ(agent->getNearDistance(), 1.5f);
    EXPECT_FLOAT_EQ(agent->getFarDistance(), 2.0f);
    agent->setWalkSpeed(2.0f);
    EXPECT_FLOAT_EQ(agent->getNearDistance(), 2.5f);
    EXPECT_FLOAT_EQ(agent->getFarDistance(), 3.5f);
    // True fixes a distance: neither a negative value nor the smaller radius below moves it, so
    // near stays 3.0 and far stays 3.5.
    agent->setNearDistance(true, 3.0f);
    agent->setFarDistance(true, -1.0f);  // fixed, value kept
    agent->setRadius(-1.0f);
    EXPECT_FLOAT_EQ(agent->getRadius(), 0.0f);
    EXPECT_EQ(agent->getSize(), vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(agent->getNearDistance(), 3.0f);
    EXPECT_FLOAT_EQ(agent->getFarDistance(), 3.5f);
    agent->setNearDistance(false, -1.0f);
    agent->setRadius(1.0f);
    EXPECT_FLOAT_EQ(agent->getNearDistance(), 3.0f);
    EXPECT_EQ(agent->getSize(), vector3(2, 2, 2));
}

TEST_F(AIAgentTest, AReflexDecidesAtOnceThenEveryPeriod)
{
    bindCounter();
    agent->setReflex(0.5);
    // No time passes here, yet the first decision falls: it does not wait for a period.
    world.update(0.0);
    EXPECT_EQ(decisions, 1);
    for (int i = 0; i < 4; ++i)
        world.update(0.1);
    EXPECT_EQ(decisions, 1);
    // The fifth step of 0.1 brings the sum to 0.5; reaching the period is enough.
    world.update(0.1);
    EXPECT_EQ(decisions, 2);
    agent->setAIEnable(false);
    world.update(1.0);
    EXPECT_EQ(decisions, 2);
}

TEST_F(AIAgentTest, TheDeadKeepTheirTimers)
{
    bindCounter();
    agent->setReflex(1.0);
    world.update(0.0);
    agent->setAct(AI_Agent::DEATH);
    world.update(10.0);
    EXPECT_EQ(decisions, 1);
    agent->setAct(AI_Agent::WAIT);
    // The ten dead seconds do not count, or this step would decide at once; two steps of 0.5 are
    // needed to fill the period of 1.0.
    world.update(0.5);
    EXPECT_EQ(decisions, 1);
    world.update(0.5);
    EXPECT_EQ(decisions, 2);
}

TEST_F(AIAgentTest, ASecondWalkToOnlyMovesTheTargetUntilTheNextPlan)
{
    agent->walkTo(vector3(8.4f, 0, 2.4f));
    // Walking goes through a turn even though the target lies straight ahead.
    EXPECT_EQ(agent->getAct(), AI_Agent::TURN);
    EXPECT_EQ(agent->getPendingAct(), AI_Agent::WALK);
    run(20);
    ASSERT_EQ(agent->getAct(), AI_Agent::WALK);
    // Copied, because the list may be rebuilt while the agent goes on walking.
    const vector3 goal = agent->getWaypoints().Back();
    agent->walkTo(vector3(2.4f, 0, 8.4f));
    EXPECT_EQ(agent->getTargetPoint(), vector3(2.4f, 0, 8.4f));
    EXPECT_FALSE(agent->isReplanRequested());
    EXPECT_EQ(agent->getWaypoints().Back(), goal);
}

TEST_F(AIAgentTest, AnAttackTurnsFirstUnlessTheEnemyIsAlmostAhead)
{
    AI_Agent* enemy = addAgent(vector3(6.3f, 0, 2.4f));
    struct Case { float yaw; int act; int pending; };
    // The limit for attacking without a turn lies between 0.05 and 0.1 of yaw, as the enemy stands
    // exactly along +x.
    const Case cases[] = {{0.05f, AI_Agent::ATTACK, 0}, {0.1f, AI_Agent::TURN, AI_Agent::ATTACK}};
    for (const Case& c : cases) {
        agent->stop();
        agent->setRotation(vector3(0, c.yaw, 0));
        agent->attack(enemy);
        EXPECT_EQ(agent->getAct(), c.act) << c.yaw;
        EXPECT_EQ(agent->getPendingAct(), c.pending) << c.yaw;
    }
    // Goes on from the last case, whose turn must end in the pending attack.
    run(10);
    EXPECT_EQ(agent->getAct(), AI_Agent::ATTACK);
    EXPECT_EQ(agent->getCurrentEnemy(), enemy);
}

TEST_F(AIAgentTest, AFinishedAttackRestartsOnTheSameEnemy)
{
    agent->setClan(1);
    AI_Agent* enemy = addAgent(vector3(6.3f, 0, 2.4f));
    agent->attack(enemy);
    ASSERT_EQ(agent->getAct(), AI_Agent::ATTACK);
    agent->addFeedback(AI_Agent::ATTACKFINISHED);
    // Feedback is kept in the agent until an update handles it.
    EXPECT_EQ(agent->getFeedback(), AI_Agent::ATTACKFINISHED);
    world.update(0.05);
    EXPECT_EQ(agent->getAct(), AI_Agent::ATTACK);
    // The enemy left the clan war: the restart attacks nobody.
    enemy->setClan(1);
    agent->addFeedback(AI_Agent::ATTACKFINISHED);
    world.update(0.05);
    EXPECT_EQ(agent->getAct(), AI_Agent::ATTACK);
    EXPECT_EQ(agent->getCurrentEnemy(), nullptr);
}

TEST_F(AIAgentTest, EnemiesFollowTheEnemyMode)
{
    AI_Agent* hero = addAgent(vector3(4.3f, 0, 2.4f));
    AI_Agent* sameClan = addAgent(vector3(3.3f, 0, 4.4f));
    AI_Agent* otherClan = addAgent(vector3(2.3f, 0, 5.4f));
    AI_Agent* ignored = addAgent(vector3(3.3f, 0, 3.4f));
    hero->setClan(9);
    otherClan->setClan(5);
    ignored->setClan(5);
    ignored->setIgnored(true);
    world.setHero(hero);
    struct Case { int mode; std::vector<AI_Entity*> enemies; };
    const Case cases[] = {
        {AI_Agent::OTHERS, {hero, otherClan}},
        {AI_Agent::CLAN, {otherClan}},
        {AI_Agent::HERO, {hero}},
    };
    agent->setHuntedClan(5);
    for (const Case& c : cases) {
        agent->setEnemyMode(c.mode);
        // The order of the list is not part of what is tested, so copies of both lists are sorted
        // by address before comparing.
        const nArray<AI_Entity*>& found = agent->getEnemies(10.0f);
        std::vector<AI_Entity*> got(found.begin(), found.end());
        std::sort(got.begin(), got.end());
        std::vector<AI_Entity*> want = c.enemies;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "mode " << c.mode;
        for (AI_Entity* e : {static_cast<AI_Entity*>(sameClan), static_cast<AI_Entity*>(ignored)})
            EXPECT_FALSE(agent->isValidEnemy(e));
    }
    // The loop left the mode at HERO, so ignoring the hero empties the list.
    hero->setIgnored(true);
    EXPECT_EQ(agent->getEnemies(10.0f).Size(), 0);
}

TEST_F(AIAgentTest, ChangingClansDropsTheCurrentEnemy)
{
    AI_Agent* other = addAgent(vector3(4.3f, 0, 2.4f));
    other->setClan(3);
    agent->setCurrentEnemy(other);
    agent->setClan(0);  // the same clan still drops it
    EXPECT_EQ(agent->getCurrentEnemy(), nullptr);
    agent->setEnemyMode(AI_Agent::CLAN);
    agent->setHuntedClan(3);
    agent->setCurrentEnemy(other);
    // Unlike setClan above, naming the same clan again keeps the enemy; only a different one drops
    // it.
    agent->setHuntedClan(3);
    EXPECT_EQ(agent->getCurrentEnemy(), other);
    agent->setHuntedClan(4);
    EXPECT_EQ(agent->getCurrentEnemy(), nullptr);
}

TEST_F(AIAgentTest, NeighbourQueriesKeepTheLargestRadius)
{
    AI_Agent* far = addAgent(vector3(9.3f, 0, 2.4f));
    EXPECT_TRUE(agent->getNeighbourAgents(10.0f).Contains(far));
    // The agent 7 m away is still listed: a smaller radius reuses the result of 10 m, so callers
    // must check distances themselves.
    EXPECT_TRUE(agent->getNeighbourAgents(3.0f).Contains(far));
    AI_Obstacle* rock = add(new AI_Obstacle, vector3(3.3f, 0, 2.4f));
    // A new entity changes the world: the next ask queries again.
    EXPECT_TRUE(agent->getNeighbourObstacles(3.0f).Contains(rock));
    EXPECT_FALSE(agent->getNeighbourAgents(3.0f).Contains(rock));
}

TEST_F(AIAgentTest, ChasingReplansOnlyWhenTheTargetMoves)
{
    AI_Agent* prey = addAgent(vector3(9.3f, 0, 9.4f));
    // Slow, so that the way of almost 10 m is not finished before the checks.
    agent->setWalkSpeed(0.5f);
    agent->chase(prey);
    run(20);
    ASSERT_EQ(agent->getAct(), AI_Agent::WALK);
    const vector3 goal = agent->getWaypoints().Back();
    run(40);
    EXPECT_EQ(agent->getWaypoints().Back(), goal);
    prey->setPosition(vector3(9.3f, 0, 6.4f));
    run(40);
    EXPECT_EQ(agent->getWaypoints().Back(), vector3(9.3f, 0, 6.4f));
    agent->chase(nullptr);
    EXPECT_EQ(agent->getAct(), AI_Agent::WAIT);
    EXPECT_EQ(agent->getChaseTarget(), nullptr);
}

TEST_F(AIAgentTest, WaitingEndsInATurnThatTakesThePendingAct)
{
    agent->waitFor(0.3);
    agent->wander();  // waiting without a pending wander: starts one
    EXPECT_EQ(agent->getAct(), AI_Agent::TURN);
    agent->waitFor(0.3);
    EXPECT_TRUE(agent->isWaiting());
    world.update(0.2);
    EXPECT_EQ(agent->getAct(), AI_Agent::WAIT);
    // Together 0.4 s, past the 0.3 s of the wait.
    world.update(0.2);
    EXPECT_FALSE(agent->isWaiting());
    EXPECT_EQ(agent->getAct(), AI_Agent::TURN);
    EXPECT_TRUE(agent->isReplanRequested());
}

}  // namespace

/*
 * Tests the states of a state graph and the walk through them. A state's evaluate works on the
 * agent in its context and returns the index of the next state; the walk goes on until a final
 * state, whose returned index is where the next decision begins. Many tests ask a single condition
 * state directly, without a graph, and read the answer from the index; others run a small graph by
 * world.update or graph.evaluate. The states share the agent's context, current enemy and
 * feedback, so earlier questions in a test can affect later ones.
 */
#include "ailib_fixture.h"
#include "ailib/AI_StateAct.h"
#include "ailib/AI_StateAttack.h"
#include "ailib/AI_StateChase.h"
#include "ailib/AI_StateGraph.h"
#include "ailib/AI_StateIsAccessible.h"
#include "ailib/AI_StateIsAct.h"
#include "ailib/AI_StateIsFeedback.h"
#include "ailib/AI_StateIsHear.h"
#include "ailib/AI_StateIsInOptimum.h"
#include "ailib/AI_StateIsInRange.h"
#include "ailib/AI_StateIsSee.h"
#include "ailib/AI_StateIsTimePlan.h"
#include "ailib/AI_StateIsTouch.h"
#include "ailib/AI_StateStop.h"
#include "ailib/AI_StateTimePlan.h"

namespace {

const std::vector<std::string> ROOM(16, std::string(16, '.'));
// A wall across x in [7, 8], z in [4, 12].
const std::vector<std::string> WALLED = [] {
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int z = 4; z < 12; ++z)
        rows[size_t(z)][7] = '#';
    return rows;
}();

// Indices handed in as the two next states, so the returned index tells the answer.
constexpr std::uint16_t YES = 1, NO = 2;

class AIStateGraphTest : public AITest
{
protected:
    void setUpWorld(const std::vector<std::string>& rows)
    {
        buildWorld(rows);
        agent = addAgent(vector3(3.3f, 0, 8.4f));
        agent->setClan(1);
    }
    // Answers one condition state for the agent: YES or NO.
    std::uint16_t ask(AI_State&& state) { return state.evaluate(agent->getStateContext()); }
    AI_Agent* enemyAt(const vector3& position)
    {
        AI_Agent* enemy = addAgent(position);
        enemy->setClan(2);
        return enemy;
    }

    AI_Agent* agent = nullptr;
    AI_StateGraph graph;
};

TEST_F(AIStateGraphTest, ASingleActStateSetsItsActAtEveryDecision)
{
    setUpWorld(ROOM);
    agent->setActive(true);
    graph.init(1);
    // The next index 0 leads back to this state, so it sets its act at each decision.
    graph.setState(0, new AI_StateAct(0, AI_Agent::DEATH));
    agent->setStateGraph(&graph);
    world.update(0.0);
    EXPECT_EQ(agent->getAct(), AI_Agent::DEATH);
    // The dead take no decisions, so the agent must wait again before the graph can act on it.
    agent->setAct(AI_Agent::WAIT);
    world.update(0.2);
    EXPECT_EQ(agent->getAct(), AI_Agent::DEATH);
    EXPECT_EQ(agent->getStateContext().currentIndex, 0);
}

TEST_F(AIStateGraphTest, StatesOutsideTheTableAreDiscardedAndFilledEntriesReplaced)
{
    setUpWorld(ROOM);
    graph.init(3);
    // Three entries take indices 0 to 2, so 3 is the first one too high; a negative index gets the
    // same warning.
    EXPECT_FALSE(graph.setState(3, new AI_StateStop(0)));
    EXPECT_FALSE(graph.setState(-1, new AI_StateStop(0)));
    EXPECT_TRUE(graph.setState(1, new AI_StateStop(0)));
    auto* second = new AI_StateAct(0, AI_Agent::ATTACK);
    // False here does not mean refused: the new state takes the entry over, and the result only
    // tells that it was filled.
    EXPECT_FALSE(graph.setState(1, second));
    EXPECT_EQ(graph.getState(1), second);
    EXPECT_EQ(graph.getState(0), nullptr);
    EXPECT_EQ(graph.getSize(), 3);
    EXPECT_EQ(log.warnings, (std::vector<std::string>{"AI Message: Too high state index.", "AI Message: Too high state index.",
                                                      "AI Message: The item of this index allready filled."}));
    graph.init(2);
    EXPECT_EQ(graph.getState(1), nullptr);
}

TEST_F(AIStateGraphTest, AWalkThatFindsNoFinalStateStopsTheAgentAndWarnsOnce)
{
    setUpWorld(ROOM);
    struct Case { const char* name; int size; };
    for (const Case& c : {Case{"empty entry", 3}, Case{"loop of conditions", 2}}) {
        SCOPED_TRACE(c.name);
        log.warnings.clear();
        graph.init(c.size);
        // 0 -> 1 -> 0 ...; with three entries, 1 leads to the empty 2.
        graph.setState(0, new AI_StateIsTimePlan(1, 1));
        // The time plan test is no final state. With three entries its yes leads to the empty 2;
        // with two both answers lead to 0 and the walk circles.
        graph.setState(1, new AI_StateIsTimePlan(std::uint16_t(c.size == 3 ? 2 : 0), 0));
        agent->setStateGraph(&graph);
        agent->setActive(true);
        // An act other than waiting, so that the WAIT below proves the stop.
        agent->wander();
        agent->getStateContext().currentIndex = 1;
        // Outlasts the 0.6 s of the three updates, so the test in state 1 answers yes.
        agent->getStateContext().plannedDuration = 5.0f;
        for (int i = 0; i < 3; ++i)
            world.update(0.2);
        EXPECT_EQ(agent->getAct(), AI_Agent::WAIT);
        EXPECT_EQ(agent->getStateContext().currentIndex, 0);
        EXPECT_EQ(log.warnings, std::vector<std::string>{"AI Message: Invalid state graph."});
    }
}

TEST_F(AIStateGraphTest, FeedbackIsConsumedExceptThatAHitAnswersByTheAttacker)
{
    setUpWorld(ROOM);
    AI_Agent* attacker = enemyAt(vector3(5.3f, 0, 8.4f));
    agent->addFeedback(AI_Agent::ATTACKFINISHED);
    EXPECT_EQ(ask(AI_StateIsFeedback(YES, NO, AI_Agent::ATTACKFINISHED)), YES);
    // The yes above took the feedback away, so the same question now gets no.
    EXPECT_EQ(ask(AI_StateIsFeedback(YES, NO, AI_Agent::ATTACKFINISHED)), NO);

    EXPECT_EQ(ask(AI_StateIsFeedback(YES, NO, AI_Agent::HIT)), NO);
    agent->addFeedback(AI_Agent::HIT);
    agent->setAttacker(attacker);
    EXPECT_EQ(ask(AI_StateIsFeedback(YES, NO, AI_Agent::HIT)), YES);
    EXPECT_EQ(agent->getFeedback(), 0);
    EXPECT_EQ(agent->getCurrentEnemy(), attacker);
    // No new hit: still yes while the attacker lives and is an enemy.
    agent->setCurrentEnemy(nullptr);
    EXPECT_EQ(ask(AI_StateIsFeedback(YES, NO, AI_Agent::HIT)), YES);
    // Joining the agent's clan ends the enmity, although the attacker is still alive.
    attacker->setClan(1);
    EXPECT_EQ(ask(AI_StateIsFeedback(YES, NO, AI_Agent::HIT)), NO);
    destroy(attacker);
    EXPECT_EQ(ask(AI_StateIsFeedback(YES, NO, AI_Agent::HIT)), NO);
}

TEST_F(AIStateGraphTest, TheActTestCountsAMissingActorAsDead)
{
    setUpWorld(ROOM);
    AI_Agent* prey = enemyAt(vector3(9.3f, 0, 8.4f));
    struct Case { int act, actor; std::uint16_t answer; };
    // The agent has neither enemy nor chase target yet, and 7 stands for no actor; each counts as
    // dead, so DEATH gets yes and WAIT gets no.
    const Case before[] = {
        {AI_Agent::DEATH, AI_StateIsAct::ENEMY, YES},
        {AI_Agent::WAIT, AI_StateIsAct::ENEMY, NO},
        {AI_Agent::DEATH, AI_StateIsAct::CHASED, YES},
        {AI_Agent::WAIT, AI_StateIsAct::ME, YES},
        {AI_Agent::DEATH, 7, YES},
        {AI_Agent::WAIT, 7, NO},
    };
    for (const Case& c : before)
        EXPECT_EQ(ask(AI_StateIsAct(YES, NO, c.act, c.actor)), c.answer) << c.act << " of " << c.actor;
    agent->chase(prey);
    agent->setCurrentEnemy(prey);
    // Wandering begins with a turn, which gives the prey an act to tell from waiting and death.
    prey->wander();
    EXPECT_EQ(ask(AI_StateIsAct(YES, NO, AI_Agent::TURN, AI_StateIsAct::CHASED)), YES);
    EXPECT_EQ(ask(AI_StateIsAct(YES, NO, AI_Agent::TURN, AI_StateIsAct::ENEMY)), YES);
    EXPECT_EQ(ask(AI_StateIsAct(YES, NO, AI_Agent::DEATH, AI_StateIsAct::ENEMY)), NO);
}

TEST_F(AIStateGraphTest, ATimePlanRunsForItsDrawnDuration)
{
    setUpWorld(ROOM);
    graph.init(4);
    graph.setState(0, new AI_StateTimePlan(1, 2.0f, 2.0f));
    graph.setState(1, new AI_StateIsTimePlan(2, 3));
    // Leads back to 1, not 0, so the running plan is asked about again and no new one is drawn.
    graph.setState(2, new AI_StateAct(1, AI_Agent::ATTACK));
    // Leads to 0, so the decision after the plan draws a new duration.
    graph.setState(3, new AI_StateAct(0, AI_Agent::WAIT));
    AI_StateContext& context = agent->getStateContext();
    ASSERT_TRUE(graph.evaluate(context));
    EXPECT_EQ(context.plannedDuration, 2.0f);
    EXPECT_EQ(agent->getAct(), AI_Agent::ATTACK);
    // No world update runs here, so the test moves the time itself. The plan still runs at 1.99
    // and is over at exactly 2.0.
    context.elapsedTime = 1.99f;
    graph.evaluate(context);
    EXPECT_EQ(agent->getAct(), AI_Agent::ATTACK);
    context.elapsedTime = 2.0f;
    graph.evaluate(context);
    EXPECT_EQ(agent->getAct(), AI_Agent::WAIT);
    EXPECT_EQ(context.currentIndex, 0);

    for (int i = 0; i < 50; ++i) {
        ask(AI_StateTimePlan(0, 2.0f, 4.0f));
        // Durations come in hundredths of the span, here (4.0 - 2.0) / 100 = 0.02; a drawn 3.14,
        // say, gives 57 steps.
        const float steps = (context.plannedDuration - 2.0f) / 0.02f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f);
        EXPECT_GE(context.plannedDuration, 2.0f);
        EXPECT_LE(context.plannedDuration, 4.0f + 1e-5f);
    }
}

TEST_F(AIStateGraphTest, DistanceTestsMeasureTheCurrentEnemy)
{
    setUpWorld(ROOM);
    agent->setRangeDistance(5.0f);
    agent->setOptimumDistance(3.0f);
    // Reach: the two radii plus one decision period's walk, 1.2 m.
    struct Case { float distance; std::uint16_t touch, optimum, range; };
    // Each distance passes one limit more than the one before: 1.2 for touch, 3.0 for optimum and
    // 5.0 for range.
    const Case cases[] = {{1.2f, YES, YES, YES}, {2.5f, NO, YES, YES}, {4.0f, NO, NO, YES}, {5.5f, NO, NO, NO}};
    for (const Case& c : cases) {
        AI_Agent* enemy = enemyAt(agent->getPosition() + vector3(c.distance, 0, 0));
        agent->setCurrentEnemy(enemy);
        EXPECT_EQ(ask(AI_StateIsTouch(YES, NO)), c.touch) << c.distance;
        EXPECT_EQ(ask(AI_StateIsInOptimum(YES, NO)), c.optimum) << c.distance;
        EXPECT_EQ(ask(AI_StateIsInRange(YES, NO)), c.range) << c.distance;
        destroy(enemy);
    }
    // A friend is no enemy: it is dropped before the test.
    AI_Agent* friendly = addAgent(agent->getPosition() + vector3(1.0f, 0, 0));
    friendly->setClan(1);
    agent->setCurrentEnemy(friendly);
    // At 1.0 m it stands within reach, so only the clan can make the answer no.
    EXPECT_EQ(ask(AI_StateIsTouch(YES, NO)), NO);
    EXPECT_EQ(agent->getCurrentEnemy(), nullptr);
}

TEST_F(AIStateGraphTest, SightNeedsRangeFieldOfViewVisibilityAndAClearLine)
{
    setUpWorld(WALLED);
    // Facing +x (yaw 0) with the default field of view of 0.785.
    struct Case { const char* name; vector3 offset; bool invisible; bool seesInvisible; std::uint16_t answer; };
    // The agent stands at x = 3.3, so 5 m ahead is x = 8.3, just past the wall. The side offset
    // (2, 2) is an eighth of a turn off, about 0.7854, barely more than 0.785.
    const Case cases[] = {
        {"ahead", {3.0f, 0, 0.5f}, false, false, YES},
        {"behind", {-3.0f, 0, 0.0f}, false, false, NO},
        {"off to the side", {2.0f, 0, 2.0f}, false, false, NO},
        {"beyond sight", {10.5f, 0, 0.0f}, false, false, NO},
        {"behind the wall", {5.0f, 0, 0.0f}, false, false, NO},
        {"cloaked", {3.0f, 0, 0.0f}, true, false, NO},
        {"cloaked, seen anyway", {3.0f, 0, 0.0f}, true, true, YES},
    };
    for (const Case& c : cases) {
        AI_Agent* enemy = enemyAt(agent->getPosition() + c.offset);
        enemy->setVisible(!c.invisible);
        EXPECT_EQ(ask(AI_StateIsSee(YES, NO, c.seesInvisible)), c.answer) << c.name;
        EXPECT_EQ(agent->getCurrentEnemy(), c.answer == YES ? enemy : nullptr) << c.name;
        // An enemy left in place could be found in the next case too.
        destroy(enemy);
    }
}

TEST_F(AIStateGraphTest, SightPicksTheNearestEnemyInView)
{
    setUpWorld(ROOM);
    // The farther enemy is added first, so the nearer one is not chosen by its order.
    enemyAt(agent->getPosition() + vector3(3.0f, 0, 0));
    AI_Agent* nearer = enemyAt(agent->getPosition() + vector3(2.0f, 0, 0.3f));
    EXPECT_EQ(ask(AI_StateIsSee(YES, NO, false)), YES);
    EXPECT_EQ(agent->getCurrentEnemy(), nearer);
}

TEST_F(AIStateGraphTest, ALastHeardEnemyIsHeardTwiceAsFar)
{
    setUpWorld(ROOM);
    // A quarter turn off the agent's view: hearing does not need it to face the enemy.
    AI_Agent* enemy = enemyAt(agent->getPosition() + vector3(0, 0, 4.0f));
    EXPECT_EQ(ask(AI_StateIsHear(YES, NO)), YES);
    EXPECT_EQ(agent->getStateContext().lastHeard.get(), enemy);
    enemy->setPosition(agent->getPosition() + vector3(0, 0, 7.0f));
    EXPECT_EQ(ask(AI_StateIsHear(YES, NO)), YES);
    // Falling silent clears the enemy and the memory of it, so the doubled distance no longer
    // applies.
    enemy->setAudible(false);
    EXPECT_EQ(ask(AI_StateIsHear(YES, NO)), NO);
    EXPECT_EQ(agent->getCurrentEnemy(), nullptr);
    EXPECT_EQ(agent->getStateContext().lastHeard.get(), nullptr);
}

TEST_F(AIStateGraphTest, ACrowdAroundTheEnemyLeavesNoRoom)
{
    setUpWorld(ROOM);
    for (int crowd : {5, 6}) {
        AI_Agent* enemy = enemyAt(vector3(10.3f, 0, 8.4f));
        std::vector<AI_Entity*> around;
        for (int i = 0; i < crowd; ++i) {
            // Spreads the obstacles evenly on a circle of 1 m: five stand about 1.18 m apart, six
            // 1.0 m.
            const float a = float(i) * 2.0f * float(M_PI) / float(crowd);
            around.push_back(add(new AI_Obstacle, enemy->getPosition() + vector3(std::cos(a), 0, std::sin(a))));
        }
        agent->setCurrentEnemy(enemy);
        EXPECT_EQ(ask(AI_StateIsAccessible(YES, NO)), crowd == 5 ? YES : NO) << crowd;
        for (AI_Entity* e : around)
            destroy(e);
        destroy(enemy);
    }
    // The enemy is destroyed by now, and without one the answer is yes.
    EXPECT_EQ(ask(AI_StateIsAccessible(YES, NO)), YES);
}

TEST_F(AIStateGraphTest, ChaseAndAttackStatesActOnAValidEnemyOnly)
{
    setUpWorld(ROOM);
    AI_Agent* enemy = enemyAt(vector3(3.3f, 0, 12.4f));  // a quarter turn away
    agent->setCurrentEnemy(enemy);
    EXPECT_EQ(ask(AI_StateChase(5)), 5);
    EXPECT_EQ(agent->getChaseTarget(), enemy);
    EXPECT_EQ(agent->getPendingAct(), AI_Agent::WALK);
    EXPECT_EQ(ask(AI_StateAttack(6)), 6);
    EXPECT_EQ(agent->getPendingAct(), AI_Agent::ATTACK);
    agent->stop();
    enemy->setClan(1);
    // The friend is dropped as enemy but the attack starts all the same, without a turn and at
    // nobody.
    ask(AI_StateAttack(6));
    EXPECT_EQ(agent->getCurrentEnemy(), nullptr);
    EXPECT_EQ(agent->getAct(), AI_Agent::ATTACK);
}

}  // namespace

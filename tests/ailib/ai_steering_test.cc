/*
 * Sends one agent walking, turning and wandering over a floor of twelve by twelve cells and checks
 * the act, heading and position that result. The first test turns a lone agent outside the world;
 * the others build the mesh, add and activate the agent, give an order and then let time pass. A
 * bare world update makes the agent decide without moving it, while the fixture's run also applies
 * walking and turning after each update.
 */
#include "ailib_fixture.h"

namespace {

using AI_Geometry::distanceXZ;

const std::vector<std::string> ROOM(12, std::string(12, '.'));
// A wall across x in [5, 6], z in [2, 10].
const std::vector<std::string> WALLED = {
    "............", "............", ".....#......", ".....#......", ".....#......", ".....#......",
    ".....#......", ".....#......", ".....#......", ".....#......", "............", "............"};

class AISteeringTest : public AITest
{
protected:
    AI_Agent* start(const std::vector<std::string>& rows, const vector3& position)
    {
        buildWorld(rows);
        AI_Agent* agent = addAgent(position);
        agent->setActive(true);
        return agent;
    }
    // Runs until the agent waits again, at most the given time.
    bool runUntilStopped(AI_Agent* agent, double seconds, const std::function<void()>& check = {})
    {
        // A wait that is to be retried also shows as WAIT, so isWaiting() must be false as well
        // before the agent counts as stopped. The check sees each frame, the last one included; 20
        // seconds allow about 400 frames.
        for (double t = 0.0; t < seconds; t += 0.05) {
            run(1);
            if (check)
                check();
            if (agent->getAct() == AI_Agent::WAIT && !agent->isWaiting())
                return true;
        }
        return false;
    }
};

TEST_F(AISteeringTest, TurnDirectionTakesTheShortWayWithoutWrapping)
{
    AI_Agent agent;
    agent.setTurnSpeed(1.0f);
    struct Case { float wanted, yaw, direction; };
    // From 0.5 to 6.0 the plain difference is 5.5 radians, more than half a turn, so the short way
    // is 0.78 backwards and the direction -1; from 6.0 to 0.5 it is +1. Equal angles give -1, not
    // 0.
    const Case cases[] = {{1.0f, 0.5f, 1}, {0.5f, 1.0f, -1}, {6.0f, 0.5f, -1}, {0.5f, 6.0f, 1}, {1.0f, 1.0f, -1}};
    for (const Case& c : cases) {
        agent.setRotation(vector3(0, c.yaw, 0));
        agent.turnTo(c.wanted);
        EXPECT_EQ(agent.getTurnDirection(), c.direction) << c.wanted << " from " << c.yaw;
        agent.stop();
    }
}

TEST_F(AISteeringTest, AWalkAcrossTheRoomArrivesAtTheGoal)
{
    AI_Agent* agent = start(ROOM, vector3(1.3f, 0, 1.4f));
    const vector3 goal(9.6f, 0, 7.7f);
    agent->walkTo(goal);
    ASSERT_TRUE(runUntilStopped(agent, 20.0));
    EXPECT_LT(distanceXZ(agent->getPosition(), goal), agent->getRadius() + 0.1f);
}

TEST_F(AISteeringTest, AWalkGoesAroundAWallWithoutEnteringIt)
{
    AI_Agent* agent = start(WALLED, vector3(2.3f, 0, 5.4f));
    const vector3 goal(9.6f, 0, 5.6f);
    agent->walkTo(goal);
    bool entered = false;
    const auto check = [&] {
        const vector3& p = agent->getPosition();
        // Tests the agent's centre with strict bounds, so sliding along x = 5 is not entering.
        entered = entered || (p.x > 5.0f && p.x < 6.0f && p.z > 2.0f && p.z < 10.0f);
    };
    ASSERT_TRUE(runUntilStopped(agent, 40.0, check));
    EXPECT_FALSE(entered);
    EXPECT_LT(distanceXZ(agent->getPosition(), goal), agent->getRadius() + 0.1f);
}

TEST_F(AISteeringTest, AShortWalkSteersAtTheGoalAtOnce)
{
    AI_Agent* agent = start(ROOM, vector3(2.3f, 0, 2.4f));
    agent->walkTo(vector3(3.3f, 0, 2.4f));
    world.update(0.05);
    ASSERT_EQ(agent->getWaypoints().Size(), 2);
    EXPECT_EQ(agent->getSteeringTarget(), vector3(3.3f, 0, 2.4f));
}

TEST_F(AISteeringTest, ABarrierOnTheWayFailsThePlan)
{
    AI_Agent* agent = start(ROOM, vector3(2.3f, 0, 2.4f));
    add(new AI_Obstacle, vector3(3.3f, 0, 2.4f))->setAIType(AI_Obstacle::TYPE_BARRIER);
    agent->walkTo(vector3(8.4f, 0, 2.4f));
    world.update(0.05);
    EXPECT_EQ(agent->getAct(), AI_Agent::WAIT);
}

TEST_F(AISteeringTest, ABarrierMetWhileWalkingStopsTheAgent)
{
    AI_Agent* agent = start(ROOM, vector3(2.3f, 0, 2.4f));
    agent->walkTo(vector3(10.4f, 0, 2.4f));
    run(20);
    ASSERT_EQ(agent->getAct(), AI_Agent::WALK);
    // Start and goal share their z, so +x is the way ahead. With radii of 0.5 each, 1.2 between
    // centres leaves a gap of 0.2.
    const vector3 ahead = agent->getPosition() + vector3(1.2f, 0, 0);
    add(new AI_Obstacle, ahead)->setAIType(AI_Obstacle::TYPE_BARRIER);
    run(1);
    EXPECT_EQ(agent->getAct(), AI_Agent::WAIT);
}

TEST_F(AISteeringTest, AGoalInsideAnObstacleIsReachedOnTouchingIt)
{
    AI_Agent* agent = start(ROOM, vector3(2.3f, 0, 2.4f));
    const vector3 rock(6.4f, 0, 2.4f);
    add(new AI_Obstacle, rock);
    agent->walkTo(rock);
    ASSERT_TRUE(runUntilStopped(agent, 20.0));
    const float gap = distanceXZ(agent->getPosition(), rock);
    // Two radii of 0.5 touch at 1.0; the range allows 0.1 of overlap and 0.3 of early stopping.
    EXPECT_GE(gap, 0.9f);
    EXPECT_LE(gap, 1.3f);
}

TEST_F(AISteeringTest, AnAgentSqueezedOnEverySideStops)
{
    AI_Agent* agent = start(ROOM, vector3(6.3f, 0, 6.4f));
    // Centres 30 degrees apart on a circle of radius 1 are 0.52 from each other, less than two
    // radii of 0.3, so the ring has no gap. The agent's own 0.5 plus 0.3 stays below 1, so it
    // starts without touching.
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * float(M_PI) / 6.0f;
        add(new AI_Obstacle, agent->getPosition() + vector3(std::cos(a), 0, std::sin(a)), 0.3f);
    }
    agent->wander();
    world.update(0.05);
    EXPECT_EQ(agent->getAct(), AI_Agent::WAIT);
    EXPECT_EQ(agent->getTurnDirection(), 0.0f);
}

TEST_F(AISteeringTest, WanderingTurnsTheHeadingAQuarterTurnPerSecondAtMost)
{
    AI_Agent* agent = start(ROOM, vector3(6.3f, 0, 6.4f));
    agent->setWalkSpeed(0.2f);
    agent->wander();
    // Wandering begins with a turn on the spot. At 3 radians per second half a turn takes about
    // 1.05 s, well within these 2 s.
    for (int i = 0; i < 40 && agent->getAct() != AI_Agent::WANDER; ++i)
        run(1);
    ASSERT_EQ(agent->getAct(), AI_Agent::WANDER);
    for (int i = 0; i < 20; ++i) {
        const vector3 before = AI_Geometry::normalizedXZ(agent->getHeading());
        run(1, 0.1);
        ASSERT_EQ(agent->getAct(), AI_Agent::WANDER);
        const vector3 after = AI_Geometry::normalizedXZ(agent->getHeading());
        // The bound is pi/4 radians per second, so 0.0785 for a step of 0.1 s, plus a small
        // tolerance. Rounding can push the dot product just past 1, where acos gives NaN, hence
        // the clamp.
        EXPECT_LE(std::acos(n_clamp(before.dot(after), -1.0f, 1.0f)), 0.1f * 0.7853982f + 1e-3f);
    }
}

TEST_F(AISteeringTest, AnAgentStandingInTheWayMakesTheWalkerWaitAndRetry)
{
    AI_Agent* agent = start(ROOM, vector3(2.3f, 0, 2.4f));
    agent->walkTo(vector3(10.4f, 0, 2.4f));
    run(20);
    ASSERT_EQ(agent->getAct(), AI_Agent::WALK);
    // At 0.85 the two bodies overlap, since their radii add up to 1.0. The newcomer is not
    // activated, so run() leaves it standing there.
    addAgent(agent->getPosition() + vector3(0.85f, 0, 0));
    run(1);
    EXPECT_EQ(agent->getAct(), AI_Agent::WAIT);
    EXPECT_TRUE(agent->isWaiting());
    EXPECT_EQ(agent->getPendingAct(), AI_Agent::WALK);
    // 61 frames make 3.05 s, by which time the wait has run out although the way is still blocked.
    run(61);
    EXPECT_NE(agent->getAct(), AI_Agent::WAIT);
}

}  // namespace

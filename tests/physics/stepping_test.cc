// Fixed steps, interpolated poses, sleeping and waking, freezing, and the
// repair or removal of broken poses.
#include "physics_fixture.h"
#include <cmath>
#include <limits>

namespace {

// Follows bodies through time: how a frame is cut into fixed steps, when bodies sleep and wake,
// and what happens to poses and velocities that can't be used. FallModel repeats the server's
// arithmetic beside it, so height and accumulator can be compared frame by frame. Other tests
// place a body or set its velocity directly, run frames and then read the agent, the object and
// the log. The last tests send a fast ball at a thin wall with a long frame and with short ones.
const std::string ground = creator("ground", "ground", vector3());

// The server's clock and ODE's integration of a free body that the space
// damps by -10 x its velocity before every step.
struct FallModel
{
    explicit FallModel(double height, double mass) : y(height), last(height), mass(mass) {}

    // One frame: the height the game object shows afterwards.
    double frame(double frameTime, int& steps)
    {
        const double h = ZRV_PHY_Server::STEP;
        steps = 0;
        accumulator += frameTime;
        // Steps run until the accumulator is negative, so the simulation ends up ahead of the time
        // shown. Starting from 0, a frame of 2.5 steps goes 2.5, 1.5, 0.5, -0.5 and takes three
        // steps.
        while (accumulator >= 0.0f) {
            last = y;
            // The damping uses the speed from before the step, rounded to float.
            const double force = -10.0 * float(v);
            // The velocity is updated first and the height then uses the new value. Swapping the
            // two lines would give another curve.
            v += h * (-9.81 + force / mass);
            y += h * v;
            accumulator -= ZRV_PHY_Server::STEP;
            steps++;
        }
        // With the accumulator between -STEP and 0, t lies between 0 and 1. An accumulator of -0.5
        // steps gives 0.5, halfway between the last two heights.
        const double t = std::clamp((accumulator + ZRV_PHY_Server::STEP) / ZRV_PHY_Server::STEP, 0.0f, 1.0f);
        return last + (y - last) * t;
    }

    // A float on purpose, because the test compares it with the server's accumulator almost bit
    // for bit.
    float accumulator = 0.0f;
    double y, last, v = 0.0, mass;
};

}  // namespace

class StepTest : public PhysicsTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(StepTest, FixedStepsAndTheInterpolatedPose)
{
    openLevel(creator("ball", "pellet", vector3(1, 100, 2), moving(vector3())));
    ZRV_GO_GameObject* ball = object("ball");
    // The start height matches the creator's, and the mass has to match the pellet's, since the
    // damping is divided by it.
    FallModel model(100.0, 5.0);
    for (int frame = 0; frame < 40; frame++) {
        int steps = 0;
        const double expected = model.frame(GetParam(), steps);
        server->trigger(space, GetParam());
        // An assertion that ends the test, because every frame after the first wrong one would
        // differ as well.
        ASSERT_NEAR(ball->getPosition().y, expected, 2e-3) << "frame " << frame;
        ASSERT_FLOAT_EQ(server->getStepAccumulator(), model.accumulator) << "frame " << frame;
        EXPECT_GE(server->getStepAccumulator(), -ZRV_PHY_Server::STEP);
        EXPECT_LT(server->getStepAccumulator(), 0.0f);
    }
    EXPECT_NEAR(ball->getPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(ball->getPosition().z, 2.0f, 1e-5);
    EXPECT_TRUE(ball->getQuaternionRotation().isidentity());
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, StepTest, ::testing::Values(0.005, 0.016, 0.1));

TEST_F(PhysicsTest, ABoxComesToRestAsleepAndWakesWhenHit)
{
    openLevel(ground + creator("crate", "crate", vector3(0.2f, 3, -0.4f), moving(vector3())) +
              creator("ball", "pellet", vector3(0.2f, 6, -0.4f)));
    ZRV_PHY_Agent* crate = agent("crate");
    EXPECT_TRUE(crate->isBodyEnabled());
    EXPECT_TRUE(inDynamicSpace("crate"));
    EXPECT_FALSE(agent("ball")->isBodyEnabled()) << "a body without velocities starts at rest";
    EXPECT_TRUE(inStaticSpace("ball"));

    // 250 frames of 0.016 s make 4 s, time enough to fall, settle and go to sleep.
    frames(250, 0.016);
    const vector3 rest = object("crate")->getPosition();
    EXPECT_NEAR(rest.y, 0.5f, 0.02f);
    EXPECT_NEAR(rest.x, 0.2f, 0.01f);
    EXPECT_NEAR(rest.z, -0.4f, 0.01f);
    EXPECT_FALSE(crate->isBodyEnabled());
    EXPECT_TRUE(inStaticSpace("crate"));

    agent("ball")->enableBody();
    bool woken = false;
    // Stops at the frame in which the crate wakes, so the flags below are read before another
    // frame runs. The limit of 120 frames allows 1.92 s.
    for (int frame = 0; frame < 120 && !woken; frame++) {
        server->trigger(space, 0.016);
        woken = crate->isBodyEnabled();
    }
    EXPECT_TRUE(woken);
    EXPECT_TRUE(inDynamicSpace("crate"));
    EXPECT_TRUE(crate->testFlags(ZRV_PHY_Agent::COLLIDED | ZRV_PHY_Agent::COLLIDED_BODY));

    frames(400, 0.016);
    EXPECT_FALSE(crate->isBodyEnabled());
    EXPECT_FALSE(agent("ball")->isBodyEnabled());
    EXPECT_NEAR(object("crate")->getPosition().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, AFrozenLevelDoesNotStep)
{
    openLevel(creator("ball", "pellet", vector3(0, 10, 0), moving(vector3(1, 0, 0))));
    frames(3, 0.016);
    const vector3 before = object("ball")->getPosition();
    const float accumulator = server->getStepAccumulator();
    level->freeze();
    frames(10, 0.05);
    EXPECT_EQ(object("ball")->getPosition().y, before.y);
    // Frozen time isn't saved up either, otherwise the first frame after unfreezing would catch up
    // on half a second.
    EXPECT_EQ(server->getStepAccumulator(), accumulator);
    level->unfreeze();
    frames(1, 0.05);
    EXPECT_LT(object("ball")->getPosition().y, before.y);
}

TEST_F(PhysicsTest, AnUndefinedPoseGoesBackWithoutItsUndefinedVelocity)
{
    openLevel(creator("ball", "pellet", vector3(0, 10, 0), moving(vector3(1, 0, 0))));
    frames(5, 0.016);
    ZRV_PHY_Agent* ball = agent("ball");
    // The pose the body must return to, taken before it is broken.
    const vector3 shown = ball->getTranslation();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ball->getBody()->SetPosition(vector3(nan, 3, 0));
    // The velocity is broken too: if it survived the repair, the next step would spoil the
    // position again.
    ball->getBody()->SetLinearVel(vector3(nan, 0, 0));
    frames(1, 0.016);
    EXPECT_NE(log().find("PHY_Server: Agent \"ball\" has undefined position and will be returned back to the previous "
                         "position.\n"),
              std::string::npos);
    EXPECT_EQ(ball->getBody()->GetPosition().x, shown.x);
    EXPECT_EQ(ball->getBody()->GetLinearVel().x, 0.0f);

    const size_t length = log().size();
    frames(10, 0.016);
    // A repair in any of these frames would write another line, so an unchanged length means none
    // was needed.
    EXPECT_EQ(log().size(), length) << "the body is whole again";
    EXPECT_TRUE(std::isfinite(object("ball")->getPosition().x));
}

// A saved speed the physics can't hold is refused, naming the level and the
// object: the body starts at rest and the level plays on.
TEST_F(PhysicsTest, AnUndefinedOrHugeStartVelocityIsRefused)
{
    // The value is script text, so it can hold expressions such as 0/0, which gives NaN, and -1/0,
    // which gives minus infinity.
    struct Case { const char* name; const char* key; const char* value; bool kept; };
    // 3e38 still fits a float, but its square doesn't, so the speed of such a vector overflows
    // although each component is finite.
    const Case cases[] = {
        {"nan", "linearvelocity", "0/0, 0, 0", false},
        {"inf", "linearvelocity", "0, -1/0, 0", false},
        {"fast", "linearvelocity", "3e38, 3e38, -3e38", false},
        {"spin", "angularvelocity", "3e38, 0, 0", false},
        {"brisk", "linearvelocity", "5, 0, 0", true},
    };
    std::string creators;
    float x = 0.0f;
    for (const Case& c : cases)
        creators += creator(c.name, "pellet", vector3(x += 3.0f, 10, 0),
                            luaBlock("zrvprmbody", "body",
                                     "call('setparamvector3', '" + std::string(c.key) + "', " + c.value + ")\n"));
    openLevel(creators);
    frames(20, 0.016);
    for (const Case& c : cases) {
        ZRV_PHY_Agent* pellet = agent(c.name);
        ASSERT_NE(pellet, nullptr) << c.name;
        const std::string line = "Level 'default_level': object '" + std::string(c.name) + "' has an undefined or too large " +
                                 c.key + " and starts at rest.\n";
        // The message must appear for the refused values and must be absent for the one that is
        // kept.
        EXPECT_EQ(log().find(line) != std::string::npos, !c.kept) << c.name;
        EXPECT_TRUE(std::isfinite(object(c.name)->getPosition().y)) << c.name;
        EXPECT_EQ(pellet->getLinearVelocity().x != 0.0f, c.kept) << c.name;
    }
}

struct OutOfLevelCase
{
    const char* name;
    vector3 position;
    bool removed;
};

void PrintTo(const OutOfLevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutOfLevelTest : public PhysicsTest, public ::testing::WithParamInterface<OutOfLevelCase>
{
};

TEST_P(OutOfLevelTest, ABodyFarOutIsRemovedAtTheNextFrame)
{
    openLevel(creator("ball", "pellet", vector3(0, 10, 0), moving(vector3(0, 1, 0))));
    ZRV_PHY_Agent* ball = agent("ball");
    ball->getBody()->SetPosition(GetParam().position);
    // Without gravity and velocity the body stays where it was put, which matters for the case 0.1
    // m inside the limit.
    ball->getBody()->SetGravityMode(false);
    ball->getBody()->SetLinearVel(vector3());
    level->trigger(1.0, 0.016, 1);
    EXPECT_EQ(log().find("falls out of level") != std::string::npos, GetParam().removed);
    EXPECT_NE(object("ball"), nullptr) << "removal waits for the next frame";
    // The first frame reports the body and the second takes the object away, so it can still be
    // found between the two.
    level->trigger(1.016, 0.016, 2);
    EXPECT_EQ(object("ball") == nullptr, GetParam().removed);
}

// The limit itself counts as outside: 35000 is removed and 34999.9 stays. It holds downwards along
// y as well.
INSTANTIATE_TEST_SUITE_P(Limits, OutOfLevelTest,
                         ::testing::Values(OutOfLevelCase{"AtTheLimit", vector3(35000.0f, 0, 0), true},
                                           OutOfLevelCase{"JustInside", vector3(34999.9f, 0, 0), false},
                                           OutOfLevelCase{"FarBelow", vector3(0, -35000.0f, 0), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A thin wall of level geometry at x = 5 that a fast ball crosses in one step.
class TunnellingTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        // Four corners and two triangles make a square of 10 by 10 m at x = 5, with no thickness.
        home.write("meshes/wall.n3d2", "type n3d2\nnumgroups 1\nnumvertices 4\nnumtris 2\nnumedges 0\n"
                                       "vertexcomps coord\ng 0 4 0 2 0 0\n"
                                       "v 5 -5 -5\nv 5 -5 5\nv 5 5 5\nv 5 5 -5\nt 0 1 2\nt 0 2 3\n");
        writePrototype("wall", luaBlock("zrvprmcollision", "collision",
                                        luaString("type", "polygonsoup") + luaString("mesh", "meshes:wall.n3d2")));
        openLevel(creator("wall", "wall", vector3()) + creator("ball", "pellet", vector3(0, 0, 0), moving(vector3(200, 0, 0))));
    }
};

TEST_F(TunnellingTest, ALongFrameStopsABodyBeforeSolidGeometry)
{
    // At 200 m/s a frame of 0.2 s would carry the ball about 40 m, far past the wall, if nothing
    // held it back.
    frames(1, 0.2);
    EXPECT_LT(agent("ball")->getBody()->GetPosition().x, 5.0f);
    EXPECT_LT(agent("ball")->getLinearVelocity().x, 0.0f) << "a twentieth of the impact is reflected";
    EXPECT_TRUE(agent("ball")->testFlags(ZRV_PHY_Agent::COLLIDED));
    EXPECT_TRUE(agent("wall")->testFlags(ZRV_PHY_Agent::COLLIDED));
}

TEST_F(TunnellingTest, ShortFramesLeaveTheGuardOff)
{
    // 13 frames of 0.016 s cover 0.208 s, about the same time as the single long frame, yet here
    // the ball gets through.
    frames(13, 0.016);
    EXPECT_GT(agent("ball")->getBody()->GetPosition().x, 5.0f);
}

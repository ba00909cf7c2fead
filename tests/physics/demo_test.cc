// The demo's start level through the level frame: a crate and a barrel fall
// and fall asleep, a ball rolls down the ramp into the crate on the ground,
// the crates and the ball placed at rest stay where they stand.
#include "physics_fixture.h"

TEST_F(PhysicsTest, TheDemoBodiesFallRollCollideAndSleep)
{
    boot();
    EXPECT_FALSE(agent("crate1")->isBodyEnabled()) << "placed at rest on the ground";
    EXPECT_TRUE(agent("ramp")->isSolid());
    const vector3 stacked = object("crate_b")->getPosition();
    bool crateHit = false;
    for (int frame = 0; frame < 300; frame++) {
        level->trigger(frame * 0.016, 0.016, frame + 1);
        crateHit = crateHit || agent("crate1")->isBodyEnabled();
    }
    EXPECT_TRUE(crateHit);
    EXPECT_GT(object("crate1")->getPosition().z, -3.35f) << "pushed by the ball";
    EXPECT_GT(object("ball")->getPosition().z, -5.0f) << "rolled down the ramp";
    EXPECT_LT(object("ball")->getPosition().y, 1.0f);
    EXPECT_NEAR(object("crate2")->getPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(object("barrel")->getPosition().y, 0.5f, 0.02f) << "standing on its end";
    EXPECT_EQ(object("crate_b")->getPosition().y, stacked.y);
    for (const char* name : {"crate1", "crate2", "ball", "barrel", "crate_b"})
        EXPECT_FALSE(agent(name)->isBodyEnabled()) << name << " sleeps";
    EXPECT_EQ(log().find("ODE"), std::string::npos) << log();
}

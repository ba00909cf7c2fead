// Rays, the mouse ray, shape collections and explosion pushes against a
// known scene, before anything has moved.
#include "physics_fixture.h"
#include "gfx/ngfxserver2.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include <algorithm>

namespace {

// Asks the physics server for hits along rays, along lines and inside shapes, and compares
// objects, distances and counts with values worked out from the scene that SetUp opens. Ray tests
// go through the ray helper, while line and shape tests fill a hit array that countOf and find
// search by object name. Line queries add to that array and shape queries empty it first, so the
// order of calls decides the expected counts. The explosion test also runs a frame, after it has
// read the force.
int countOf(const ZRV_PHY_Server::HitArray& hits, const char* name)
{
    return int(std::count_if(hits.begin(), hits.end(),
                             [&](const ZRV_PHY_Server::Hit& hit) { return std::string(hit.object->GetName()) == name; }));
}

// Returns the first hit on the named object, or null if there is none. The pointer leads into the
// array itself, so use it before another query changes that array.
const ZRV_PHY_Server::Hit* find(const ZRV_PHY_Server::HitArray& hits, const char* name)
{
    for (const ZRV_PHY_Server::Hit& hit : hits)
        if (std::string(hit.object->GetName()) == name)
            return &hit;
    return nullptr;
}

// The rotation goes in before the translation, so a shape turns about its own centre and still
// ends up at position.
matrix44 at(const vector3& position, const quaternion& rotation = quaternion())
{
    matrix44 m(rotation);
    m.translate(position);
    return m;
}

}  // namespace

// Level geometry: the ground, a wall at x 9.5 to 10.5 and a far wall at 60,
// a ray-transparent ghost at x = 5, a marble; bodies: a crate asleep at
// x = -3 and a ball awake at the marble's place.
class QueryTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        const std::string sphere = luaString("type", "sphere");
        // A block is 1 by 4 by 4 about its centre, so the one at (10, 2, 0) spans x 9.5 to 10.5, y
        // 0 to 4 and z -2 to 2.
        writePrototype("block", luaBlock("zrvprmcollision", "collision",
                                         luaString("type", "box") + luaVector3("lenghts", vector3(1, 4, 4))));
        writePrototype("ghost", luaBlock("zrvprmcollision", "collision",
                                         sphere + luaFloat("radius", 0.5f) + luaBool("transparency", true)));
        writePrototype("marble", luaBlock("zrvprmcollision", "collision", sphere + luaFloat("radius", 0.3f)));
        // The prototypes must be written before the level opens. The ball is given a velocity of
        // zero and so starts awake, while the crate has none and starts asleep.
        openLevel(creator("ground", "ground", vector3()) + creator("wall", "block", vector3(10, 2, 0)) +
                  creator("farwall", "block", vector3(60, 2, 0)) + creator("ghost", "ghost", vector3(5, 1, 0)) +
                  creator("marble", "marble", vector3(0, 1, -5)) + creator("crate", "crate", vector3(-3, 0.5f, 0)) +
                  creator("ball", "pellet", vector3(0, 1, -5), moving(vector3())));
    }

    ZRV_GO_GameObject* ray(const vector3& origin, const vector3& direction, int mode, vector3& position,
                           vector3* normal = nullptr)
    {
        return server->getRayCollision(space, origin, direction, position, normal, mode);
    }
};

TEST_F(QueryTest, RaysSeeTransparentObjectsOnlyWhenAsked)
{
    vector3 position, normal;
    // At y = 1 the ray passes through the middle of the ghost, x 4.5 to 5.5, and must carry on to
    // the wall's face at 9.5.
    EXPECT_EQ(ray(vector3(0, 1, 0), vector3(1, 0, 0), 0, position, &normal), object("wall"));
    EXPECT_NEAR(position.x, 9.5f, 1e-4f);
    // The absolute value leaves open which way along x the normal points.
    EXPECT_NEAR(std::fabs(normal.x), 1.0f, 1e-4f);
    EXPECT_EQ(ray(vector3(0, 1, 0), vector3(1, 0, 0), ZRV_PHY_Server::INCLUDE_TRANSPARENT, position), object("ghost"));
    EXPECT_NEAR(position.x, 4.5f, 1e-4f);
}

TEST_F(QueryTest, ARayReachesAHundredMetresWhateverItsDirectionsLength)
{
    // The far wall's face is 39.5 m from the origin of the ray. If the direction's length scaled
    // the reach, 0.1 would give 10 m and miss it.
    for (float length : {0.1f, 1.0f, 5.0f}) {
        vector3 position;
        EXPECT_EQ(ray(vector3(20, 1, 0), vector3(length, 0, 0), 0, position), object("farwall")) << length;
        EXPECT_NEAR(position.x, 59.5f, 1e-4f);
    }
    vector3 position;
    // At y = 3 the ray clears the crate and the ghost, and 100 m from x = -90 ends at 10, just
    // past the wall's face at 9.5. From -91 it ends at 9, short of it.
    EXPECT_EQ(ray(vector3(-90, 3, 0), vector3(1, 0, 0), 0, position), object("wall")) << "99.5 m away";
    EXPECT_EQ(ray(vector3(-91, 3, 0), vector3(1, 0, 0), 0, position), nullptr) << "100.5 m away";
    const vector3 untouched(7, 7, 7);
    // A miss must leave the caller's position as it was, so it is filled with a value that no hit
    // here would give.
    position = untouched;
    EXPECT_EQ(ray(vector3(0, 1, 0), vector3(0, 1, 0), 0, position), nullptr);
    EXPECT_EQ(position.x, untouched.x);
    EXPECT_EQ(server->getLineCollision(space, line3(vector3(2, 1, 0), vector3(2, 1, 0)), position, nullptr, 0), nullptr)
        << "a line of no length";
}

TEST_F(QueryTest, EqualDepthsPreferTheDynamicSpace)
{
    ASSERT_TRUE(inDynamicSpace("ball"));
    ASSERT_TRUE(inStaticSpace("marble"));
    vector3 position;
    // Ball and marble share centre and radius, so both surfaces lie at z = -5 + 0.3 = -4.7 and
    // depth alone can't choose between them.
    EXPECT_EQ(ray(vector3(0, 1, 0), vector3(0, 0, -1), 0, position), object("ball"));
    EXPECT_NEAR(position.z, -4.7f, 1e-4f);
}

TEST_F(QueryTest, ALineCollectsEveryHitAndKeepsWhatTheArrayHeld)
{
    ZRV_PHY_Server::HitArray hits;
    const line3 low(vector3(-10, 0.3f, 0), vector3(70, 0.3f, 0));
    // At y = 0.3 the line crosses the crate and both walls but runs below the ghost, whose lowest
    // point is y = 0.5. The wall's distance is 9.5 + 10 = 19.5.
    EXPECT_EQ(server->getLineCollisions(space, low, hits, 0), 3);
    EXPECT_EQ(countOf(hits, "crate"), 1);
    EXPECT_EQ(countOf(hits, "wall"), 1);
    EXPECT_NEAR(find(hits, "wall")->distance, 19.5f, 1e-3f);
    // The return value is the size of the array, not the number of new hits: 3 kept and 3 added
    // give 6.
    EXPECT_EQ(server->getLineCollisions(space, low, hits, 0), 6);

    hits.Clear();
    const line3 high(vector3(-10, 1.2f, 0), vector3(70, 1.2f, 0));
    // At y = 1.2 the line passes over the crate, whose top is at 1, so the two walls remain. The
    // next call adds both walls and the ghost: 2 + 3 = 5.
    EXPECT_EQ(server->getLineCollisions(space, high, hits, 0), 2);
    EXPECT_EQ(server->getLineCollisions(space, high, hits, ZRV_PHY_Server::INCLUDE_TRANSPARENT), 5);
    EXPECT_EQ(countOf(hits, "ghost"), 1);
}

TEST_F(QueryTest, ShapesFindStaticSleepingAndAwakeObjects)
{
    ZRV_PHY_Server::HitArray hits;
    // This entry would make the count 3 if the query kept it, and find would then read a name
    // through its null object.
    hits.Append(ZRV_PHY_Server::Hit{nullptr, 0.0f});
    ASSERT_TRUE(inStaticSpace("crate"));
    EXPECT_EQ(server->getSphereCollisions(space, vector3(-3, 0.5f, 1.2f), 1.0f, hits), 2) << "the array is emptied";
    ASSERT_NE(find(hits, "crate"), nullptr);
    // The distance runs from the sphere's centre to the surface of the crate: 1.2 - 0.5 = 0.7.
    EXPECT_NEAR(find(hits, "crate")->distance, 0.7f, 1e-4f);
    EXPECT_NE(find(hits, "ground"), nullptr);

    EXPECT_EQ(server->getSphereCollisions(space, vector3(0, 1, -5), 0.5f, hits), 2);
    EXPECT_NE(find(hits, "ball"), nullptr);
    EXPECT_NE(find(hits, "marble"), nullptr);

    // The box reaches from x = 8.4 to 9.6 and so overlaps the wall by 0.1.
    EXPECT_EQ(server->getBoxCollisions(space, at(vector3(9, 2, 0)), vector3(1.2f, 1, 1), hits), 1);
    EXPECT_EQ(hits[0].object, object("wall"));
    EXPECT_EQ(server->getBoxCollisions(space, at(vector3(30, 10, 30)), vector3(1, 1, 1), hits), 0);

    // a capsule's axis is its local z
    EXPECT_EQ(server->getCapsuleCollisions(space, at(vector3(-3, 0.5f, 1.3f)), 0.3f, 1.2f, hits), 1);
    // The length leaves out the round ends: the capsule reaches down to z = 1.3 - 0.6 - 0.3 = 0.4,
    // inside the crate's face at 0.5.
    EXPECT_EQ(hits[0].object, object("crate"));
    quaternion across;
    across.set_rotate_y(N_PI * 0.5f);
    // Turned to lie along x, the capsule reaches no nearer than z = 1.3 - 0.3 = 1.0 and misses the
    // crate.
    EXPECT_EQ(server->getCapsuleCollisions(space, at(vector3(-3, 0.5f, 1.3f), across), 0.3f, 1.2f, hits), 0);

    EXPECT_EQ(server->getSphereCollisions(space, vector3(-3, 0.5f, 1.2f), -1.0f, hits), 0);
    EXPECT_NE(log().find("refused a shape query of negative size"), std::string::npos);
}

TEST_F(QueryTest, AnExplosionPushesBodiesAwayByTheirDistanceAndWakesThem)
{
    ZRV_PHY_Server::HitArray scratch;
    ZRV_PHY_Agent* crate = agent("crate");
    ASSERT_FALSE(crate->isBodyEnabled());
    server->applyExplosion(space, vector3(-3, 0.5f, 1.5f), 4.0f, 1000.0f, scratch);
    // The force is read before a frame runs, because ODE clears a body's accumulated force when it
    // steps.
    const dReal* force = dBodyGetForce(crate->getBody()->GetId());
    EXPECT_NEAR(force[0], 0.0, 1e-3);
    EXPECT_NEAR(force[1], 0.0, 1e-3);
    // The push falls off with the distance to the crate's surface, not its centre: 1.5 - 0.5 =
    // 1.0, so 1000 * (1 - 1.0 / 4.0) = 750, pointing away along -z.
    EXPECT_NEAR(force[2], -750.0, 1e-2);
    EXPECT_TRUE(crate->isBodyEnabled());
    frames(1, 0.016);
    EXPECT_TRUE(inDynamicSpace("crate"));
    EXPECT_LT(object("crate")->getPosition().z, 0.0f);
}

TEST_F(QueryTest, TheMouseRayRunsThroughTheCurrentCamera)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    nCamera2 camera;
    camera.SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 500.0f);
    gfx->SetCamera(camera);
    // looking straight down from 20 m
    matrix44 world(vector4(1, 0, 0, 0), vector4(0, 0, -1, 0), vector4(0, 1, 0, 0), vector4(2, 20, 3, 1));
    // The view transform is the inverse of the camera's place in the world.
    matrix44 view = world;
    view.invert();
    gfx->SetTransform(nGfxServer2::View, view);

    line3 line;
    server->getMouseRay(0.5f, 0.5f, line);
    // The line runs from the near plane to the far plane: 20 - 0.1 = 19.9 and 20 - 500 = -480.
    EXPECT_NEAR(line.start().y, 19.9f, 1e-4f);
    EXPECT_NEAR(line.end().y, -480.0f, 1e-2f);
    EXPECT_NEAR(line.end().x, 2.0f, 1e-3f);

    const nCmdProto* proto = server->GetClass()->FindCmdByName("getmouseraycollision");
    ASSERT_NE(proto, nullptr);
    auto run = [&](float x, float y) {
        nCmd cmd(proto);
        // Arguments go in by position: the space first, then the two screen coordinates.
        cmd.In()->SetO(space);
        cmd.In()->SetF(x);
        cmd.In()->SetF(y);
        server->Dispatch(&cmd);
        return vector3(cmd.GetOutArg(0)->GetF(), cmd.GetOutArg(1)->GetF(), cmd.GetOutArg(2)->GetF());
    };
    const vector3 hit = run(0.5f, 0.5f);
    EXPECT_NEAR(hit.x, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.z, 3.0f, 1e-3f);

    // looking up, the ray meets nothing: the command answers zero, not the last hit
    world = matrix44(vector4(1, 0, 0, 0), vector4(0, 0, 1, 0), vector4(0, -1, 0, 0), vector4(2, 20, 3, 1));
    view = world;
    view.invert();
    gfx->SetTransform(nGfxServer2::View, view);
    const vector3 miss = run(0.5f, 0.5f);
    // The hit before was at (2, 0, 3), so x and z would show a stale answer, while y was zero
    // already.
    EXPECT_EQ(miss.x, 0.0f);
    EXPECT_EQ(miss.y, 0.0f);
    EXPECT_EQ(miss.z, 0.0f);
}

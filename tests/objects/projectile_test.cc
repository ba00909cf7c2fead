// Projectiles and explosions in a level: ageing, contacts by kind, homing,
// the creator a projectile turns back into, and the blast, effect and
// removal of explosions.
#include "level_fixture.h"
#include "ZRV_GO_Explosion.h"
#include "ZRV_GO_Projectile.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Explosion.h"
#include "misc/nparticleserver.h"
#include "scene/nparticleshapenode.h"
#include "scene/nsceneserver.h"
#include <cmath>
#include <vector>

namespace {

// The keys are lines made by the helpers below and must end in a newline, because the closing
// sel('..') follows them directly. That last step returns to the parent, so blocks joined with +
// become siblings and not children of each other.
std::string block(const char* module, const char* name, const std::string& keys)
{
    return std::string("new('") + module + "', '" + name + "')\nsel('" + name + "')\n" + keys + "sel('..')\n";
}
std::string text(const char* key, const std::string& value)
{
    return std::string("call('setparamstring', '") + key + "', '" + value + "')\n";
}
// std::to_string writes six decimals, so 0.1 becomes 0.100000 and anything finer than a millionth
// is lost.
std::string number(const char* key, double value)
{
    return std::string("call('setparamfloat', '") + key + "', " + std::to_string(value) + ")\n";
}
std::string on(const char* key) { return std::string("call('setparambool', '") + key + "', true)\n"; }

// A small ball of 1 kg.
const std::string kPhysics =
    block("zrvprmcollision", "collision", text("type", "sphere") + number("radius", 0.1)) +
    block("zrvprmbody", "body", text("type", "sphere") + number("radius", 0.1) + number("mass", 1));

// The emission lasts 1 s and each particle 0.5 s, so the last particle is gone about 1.5 s after
// the start. The removal test's bounds of 1.4 and 1.7 s rest on these two values.
const char* kSparks = R"(-- $parser:nluaserver$ $class:ntransformnode$
new('nparticleshapenode', 'sparks')
sel('sparks')
    call('setemissionduration', 1.0)
    call('setparticlelifetime', 0.5)
    call('setemissionrate', 40)
sel('..')
)";
// A model that loads but holds no nparticleshapenode, which is what the last test needs.
const char* kDud = R"(-- $parser:nluaserver$ $class:ntransformnode$
new('ntransformnode', 'smoke')
)";

// Homing tests place their targets relative to this point, so the distance in a case holds only
// while the projectile is still here when its update runs.
const vector3 kOpenSpot(6.0f, 3.0f, 6.0f);

// The comparison is strict and gives false for a length that is not a number, so a broken pose
// fails the check.
bool near(const vector3& a, const vector3& b, float tolerance = 1e-4f)
{
    return (a - b).len() < tolerance;
}

}  // namespace

class ProjectileTest : public LevelTest
{
protected:
    // The base class goes first, since the home folder and writePrototype come from it. The
    // explosion prototypes name the model files, so both have to exist before a test places an
    // explosion.
    void SetUp() override
    {
        LevelTest::SetUp();
        home.write("models/fx/sparks.n2", kSparks);
        home.write("models/fx/dud.n2", kDud);
        const std::string sparks = text("model", "models:fx/sparks.n2");
        // The push test depends on the radius of 5: its balls lie 1.5 and 6 away from the centre,
        // one on each side of that limit.
        writePrototype("blast", block("zrvprmexplosion", "explosion", sparks + number("radius", 5) + number("impulse", 4000)));
        writePrototype("boom", block("zrvprmexplosion", "explosion", sparks + number("radius", 1)) +
                                   block("zrvprmsound", "sound", text("sound", "sounds:ambient/hum.wav")));  // 4 s
        writePrototype("dud", block("zrvprmexplosion", "explosion", text("model", "models:fx/dud.n2")));
    }

    // A projectile of its own prototype, at the open spot.
    ZRV_GO_Projectile* projectile(const char* name, const std::string& keys, bool physical = true)
    {
        // The name serves for both the prototype and the object, so two projectiles in one test
        // need different names. Passing false for physical leaves out the collision and body
        // blocks. The type is checked with EXPECT because ASSERT macros need a function that
        // returns void.
        writePrototype(name, block("zrvprmprojectile", "projectile", keys) + (physical ? kPhysics : ""));
        ZRV_GO_GameObject* object = place(name, name);
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::PROJECTILE);
        moveTo(object, kOpenSpot);
        return static_cast<ZRV_GO_Projectile*>(object);
    }
    ZRV_GO_Explosion* explosion(const char* name, const char* prototype, const vector3& position)
    {
        ZRV_GO_GameObject* object = place(name, prototype);
        EXPECT_TRUE(object && object->getType() == ZRV_GO_GameObject::EXPLOSION);
        moveTo(object, position);
        return static_cast<ZRV_GO_Explosion*>(object);
    }
    // The translation has to be set before the push, as the push hands the object's current
    // transform to its agents. Without it physics would go on with the old place.
    static void moveTo(ZRV_GO_GameObject* object, const vector3& position)
    {
        object->setTranslation(position);
        object->pushTransformToAgents();
    }
    // The cast is unchecked. The tests call it only on projectiles made with kPhysics.
    static ZRV_PHY_Agent* physics(ZRV_GO_GameObject* object)
    {
        return static_cast<ZRV_PHY_Agent*>(object->getPhysicalAgent());
    }
    // One update outside the level frame, as a holder would run it.
    void update(ZRV_GO_GameObject* object, double frame_time)
    {
        // Raising the counter first gives each call a new frame number. The absolute time advances
        // by 0.02 per call whatever frame_time says, so a test can age an object by 0.25 s in one
        // update.
        frameNumber++;
        object->update(frameNumber * 0.02, frame_time, frameNumber);
    }
    // Explosions are found among the direct children of the level's scene node. The cast relies on
    // each of these children being a game object.
    std::vector<ZRV_GO_Explosion*> explosions()
    {
        std::vector<ZRV_GO_Explosion*> found;
        for (nRoot* child = level->getSceneNode()->GetHead(); child; child = child->GetSucc())
            if (static_cast<ZRV_GO_GameObject*>(child)->getType() == ZRV_GO_GameObject::EXPLOSION)
                found.push_back(static_cast<ZRV_GO_Explosion*>(child));
        return found;
    }
    // The creator the object turns into, made in a folder of its own.
    static ZRV_PRM_Creator* save(ZRV_GO_GameObject* object, const char* folder)
    {
        const nString path = nString::Printf("/test_saved/%s", folder);
        // A folder left by an earlier call with the same name is released, so creators saved there
        // are gone afterwards. Tests that compare several saves therefore use different folder
        // names.
        if (nRoot* earlier = nKernelServer::Instance()->Lookup(path.Get()))
            earlier->Release();
        // The guard makes the new folder the current one, where createCreator puts its node, and
        // restores the previous one when the function returns.
        nCwdGuard guard(nKernelServer::Instance()->New("nroot", path.Get()));
        return object->createCreator();
    }
    // Whether the last level frame drew a context of that root at that place.
    static bool drawn(nSceneNode* root, const vector3& position)
    {
        // Root and position must both match, since objects with the same model can share its root.
        // The root alone could belong to another object's context.
        nSceneServer* scene = nSceneServer::Instance();
        for (int i = 0; i < scene->GetNumAttachedContexts(); i++) {
            const nRenderContext& context = scene->GetAttachedContext(i);
            if (context.GetRootNode() == root && near(context.GetTransform().pos_component(), position))
                return true;
        }
        return false;
    }
    // Level frames with the particles advanced as the main loop does.
    void framesWithParticles(int count, double step = 0.02)
    {
        // Particles and level move in equal steps, one frame at a time, so emission and particle
        // life can be compared with the seconds that the level has run.
        for (int i = 0; i < count; i++) {
            nParticleServer::Instance()->Advance(float(step));
            frames(1, step);
        }
    }
};

// ---- projectiles ----

TEST_F(ProjectileTest, ExplodesWhenItsLifetimeRunsOutInItsOwnTime)
{
    struct Case
    {
        double lifetime;
        double time_scale;
        int updates;  // until it explodes; 0 = never
    };
    // Each update lasts 0.25 s, so 3 s take 12 updates. At half time scale an update ages the
    // grenade by 0.125 s, which makes 24. These fractions are exact in binary, so no rounding
    // shifts the count. A lifetime of 0 means no limit.
    const Case cases[] = {{3.0, 1.0, 12}, {3.0, 0.5, 24}, {0.0, 1.0, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const nString name = nString::Printf("grenade%d", n++);
        ZRV_GO_Projectile* grenade = projectile(name.Get(), text("type", "grenade") + number("lifetime", c.lifetime), false);
        grenade->setTimeScale(c.time_scale);
        int updates = 0;
        // The cap ends the case without a lifetime: after 100 updates, 25 s, the grenade is still
        // whole and the count is reported as 0.
        while (!grenade->hasExploded() && updates < 100) {
            update(grenade, 0.25);
            updates++;
        }
        EXPECT_EQ(grenade->hasExploded() ? updates : 0, c.updates);
        if (!grenade->hasExploded())
            continue;
        // without an explosion creator it only goes away
        nRef<ZRV_GO_GameObject> kept(grenade);
        // The exploded grenade outlives its own update, so hasExploded can still be asked. The
        // level frame is what removes it, and the reference then turns invalid.
        frames(1);
        EXPECT_FALSE(kept.isvalid());
        EXPECT_TRUE(explosions().empty());
    }
}

TEST_F(ProjectileTest, ContactExplodesRocketsAtOnceAndArrowsInTheNextUpdate)
{
    struct Case
    {
        const char* kind;
        int updates;  // after the contact until it explodes; -1 = never
    };
    const Case cases[] = {{"rocket", 0}, {"arrow", 1}, {"grenade", -1}, {"generic", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ZRV_GO_Projectile* shot = projectile(c.kind, text("type", c.kind));
        // The flag is set once by hand in place of a real contact. A rocket explodes in the update
        // right below and leaves the loop unused, giving 0. An arrow needs one pass of the loop,
        // giving 1. The other two kinds last through all 50.
        physics(shot)->setFlags(ZRV_PHY_Agent::COLLIDED);
        update(shot, 0.02);
        int updates = 0;
        while (!shot->hasExploded() && updates < 50) {
            update(shot, 0.02);
            updates++;
        }
        EXPECT_EQ(shot->hasExploded() ? updates : -1, c.updates);
    }
}

TEST_F(ProjectileTest, ARocketExplodesWhereItLandsAndIsGoneInTheNextFrame)
{
    ZRV_GO_Projectile* rocket = projectile("rocket", text("type", "rocket") + text("prototype", "prototypes:blast.n2"));
    moveTo(rocket, vector3(6.0f, 0.6f, 6.0f));
    physics(rocket)->enableBody();  // bodies start asleep; a gun gives its shot a velocity
    nRef<ZRV_GO_GameObject> kept(rocket);
    // A hundred frames of 0.02 s give the rocket two seconds to fall, and the loop stops in the
    // frame of the explosion so that the rocket can still be examined.
    for (int i = 0; i < 100 && !rocket->hasExploded(); i++)
        frames(1);
    ASSERT_TRUE(rocket->hasExploded());
    // It started at a height of 0.6 and has a radius of 0.1, so a centre below 0.2 shows that it
    // exploded at the ground and not in the air.
    EXPECT_LT(rocket->getPosition().y, 0.2f);

    const std::vector<ZRV_GO_Explosion*> made = explosions();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->isDetonated());
    // rfind with position 0 tests only the beginning of the name, which leaves the automatic
    // number open.
    EXPECT_EQ(std::string(made[0]->GetName()).rfind("explosion(auto", 0), 0u);
    // This comparison must come before the next frame, which releases the rocket.
    EXPECT_TRUE(near(made[0]->getPosition(), rocket->getPosition()));
    frames(1);
    EXPECT_FALSE(kept.isvalid());
}

TEST_F(ProjectileTest, ARocketWhoseLifetimeEndsAtItsContactExplodesOnce)
{
    ZRV_GO_Projectile* rocket = projectile("rocket", text("type", "rocket") + number("lifetime", 0.1) +
                                                         text("prototype", "prototypes:blast.n2"));
    physics(rocket)->setFlags(ZRV_PHY_Agent::COLLIDED);
    // One step of 0.2 s passes the lifetime of 0.1 s while the contact flag is set, so both causes
    // meet in the same update and may make only one explosion.
    update(rocket, 0.2);
    EXPECT_TRUE(rocket->hasExploded());
    EXPECT_EQ(explosions().size(), 1u);
}

TEST_F(ProjectileTest, HomingTurnsTheVelocityByTheShareOfTheWayLeft)
{
    struct Case
    {
        float distance;
        float fraction;
    };
    // frame time 0.02 at speed 20: 0.02 / (distance / 20) * 1.1, at most 1
    const Case cases[] = {{10.0f, 0.044f}, {0.2f, 1.0f}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const nString name = nString::Printf("homer%d", n++);
        ZRV_GO_Projectile* homer = projectile(name.Get(), text("type", "rocket") + number("linearvelocity", 5));
        ZRV_GO_GameObject* target = place((name + "_target").Get(), "marker");
        // The target lies along z while the projectile flies along x, so the whole turn is a right
        // angle and the expected angle is the fraction of it, about 0.069 radians in the first
        // case.
        moveTo(target, kOpenSpot + vector3(0.0f, 0.0f, c.distance));
        homer->setTarget(target);
        physics(homer)->setLinearVelocity(vector3(20.0f, 0.0f, 0.0f));
        update(homer, 0.02);

        const vector3 velocity = physics(homer)->getLinearVelocity();
        EXPECT_NEAR(velocity.len(), 20.0f, 1e-3f);
        // Rounding can push the quotient slightly above 1, where acos gives no number, hence the
        // clamp.
        const float turned = std::acos(n_clamp(velocity.x / velocity.len(), -1.0f, 1.0f));
        EXPECT_NEAR(turned, c.fraction * float(M_PI_2), 1e-3f);
        EXPECT_GT(velocity.z, 0.0f);
        // The local x axis is the projectile's front. Turning the velocity alone would not be
        // enough: the pose has to follow it.
        vector3 facing = homer->getQuaternionRotation().rotate(vector3(1.0f, 0.0f, 0.0f));
        EXPECT_TRUE(near(facing * 20.0f, velocity, 1e-2f));
    }
}

TEST_F(ProjectileTest, PassingItsTargetAfterComingCloseMakesItExplode)
{
    struct Case
    {
        float closest;
        float then;
        bool explodes;
    };
    // Moving from 2 to 3.5 or from 3 to 4.6 away counts as having passed, while 2 to 2.9 does not.
    // In the last case the distance grows by the same ratio as in the first, but an approach to 4
    // was not close enough.
    const Case cases[] = {{2.0f, 3.5f, true}, {2.0f, 2.9f, false}, {3.0f, 4.6f, true}, {4.0f, 7.0f, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const nString name = nString::Printf("homer%d", n++);
        ZRV_GO_Projectile* homer = projectile(name.Get(), text("type", "rocket") + number("linearvelocity", 5));
        ZRV_GO_GameObject* target = place((name + "_target").Get(), "marker");
        homer->setTarget(target);
        physics(homer)->setLinearVelocity(vector3(0.0f, 0.0f, 1.0f));
        moveTo(target, kOpenSpot + vector3(0.0f, 0.0f, c.closest));
        update(homer, 0.02);
        EXPECT_FALSE(homer->hasExploded());
        // The second offset starts at the projectile's present position, so the distance is
        // exactly the one in the case.
        moveTo(target, homer->getPosition() + vector3(0.0f, 0.0f, c.then));
        update(homer, 0.02);
        EXPECT_EQ(homer->hasExploded(), c.explodes);
    }
}

// A projectile at rest, or right at its target, has no direction to turn to
// and keeps its pose instead of taking a broken one.
TEST_F(ProjectileTest, TurnsOnlyWhereThereIsADirection)
{
    ZRV_GO_GameObject* target = place("post", "marker");
    struct Case
    {
        const char* keys;
        vector3 velocity;
        vector3 target_offset;
        vector3 facing;
    };
    // The velocity (3, -4, 0) has length 5 and gives the direction (0.6, -0.8, 0). The other three
    // cases have no velocity or no way to the target, so the initial front along x stays.
    const Case cases[] = {
        {"lock", vector3(3.0f, -4.0f, 0.0f), vector3(), vector3(0.6f, -0.8f, 0.0f)},
        {"lock", vector3(), vector3(), vector3(1.0f, 0.0f, 0.0f)},
        {"homing", vector3(), vector3(0.0f, 0.0f, 5.0f), vector3(1.0f, 0.0f, 0.0f)},
        {"homing", vector3(20.0f, 0.0f, 0.0f), vector3(), vector3(1.0f, 0.0f, 0.0f)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const bool homing = std::string(c.keys) == "homing";
        const nString name = nString::Printf("shot%d", n++);
        ZRV_GO_Projectile* shot = projectile(name.Get(), homing ? number("linearvelocity", 5) : on("lock"));
        if (homing) {
            shot->setTarget(target);
            moveTo(target, kOpenSpot + c.target_offset);
        }
        physics(shot)->setLinearVelocity(c.velocity);
        update(shot, 0.02);
        const vector3 facing = shot->getQuaternionRotation().rotate(vector3(1.0f, 0.0f, 0.0f));
        EXPECT_TRUE(near(facing, c.facing)) << facing.x << " " << facing.y << " " << facing.z;
        EXPECT_TRUE(near(physics(shot)->getLinearVelocity(), c.velocity));
        EXPECT_FALSE(shot->hasExploded());
    }
}

TEST_F(ProjectileTest, AStoredProjectileKeepsItsAgeAndFindsItsTargetAgain)
{
    ZRV_GO_GameObject* target = place("post", "marker");
    ZRV_GO_Projectile* homer = projectile("homer", text("type", "rocket") + number("linearvelocity", 5));
    ZRV_PRM_Creator* fresh = save(homer, "fresh");
    ASSERT_NE(fresh, nullptr);
    // With no age and no target there is nothing to keep, so the creator has no projectile block.
    EXPECT_EQ(fresh->Find("projectile"), nullptr);
    fresh->Release();

    homer->setTarget(target);
    // Four updates of 0.25 s make the age of exactly 1 that the saved state must hold.
    for (int i = 0; i < 4; i++)
        update(homer, 0.25);
    ZRV_PRM_Creator* stored = save(homer, "stored");
    ASSERT_NE(stored, nullptr);
    auto* saved = static_cast<ZRV_PRM_Parameters*>(stored->Find("projectile"));
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->getParam(ZRV_PRM_Parameters::P_STATE).getFloat(), 1.0f);
    EXPECT_STREQ(saved->getParam(ZRV_PRM_Parameters::P_GAMEOBJECT).getString().Get(), "post");

    // The first homer is still in the level under its own name, so the copy gets another one
    // before it is added.
    stored->SetName("reloaded");
    nArray<nRef<ZRV_GO_GameObject>> made;
    ASSERT_TRUE(level->addGameObjects(stored, &made));
    ASSERT_EQ(made.Size(), 1);
    auto* reloaded = static_cast<ZRV_GO_Projectile*>(made[0].get());
    EXPECT_DOUBLE_EQ(reloaded->getAge(), 1.0);
    // The age is restored at creation, but the target is only a name until the first update looks
    // it up.
    EXPECT_EQ(reloaded->getTarget(), nullptr);
    // saved again before it flew, it keeps the name it has not looked up yet
    ZRV_PRM_Creator* again = save(reloaded, "again");
    ASSERT_NE(again, nullptr);
    auto* resaved = static_cast<ZRV_PRM_Parameters*>(again->Find("projectile"));
    ASSERT_NE(resaved, nullptr);
    EXPECT_STREQ(resaved->getParam(ZRV_PRM_Parameters::P_GAMEOBJECT).getString().Get(), "post");

    update(reloaded, 0.25);
    EXPECT_EQ(reloaded->getTarget(), target);
    EXPECT_DOUBLE_EQ(reloaded->getAge(), 1.25);
}

TEST_F(ProjectileTest, AFrozenLevelKeepsItsProjectilesStillAndUndrawn)
{
    // Without a body the ball cannot fall, so drawn can look for it at exactly the open spot.
    ZRV_GO_Projectile* shot = projectile("shot", text("model", "models:props/ball.n2"), false);
    nSceneNode* model = shot->getRenderContext().GetRootNode();
    ASSERT_NE(model, nullptr);
    level->freeze();
    frames(3);
    update(shot, 0.5);
    EXPECT_DOUBLE_EQ(shot->getAge(), 0.0);
    EXPECT_FALSE(drawn(model, kOpenSpot));
    level->unfreeze();
    frames(1);
    // Only the one frame after the thaw counts: neither the three frozen frames nor the direct
    // update of 0.5 s added to the age.
    EXPECT_DOUBLE_EQ(shot->getAge(), 0.02);
    EXPECT_TRUE(drawn(model, kOpenSpot));
}

// ---- explosions ----

TEST_F(ProjectileTest, ABlastPushesTheBodiesInItsRadiusAway)
{
    const vector3 centre(6.0f, 0.5f, 6.0f);
    ZRV_GO_GameObject* close = place("close_ball", "ball");
    moveTo(close, centre + vector3(1.5f, 0.0f, 0.0f));
    ZRV_GO_GameObject* far = place("far_ball", "ball");
    // The distance of 6 is beyond the blast radius of 5. It lies along z, so the close ball,
    // pushed along x, cannot run into it.
    moveTo(far, centre + vector3(0.0f, 0.0f, -6.0f));
    // The balls get five frames to settle before their positions are taken, so that only the
    // blast's push is measured.
    frames(5);
    const vector3 close_before = close->getPosition();
    const vector3 far_before = far->getPosition();

    explosion("blast", "blast", centre)->detonate();
    frames(10);
    EXPECT_GT(close->getPosition().x - close_before.x, 0.05f);
    EXPECT_TRUE(near(far->getPosition(), far_before, 1e-3f));
}

TEST_F(ProjectileTest, AnExplosionGoesOnceItsParticlesSoundsAndEmissionAreOver)
{
    struct Case
    {
        const char* prototype;
        double earliest, latest;  // seconds after the detonation
    };
    // particles live 0.5 s after an emission of 1 s; "boom" sounds for 4 s;
    // the second blast of the shared model starts its emitter again
    const Case cases[] = {{"blast", 1.4, 1.7}, {"blast", 1.4, 1.7}, {"boom", 3.9, 4.3}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const nString name = nString::Printf("blast%d", n++);
        ZRV_GO_Explosion* blast = explosion(name.Get(), c.prototype, kOpenSpot);
        nParticleShapeNode* sparks = blast->getParticleNode();
        ASSERT_NE(sparks, nullptr);
        nRef<ZRV_GO_GameObject> kept(blast);
        blast->detonate();
        framesWithParticles(5);
        EXPECT_TRUE(sparks->HasLivingParticles());
        EXPECT_TRUE(drawn(blast->getRenderContext().GetRootNode(), kOpenSpot));
        // Five frames of 0.02 s have already run. The loop counts on from there and gives up at 10
        // s if the explosion stays.
        double seconds = 0.1;
        while (kept.isvalid() && seconds < 10.0) {
            framesWithParticles(1);
            seconds += 0.02;
        }
        EXPECT_GT(seconds, c.earliest);
        EXPECT_LT(seconds, c.latest);
    }
}

TEST_F(ProjectileTest, AnExplosionStaysInertAndIsSavedUntilItDetonatesThenTheLevelSavesWithoutIt)
{
    ZRV_GO_Explosion* blast = explosion("blast", "blast", kOpenSpot);
    nSceneNode* model = blast->getRenderContext().GetRootNode();
    ASSERT_NE(model, nullptr);
    frames(3);
    EXPECT_DOUBLE_EQ(blast->getAge(), 0.0);
    EXPECT_FALSE(drawn(model, kOpenSpot));
    EXPECT_NE(save(blast, "before"), nullptr);

    blast->detonate();
    frames(1);
    EXPECT_DOUBLE_EQ(blast->getAge(), 0.02);
    EXPECT_TRUE(drawn(model, kOpenSpot));
    EXPECT_EQ(save(blast, "after"), nullptr);
    // the level is saved all the same, without the blast
    ASSERT_TRUE(level->SaveAs("home:blast_level.n2"));
    // The quotes restrict the search to the object's whole name, so a path that merely contains
    // the word does not match.
    EXPECT_EQ(home.read("blast_level.n2").find("'blast'"), std::string::npos);
}

TEST_F(ProjectileTest, AnExplosionModelWithoutParticleNodeStopsTheProgram)
{
    // The statement runs in a child process, so the exit does not end the test program. Placing
    // the object is enough to fail, without a detonation.
    EXPECT_EXIT(place("dud", "dud"), ::testing::ExitedWithCode(1), "has no particle node");
}

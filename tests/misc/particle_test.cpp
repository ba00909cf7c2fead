/*
 * Checks how a particle emitter behaves when a particle server drives it: emission, death,
 * looping, placement and time stepping. The fixture registers one emitter with the server, and the
 * tests step the server and then look at the emitter. Its settings give 0.5 s of emission at 20
 * particles per second and a lifetime of 1.0 s, and the expected step counts follow from these
 * numbers.
 */
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "misc/nmiscpackage.h"
#include "misc/nparticleemitter.h"
#include "misc/nparticleserver.h"
#include <gtest/gtest.h>
#include <memory>

class ParticleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kernel = std::make_unique<nKernelServer>();
        nmiscpackage();
        server = static_cast<nParticleServer*>(kernel->New("nparticleserver", "/sys/servers/particle"));
        emitter.SetEmissionDuration(0.5f);
        emitter.SetParticleLifetime(1.0f);
        emitter.SetEmissionRate(20.0f);
        emitter.SetServer(server);
    }

    void TearDown() override
    {
        // The emitter is a member and outlives the kernel reset below, so it lets go of the server
        // first.
        emitter.SetServer(nullptr);
        kernel.reset();
    }

    // Advances in steps of 0.1 s and answers the step after which the last
    // particle died, or -1.
    int StepsUntilDead(int maxSteps)
    {
        for (int step = 1; step <= maxSteps; step++) {
            server->Advance(0.1f);
            if (!emitter.HasLivingParticles())
                return step;
        }
        return -1;
    }

    std::unique_ptr<nKernelServer> kernel;
    nParticleServer* server = nullptr;
    nParticleEmitter emitter;
};

// The last particle is emitted at the end of the emission duration and dies
// one lifetime later: 0.5 s + 1.0 s.
TEST_F(ParticleTest, ParticlesDieOneLifetimeAfterTheEmissionEnds)
{
    server->Advance(0.1f);
    EXPECT_TRUE(emitter.HasLivingParticles());
    // One step is already done, so 14 more make 15 steps of 0.1 s, or 1.5 s.
    EXPECT_EQ(StepsUntilDead(30) + 1, 15);
    emitter.Reset();
    server->Advance(0.1f);
    EXPECT_TRUE(emitter.HasLivingParticles()) << "a reset emits again";
}

TEST_F(ParticleTest, LoopingEmitsUntilSwitchedOff)
{
    emitter.SetLooping(true);
    // 50 steps are 5 s, far past the 1.5 s of a single emission.
    EXPECT_EQ(StepsUntilDead(50), -1);
    emitter.SetActive(false);
    // The newest particle still has its whole lifetime of 1.0 s: 10 steps.
    EXPECT_EQ(StepsUntilDead(30), 10);
}

TEST_F(ParticleTest, InactiveEmitterEmitsNothing)
{
    emitter.SetActive(false);
    server->Advance(0.1f);
    EXPECT_FALSE(emitter.HasLivingParticles());
}

TEST_F(ParticleTest, ParticlesStartWhereTheNodeIsAndFlyAlongItsYAxis)
{
    matrix44 m;
    m.set_translation(vector3(5.0f, 0.0f, 0.0f));
    emitter.SetTransform(m);
    emitter.SetSpread(0.0f);
    emitter.SetStartSpeed(2.0f);
    server->Advance(0.1f);
    server->Advance(0.1f);
    ASSERT_FALSE(emitter.GetParticles().empty());
    const nParticleEmitter::Particle& first = emitter.GetParticles().front();
    EXPECT_NEAR(first.pos.x, 5.0f, 1e-5);
    // 0.2 is 2.0 units per second for 0.1 s: the first particle has moved in one of the two steps.
    EXPECT_NEAR(first.pos.y, 0.2f, 1e-5);

    emitter.SetFollowNode(true);
    emitter.Reset();
    server->Advance(0.1f);
    EXPECT_NEAR(emitter.GetParticles().back().pos.x, 0.0f, 1e-5) << "kept in the node's space";
}

TEST_F(ParticleTest, TriggerStepsByTheTimeServersFrameTime)
{
    nTimeServer* time = nTimeServer::Instance();
    time->SetFixedStep(0.1);
    time->Trigger();
    server->Trigger();  // takes the time only
    EXPECT_FALSE(emitter.HasLivingParticles());
    for (int i = 0; i < 5; i++) {
        time->Trigger();
        server->Trigger();
    }
    EXPECT_NEAR(double(emitter.GetParticles().size()), 10.0, 1.0);
    // A full 10 s would outlast the 1.0 s lifetime; with 0.25 s added the oldest particle is about
    // 0.75 s old.
    time->SetFixedStep(10.0);  // a long load does not age particles beyond a quarter second
    time->Trigger();
    server->Trigger();
    EXPECT_TRUE(emitter.HasLivingParticles());
}

TEST_F(ParticleTest, DeadEmitterLeavesTheServer)
{
    {
        nParticleEmitter other;
        other.SetServer(server);
        // The fixture's emitter is the other one.
        EXPECT_EQ(server->GetNumEmitters(), 2);
    }
    EXPECT_EQ(server->GetNumEmitters(), 1);
}

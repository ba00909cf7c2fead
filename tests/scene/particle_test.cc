/*
 * Runs a particle emitter on a clock that the tests advance by hand. SetUp gives the node 1 second
 * of emission, 0.5 seconds of particle life and 100 particles a second, and the waiting times in
 * the tests follow from these. Run steps the particle server, after which the node tells whether
 * particles are still alive.
 */
#include "scene_fixture.h"
#include "scene/nparticleshapenode.h"
#include "scene/nrendercontext.h"
#include "misc/nparticleserver.h"

namespace {

class ParticleTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        OpenServers();
        particles = static_cast<nParticleServer*>(ks.New("nparticleserver", "/sys/servers/particle"));
        p = static_cast<nParticleShapeNode*>(ks.New("nparticleshapenode", "/fx"));
        p->SetEmissionDuration(1.0f);
        p->SetParticleLifetime(0.5f);
        p->SetEmissionRate(100.0f);
    }
    void Run(float seconds)
    {
        // The margin of 1e-4 absorbs the rounding of the summed steps, so 0.1 seconds make ten
        // steps and not eleven.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f)
            particles->Advance(0.01f);
    }
    nParticleServer* particles = nullptr;
    nParticleShapeNode* p = nullptr;
};

}

TEST_F(ParticleTest, OneShotEmitterDiesOutAfterDurationAndLifetime)
{
    EXPECT_STREQ(p->GetClass()->GetProperName(), "nParticleShapeNode");
    EXPECT_FALSE(p->HasLivingParticles());
    Run(0.1f);
    EXPECT_TRUE(p->HasLivingParticles());
    // 100 a second for 0.1 seconds makes 10, and one more or less is accepted.
    EXPECT_NEAR(double(p->GetEmitter().GetParticles().size()), 10.0, 1.0);
    Run(0.95f);
    EXPECT_TRUE(p->HasLivingParticles());
    Run(0.45f);
    EXPECT_TRUE(p->HasLivingParticles());
    // 1.6 seconds in total, past the 1.0 of emission plus the 0.5 that the last particle lives.
    Run(0.1f);
    EXPECT_FALSE(p->HasLivingParticles());
    Run(2.0f);
    EXPECT_FALSE(p->HasLivingParticles());
    EXPECT_FLOAT_EQ(p->GetEmissionDuration(), 1.0f);
}

TEST_F(ParticleTest, LoopingEmitsUntilSwitchedOffAndResetStartsAgain)
{
    p->SetLooping(true);
    Run(3.0f);
    EXPECT_TRUE(p->HasLivingParticles());
    p->SetEffectActive(false);
    // 0.6 seconds outlast the 0.5 that particles already in the air have left at most.
    Run(0.6f);
    EXPECT_FALSE(p->HasLivingParticles());
    p->SetLooping(false);
    p->SetEffectActive(true);
    Run(0.1f);
    EXPECT_FALSE(p->HasLivingParticles());  // its one-shot emission time has passed
    p->Reset();
    Run(0.1f);
    EXPECT_TRUE(p->HasLivingParticles());
}

TEST_F(ParticleTest, ParticlesAreDrawnThroughTheScene)
{
    p->SetFollowNode(true);
    EXPECT_TRUE(p->IsFollowingNode());
    p->LoadResources();
    Run(0.2f);
    nRenderContext rc;
    rc.SetRootNode(p);
    ASSERT_TRUE(scene->BeginScene(matrix44()));
    scene->Attach(&rc);
    scene->EndScene();
    scene->RenderScene();
    EXPECT_EQ(scene->GetNumShapesRendered(), 1);
}

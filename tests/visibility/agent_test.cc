// The visual agent: its render variables, transparency, texture frame, the
// held-object rule, and the local clock.
#include "vis_fixture.h"
#include "ZRV_VIS_Clock.h"
#include "kernel/nvariableserver.h"
#include "scene/nsceneserver.h"

namespace {

// A level with one object for each source of an agent's state: plain defaults, a local clock, a
// transparency set by the prototype, one set by the model, and an occluder without a model.
class AgentTest : public VisTest
{
protected:
    void writeHome() override
    {
        writeBoxPrototype();
        writeVisualPrototype("local", "call('setparamstring', 'model', 'models:props/crate.n2')\n"
                                      "call('setparamstring', 'state', 'local')\n");
        writeVisualPrototype("faded", "call('setparamstring', 'model', 'models:props/crate.n2')\n"
                                      "call('setparamfloat', 'transparency', 0.5)\n");
        // The value sits in the model and the prototype sets none, so the agent has to look it up
        // there.
        home.write("models/test/tinted.n2", "-- $parser:nluaserver$ $class:nshapenode$\n"
                                            "call('setfloat', 'MatTransparency', 0.25)\n"
                                            "call('setmesh', 'meshes:system/box.n3d2')\n");
        writeVisualPrototype("tinted", "call('setparamstring', 'model', 'models:test/tinted.n2')\n");
        writeVisualPrototype("block", "call('setparamstring', 'type', 'occluder')\n");
        // The camera looks along -z from z = 5. The block stands beyond the row at z = 0, so all
        // five can be in view without it hiding the others.
        writeLevel("0, 1, 5", creator("plain", "box", "-2, 0, 0") + creator("local", "local", "0, 0, 0") +
                                  creator("faded", "faded", "2, 0, 0") + creator("tinted", "tinted", "3, 0, 0") +
                                  creator("block", "block", "0, 0, -2"));
    }
    const nVariable* variable(const char* object, nVariable::Handle handle)
    {
        return agent(object)->getRenderContext().GetVariable(handle);
    }
    // Only for objects that carry the time variable: the pointer is not checked, and the occluder
    // has no variables.
    float timeOf(const char* object) { return variable(object, game->getTimeVariable())->GetFloat(); }
};

TEST_F(AgentTest, VisibleAgentsCarryTimeAndWind)
{
    EXPECT_FLOAT_EQ(timeOf("plain"), 0.0f);
    const nVariable* wind = variable("plain", game->getWindVariable());
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->GetFloat4(), vector4(1.0f, 0.0f, 0.0f, 0.5f));

    frame(12.5);
    EXPECT_FLOAT_EQ(timeOf("plain"), 12.5f);
    // The fixture numbers frames from 1, whatever time they are given.
    EXPECT_EQ(agent("plain")->getRenderContext().GetFrameId(), 1);
    // a local clock shows 0 until something starts it
    EXPECT_FLOAT_EQ(timeOf("local"), 0.0f);
    EXPECT_FALSE(agent("local")->isTimeRunning());
    agent("local")->startTime(true, 2.0f, true);
    // The clock runs as soon as it is started, with no frame in between.
    EXPECT_TRUE(agent("local")->isTimeRunning());

    // an occluder has nothing to draw and no variables
    ZRV_VIS_Agent* block = agent("block");
    EXPECT_EQ(block->getRenderContext().GetRootNode(), nullptr);
    EXPECT_EQ(block->getRenderContext().GetVariableContext().GetNumVariables(), 0);
    EXPECT_FALSE(block->isRendering());
}

TEST_F(AgentTest, Transparency)
{
    EXPECT_FLOAT_EQ(agent("plain")->getTransparency(), 1.0f);
    // The 1 above is a default: reading it must not depend on an override, nor leave one behind.
    EXPECT_FALSE(agent("plain")->getRenderContext().GetShaderOverrides().IsParameterValid(nShaderState::MatTransparency));
    EXPECT_FLOAT_EQ(agent("faded")->getTransparency(), 0.5f);
    // without an override the model's own value counts
    EXPECT_FLOAT_EQ(agent("tinted")->getTransparency(), 0.25f);

    ZRV_VIS_Agent* plain = agent("plain");
    plain->setTransparency(0.75f);
    const nShaderArg& arg = plain->getRenderContext().GetShaderOverrides().GetArg(nShaderState::MatTransparency);
    // The type is checked before the value is read, because the same slot can also hold a packed
    // integer, as below.
    ASSERT_EQ(arg.GetType(), nShaderArg::Float);
    EXPECT_FLOAT_EQ(arg.GetFloat(), 0.75f);
    EXPECT_FLOAT_EQ(plain->getTransparency(), 0.75f);
    // the packed colour of older feature sets reads back as its alpha byte
    plain->getRenderContext().GetShaderOverrides().SetArg(nShaderState::MatTransparency, nShaderArg(int(127u << 24)));
    // 127 shifted by 24 bits fills the top byte and still fits a positive int; it reads back as
    // 127 / 255, about 0.498.
    EXPECT_NEAR(plain->getTransparency(), 127.0f / 255.0f, 1e-6f);

    // the override reaches the drawn copy
    frame(1.0);
    nSceneServer* scene = nSceneServer::Instance();
    bool found = false;
    for (int i = 0; i < scene->GetNumAttachedContexts(); i++) {
        const nShaderArg& drawn = scene->GetAttachedContext(i).GetShaderOverrides().GetArg(nShaderState::MatTransparency);
        // Among the level's five objects only the faded one can match: the plain one now holds an
        // integer and the tinted one has no override. 0.5 is exact in binary, so plain equality
        // works.
        found = found || (drawn.GetType() == nShaderArg::Float && drawn.GetFloat() == 0.5f);
    }
    EXPECT_TRUE(found);
}

TEST_F(AgentTest, TextureIndexIsAddedOnceAndReplaced)
{
    ZRV_VIS_Agent* plain = agent("plain");
    // Counted beforehand, so the test does not depend on how many variables an agent starts with.
    const int before = plain->getRenderContext().GetVariableContext().GetNumVariables();
    plain->setTextureIndex(3);
    plain->setTextureIndex(4);
    const nVariable::Handle handle = nVariableServer::Instance()->GetVariableHandleByName("texindex");
    EXPECT_EQ(plain->getRenderContext().GetVariableContext().GetNumVariables(), before + 1);
    EXPECT_EQ(plain->getRenderContext().GetVariable(handle)->GetInt(), 4);
}

TEST_F(AgentTest, HeldObjectsAreLeftToTheirHolder)
{
    ZRV_GO_GameObject* plain = object("plain");
    plain->lock();
    frame(1.0);
    // -1 is the id of a context that no frame has updated yet; the locked object was passed over,
    // time included.
    EXPECT_EQ(agent("plain")->getRenderContext().GetFrameId(), -1);
    EXPECT_FLOAT_EQ(timeOf("plain"), 0.0f);
    plain->unlock();
    frame(2.0);
    // The id is 2 and not 1, as the frame skipped under the lock was counted too.
    EXPECT_EQ(agent("plain")->getRenderContext().GetFrameId(), 2);
}

TEST_F(AgentTest, AgentLeavesWithItsObject)
{
    ZRV_VIS_Space* space = level->getVisualSpace();
    const int agents = space->getAgentsNumber();
    // A reference that turns invalid when its target is destroyed, which tells a deleted agent
    // from one merely taken off the list.
    nRef<ZRV_VIS_Agent> plain(agent("plain"));
    level->removeGameObject("plain");
    EXPECT_FALSE(plain.isvalid());
    EXPECT_EQ(space->getAgentsNumber(), agents - 1);
    frame(1.0);
    // The frame before this shows that the pass copes with the removal; the remaining names keep
    // the order of their creators in the level.
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"local", "faded", "tinted", "block"}));
}

// The local clock, step by step through the game time.
TEST(VisualClockTest, RunsOverItsDuration)
{
    struct Step { double now; float shows; bool running; };
    struct Case { const char* what; float duration; bool forward; std::vector<Step> steps; };
    // All clocks start at 10. Forward shows the time elapsed and backward the duration minus it,
    // so 10.5 gives 0.5 or 1.5 of 2. A positive duration stops the clock at its end; zero or less
    // lets it run on, and backward from -1 it shows -3 at 12. When time falls to 9, before the
    // start, counting begins again there, so 10 shows 1.
    const Case cases[] = {
        {"forward", 2.0f, true, {{10.0, 0.0f, true}, {10.5, 0.5f, true}, {12.0, 2.0f, false}, {13.0, 2.0f, false}}},
        {"backward", 2.0f, false, {{10.5, 1.5f, true}, {11.5, 0.5f, true}, {12.0, 0.0f, false}, {13.0, 0.0f, false}}},
        {"forward unbounded", 0.0f, true, {{11.0, 1.0f, true}, {13.0, 3.0f, true}}},
        {"backward unbounded", -1.0f, false, {{10.0, -1.0f, true}, {12.0, -3.0f, true}}},
        {"clock set back", 2.0f, true, {{9.0, 0.0f, true}, {10.0, 1.0f, true}}},
    };
    for (const Case& c : cases) {
        ZRV_VIS_Clock clock;
        clock.start(true, c.duration, c.forward, 10.0);
        for (const Step& step : c.steps) {
            EXPECT_FLOAT_EQ(clock.update(step.now), step.shows) << c.what << " at " << step.now;
            // Asked after the update, because reaching the end is what stops the clock: the step
            // at 12 already reports it as stopped.
            EXPECT_EQ(clock.isRunning(), step.running) << c.what << " at " << step.now;
        }
    }
}

TEST(VisualClockTest, StoppingKeepsTheTimeReached)
{
    ZRV_VIS_Clock clock;
    // A clock that was never started shows 0 at any time.
    EXPECT_FLOAT_EQ(clock.update(5.0), 0.0f);
    clock.start(true, 4.0f, true, 10.0);
    EXPECT_FLOAT_EQ(clock.update(11.0), 1.0f);
    // With false as the first argument this is a stop; the duration of 99 and the direction have
    // no effect on the time shown later.
    clock.start(false, 99.0f, false, 11.0);
    EXPECT_FALSE(clock.isRunning());
    EXPECT_FLOAT_EQ(clock.update(20.0), 1.0f);
    // started again, it counts from the new start
    clock.start(true, 4.0f, true, 20.0);
    // 21.5 - 20 = 1.5; had the second from the first run been kept, it would show 2.5.
    EXPECT_FLOAT_EQ(clock.update(21.5), 1.5f);
}

}  // namespace

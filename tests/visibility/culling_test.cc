// The visibility pass on a known layout: what the camera sees, what the
// frustum and the occluder hide, and what the frame does with it.
#include "vis_fixture.h"
#include "ZRV_GO_Camera.h"
#include "scene/nsceneserver.h"
#include "spatial/nspatialsector.h"
#include <algorithm>

namespace {

using Names = std::vector<std::string>;

// The camera stands at (0, 1, 0) looking along -z; an occluder 6 m wide and
// 3 m high stands 10 m ahead.
class CullingTest : public VisTest
{
protected:
    void writeHome() override
    {
        writeBoxPrototype();
        writeVisualPrototype("screen", "call('setparamstring', 'type', 'occluder')\n"
                                       "call('setparamvector3', 'position', 0, 1.5, 0)\n"
                                       "call('setparamvector3', 'lenghts', 6, 3, 0.5)\n");
        writeLevel("0, 1, 0",
                   creator("front", "box", "-5, 1, -8") +      // in view, beside the occluder
                   creator("behind", "box", "0, 1, 10") +      // behind the camera
                   creator("aside", "box", "-30, 1, -10") +    // beyond the left plane
                   creator("far", "box", "0, 1, -6000") +      // beyond the far plane
                   creator("screen", "screen", "0, 0, -10") +  // the occluder
                   creator("hidden", "box", "0, 1, -20") +     // wholly behind it
                   creator("peeking", "box", "6.5, 1, -20"));  // partly behind its edge
    }
    bool attached(const char* name) const
    {
        const vector3 position = object(name)->getPosition();
        nSceneServer* scene = nSceneServer::Instance();
        for (int i = 0; i < scene->GetNumAttachedContexts(); i++)
            if (scene->GetAttachedContext(i).GetTransform().pos_component().isequal(position, 1e-4f))
                return true;
        return false;
    }
};

TEST_F(CullingTest, ListsWhatIsInViewAndNotHidden)
{
    frame(1.0);
    EXPECT_EQ(visibleNames(), (Names{"front", "screen", "peeking"}));
    EXPECT_TRUE(attached("front"));
    EXPECT_TRUE(attached("peeking"));
    for (const char* culled : {"behind", "aside", "far", "hidden"})
        EXPECT_FALSE(attached(culled)) << culled;
    // the occluder is listed but has nothing to draw
    EXPECT_FALSE(attached("screen"));
}

TEST_F(CullingTest, MovedObjectsAreCulledWhereTheyStand)
{
    ZRV_GO_GameObject* hidden = object("hidden");
    hidden->setTranslation(vector3(-2, 1, -5));
    hidden->pushTransformToAgents();
    ZRV_GO_GameObject* front = object("front");
    front->setTranslation(vector3(1, 1, -25));
    front->pushTransformToAgents();
    frame(1.0);
    EXPECT_EQ(visibleNames(), (Names{"screen", "hidden", "peeking"}));

    // turned round, the camera sees only what was behind it
    ZRV_GO_Camera* camera = level->getActiveCamera();
    camera->setRotation(vector3(0.0f, N_PI, 0.0f));
    frame(1.02);
    EXPECT_EQ(visibleNames(), Names{"behind"});
}

TEST_F(CullingTest, ElementsFollowTheirObjectsInAndOut)
{
    ZRV_VIS_Space* space = level->getVisualSpace();
    // the sector outlives the space
    auto* sector = static_cast<nSpatialSector*>(lookup("/run/default_level/visual/root"));
    ASSERT_EQ(sector, space->getRootSector());
    const int before = sector->GetNumElements();
    EXPECT_EQ(space->getAgentsNumber(), 7);
    EXPECT_NE(lookup("/run/default_level/visual/agents/front"), nullptr);

    // an occluder's element is its block's box moved by the object
    const bbox3& box = agent("screen")->getSpatialElement()->GetBox();
    EXPECT_TRUE(box.vmin.isequal(vector3(-3, 0, -10.25f), 1e-5f));
    EXPECT_TRUE(box.vmax.isequal(vector3(3, 3, -9.75f), 1e-5f));
    EXPECT_EQ(agent("screen")->getSpatialElement()->GetFlags(), 12u);
    EXPECT_EQ(agent("front")->getSpatialElement()->GetFlags(), 8u);

    ZRV_GO_GameObject* screen = object("screen");
    space->removeGameObject(screen);
    space->removeGameObject(screen);
    EXPECT_FALSE(screen->isVisual());
    EXPECT_EQ(space->getAgentsNumber(), 6);
    EXPECT_EQ(sector->GetNumElements(), before - 1);
    frame(1.0);
    EXPECT_EQ(visibleNames(), (Names{"front", "hidden", "peeking"}));

    level->close();
    EXPECT_EQ(sector->GetNumElements(), 0);
}

TEST_F(CullingTest, FrozenLevelIsDrawnButNotUpdated)
{
    frame(1.0);
    level->freeze();
    frame(2.0);
    EXPECT_EQ(visibleNames(), (Names{"front", "screen", "peeking"}));
    EXPECT_TRUE(attached("front"));
    EXPECT_FALSE(attached("hidden"));
    // drawn in its last state: the frame id of the last active frame
    EXPECT_EQ(agent("front")->getRenderContext().GetFrameId(), 1);
    level->unfreeze();
    frame(3.0);
    EXPECT_EQ(agent("front")->getRenderContext().GetFrameId(), 3);
}

TEST_F(CullingTest, RenderNeedsAnOpenServer)
{
    ZRV_VIS_Server* vis = ZRV_VIS_Server::getInstance();
    vis->close();
    EXPECT_EXIT(frame(1.0), ::testing::ExitedWithCode(1), "m_b_open");
    EXPECT_TRUE(vis->open());
}

class EmptyLevelTest : public VisTest
{
protected:
    void writeHome() override { writeLevel("0, 1, 0", ""); }
};

TEST_F(EmptyLevelTest, HasItsNodesAndRendersNothing)
{
    EXPECT_NE(lookup("/run/default_level/visual/agents"), nullptr);
    nRoot* sector = lookup("/run/default_level/visual/root");
    ASSERT_NE(sector, nullptr);
    EXPECT_TRUE(sector->IsA("nspatialsector"));
    frame(1.0);
    EXPECT_TRUE(visibleNames().empty());
    // only the sun's light is attached
    EXPECT_EQ(nSceneServer::Instance()->GetNumAttachedContexts(), 1);
}

}  // namespace

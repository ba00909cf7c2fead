/*
 * Checks how a world keeps track of its entities: weak references, neighbour queries, the list of
 * active agents, and the pivot whose distance switches others on and off. Entities are counted by
 * reference, and the fixture holds one reference for each entity it adds, so destroy() makes an
 * entity die while the world lives on. Tests that create entities or a world by hand must release
 * or delete them themselves. Rules that depend on planning or distance need a built mesh first.
 */
#include "ailib_fixture.h"

namespace {

// Forty cells a side leave space for agents more than 20 units from the pivot.
const std::vector<std::string> ROOM(40, std::string(40, '.'));

class AIWorldTest : public AITest
{
};

TEST_F(AIWorldTest, WeakReferencesEmptyWhenTheirTargetDies)
{
    auto* target = new AI_Entity;
    target->addRef();
    EXPECT_EQ(target->addRef(), 2);
    AI_Ref a, b;
    a.set(target);
    b.set(target);
    b.set(nullptr);
    // The two addRef() calls are the whole count: weak references add nothing, so the second
    // release is the last even though a still points at the target.
    EXPECT_FALSE(target->release());
    EXPECT_EQ(a.get(), target);
    EXPECT_TRUE(target->release());
    EXPECT_FALSE(a.isValid());
    EXPECT_FALSE(b.isValid());
}

TEST_F(AIWorldTest, AChaseTargetThatDiesLeavesTheReferenceEmpty)
{
    buildWorld(ROOM);
    AI_Agent* hunter = addAgent(vector3(1.3f, 0, 1.4f));
    AI_Agent* prey = addAgent(vector3(5.3f, 0, 1.4f));
    world.setHero(prey);
    // Hangs the prey on the hunter in three roles, besides being the world's hero, so that one
    // death has to clear four references.
    hunter->chase(prey);
    hunter->attack(prey);
    hunter->setAttacker(prey);
    ASSERT_EQ(hunter->getChaseTarget(), prey);
    const int changes = world.getChangeCounter();
    destroy(prey);
    EXPECT_EQ(hunter->getChaseTarget(), nullptr);
    EXPECT_EQ(hunter->getCurrentEnemy(), nullptr);
    EXPECT_EQ(hunter->getLastAttacker(), nullptr);
    EXPECT_EQ(world.getHero(), nullptr);
    EXPECT_EQ(world.getChangeCounter(), changes + 1);
}

TEST_F(AIWorldTest, NeighbourQueriesUseTheBoundingSphereOfEachBox)
{
    AI_Agent* centre = addAgent(vector3(10, 0, 10));
    // Boxes of half size 2r: radius 0.5 spans +-1, a bounding sphere of sqrt(3).
    AI_Obstacle* near = add(new AI_Obstacle, vector3(13.5f, 0, 10));
    AI_Obstacle* far = add(new AI_Obstacle, vector3(13.8f, 0, 10));
    add(new AI_Entity, vector3(10, 0, 8));
    nArray<AI_Entity*> found;
    // The reach is 2 plus the sphere's 1.73, so 3.73: the obstacle at 3.5 is found though its box
    // begins at 2.5, and the one at 3.8 is not. The plain entity at distance 2 makes the second
    // hit, and the last argument leaves out the centre itself.
    world.collectAgents(centre->getPosition(), 2.0f, found, centre);
    EXPECT_TRUE(found.Contains(near));
    EXPECT_FALSE(found.Contains(far));
    EXPECT_FALSE(found.Contains(centre));
    EXPECT_EQ(found.Size(), 2);
    // Moving an entity only shows after its element follows.
    far->setPosition(vector3(12, 0, 10));
    world.collectAgents(centre->getPosition(), 2.0f, found, centre);
    EXPECT_FALSE(found.Contains(far));
    far->updateSpatialElement();
    world.collectAgents(centre->getPosition(), 2.0f, found, centre);
    EXPECT_TRUE(found.Contains(far));
}

TEST_F(AIWorldTest, ActivationNeedsAWorldAndHappensOnce)
{
    auto* loose = new AI_Agent;
    loose->addRef();
    loose->setActive(true);
    EXPECT_FALSE(loose->isActive());
    AI_Agent* agent = addAgent(vector3(1, 0, 1));
    agent->setActive(true);
    agent->setActive(true);
    EXPECT_EQ(world.getActiveAgents().Size(), 1);
    agent->setActive(false);
    EXPECT_EQ(world.getActiveAgents().Size(), 0);
    EXPECT_FALSE(agent->isActive());
    loose->release();
}

TEST_F(AIWorldTest, ThePivotMustBelongToTheWorld)
{
    auto* stranger = new AI_Agent;
    stranger->addRef();
    // An outsider is refused with a warning and the pivot stays null. Below, a member is accepted
    // and is activated by that call alone.
    world.setPivot(stranger);
    EXPECT_EQ(world.getPivot(), nullptr);
    EXPECT_EQ(log.warnings, std::vector<std::string>{"AI Message: Agent must be added into the world before he is set as a pivot."});
    AI_Agent* hero = addAgent(vector3(1, 0, 1));
    world.setPivot(hero);
    EXPECT_EQ(world.getPivot(), hero);
    EXPECT_TRUE(hero->isActive());
    stranger->release();
}

TEST_F(AIWorldTest, NothingRunsBeforeTheMeshIsBuilt)
{
    AI_Agent* agent = addAgent(vector3(1.3f, 0, 1.4f));
    agent->setActive(true);
    agent->wander();
    world.update(0.1);
    // The order is taken but not acted on: the agent still stands in its opening turn, with the
    // request for a plan pending.
    EXPECT_EQ(agent->getAct(), AI_Agent::TURN);
    EXPECT_TRUE(agent->isReplanRequested());
}

TEST_F(AIWorldTest, AgentsFarFromThePivotAreResetAndSwitchedOff)
{
    buildWorld(ROOM);
    AI_Agent* pivot = addAgent(vector3(10, 0, 10));
    AI_Agent* atLimit = addAgent(vector3(30, 0, 10));
    AI_Agent* beyond = addAgent(vector3(10, 0, 30.01f));
    world.setPivot(pivot);
    world.setAutoDisable(true);
    for (AI_Agent* a : {atLimit, beyond}) {
        a->setActive(true);
        a->setAct(AI_Agent::ATTACK);
        // A reset goes back to the start index, so a 3 here must turn up as the current index
        // below.
        a->getStateContext().startIndex = 3;
    }
    // No time needs to pass for the distance check. The limit itself still counts as near: 20
    // stays active, 20.01 is switched off.
    world.update(0.0);
    EXPECT_TRUE(atLimit->isActive());
    EXPECT_FALSE(beyond->isActive());
    EXPECT_EQ(beyond->getAct(), AI_Agent::WAIT);
    EXPECT_EQ(beyond->getStateContext().currentIndex, 3);
    EXPECT_EQ(world.getActiveAgents().Size(), 2);
}

TEST_F(AIWorldTest, AutoEnableWakesThePivotsNeighboursAtOnceThenEveryFifthOfASecond)
{
    buildWorld(ROOM);
    AI_Agent* pivot = addAgent(vector3(10, 0, 10));
    AI_Agent* near = addAgent(vector3(14, 0, 10));
    AI_Agent* far = addAgent(vector3(25, 0, 10));
    world.setAutoEnable(true);
    world.setAutoEnableDistance(6.0f);
    world.setPivot(pivot);
    world.update(0.01);
    EXPECT_TRUE(near->isActive());
    EXPECT_FALSE(far->isActive());
    // Later checks come every 0.2 s, with the pivot's lists as fresh as its
    // decision period keeps them.
    far->setPosition(vector3(15, 0, 12));
    far->updateSpatialElement();
    world.update(0.1);
    EXPECT_FALSE(far->isActive());
    for (int i = 0; i < 3; ++i)
        world.update(0.1);
    // Must stop the test on failure, as the third entry of the list is read below.
    ASSERT_TRUE(far->isActive());
    // Order of activation is the update order.
    EXPECT_EQ(world.getActiveAgents()[0], pivot);
    EXPECT_EQ(world.getActiveAgents()[2], far);
}

TEST_F(AIWorldTest, RemovingThePivotStopsTheDistanceRules)
{
    buildWorld(ROOM);
    AI_Agent* pivot = addAgent(vector3(10, 0, 10));
    AI_Agent* other = addAgent(vector3(35, 0, 35));
    other->setActive(true);
    world.setAutoDisable(true);
    world.setPivot(pivot);
    // The other agent is 35 units away, beyond the disabling distance, so it can stay active only
    // because no pivot is left to measure from.
    destroy(pivot);
    EXPECT_EQ(world.getPivot(), nullptr);
    EXPECT_EQ(world.getActiveAgents().Size(), 1);
    world.update(0.1);
    EXPECT_TRUE(other->isActive());
}

TEST_F(AIWorldTest, AWorldDestroyedBeforeItsEntitiesLetsThemGo)
{
    // Lives on the heap so that it can be deleted before its agent, which by then is active and
    // holds a planned path.
    auto* early = new AI_World;
    fillGrid(early->getNavigationMesh(), {"...", "..#", "..."});
    ASSERT_TRUE(early->getNavigationMesh().build());
    auto* agent = new AI_Agent;
    agent->addRef();
    agent->setPosition(vector3(0.4f, 0, 1.5f));
    early->addEntity(agent);
    agent->setActive(true);
    agent->walkTo(vector3(2.6f, 0, 0.3f));
    early->update(0.1);
    ASSERT_EQ(agent->getWaypoints().Size() > 0, true);
    delete early;
    EXPECT_EQ(agent->getWorld(), nullptr);
    EXPECT_FALSE(agent->isActive());
    // The test's own reference is the last one, so the deleted world left none behind.
    EXPECT_TRUE(agent->release());
}

}  // namespace

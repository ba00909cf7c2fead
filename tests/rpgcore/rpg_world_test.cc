/*
 * Exercises the world that creates and removes agents: making them by type code, tracking the
 * hero, finding agents in a sphere, and handing items and power-ups to characters. The tests share
 * the fixture's world and fill it through helpers such as Make, Hero and Gun. Spatial tests place
 * agents with setPosition, collect them into one reused array and compare names, so membership and
 * order are checked together. The last two tests provoke a fatal assertion in a child process.
 */
#include "rpg_fixture.h"
#include "rpgcore/RPG_PowerStopTime.h"
#include "rpgcore/RPG_UsePoint.h"
#include <cmath>

namespace {

// Keeps the order of the list, so a comparison fails on a wrong order too, and a failure prints
// names instead of pointers.
std::vector<std::string> Names(const nArray<RPG_Agent*>& agents)
{
    std::vector<std::string> names;
    for (RPG_Agent* agent : agents)
        names.push_back(NameOf(agent));
    return names;
}

TEST_F(RpgTest, CreatesTheAgentOfEachTypeCode)
{
    struct Case
    {
        int type;
        bool character;
        bool ownable;
    };
    const Case cases[] = {
        {RPG_Agent::CHARACTER, true, false}, {RPG_Agent::ZORVAN, true, false},
        {RPG_Agent::GUN, false, true},       {RPG_Agent::EXPLOSION, false, true},
        {RPG_Agent::PROJECTILE, false, true}, {RPG_Agent::POWERUP, false, false},
        {RPG_Agent::ITEM, false, true},      {RPG_Agent::USEPOINT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RPG_Agent* agent = Make<RPG_Agent>(c.type, "agent");
        EXPECT_EQ(agent->getType(), c.type);
        EXPECT_EQ(agent->isCharacter(), c.character);
        EXPECT_EQ(agent->isOwnable(), c.ownable);
        EXPECT_EQ(agent->getWorld(), &world);
        // Creation leaves a count of one: being in the world and being handed out as a raw pointer
        // adds no reference.
        EXPECT_EQ(agent->GetRefCount(), 1);
    }
    // Codes without an agent type, zero and a negative one included, give null, so a caller has to
    // check the result.
    for (int type : {0, 3, 10, -1})
        EXPECT_EQ(world.createAgent(type), nullptr) << type;
}

TEST_F(RpgTest, TheHeroIsTheWorldsUntilItIsRemoved)
{
    EXPECT_EQ(world.getHero(), nullptr);
    RPG_Zorvan* hero = Hero();
    EXPECT_EQ(world.getHero(), hero);
    // The nRef does not keep the hero alive. It turns invalid when removeAgent destroys the
    // object, after which the raw pointer dangles.
    nRef<RPG_Agent> ref(hero);
    world.removeAgent(hero);
    EXPECT_FALSE(ref.isvalid());
    EXPECT_EQ(world.getHero(), nullptr);
}

TEST_F(RpgTest, CollectsAgentsInASphereInCreationOrder)
{
    RPG_Agent* a = Make<RPG_Agent>(RPG_Agent::CHARACTER, "a");
    RPG_Agent* b = Make<RPG_Agent>(RPG_Agent::GUN, "b");
    RPG_Agent* c = Make<RPG_Agent>(RPG_Agent::ITEM, "c");
    RPG_Agent* far = Make<RPG_Agent>(RPG_Agent::ITEM, "far");
    // Positions are set in the order c, a, b, so a list ordered by the latest move would not read
    // a, b, c.
    c->setPosition(vector3(3, 0, 0));
    a->setPosition(vector3(1, 0, 0));
    b->setPosition(vector3(-2, 0, 0));
    far->setPosition(vector3(50, 0, 0));
    EXPECT_EQ(a->getPosition().x, 1.0f);

    nArray<RPG_Agent*> out;
    out.Append(far);  // emptied first
    // c is 3 away, outside the radius of 2, and still counts: its box has a bounding sphere of
    // radius sqrt(3), about 1.73, and 3 < 2 + 1.73.
    world.collectAgents(vector3(0, 0, 0), 2.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"a", "b", "c"}));
    world.collectAgents(vector3(0, 0, 0), 2.0f, out, a);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"b", "c"}));
    world.collectAgents(vector3(0, 100, 0), 2.0f, out, nullptr);
    EXPECT_TRUE(out.Empty());

    // Boxes have half extent 1 around a position: the sphere meets the box's bounding sphere.
    world.collectAgents(vector3(50, 0, 2.7f), 1.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"far"}));
    // The limit is 1 + sqrt(3) = 2.732, so 2.7 above was a hit and 2.8 is a miss.
    world.collectAgents(vector3(50, 0, 2.8f), 1.0f, out, nullptr);
    EXPECT_TRUE(out.Empty());

    world.removeAgent(b);
    world.collectAgents(vector3(0, 0, 0), 2.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"a", "c"}));
}

// Agents move between the ground's cells, far out and back; queries of any
// size still find each one once, in creation order.
TEST_F(RpgTest, MovedAgentsAreFoundWhereTheyAreInCreationOrder)
{
    std::vector<RPG_Agent*> agents;
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; i++) {
        agents.push_back(Make<RPG_Agent>(RPG_Agent::ITEM, names[i]));
        agents.back()->setPosition(vector3(float(40 * i), 0, 0));
    }
    nArray<RPG_Agent*> out;
    agents[4]->setPosition(vector3(-7, 0, 3));
    agents[1]->setPosition(vector3(2e9f, 0, 0));  // beyond any cell
    // Distance comparisons with NaN are false, so c is missing even from the query of radius 1e12
    // below. It is found again once it gets a real position.
    agents[2]->setPosition(vector3(std::nanf(""), 0, 0));
    agents[0]->setPosition(vector3(5, 0, -5));
    // a is 7.07 from the origin and e is 7.62, both within 10. e was moved first, yet a leads
    // because it was created first.
    world.collectAgents(vector3(0, 0, 0), 10.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"a", "e"}));
    // The centre is the same float that b was given, so the distance is zero. Near 2e9
    // neighbouring floats are 128 apart.
    world.collectAgents(vector3(2e9f, 0, 0), 1.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"b"}));
    world.collectAgents(vector3(0, 0, 0), 1e12f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"a", "b", "d", "e", "f"}));

    agents[1]->setPosition(vector3(0, 0, 1));
    agents[2]->setPosition(vector3(0, 0, -1));
    world.removeAgent(agents[0]);
    world.collectAgents(vector3(0, 0, 0), 10.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"b", "c", "e"}));
}

// Agents far from the rest, but not too far for a cell of their own, and
// the crowd growing until its cells take theirs in.
TEST_F(RpgTest, AgentsFarFromTheCrowdAreFoundInCreationOrder)
{
    const float remote = 16.0f * 5000.0f + 8.0f;
    RPG_Agent* near = Make<RPG_Agent>(RPG_Agent::ITEM, "near");
    near->setPosition(vector3(5, 0, 5));
    RPG_Agent* far = Make<RPG_Agent>(RPG_Agent::ITEM, "far");
    far->setPosition(vector3(remote, 0, 8));
    RPG_Agent* corner = Make<RPG_Agent>(RPG_Agent::ITEM, "corner");
    corner->setPosition(vector3(-remote, 0, remote));
    nArray<RPG_Agent*> out;
    world.collectAgents(vector3(remote, 0, 8), 1.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"far"}));
    world.collectAgents(vector3(0, 0, 0), 1e12f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"near", "far", "corner"}));

    // Out of reach of every query below but the largest.
    for (int i = 0; i < 1000; i++)
        Make<RPG_Agent>(RPG_Agent::ITEM, "crowd")->setPosition(vector3(8, 1000, 8));
    // At x = 64000 this one stands between the crowd and the agent at 80008, too far from it for
    // the query of radius 1 to pick up both.
    Make<RPG_Agent>(RPG_Agent::ITEM, "on the way")->setPosition(vector3(16.0f * 4000.0f, 0, 8));
    world.collectAgents(vector3(remote, 0, 8), 1.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"far"}));
    world.collectAgents(vector3(-remote, 0, remote), 2.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"corner"}));

    far->setPosition(vector3(remote + 4.0f, 0, 4));
    corner->setPosition(vector3(3, 0, 3));
    world.collectAgents(vector3(remote + 4.0f, 0, 4), 1.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"far"}));
    far->setPosition(vector3(4, 0, 4));
    // far is on the centre, near and corner are sqrt(2) away from it. The result follows creation,
    // not distance.
    world.collectAgents(vector3(4, 0, 4), 3.0f, out, nullptr);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"near", "far", "corner"}));
    // corner has moved away, so a hit here would mean that its old place still held an entry.
    world.collectAgents(vector3(-remote, 0, remote), 2.0f, out, nullptr);
    EXPECT_EQ(out.Size(), 0);
}

TEST_F(RpgTest, NewAgentsSitInASmallBoxAtTheOrigin)
{
    Make<RPG_Agent>(RPG_Agent::ITEM, "new");
    nArray<RPG_Agent*> out;
    // Half extent 0.5: the box's bounding sphere has radius 0.866.
    world.collectAgents(vector3(0, 0, 1.8f), 0.9f, out, nullptr);
    EXPECT_EQ(out.Size(), 0);
    // The limit is 0.9 + 0.866 = 1.766, so 1.8 missed and 1.7 hits. An agent without a position
    // thus has half the extent that setPosition gives it.
    world.collectAgents(vector3(0, 0, 1.7f), 0.9f, out, nullptr);
    EXPECT_EQ(out.Size(), 1);
}

TEST_F(RpgTest, PickUpAndDrop)
{
    RPG_Character* trader = Character("trader");
    RPG_Character* thief = Character("thief");
    RPG_Zorvan* hero = Hero();
    RPG_Item* key = Make<RPG_Item>(RPG_Agent::ITEM, "key");
    key->setName("key");
    RPG_Gun* gun = Gun("gun", 1);

    world.pickUp(trader, key);
    EXPECT_EQ(key->getOwner(), trader);
    EXPECT_TRUE(trader->hasItem("key"));
    EXPECT_TRUE(trader->isChanged());

    // A gun gets an owner but no inventory entry, and the hero's changed flag stays down, unlike
    // the trader's after taking the item.
    world.pickUp(hero, gun);
    EXPECT_EQ(gun->getOwner(), hero);
    EXPECT_EQ(hero->getItemsNumber(), 0);
    EXPECT_FALSE(hero->isChanged());

    // Only the owner drops; the item's name stays in the inventory.
    world.dropObject(thief, key);
    EXPECT_EQ(key->getOwner(), trader);
    world.dropObject(trader, key);
    EXPECT_EQ(key->getOwner(), nullptr);
    EXPECT_TRUE(trader->hasItem("key"));

    // Power-ups only work for the hero and are not owned.
    RPG_PowerUp* medikit = Make<RPG_PowerUp>(RPG_Agent::POWERUP, "medikit");
    medikit->setPowerUpType(RPG_PowerUp::MEDIKIT);
    medikit->setAmount(30);
    hero->setHealth(50);
    thief->setHealth(50);
    world.pickUp(thief, medikit);
    EXPECT_EQ(thief->getHealth(), 50);
    world.pickUp(hero, medikit);
    EXPECT_EQ(hero->getHealth(), 80);
    EXPECT_EQ(medikit->getOwner(), nullptr);

    // A use point is neither: nothing happens.
    RPG_UsePoint* plant = Make<RPG_UsePoint>(RPG_Agent::USEPOINT, "plant");
    world.pickUp(hero, plant);
    EXPECT_EQ(plant->getOwner(), nullptr);
}

TEST_F(RpgTest, AnOwnerThatIsDeletedLeavesItsWeaponsUnowned)
{
    RPG_Character* owner = Character("owner");
    RPG_Gun* gun = Gun("gun", 1, owner);
    EXPECT_EQ(gun->getOwner(), owner);
    // The gun must not be left with a dangling owner: getOwner turns null once the owner is gone,
    // so its callers have to allow for null.
    world.removeAgent(owner);
    EXPECT_EQ(gun->getOwner(), nullptr);
}

TEST_F(RpgTest, RemovingAnAgentNotInTheWorldIsFatal)
{
    RPG_World other;
    RPG_Agent* agent = Make<RPG_Agent>(RPG_Agent::ITEM, "item");
    // An agent may be removed only through the world that holds it. The death test runs in a child
    // process, so the agent still exists here afterwards.
    EXPECT_EXIT(other.removeAgent(agent), ::testing::ExitedWithCode(1), "NEBULA ASSERTION");
}

TEST_F(RpgTest, DestroyingAWorldWithAgentsIsFatal)
{
    // The expected text is an assertion that a list is empty: the agents have to be removed before
    // their world is deleted.
    EXPECT_EXIT(
        {
            RPG_World* doomed = new RPG_World;
            doomed->createAgent(RPG_Agent::ITEM);
            delete doomed;
        },
        ::testing::ExitedWithCode(1), "0 == this->head->succ");
}

}  // namespace

/*
 * Checks how much damage a hit does and how the world works through its queue of hits. The first
 * tests and the last ask computeDamage directly through the Damage helper, with no queue or
 * listener involved. The others queue hits with addHit, run a step with trigger, and then compare
 * the listener's events, the health and the number of hits left. Events are compared as whole
 * lists, so their order counts too.
 */
#include "rpg_fixture.h"
#include "rpgcore/RPG_Random.h"
#include <cmath>

namespace {

typedef std::vector<std::string> Events;

// The damage of one hit, computed the way the step computes it.
int Damage(RPG_World& world, RPG_Agent* attacker, RPG_Agent* victim, float value = 0.0f)
{
    RPG_Hit hit;
    hit.attacker = attacker;
    hit.victim = victim;
    hit.value = value;
    const int damage = world.computeDamage(hit);
    // computeDamage marks the hit as processed even when it does no damage or has no attacker or
    // victim.
    EXPECT_TRUE(hit.processed);
    return damage;
}

// The explosion does attack x (1 - value / radius), the projectile attack x value / velocity, both
// kept within 0 and the attack and then truncated. For the row {7, 10, 3} that is 7 x 0.7 = 4.9,
// so 4, and 7 x 0.3 = 2.1, so 2.
TEST_F(RpgTest, ExplosionAndProjectileDamageByDistanceAndSpeed)
{
    RPG_Character* victim = Character("victim");
    RPG_Explosion* blast = Make<RPG_Explosion>(RPG_Agent::EXPLOSION, "blast");
    RPG_Projectile* bullet = Make<RPG_Projectile>(RPG_Agent::PROJECTILE, "bullet");
    struct Case
    {
        int attack;
        float reach;  // radius or reference velocity
        float value;
        int blastDamage;
        int bulletDamage;
    };
    // A value that is not a number has to count like 0: the explosion does its full damage and the
    // projectile none.
    const float nan = std::nanf("");
    const Case cases[] = {
        {10, 10.0f, 0.0f, 10, 0},
        {10, 10.0f, 10.0f, 0, 10},
        {10, 10.0f, 25.0f, 0, 10},
        {10, 10.0f, -3.0f, 10, 0},
        {5, 4.0f, 2.0f, 2, 2},  // (1 - 0.5) x 5 and 0.5 x 5, truncated
        {7, 10.0f, 3.0f, 4, 2},
        // A reach of 0: at 0 the explosion does all, the projectile at rest nothing.
        {10, 0.0f, 0.0f, 10, 0},
        {10, 0.0f, 1.0f, 0, 10},
        {10, 10.0f, nan, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attack << " " << c.reach << " " << c.value);
        blast->setAttack(c.attack);
        blast->setRadius(c.reach);
        bullet->setAttack(c.attack);
        bullet->setVelocity(c.reach);
        EXPECT_EQ(Damage(world, blast, victim, c.value), c.blastDamage);
        EXPECT_EQ(Damage(world, bullet, victim, c.value), c.bulletDamage);
    }
    // An owner changes neither.
    blast->setOwner(Hero());
    blast->setAttack(10);
    blast->setRadius(10.0f);
    // Index 0 is the bonus a new hero uses. A factor of 1.0 would turn the 10 into 20 if the
    // owner's bonus were applied to explosions.
    world.getHero()->setAttackBonusValue(0, 1.0f);
    EXPECT_EQ(Damage(world, blast, victim, 0.0f), 10);
}

TEST_F(RpgTest, GunDamageAndWhatDoesNone)
{
    RPG_Character* enemy = Character("enemy");
    RPG_Character* soldier = Character("soldier");
    RPG_Zorvan* hero = Hero();
    hero->setAttackBonusValue(1, 0.25f);
    // Selects the value stored at index 1. The hero's gun then does 8 + 0.25 x 8 = 10, while a
    // soldier's gun stays at 8.
    hero->setAttackBonus(1);
    RPG_Gun* loose = Gun("loose", 8);
    RPG_Gun* soldiers = Gun("soldiers", 8, soldier);
    RPG_Gun* heros = Gun("heros", 8, hero);
    EXPECT_EQ(Damage(world, loose, enemy), 8);
    EXPECT_EQ(Damage(world, soldiers, enemy), 8);
    EXPECT_EQ(Damage(world, heros, enemy), 10);

    // Victims that are no characters take nothing; attackers without a rule deal nothing.
    RPG_Item* item = Make<RPG_Item>(RPG_Agent::ITEM, "item");
    EXPECT_EQ(Damage(world, loose, item), 0);
    EXPECT_EQ(Damage(world, loose, heros), 0);
    EXPECT_EQ(Damage(world, item, enemy), 0);
    EXPECT_EQ(Damage(world, soldier, enemy), 0);
    EXPECT_EQ(Damage(world, nullptr, enemy), 0);
    EXPECT_EQ(Damage(world, loose, nullptr), 0);
}

// The enemy's hit is queued first but handled last. Within the hero's group the queue order stays:
// rocket, then gun. The enemy loses 5 + 4 and ends at 91, the hero loses 3 and ends at 97.
TEST_F(RpgTest, HitsOfTheHeroAndItsWeaponsComeFirst)
{
    RPG_Zorvan* hero = Hero();
    RPG_Character* enemy = Character("enemy");
    RPG_Gun* enemyGun = Gun("enemy gun", 3, enemy);
    RPG_Gun* heroGun = Gun("hero gun", 4, hero);
    RPG_Projectile* rocket = Make<RPG_Projectile>(RPG_Agent::PROJECTILE, "rocket");
    rocket->setAttack(5);
    rocket->setOwner(hero);

    world.addHit(enemyGun, hero);
    world.addHit(rocket, enemy, 2.0f);
    world.addHit(heroGun, enemy);
    world.addHit(hero, enemy);  // the hero itself deals no damage, but counts as the hero's
    world.trigger(0.016);
    EXPECT_EQ(world.events, (Events{"hit enemy by rocket", "hit enemy by hero gun", "hit hero by enemy gun"}));
    EXPECT_EQ(enemy->getHealth(), 91);
    EXPECT_EQ(hero->getHealth(), 97);
    EXPECT_EQ(world.getHitsNumber(), 0);
}

// The first hit takes the health from 5 to 0, which is already a kill, and the second to -5, which
// is reported as a kill again. A killing hit makes no "hit" event.
TEST_F(RpgTest, TheListenerHearsOfKillsAgainUntilItRemovesTheVictim)
{
    RPG_Character* victim = Character("victim", 5);
    RPG_Gun* gun = Gun("gun", 5);
    world.addHit(gun, victim);
    world.addHit(gun, victim);
    world.trigger(0.016);
    EXPECT_EQ(world.events, (Events{"kill victim", "kill victim"}));
    EXPECT_EQ(victim->getHealth(), -5);

    world.events.clear();
    // The listener now removes the victim at the first kill, so the second hit finds nobody and is
    // dropped without an event.
    world.removeOnKill = true;
    world.addHit(gun, victim);
    world.addHit(gun, victim);
    world.trigger(0.016);
    EXPECT_EQ(world.events, (Events{"kill victim"}));
}

TEST_F(RpgTest, NoDamageNoReportAndDeadEndsAreDropped)
{
    RPG_Character* victim = Character("victim");
    RPG_Explosion* blast = Make<RPG_Explosion>(RPG_Agent::EXPLOSION, "blast");
    RPG_Gun* gone = Gun("gone", 50);
    world.addHit(blast, victim, 10.0f);  // at the radius: 0
    world.addHit(gone, victim);
    // The gun goes while its hit is still queued. The hit must neither use the dead gun nor do its
    // 50 points.
    world.removeAgent(gone);
    world.addHit(nullptr, victim);
    world.trigger(0.016);
    EXPECT_TRUE(world.events.empty());
    EXPECT_EQ(victim->getHealth(), 100);
    EXPECT_EQ(world.getHitsNumber(), 0);
}

// A listener that strikes back when it is hit.
class StrikingBackWorld : public RecordingWorld
{
public:
    // Runs in the middle of trigger. The added hits can make the queue reallocate, so the step
    // must not hold references into it across this call.
    void onHit(RPG_Agent* attacker, RPG_Agent* victim) override
    {
        RecordingWorld::onHit(attacker, victim);
        if (answer)
            for (int i = 0; i < 40; i++)  // enough to move the queue
                addHit(answer, attacker);
    }
    // Not owned. Null turns the striking back off, which the second step of the test needs.
    RPG_Agent* answer = nullptr;
};

TEST(RpgWorld, HitsQueuedDuringTheStepWaitForTheNextOne)
{
    StrikingBackWorld world;
    RPG_Agent* a = world.createAgent(RPG_Agent::CHARACTER);
    RPG_Agent* b = world.createAgent(RPG_Agent::CHARACTER);
    RPG_Gun* gun = static_cast<RPG_Gun*>(world.createAgent(RPG_Agent::GUN));
    a->setUserData(const_cast<char*>("a"));
    b->setUserData(const_cast<char*>("b"));
    gun->setUserData(const_cast<char*>("gun"));
    world.answer = gun;
    world.addHit(gun, a);
    world.addHit(gun, b);
    world.trigger(0.016);
    EXPECT_EQ(world.events, (Events{"hit a by gun", "hit b by gun"}));
    // Two hits were reported and each was answered with 40 new ones; had the step taken them on as
    // well, fewer or more would be left.
    EXPECT_EQ(world.getHitsNumber(), 80);
    world.answer = nullptr;
    world.trigger(0.016);
    // The gun is the attacker and the victim of these 80 hits, so they do no damage and leave the
    // queue without an event.
    EXPECT_EQ(world.getHitsNumber(), 0);
    EXPECT_EQ(world.events.size(), 2u);  // the gun is no character
    // This test has no RpgTest fixture to clean up after it, so it removes its agents itself.
    for (RPG_Agent* agent : {a, b, static_cast<RPG_Agent*>(gun)})
        world.removeAgent(agent);
}

TEST_F(RpgTest, TheAttackBonusOfASmallDamageIsAChance)
{
    RPG_Zorvan* hero = Hero();
    RPG_Character* enemy = Character("enemy");
    hero->setAttackBonusValue(0, 0.25f);
    RPG_Gun* gun = Gun("gun", 2, hero);
    // 0.25 x 2 rounds to nothing: one more point when the draw % 10 < 2.
    bool seen[2] = {false, false};
    for (unsigned seed = 1; seed < 200; seed++) {
        // The same seed is set twice: once to look at the draw and once so that computeDamage gets
        // that very draw. This holds as long as it draws no other number before the one for the
        // bonus.
        RPG_Random::seed(seed);
        const bool lucky = RPG_Random::next() % 10 < 2;
        RPG_Random::seed(seed);
        EXPECT_EQ(Damage(world, gun, enemy), lucky ? 3 : 2) << seed;
        seen[lucky] = true;
    }
    // Guards against a test that proves nothing: both outcomes must have come up among the 199
    // seeds.
    EXPECT_TRUE(seen[0] && seen[1]);
}

}  // namespace

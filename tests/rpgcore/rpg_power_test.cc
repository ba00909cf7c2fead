/*
 * Checks the hero's powers: how they start, count down with the world's steps, act while they run
 * and end. Start gives a power level 1 and a duration and then activates it; after that a test
 * drives time through world.trigger and looks at the power, the hero or the recorded events. Time
 * steps are chosen so that the limits, such as exactly 0 seconds left, are hit on purpose.
 */
#include "rpg_fixture.h"
#include "rpgcore/RPG_PowerRegeneration.h"
#include "rpgcore/RPG_PowerSpeed.h"
#include "rpgcore/RPG_PowerStopTime.h"
#include "rpgcore/RPG_PowerTeleport.h"

namespace {

class PowerTest : public RpgTest
{
protected:
    // The base class is built first, so the world exists when Hero() creates the agent. The hero
    // is removed with the others by the base destructor.
    PowerTest() : hero(Hero()) {}

    // The power at level 1 with that duration, started.
    template <class T> T* Start(T* power, double duration)
    {
        // The level comes first, because activate refuses a power whose level is still -1.
        power->setLevel(1);
        power->setDuration(1, duration);
        EXPECT_TRUE(power->activate());
        return power;
    }

    RPG_Zorvan* hero;
};

TEST_F(PowerTest, ARunningPowerCountsDownAndEnds)
{
    RPG_Power* puppet = hero->getPower(RPG_Power::PUPPET);
    Start(puppet, 0.25);
    EXPECT_TRUE(puppet->isActive());
    EXPECT_EQ(puppet->getTime(), 0.25);
    EXPECT_TRUE(hero->isChanged());
    hero->setChanged(false);
    // 0.25 and 0.125 are exact in binary, so two steps leave exactly 0. The power ends once the
    // time falls below 0, and the hero's changed flag rises at the start and the end but not while
    // counting.
    world.trigger(0.125);
    world.trigger(0.125);
    EXPECT_TRUE(puppet->isActive());  // at 0 it still runs
    EXPECT_FALSE(hero->isChanged());
    world.trigger(0.001);
    EXPECT_FALSE(puppet->isActive());
    EXPECT_TRUE(hero->isChanged());

    // A saved running power comes back with its time left.
    ASSERT_TRUE(puppet->setTime(4.5));
    EXPECT_TRUE(puppet->isActive());
    EXPECT_EQ(puppet->getTime(), 4.5);
    puppet->setInactive();
    EXPECT_FALSE(puppet->isActive());
}

TEST_F(PowerTest, APowerNotAcquiredDoesNotStart)
{
    RPG_Power* puppet = hero->getPower(RPG_Power::PUPPET);
    EXPECT_FALSE(puppet->activate());
    EXPECT_FALSE(puppet->setTime(3.0));
    EXPECT_FALSE(puppet->isActive());
    // The values just outside the range; a refused level leaves the old one, -1, in place.
    for (int bad : {-2, 4}) {
        EXPECT_FALSE(puppet->setLevel(bad));
        EXPECT_EQ(puppet->getLevel(), -1);
    }
    EXPECT_NE(log.text.find("RPG_Power: level 4 of power 7 is out of range -1..3!\n"), std::string::npos);
    EXPECT_TRUE(puppet->setLevel(3));
    EXPECT_TRUE(puppet->setLevel(-1));
    // An index outside the levels reads as 0 and not as an error.
    EXPECT_EQ(puppet->getDuration(5), 0.0);
}

TEST_F(PowerTest, SpeedRunsInRealTime)
{
    RPG_PowerSpeed* speed = hero->getSpeedPower();
    speed->setSpeedFactor(1, 0.5);
    Start(speed, 1.0);
    world.trigger(0.25);  // half a second of real time
    // The world's quarter second at half speed is 0.25 / 0.5 = 0.5 real seconds, which leaves 0.5
    // of the 1.0.
    EXPECT_DOUBLE_EQ(speed->getTime(), 0.5);
}

TEST_F(PowerTest, RegenerationHealsAfterMoreThanAFifthOfASecond)
{
    RPG_PowerRegeneration* regeneration = hero->getRegenerationPower();
    regeneration->setHealthPerSecond(1, 3);
    hero->setHealth(50);
    Start(regeneration, 10.0);
    world.trigger(0.1);
    world.trigger(0.1);
    EXPECT_EQ(hero->getHealth(), 50);
    world.trigger(0.1);
    // After three steps 0.3 seconds have gathered: 3 x 0.3 is 0.9, yet a whole point is healed.
    EXPECT_EQ(hero->getHealth(), 51);
    regeneration->setHealthPerSecond(1, 100);
    for (int i = 0; i < 3; i++)
        world.trigger(0.1);
    EXPECT_EQ(hero->getHealth(), 81);  // trunc(100 x 0.3)
    hero->setHealth(99);
    for (int i = 0; i < 3; i++)
        world.trigger(0.1);
    // 30 points would be due again, but the health stops at 100.
    EXPECT_EQ(hero->getHealth(), 100);
}

TEST_F(PowerTest, TeleportTopsTheAmmunitionUp)
{
    RPG_PowerTeleport* teleport = hero->getTeleportPower();
    teleport->setTeleportMinimum(1, 0.25f);
    teleport->setTeleportRange(1, 12.0f);
    hero->setMaxAmmo(0, 50);
    hero->setAmmo(1, 40);
    hero->setChanged(false);
    Start(teleport, 1.0);
    // The minimum is a share of the most that can be carried. It lifts an amount below it and
    // leaves the 40 of kind 1 alone.
    EXPECT_EQ(hero->getAmmo(0), 12);  // trunc(50 x 0.25)
    EXPECT_EQ(hero->getAmmo(1), 40);
    EXPECT_EQ(hero->getAmmo(2), 25);
    // Reads the values through the base class, where a power of another kind answers 0.
    RPG_Power* record = teleport;
    EXPECT_EQ(record->getTeleportRange(1), 12.0f);
    EXPECT_EQ(record->getTeleportMinimum(1), 0.25f);
    EXPECT_EQ(hero->getPower(RPG_Power::PUPPET)->getTeleportRange(1), 0.0f);
}

TEST_F(PowerTest, StopTimeDealsTheHeldBackDamageInOneBlowWhenItEnds)
{
    RPG_Character* frozen = Character("frozen");
    RPG_Character* other = Character("other");
    RPG_Gun* gun = Gun("gun", 4, hero);
    RPG_PowerStopTime* stopTime = hero->getStopTimePower();
    // Three steps of 0.02 leave 0.01 of the 0.07 seconds, so the fourth one ends the power.
    Start(stopTime, 0.07);
    stopTime->addVictim(frozen);
    for (int frame = 0; frame < 3; frame++) {
        world.addHit(gun, frozen);
        world.addHit(gun, other);
        world.trigger(0.02);
    }
    EXPECT_EQ(frozen->getHealth(), 100);
    // The frame in which the power runs out deals the sum, by the hero; that
    // frame's own hits go through as usual.
    world.addHit(gun, frozen);
    world.trigger(0.02);
    // The held back blow comes before the frame's own hit. It sums three hits of 4, so frozen
    // loses 12 + 4 and ends at 84, while other loses 12.
    EXPECT_EQ(world.events, (std::vector<std::string>{"hit other by gun", "hit other by gun", "hit other by gun",
                                                      "hit frozen by hero", "hit frozen by gun"}));
    EXPECT_EQ(frozen->getHealth(), 84);
    EXPECT_EQ(other->getHealth(), 88);
    EXPECT_EQ(stopTime->getVictimsNumber(), 0);
}

TEST_F(PowerTest, StopTimeLetsAVictimGoThatWasDeleted)
{
    RPG_Character* frozen = Character("frozen", 5);
    RPG_PowerStopTime* stopTime = hero->getStopTimePower();
    Start(stopTime, 1.0);
    stopTime->addVictim(frozen);
    world.addHit(Gun("gun", 10, hero), frozen);
    world.trigger(0.1);
    // The victim goes while 10 points are held back for it, more than its health of 5. Ending the
    // power must then report neither a hit nor a kill, and must not touch the removed agent.
    world.removeAgent(frozen);
    stopTime->setInactive();
    world.trigger(0.1);
    EXPECT_TRUE(world.events.empty());
    EXPECT_EQ(stopTime->getVictimsNumber(), 0);
}

}  // namespace

/*
 * Checks the hero character: limits on ammunition, gadgets and capsules, level ranges, power-ups,
 * and how a hit is worked down. A hit meets the shield first; what gets past it is scaled by
 * cloaking, cut to a whole number and taken from health, and damage returns that number. The
 * fixture makes one hero for each test, and RaiseShield gives it a running shield of known
 * strength.
 */
#include "rpg_fixture.h"
#include "rpgcore/RPG_PowerShield.h"
#include "rpgcore/RPG_PowerValues.h"

namespace {

class ZorvanTest : public RpgTest
{
protected:
    ZorvanTest() : hero(Hero()) {}

    // The shield running with that much absorption left.
    void RaiseShield(int absorption)
    {
        RPG_PowerShield* shield = hero->getShieldPower();
        // Powers start at level -1, so a level is picked first, and absorption and duration are
        // set for that same level before the shield is activated.
        shield->setLevel(0);
        shield->setShieldAbsorption(0, absorption);
        shield->setDuration(0, 10.0);
        ASSERT_TRUE(shield->activate());
        // Clears the flag after the setup, so a test that reads it later sees the effect of the
        // hit alone.
        hero->setChanged(false);
    }

    RPG_Zorvan* hero;
};

TEST_F(ZorvanTest, StartsWithTheDefaults)
{
    RPG_Zorvan* fresh = Make<RPG_Zorvan>(RPG_Agent::ZORVAN, "fresh");
    EXPECT_TRUE(fresh->isChanged());
    EXPECT_EQ(fresh->getHealth(), 100);
    EXPECT_EQ(fresh->getMaxAmmo(7), 100);
    EXPECT_EQ(fresh->getAmmo(0), 0);
    EXPECT_EQ(fresh->getCapsuleHolders(0), 10);
    for (int i = 0; i < RPG_POWER_NUMBER; i++) {
        ASSERT_NE(fresh->getPower(i), nullptr);
        EXPECT_EQ(fresh->getPower(i)->getIndex(), i);
        EXPECT_EQ(fresh->getPower(i)->getLevel(), -1);
        EXPECT_EQ(fresh->getPower(i)->getOwner(), fresh);
    }
    EXPECT_EQ(fresh->getPower(9), nullptr);
    EXPECT_EQ(fresh->getPower(-1), nullptr);
}

TEST_F(ZorvanTest, AmmunitionGadgetsAndCapsules)
{
    hero->setMaxAmmo(2, 30);
    EXPECT_FALSE(hero->isChanged());
    hero->setMaxAmmo(3, -5);
    EXPECT_EQ(hero->getMaxAmmo(3), 0);
    // 0 + 50 is capped at the maximum of 30, and 30 - 100 below stops at 0.
    hero->addAmmo(2, 50);
    EXPECT_EQ(hero->getAmmo(2), 30);
    EXPECT_TRUE(hero->isChanged());
    hero->addAmmo(2, -100);
    EXPECT_EQ(hero->getAmmo(2), 0);
    // Slot 7 is valid, as the defaults test shows, and 8 is not. The getters answer -1 for a bad
    // index, which tells it apart from an empty slot's 0.
    for (int bad : {-1, 8, 11}) {
        hero->setAmmo(bad, 5);
        hero->addAmmo(bad, 5);
        hero->setMaxAmmo(bad, 5);
        EXPECT_EQ(hero->getAmmo(bad), -1);
        EXPECT_EQ(hero->getMaxAmmo(bad), -1);
        hero->addGadgets(bad, 5);
        EXPECT_EQ(hero->getGadgets(bad), -1);
    }

    hero->addGadgets(1, 3);
    hero->addGadgets(1, -5);
    EXPECT_EQ(hero->getGadgets(1), 0);

    // The holder of the current energy level caps; a higher level later gives nothing back.
    hero->setCapsuleHolders(1, 40);
    // At energy level 0 the holder takes 10, so 25 becomes 10. At level 1 the holder takes 40, so
    // 10 + 50 becomes 40.
    hero->addEnergy(25);
    EXPECT_EQ(hero->getCapsules(), 10);
    ASSERT_TRUE(hero->setEnergy(1));
    EXPECT_EQ(hero->getCapsules(), 10);
    hero->addEnergy(50);
    EXPECT_EQ(hero->getCapsules(), 40);
    hero->consumeCapsules(-3);
    EXPECT_EQ(hero->getCapsules(), 40);
    hero->consumeCapsules(45);
    EXPECT_EQ(hero->getCapsules(), 0);
}

TEST_F(ZorvanTest, LevelsOutsideTheirRangeAreRefused)
{
    ASSERT_TRUE(hero->setEnergy(2));
    ASSERT_TRUE(hero->setAttackBonus(3));
    // A refused level returns false, logs a line and leaves the old one in place, so 2 and 3 are
    // still read back below.
    EXPECT_FALSE(hero->setEnergy(4));
    EXPECT_FALSE(hero->setAttackBonus(-1));
    EXPECT_EQ(hero->getEnergy(), 2);
    EXPECT_EQ(hero->getAttackBonus(), 3);
    EXPECT_NE(log.text.find("RPG_Zorvan: energy level 4 is out of range 0..3!\n"), std::string::npos);
    EXPECT_NE(log.text.find("RPG_Zorvan: attack-bonus level -1 is out of range 0..3!\n"), std::string::npos);
    EXPECT_EQ(hero->getCapsuleHolders(7), 0);
    EXPECT_EQ(hero->getAttackBonusValue(-2), 0.0f);
}

TEST_F(ZorvanTest, PowerUps)
{
    RPG_PowerUp* up = Make<RPG_PowerUp>(RPG_Agent::POWERUP, "up");
    struct Case
    {
        const char* name;
        int type;
        int subtype;
        bool usable;
    };
    hero->setHealth(90);
    hero->setAmmo(1, 100);
    // The rows run in order on one hero and their effects stay. With an amount of 20, ammunition 0
    // goes from 0 to 20, while health stops at 100 instead of 110 and capsules stop at 10.
    const Case cases[] = {
        {"ammo", RPG_PowerUp::AMMO, 0, true},      {"full ammo", RPG_PowerUp::AMMO, 1, false},
        {"no gun", RPG_PowerUp::AMMO, 11, false},  {"medikit", RPG_PowerUp::MEDIKIT, 0, true},
        {"gadget", RPG_PowerUp::GADGET, 2, true},  {"energy", RPG_PowerUp::ENERGY, 0, true},
        {"unknown", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        up->setPowerUpType(c.type);
        up->setSubtype(c.subtype);
        up->setAmount(20);
        EXPECT_EQ(hero->canUsePowerUp(*up), c.usable);
        // Applied even when the power-up is not usable: the full slot 1 must still hold 100
        // afterwards.
        hero->applyPowerUp(*up);
    }
    EXPECT_EQ(hero->getAmmo(0), 20);
    EXPECT_EQ(hero->getAmmo(1), 100);
    EXPECT_EQ(hero->getHealth(), 100);
    EXPECT_EQ(hero->getGadgets(2), 20);
    EXPECT_EQ(hero->getCapsules(), 10);
    // Now full: neither a medikit nor energy helps.
    up->setPowerUpType(RPG_PowerUp::MEDIKIT);
    EXPECT_FALSE(hero->canUsePowerUp(*up));
    up->setPowerUpType(RPG_PowerUp::ENERGY);
    EXPECT_FALSE(hero->canUsePowerUp(*up));
}

TEST_F(ZorvanTest, TheShieldTakesHitsUntilItBreaks)
{
    // 30 - 10 leaves 20 and nothing reaches health. The next hit of 50 loses 20 to the shield,
    // breaks it, and takes 30 from health: 100 to 70.
    RaiseShield(30);
    EXPECT_EQ(hero->damage(10), 0);
    EXPECT_EQ(hero->getShieldPower()->getRemainingAbsorption(), 20);
    EXPECT_TRUE(hero->getShieldPower()->isActive());
    EXPECT_EQ(hero->damage(50), 30);
    EXPECT_FALSE(hero->getShieldPower()->isActive());
    // The breaking hit does not bring the remainder down to zero, so this number means something
    // only while isActive is true.
    EXPECT_EQ(hero->getShieldPower()->getRemainingAbsorption(), 20);
    EXPECT_EQ(hero->getHealth(), 70);
    EXPECT_EQ(hero->damage(5), 5);
}

TEST_F(ZorvanTest, AShieldThatJustHoldsReportsNoHit)
{
    RPG_Character* enemy = Character("enemy");
    RaiseShield(30);
    // A hit of 30 uses up an absorption of exactly 30. The shield ends and the changed flag rises,
    // but no health is lost and no event is reported.
    world.addHit(Gun("gun", 30, enemy), hero);
    world.trigger(0.016);
    EXPECT_FALSE(hero->getShieldPower()->isActive());
    EXPECT_EQ(hero->getHealth(), 100);
    EXPECT_TRUE(hero->isChanged());
    EXPECT_TRUE(world.events.empty());
}

TEST_F(ZorvanTest, CloakingScalesWhatTheShieldLetsThrough)
{
    RPG_PowerValues* cloaking = hero->getCloakingPower();
    cloaking->setLevel(2);
    cloaking->setValue(2, 0.5f);
    cloaking->setDuration(2, 10.0);
    ASSERT_TRUE(cloaking->activate());
    RaiseShield(30);
    EXPECT_EQ(hero->damage(51), 10);  // 21 through the shield, halved and cut
    EXPECT_EQ(hero->getHealth(), 90);
    // A factor of -1 would turn 8 into -8. The result is held at zero, so a hit cannot heal.
    cloaking->setValue(2, -1.0f);
    EXPECT_EQ(hero->damage(8), 0);
}

TEST_F(ZorvanTest, TheAttackBonusAddsItsShare)
{
    hero->setAttackBonusValue(2, 0.25f);
    hero->setAttackBonus(2);
    // 8 + 0.25 * 8 = 10. With a share of 0 below, 1 stays 1: the bonus brings no minimum of its
    // own.
    int damage = 8;
    hero->modifyDamage(damage);
    EXPECT_EQ(damage, 10);
    hero->setAttackBonusValue(2, 0.0f);
    damage = 1;
    hero->modifyDamage(damage);
    EXPECT_EQ(damage, 1);
}

}  // namespace

/*
 * The whole attack happens inside start(): the record and a new effect begin together, the hero
 * becomes the owner of the effect's role agent, the effect moves to the aim point, and only then
 * does it detonate.
 */
#include "ZRV_POW_MentalAttack.h"
#include "ZRV_Check.h"
#include "ZRV_GO_Explosion.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"

ZRV_POW_MentalAttack::ZRV_POW_MentalAttack() : ZRV_POW_ZorvanPower(ATTACK) {}

ZRV_POW_MentalAttack::~ZRV_POW_MentalAttack() = default;

bool ZRV_POW_MentalAttack::init(ZRV_PRM_Creator*)
{
    return initCreators();
}

// Its hits count as the hero's, so they spare the hero's friends.
void ZRV_POW_MentalAttack::start()
{
    if (!startWithNewEffect())
        return;
    // The effect is used unchecked from here on, so these lines rely on the call above having
    // returned true.
    ZRV_GO_GameObject* effect = getEffect();
    ZRV_GO_Hero* hero = getHero();
    auto* hero_role = static_cast<ZRV_RPG_Agent*>(hero->getRoleAgent());
    auto* effect_role = static_cast<ZRV_RPG_Agent*>(effect->getRoleAgent());
    if (hero_role && effect_role)
        ZRV_RPG_Server::getInstance()->setOwner(hero_role, effect_role);
    effect->setTranslation(hero->getAimPoint());
    effect->pushTransformToAgents();
    ZRV_CHECK(effect->getType() == ZRV_GO_GameObject::EXPLOSION, "ptr_expl->getType() == ZRV_GO_GameObject::EXPLOSION");
    static_cast<ZRV_GO_Explosion*>(effect)->detonate();
}

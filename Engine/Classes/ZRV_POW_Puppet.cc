/*
 * Each enabled update notes the hero's target as a candidate if it can be a puppet, and start()
 * makes that candidate the puppet and swaps its clan for the hero's. The clan it had is kept in
 * m_i_own_clan, so it can be given back when the record stops or another puppet is taken. update()
 * does the rest: it restores a saved puppet, moves the effect along and ends it when the record or
 * the puppet is gone.
 */
#include "ZRV_POW_Puppet.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ailib/AI_Agent.h"
#include "rpgcore/RPG_Character.h"

ZRV_POW_Puppet::ZRV_POW_Puppet() : ZRV_POW_ZorvanPower(PUPPET) {}

ZRV_POW_Puppet::~ZRV_POW_Puppet() = default;

static AI_Agent* aiOf(const ZRV_GO_GameObject* object)
{
    auto* agent = static_cast<ZRV_AI_Agent*>(object->getAIAgent());
    return agent ? agent->getAIAgent() : nullptr;
}

bool ZRV_POW_Puppet::canBePuppet(const ZRV_GO_GameObject* object)
{
    return object && object->getType() == ZRV_GO_GameObject::ACTOR &&
           static_cast<const ZRV_GO_Actor*>(object)->isAlive() && aiOf(object);
}

void ZRV_POW_Puppet::setClan(ZRV_GO_GameObject* object, int clan)
{
    if (AI_Agent* ai = aiOf(object))
        ai->setClan(clan);
    auto* role = static_cast<ZRV_RPG_Agent*>(object->getRoleAgent());
    RPG_Agent* rpg = role ? role->getAgent() : nullptr;
    if (rpg && rpg->isCharacter())
        static_cast<RPG_Character*>(rpg)->setClan(clan);
}

bool ZRV_POW_Puppet::init(ZRV_PRM_Creator* creator)
{
    if (ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance())
        m_i_hero_clan = server->getZorvanCharacteristics().clan;
    if (!initCreators())
        return false;
    // The name and the own clan that saveState() appends come back here as parts 2 and 3. The own
    // clan has to come from the save, because restorePuppet() sets the hero's clan without reading
    // the actor's.
    const std::vector<nString> parts = savedParts(creator);
    if (parts.size() > 2) {
        m_str_saved_name = parts[2].Get();
        setFlag(F_RESTORE, true);
    }
    if (parts.size() > 3)
        m_i_own_clan = parts[3].AsInt();
    return true;
}

void ZRV_POW_Puppet::start()
{
    if (!m_ref_candidate.isvalid())
        return;
    ZRV_POW_ZorvanPower::start();
    if (!isRunning())
        return;
    // An earlier puppet gets its clan back before m_i_own_clan is overwritten. If the same actor
    // is chosen again, this also lets getClan() below read its own clan and not the hero's.
    if (m_ref_puppet.isvalid())
        setClan(m_ref_puppet.get(), m_i_own_clan);
    ZRV_GO_GameObject* puppet = m_ref_candidate.get();
    m_ref_puppet = puppet;
    m_i_own_clan = aiOf(puppet)->getClan();
    setClan(puppet, m_i_hero_clan);
    if (auto* visual = static_cast<ZRV_PRM_Visual*>(puppet->getPrototype()->getVisualParams())) {
        const bbox3& box = visual->getBox();
        // A quarter of the box height plus 0.5: a box 2.0 high gives 1.0. update() adds this to
        // the puppet's y for the effect.
        m_f_height = (box.vmax.y - box.vmin.y) * 0.5f * 0.5f + 0.5f;
    }
    if (!hasEffect()) {
        spawnEffect();
        playHeroSound("puppet_start");
    }
    m_b_finish_sound = false;
}

bool ZRV_POW_Puppet::isPuppetAlive() const
{
    return m_ref_puppet.isvalid() && m_ref_puppet->getType() == ZRV_GO_GameObject::ACTOR &&
           static_cast<ZRV_GO_Actor*>(m_ref_puppet.get())->isAlive();
}

void ZRV_POW_Puppet::saveState(nString& value) const
{
    ZRV_POW_ZorvanPower::saveState(value);
    if (isRunning() && isPuppetAlive())
        value += nString::Printf(";%s;%d", m_ref_puppet->GetName(), m_i_own_clan);
}

void ZRV_POW_Puppet::restorePuppet()
{
    setFlag(F_RESTORE, false);
    ZRV_Level* my_level = level();
    ZRV_GO_GameObject* object = my_level ? my_level->findGameObject(m_str_saved_name) : nullptr;
    if (!object || object->getType() != ZRV_GO_GameObject::ACTOR) {
        m_ref_puppet.invalidate();
        return;
    }
    m_ref_puppet = object;
    setClan(object, m_i_hero_clan);
    if (!hasEffect())
        spawnEffect();
}

void ZRV_POW_Puppet::finish()
{
    // The flag is cleared by start(), so the sound plays once per start however often finish() is
    // called.
    if (!m_b_finish_sound) {
        playHeroSound("puppet_finish");
        m_b_finish_sound = true;
    }
    if (hasEffect())
        removeEffect();
}

// A dead hero leaves its puppet on its side.
void ZRV_POW_Puppet::update(float)
{
    if (!isEnabled()) {
        // While the power is disabled the effect stays where it was, and it goes only once the
        // puppet reference has become invalid.
        if (!m_ref_puppet.isvalid() && hasEffect())
            finish();
        return;
    }
    ZRV_GO_GameObject* target = getHero()->getTargetObject();
    if (canBePuppet(target))
        m_ref_candidate = target;
    else
        m_ref_candidate.invalidate();
    if (!isRunning()) {
        if (m_ref_puppet.isvalid()) {
            setClan(m_ref_puppet.get(), m_i_own_clan);
            m_ref_puppet.invalidate();
            finish();
        } else if (hasEffect()) {
            finish();
        }
        return;
    }
    if (testFlag(F_RESTORE))
        restorePuppet();
    if (isPuppetAlive()) {
        ZRV_GO_GameObject* effect = getEffect();
        if (effect) {
            matrix44 transform = m_ref_puppet->getTransformation();
            transform.m[3][1] += m_f_height;
            effect->setTransformation(transform);
            effect->pushTransformToAgents();
        }
    } else {
        // Dropping a dead puppet makes the check below end the effect in this same update, even
        // while the record still runs.
        m_ref_puppet.invalidate();
    }
    if (!m_ref_puppet.isvalid() && hasEffect())
        finish();
}

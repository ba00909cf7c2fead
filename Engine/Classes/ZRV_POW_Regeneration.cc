/*
 * The effect mirrors the state of the record: start() spawns it with a sound, and update() keeps
 * it on the hero while the record runs and the power is enabled, then removes it with the finish
 * sound.
 */
#include "ZRV_POW_Regeneration.h"

ZRV_POW_Regeneration::ZRV_POW_Regeneration() : ZRV_POW_ZorvanPower(REGENERATION) {}

ZRV_POW_Regeneration::~ZRV_POW_Regeneration() = default;

bool ZRV_POW_Regeneration::init(ZRV_PRM_Creator* creator)
{
    if (!initCreators())
        return false;
    const ZRV_DT_String* value = findSavedValue(creator);
    // Nothing is spawned during init; the flag leaves that to the first running update.
    if (value && value->FindChar(';') >= 0)
        setFlag(F_RESTORE, true);
    return true;
}

void ZRV_POW_Regeneration::start()
{
    ZRV_POW_ZorvanPower::start();
    if (isRunning() && !hasEffect()) {
        spawnEffect();
        playHeroSound("heal_start");
    }
    m_b_finish_sound = false;
}

void ZRV_POW_Regeneration::update(float)
{
    if (isRunning() && isEnabled()) {
        if (testFlag(F_RESTORE)) {
            if (!hasEffect())
                spawnEffect();
            setFlag(F_RESTORE, false);
        }
        followHero();
        return;
    }
    if (!hasEffect())
        return;
    removeEffect();
    if (!m_b_finish_sound) {
        playHeroSound("heal_finish");
        m_b_finish_sound = true;
    }
}

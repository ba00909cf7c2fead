/*
 * start() puts an invisible effect on the hero, and update() leads it through restoring after a
 * load, fading in, following the hero and fading out. F_SHOWN bridges the time between the end of
 * the record and the end of the fade-out, so the effect can outlive the record.
 */
#include "ZRV_POW_Shield.h"
#include "ZRV_GO_GameObject.h"
#include "rpgcore/RPG_PowerShield.h"

ZRV_POW_Shield::ZRV_POW_Shield() : ZRV_POW_ZorvanPower(SHIELD)
{
    setFadeTimes(0.5, 0.5);
}

ZRV_POW_Shield::~ZRV_POW_Shield() = default;

bool ZRV_POW_Shield::init(ZRV_PRM_Creator* creator)
{
    if (!initCreators())
        return false;
    const ZRV_DT_String* value = findSavedValue(creator);
    if (value && value->FindChar(';') >= 0) {
        setFlag(F_SHOWN, true);
        setFlag(F_RESTORE, true);
    }
    return true;
}

// Started again while fading out, the record renews and the effect stays.
void ZRV_POW_Shield::start()
{
    ZRV_POW_ZorvanPower::start();
    if (!isRunning() || hasEffect())
        return;
    spawnEffect();
    setEffectAlpha(0.0f);
    setFlag(F_FADING_IN, true);
    setFlag(F_SHOWN, true);
    playSound(getEffect(), "start");
    m_b_finish_sound = false;
}

void ZRV_POW_Shield::saveState(nString& value) const
{
    ZRV_POW_ZorvanPower::saveState(value);
    // The extra part is written only for a running shield, and init() takes a ';' as the sign to
    // show the effect again.
    if (isRunning())
        value += nString::Printf(";%d", static_cast<const RPG_PowerShield*>(getRPGPower())->getRemainingAbsorption());
}

void ZRV_POW_Shield::update(float dt)
{
    if (isRunning() && isEnabled()) {
        if (testFlag(F_RESTORE)) {
            if (!hasEffect())
                spawnEffect();
            fadeFromElapsed(UP);
            setFlag(F_RESTORE, false);
        }
        if (testFlag(F_FADING_IN) && hasEffect())
            stepFadeIn(dt, UP);
        followHero();
        return;
    }
    // The fade-out needs both the flag and the effect. With either missing the show is over: the
    // flag is cleared and a leftover effect is removed.
    if (!testFlag(F_SHOWN) || !hasEffect()) {
        setFlag(F_SHOWN, false);
        if (hasEffect())
            removeEffect();
        return;
    }
    stepFadeOut(dt, DOWN);
    if (!m_b_finish_sound) {
        playSound(getEffect(), "finish");
        m_b_finish_sound = true;
    }
}

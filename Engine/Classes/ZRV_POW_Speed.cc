/*
 * m_d_factor is the current speed of the world, and applyFactor() hands it to the game, the audio,
 * the hero and the camera. start() only sets flags; update() then lowers the factor to the level's
 * target while the record runs and raises it to 1.0 afterwards.
 */
#include "ZRV_POW_Speed.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Game.h"
#include "audio/naudioserver3.h"
#include "rpgcore/RPG_PowerSpeed.h"

ZRV_POW_Speed::ZRV_POW_Speed() : ZRV_POW_ZorvanPower(SPEED)
{
    setFadeTimes(1.0, 1.0);
}

ZRV_POW_Speed::~ZRV_POW_Speed()
{
    if (m_d_factor < 1.0)
        applyFactor(1.0);
}

bool ZRV_POW_Speed::init(ZRV_PRM_Creator* creator)
{
    const ZRV_DT_String* value = findSavedValue(creator);
    if (value && value->FindChar(';') >= 0) {
        setFlag(F_SHOWN, true);
        setFlag(F_RESTORE, true);
    }
    return true;
}

void ZRV_POW_Speed::start()
{
    ZRV_POW_ZorvanPower::start();
    if (isRunning()) {
        setFlag(F_FADING_IN, true);
        setFlag(F_SHOWN, true);
    }
}

double ZRV_POW_Speed::targetFactor() const
{
    return static_cast<const RPG_PowerSpeed*>(getRPGPower())->getSpeedFactor(getLevel());
}

void ZRV_POW_Speed::slowDown(double step)
{
    const double target = targetFactor();
    // The step is a share of the whole way: with a target of 0.25, a step of 0.1 takes off 0.075,
    // and a step of 1 or more lands on the target at once.
    m_d_factor -= step * (1.0 - target);
    if (m_d_factor <= target) {
        m_d_factor = target;
        setFlag(F_FADING_IN, false);
    }
    applyFactor(m_d_factor);
}

// dt is the hero's time: real time while the world is slowed.
void ZRV_POW_Speed::update(float dt)
{
    if (isRunning() && isEnabled()) {
        if (testFlag(F_RESTORE)) {
            slowDown(getRPGPower()->getTime());
            setFlag(F_RESTORE, false);
        } else if (testFlag(F_FADING_IN)) {
            slowDown(dt);
        }
        return;
    }
    // The record is checked because targetFactor() below uses it without a check.
    if (!testFlag(F_SHOWN) || !getRPGPower())
        return;
    // The way back has the same rate but begins at the factor reached, so a slowdown cut short is
    // undone sooner.
    m_d_factor += dt * (1.0 - targetFactor());
    if (m_d_factor >= 1.0) {
        m_d_factor = 1.0;
        setFlag(F_SHOWN, false);
    }
    applyFactor(m_d_factor);
}

// The world runs `factor` times as fast; the hero and its camera run with
// the inverse, so they keep their pace in it.
void ZRV_POW_Speed::applyFactor(double factor)
{
    if (ZRV_Game* game = ZRV_Game::getInstance())
        game->setTimeScale(factor);
    if (nAudioServer3* audio = nAudioServer3::Instance())
        for (int category = 0; category < nAudioServer3::NumCategories; category++)
            audio->SetCategoryPlaybackRate(category, float(factor));
    ZRV_GO_Hero* hero = getHero();
    if (!hero)
        return;
    // A factor of 0.5 gives the hero 2.0, and their product is 1. The division needs a factor
    // above 0.
    hero->setTimeScale(1.0 / factor);
    if (ZRV_GO_Camera* camera = hero->getCamera())
        camera->setTimeScale(1.0 / factor);
}

/*
 * Hides the hero from AI perception and fades the hero and anything held to a lower alpha. start()
 * switches perception off and begins the fade; update() carries it on, follows changes in the
 * hands and now and then decides whether the hero can be heard. Once the power no longer runs,
 * update() fades the look back until F_SHOWN is clear. m_ref_held keeps what each hand held when
 * last examined, so it must be filled before a look is applied.
 */
#include "ZRV_POW_Cloaking.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_Check.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUN_Gun.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_VIS_Agent.h"
#include "ailib/AI_Agent.h"
#include "kernel/nvariableserver.h"

static const char* const HAND_NAMES[ZRV_POW_Cloaking::HANDS] = {"lu", "ru", "lb", "rb"};

ZRV_POW_Cloaking::ZRV_POW_Cloaking() : ZRV_POW_ZorvanPower(CLOAKING)
{
    setFadeTimes(1.0, 1.0);
    setMinimumAlpha(0.4f);
}

ZRV_POW_Cloaking::~ZRV_POW_Cloaking() = default;

bool ZRV_POW_Cloaking::init(ZRV_PRM_Creator* creator)
{
    const ZRV_DT_String* value = findSavedValue(creator);
    setEffect(getHero());
    // A ';' in the saved value marks a power that was active. Only flags and the timer are set
    // here; perception, hands and look wait for the first running update().
    if (value && value->FindChar(';') >= 0) {
        setFlag(F_RESTORE, true);
        setFlag(F_SHOWN, true);
        m_d_check_timer = m_d_check_period;
    }
    return true;
}

AI_Agent* ZRV_POW_Cloaking::heroAI() const
{
    ZRV_GO_Hero* hero = getHero();
    ZRV_CHECK(hero->isAI(), "m_ref_zorvan->isAI()");
    return static_cast<ZRV_AI_Agent*>(hero->getAIAgent())->getAIAgent();
}

void ZRV_POW_Cloaking::setPerceivable(bool perceivable) const
{
    if (AI_Agent* ai = heroAI()) {
        ai->setVisible(perceivable);
        ai->setAudible(perceivable);
    }
}

void ZRV_POW_Cloaking::start()
{
    ZRV_POW_ZorvanPower::start();
    // The base class may decline to start, and then neither perception nor look may change.
    if (!isRunning())
        return;
    setFlag(F_FADING_IN, true);
    // Stays set after the fade-in as the sign that there is a look to undo.
    setFlag(F_SHOWN, true);
    setPerceivable(false);
    rememberHeldObjects();
    m_d_check_timer = m_d_check_period;
    playHeroSound("cloaking_start");
    m_b_finish_sound = false;
}

ZRV_GO_GameObject* ZRV_POW_Cloaking::heldObject(int hand) const
{
    ZRV_GO_ActorHolder* holder = getHero()->findHolder(ZRV_DT_String(HAND_NAMES[hand]));
    return holder ? holder->object.get_unsafe() : nullptr;
}

void ZRV_POW_Cloaking::rememberHeldObjects()
{
    for (int hand = 0; hand < HANDS; hand++)
        m_ref_held[hand] = heldObject(hand);
}

// Empty hands and objects without a visual agent are passed over, so callers need not test. The
// variable handle is looked up once and kept.
static void setObjectLook(ZRV_GO_GameObject* object, float alpha, bool shadow)
{
    auto* visual = object ? static_cast<ZRV_VIS_Agent*>(object->getVisualAgent()) : nullptr;
    if (!visual)
        return;
    visual->setTransparency(alpha);
    static const nVariable::Handle handle = nVariableServer::Instance()->GetVariableHandleByName("allowShadow");
    visual->getRenderContext().AddVariable(nVariable(handle, shadow ? 1 : 0));
}

void ZRV_POW_Cloaking::setLook(bool cloaked) const
{
    const float alpha = getEffectAlpha();
    setObjectLook(getHero(), alpha, !cloaked);
    for (const nRef<ZRV_GO_GameObject>& held : m_ref_held)
        setObjectLook(held.get_unsafe(), alpha, !cloaked);
}

// Touches alpha only, for the frames of a fade; shadows switch in setLook() when a fade ends.
void ZRV_POW_Cloaking::matchHeldObjects() const
{
    const float alpha = getEffectAlpha();
    for (const nRef<ZRV_GO_GameObject>& held : m_ref_held)
        if (held.isvalid() && held->getVisualAgent())
            static_cast<ZRV_VIS_Agent*>(held->getVisualAgent())->setTransparency(alpha);
}

// A dropped object looks as before; a new one takes the hero's look.
void ZRV_POW_Cloaking::followHandChanges()
{
    for (int hand = 0; hand < HANDS; hand++) {
        ZRV_GO_GameObject* now = heldObject(hand);
        // Most frames end here for each hand. On a swap the old object regains alpha 1 and its
        // shadow, and the new one gets the current alpha without one.
        if (now == m_ref_held[hand].get_unsafe())
            continue;
        setObjectLook(m_ref_held[hand].get_unsafe(), 1.0f, true);
        setObjectLook(now, getEffectAlpha(), false);
        m_ref_held[hand] = now;
    }
}

// Walking, or a hand's gun that fired in this frame.
bool ZRV_POW_Cloaking::isConspicuous(float dt) const
{
    ZRV_GO_Hero* hero = getHero();
    if (hero->isWalking())
        return true;
    for (int hand = 0; hand < HANDS; hand++) {
        ZRV_GO_GameObject* held = heldObject(hand);
        if (!held || held->getType() != ZRV_GO_GameObject::GUN)
            continue;
        ZRV_GUN_Gun* gun = static_cast<ZRV_GO_Gun*>(held)->getBehaviour();
        // With dt 0.02, a shot 0.01 s ago counts and one 0.03 s ago does not.
        if (gun && gun->getTimeSinceShot() <= dt)
            return true;
    }
    return false;
}

void ZRV_POW_Cloaking::fadeBack(float dt)
{
    stepFadeOut(dt, UP);
    if (!testFlag(F_SHOWN))
        setLook(false);
    matchHeldObjects();
}

void ZRV_POW_Cloaking::update(float dt)
{
    if (!getRPGPower())
        return;
    if (isEnabled() && isRunning()) {
        if (testFlag(F_RESTORE)) {
            setPerceivable(false);
            rememberHeldObjects();
            // If the restored fade is already complete, the block below is skipped, so the final
            // look has to be set here.
            fadeFromElapsed(DOWN);
            if (!testFlag(F_FADING_IN))
                setLook(true);
            setFlag(F_RESTORE, false);
        }
        if (testFlag(F_FADING_IN)) {
            stepFadeIn(dt, DOWN);
            if (!testFlag(F_FADING_IN))
                setLook(true);
            matchHeldObjects();
        }
        followHandChanges();
        m_d_check_timer -= dt;
        if (m_d_check_timer <= 0.0) {
            // The random roll is made only when the hero is conspicuous; a quiet hero is inaudible
            // until the next check.
            heroAI()->setAudible(isConspicuous(dt) && ZRV_RPG_Server::getInstance()->random(10) > 5);
            m_d_check_timer = m_d_check_period;
        }
        return;
    }
    if (!testFlag(F_SHOWN))
        return;
    if (isEnabled()) {
        // Perception returns at once, while the look is still fading.
        setPerceivable(true);
        fadeBack(dt);
        followHandChanges();
    } else {
        fadeBack(dt);
    }
    // Plays the sound once per run; start() resets the flag.
    if (!m_b_finish_sound) {
        playHeroSound("cloaking_finish");
        m_b_finish_sound = true;
    }
}

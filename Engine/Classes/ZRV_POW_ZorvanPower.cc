/*
 * Ties a power's record, which keeps the level and the running time, to the object that shows the
 * power in the level. initCreators() has to fill the creators before spawnEffect() can run, and
 * startWithNewEffect() joins the charged start with a fresh effect. A derived update() then moves
 * or fades that effect and removes it after the record has stopped. The text from saveState()
 * comes back through savedParts(), and fadeFromElapsed() gives a restored effect its alpha.
 */
#include "ZRV_POW_ZorvanPower.h"
#include "ZRV_Check.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Role.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"

// Indexed by INDEX, so the order must follow that enumeration. The same words are the property
// names of the saved values, so a changed word no longer finds values saved under the old one.
static const char* const ROLE_KEYS[ZRV_POW_ZorvanPower::NUMBER] = {
    "powerspeed", "powertelekinesis", "powercloaking", "powershield", "powerteleport",
    "powerattack", "powerstoptime", "powerpuppet", "powerregeneration"};

ZRV_POW_ZorvanPower::ZRV_POW_ZorvanPower(int index) : m_i_index(index) {}

// The creators came with a reference each from the resource store.
ZRV_POW_ZorvanPower::~ZRV_POW_ZorvanPower()
{
    for (auto& creator : m_ref_creator)
        creator.release();
}

const char* ZRV_POW_ZorvanPower::roleKey(int index)
{
    n_assert(index >= 0 && index < NUMBER);
    return ROLE_KEYS[index];
}

bool ZRV_POW_ZorvanPower::init(ZRV_PRM_Creator*)
{
    return true;
}

void ZRV_POW_ZorvanPower::setGameObject(ZRV_GO_Hero* hero)
{
    m_ref_zorvan = hero;
}

ZRV_GO_Hero* ZRV_POW_ZorvanPower::getHero() const
{
    return static_cast<ZRV_GO_Hero*>(m_ref_zorvan.get_unsafe());
}

ZRV_Level* ZRV_POW_ZorvanPower::level() const
{
    ZRV_GO_Hero* hero = getHero();
    return hero ? static_cast<ZRV_Level*>(hero->getLevel()) : nullptr;
}

RPG_Zorvan* ZRV_POW_ZorvanPower::heroRecord() const
{
    ZRV_GO_Hero* hero = getHero();
    return hero ? hero->getRpgRecord() : nullptr;
}

int ZRV_POW_ZorvanPower::getLevel() const
{
    return m_ptr_rpg ? m_ptr_rpg->getLevel() : -1;
}

bool ZRV_POW_ZorvanPower::isRunning() const
{
    return m_ptr_rpg && m_ptr_rpg->isActive();
}

// A power not acquired neither starts nor costs anything.
void ZRV_POW_ZorvanPower::start()
{
    RPG_Zorvan* record = heroRecord();
    if (!record || !m_ptr_rpg || record->getCapsules() < 1)
        return;
    // The capsule is charged only after activate() has accepted, so a refused start leaves the
    // stock as it was.
    if (m_ptr_rpg->activate())
        record->consumeCapsules(1);
}

void ZRV_POW_ZorvanPower::stop()
{
    if (m_ptr_rpg)
        m_ptr_rpg->setInactive();
    // Clearing the flag sends an update() that tests isEnabled(), such as the teleport's, into its
    // clean-up branch.
    setFlag(F_ENABLED, false);
}

void ZRV_POW_ZorvanPower::saveState(nString& value) const
{
    // A running power of level 2 with 3.5 left is written as "2;3.500000", a stopped one as "2",
    // and one without a record as "-1".
    value = nString::Printf("%d", getLevel());
    if (isRunning())
        value += nString::Printf(";%.6f", m_ptr_rpg->getTime());
}

void ZRV_POW_ZorvanPower::setFadeTimes(double fade_in, double fade_out)
{
    m_d_fade_in = fade_in;
    m_d_fade_out = fade_out;
}

// ---- effect objects ----

bool ZRV_POW_ZorvanPower::initCreators()
{
    ZRV_CHECK(!m_ref_creator[0].isvalid(), "!m_ref_creator[0].isvalid()");
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    ZRV_Game* game = ZRV_Game::getInstance();
    if (!server || !game)
        return false;
    for (int level = 0; level < 4; level++) {
        const ZRV_DT_String& file = server->getZorvanCharacteristics().getPowerString(m_i_index, level);
        // A failure part-way leaves the earlier creators held until the destructor releases them.
        if (file.IsEmpty() || !m_ref_creator[level].take(game->getCreator(file)))
            return false;
    }
    return true;
}

void ZRV_POW_ZorvanPower::spawnEffect()
{
    ZRV_CHECK(m_ref_creator[0].isvalid(), "m_ref_creator[0].isvalid()");
    ZRV_CHECK(!m_ref_effect.isvalid(), "!m_ref_effect.isvalid()");
    ZRV_CHECK(m_ptr_rpg, "m_ptr_rpg");
    ZRV_Level* my_level = level();
    if (!my_level)
        return;
    // A level that isLevel() refuses falls back to the first creator, which the check above has
    // shown to be present.
    const int power_level = RPG_Power::isLevel(getLevel()) ? getLevel() : 0;
    ZRV_PRM_Creator* creator = m_ref_creator[power_level].get();
    creator->SetName(my_level->getSafeName(ZRV_DT_String("power")).Get());
    nArray<nRef<ZRV_GO_GameObject>> objects;
    my_level->addGameObjects(creator, &objects);
    ZRV_CHECK(objects.Size() == 1 && objects[0].isvalid(), "arr_objects.Size()==1");
    ZRV_GO_GameObject* effect = objects[0].get();
    m_ref_effect = effect;
    effect->setAuxiliary(true);
    effect->setTranslation(getHero()->getPosition());
    effect->pushTransformToAgents();
}

void ZRV_POW_ZorvanPower::removeEffect()
{
    ZRV_CHECK(m_ref_effect.isvalid(), "m_ref_effect.isvalid()");
    // The object is handed to the level as a zombie instead of being deleted here. Dropping the
    // reference turns hasEffect() false, which spawnEffect() requires before it makes the next
    // one.
    if (ZRV_Level* my_level = level())
        my_level->addZombie(m_ref_effect.get());
    m_ref_effect.invalidate();
}

bool ZRV_POW_ZorvanPower::startWithNewEffect()
{
    if (isRunning())
        return false;
    // The qualified call matters: a derived start() calls this method, and a virtual call would
    // come back here without end. The base start() returns nothing, so isRunning() tells whether
    // the record was activated.
    ZRV_POW_ZorvanPower::start();
    if (!isRunning())
        return false;
    if (hasEffect())
        removeEffect();
    spawnEffect();
    return true;
}

void ZRV_POW_ZorvanPower::setEffect(ZRV_GO_GameObject* object)
{
    m_ref_effect = object;
}

void ZRV_POW_ZorvanPower::followHero()
{
    if (!m_ref_effect.isvalid())
        return;
    m_ref_effect->setTranslation(getHero()->getPosition());
    m_ref_effect->pushTransformToAgents();
}

// ---- saved values ----

ZRV_PRM_Role* ZRV_POW_ZorvanPower::findRoleParams(ZRV_PRM_Creator* creator)
{
    auto* role = static_cast<ZRV_PRM_Role*>(creator->getRoleParams());
    ZRV_CHECK(role, "ptr_role_params");
    // The hero's block is either the role block itself or one of its direct children; deeper
    // levels are not searched, and the first match wins.
    if (role->getRoleType() == "zorvan")
        return role;
    for (nRoot* child = role->GetHead(); child; child = child->GetSucc())
        if (static_cast<ZRV_PRM_Role*>(child)->getRoleType() == "zorvan")
            return static_cast<ZRV_PRM_Role*>(child);
    return nullptr;
}

const ZRV_DT_String* ZRV_POW_ZorvanPower::findSavedValue(ZRV_PRM_Creator* creator) const
{
    ZRV_PRM_Role* params = findRoleParams(creator);
    ZRV_CHECK(params, "ptr_params");
    return params->findProperty(ZRV_DT_String(roleKey(m_i_index)));
}

std::vector<nString> ZRV_POW_ZorvanPower::savedParts(ZRV_PRM_Creator* creator) const
{
    const ZRV_DT_String* value = findSavedValue(creator);
    return value ? value->Tokenize(";") : std::vector<nString>();
}

// ---- fading ----

static ZRV_VIS_Agent* visualOf(ZRV_GO_GameObject* object)
{
    auto* visual = object ? static_cast<ZRV_VIS_Agent*>(object->getVisualAgent()) : nullptr;
    // Fading needs an effect with a visual agent; a null object trips this check too.
    ZRV_CHECK(visual, "ptr_vis");
    return visual;
}

void ZRV_POW_ZorvanPower::setEffectAlpha(float alpha)
{
    visualOf(m_ref_effect.get_unsafe())->setTransparency(alpha);
}

float ZRV_POW_ZorvanPower::getEffectAlpha() const
{
    return visualOf(m_ref_effect.get_unsafe())->getTransparency();
}

bool ZRV_POW_ZorvanPower::fadeStep(float dt, int direction, double time)
{
    // The whole range from the minimum to 1 takes `time`. With a minimum of 0.2, a time of 0.2 and
    // a dt of 0.05 the step is 0.05 * 0.8 / 0.2 = 0.2, so four steps cross it. An overshoot is
    // clamped to the end value.
    const float step = float(dt * (1.0 - m_f_min_alpha) / time);
    const float alpha = getEffectAlpha() + (direction == UP ? step : -step);
    if (direction == UP && alpha >= 1.0f) {
        setEffectAlpha(1.0f);
        return true;
    }
    if (direction == DOWN && alpha <= m_f_min_alpha) {
        setEffectAlpha(m_f_min_alpha);
        return true;
    }
    setEffectAlpha(alpha);
    return false;
}

void ZRV_POW_ZorvanPower::stepFadeIn(float dt, int direction)
{
    if (fadeStep(dt, direction, m_d_fade_in))
        setFlag(F_FADING_IN, false);
}

void ZRV_POW_ZorvanPower::stepFadeOut(float dt, int direction)
{
    if (fadeStep(dt, direction, m_d_fade_out))
        setFlag(F_SHOWN, false);
}

void ZRV_POW_ZorvanPower::fadeFromElapsed(int direction)
{
    // The record counts the time left, so the difference is the time already run. Going DOWN with
    // a minimum of 0.2, a fade-in of 0.2 and 0.1 elapsed, the share is 0.1 * 0.8 / 0.2 = 0.4 and
    // the alpha 0.6; the flag marks the fade as unfinished. A fade that is already over gets its
    // end value and no flag.
    const double elapsed = m_ptr_rpg->getDuration(getLevel()) - m_ptr_rpg->getTime();
    const float share = float(elapsed * (1.0 - m_f_min_alpha) / m_d_fade_in);
    if (direction == UP) {
        if (share >= 1.0f) {
            setEffectAlpha(1.0f);
        } else {
            setEffectAlpha(share);
            setFlag(F_FADING_IN, true);
        }
        return;
    }
    if (1.0f - share > m_f_min_alpha) {
        setEffectAlpha(1.0f - share);
        setFlag(F_FADING_IN, true);
    } else {
        setEffectAlpha(m_f_min_alpha);
    }
}

// ---- sounds ----

bool ZRV_POW_ZorvanPower::playSound(ZRV_GO_GameObject* object, const char* name)
{
    auto* sound = object ? static_cast<ZRV_SND_Agent*>(object->getSoundAgent()) : nullptr;
    // A false result means that no sound was started, be it for want of an object, a sound agent
    // or a sound of that name.
    if (!sound)
        return false;
    if (!name) {
        sound->play(-1);
        return true;
    }
    const int index = sound->getSoundIndexByName(ZRV_DT_String(name));
    if (index < 0)
        return false;
    sound->play(index);
    return true;
}

bool ZRV_POW_ZorvanPower::playHeroSound(const char* name) const
{
    return playSound(getHero(), name);
}

// Dying, the corpse and the health bar above a living actor.
#include "ZRV_GO_Actor.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Space.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "ailib/AI_Obstacle.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"

static const float FADE_RATE = 0.2f;

float ZRV_GO_Actor::getDropDistance() const
{
    auto* agent = static_cast<ZRV_AI_Agent*>(getAIAgent());
    const AI_Entity* entity = agent ? agent->getEntity() : nullptr;
    return entity && entity->getKind() != AI_Entity::ENTITY ? AI_Obstacle::radiusOf(*entity) : 1.0f;
}

void ZRV_GO_Actor::die()
{
    if (!isAlive())
        return;
    if (!isTrackPlaying(T_DEATH2))
        playTrack(T_DEATH);
    if (ZRV_Level* my_level = level()) {
        if (ZRV_PHY_Space* physics = my_level->getPhysicalSpace())
            physics->removeGameObject(this);
        if (ZRV_AI_Space* ai = my_level->getAISpace())
            ai->removeGameObject(this);
        if (ZRV_RPG_Space* rpg = my_level->getRPGSpace())
            rpg->removeGameObject(this);
    }
    enableLevelUpdate();
    for (ZRV_GO_ActorHolder& holder : m_arr_holders)
        holder.using_flag = false;
    if (m_ref_healthbar.isvalid()) {
        setActorFlag(A_HEALTHBAR_SHOWN, false);
        if (level())
            level()->addZombie(m_ref_healthbar.get());
        m_ref_healthbar.invalidate();
    }
    runScriptCommand("die");
    setActorFlag(A_ALIVE, false);
}

// The death track plays out; then the corpse waits to fade, or to be
// replaced by its death objects.
void ZRV_GO_Actor::updateDeath(float dt)
{
    if (!testActorFlag(A_DEATH_ANIMATED)) {
        getAnimEditor()->animate(dt);
        if (!isTrackPlaying(T_DEATH))
            setActorFlag(A_DEATH_ANIMATED, true);
        return;
    }
    m_d_death_timer += dt;
    if (!getActorParams()->getDeathCreator()) {
        ZRV_Game* game = ZRV_Game::getInstance();
        if (game && game->getRelicLifetime() < m_d_death_timer)
            fadeOut(dt);
    } else if (getActorParams()->getLifetime() < m_d_death_timer) {
        createDeathObjects();
    }
}

void ZRV_GO_Actor::fadeOut(float dt)
{
    ZRV_VIS_Agent* visual = visualAgent();
    const float alpha = visual ? visual->getTransparency() - dt * FADE_RATE : 0.0f;
    if (alpha > 0.0f)
        visual->setTransparency(alpha);
    else if (level())
        level()->addZombie(this);
}

void ZRV_GO_Actor::createDeathObjects()
{
    ZRV_Level* my_level = level();
    if (!my_level)
        return;
    ZRV_PRM_Creator* creator = getActorParams()->getDeathCreator();
    creator->SetName((nString(GetName()) + "_death").Get());
    nArray<nRef<ZRV_GO_GameObject>> created;
    my_level->addGameObjects(creator, &created);
    for (nRef<ZRV_GO_GameObject>& object : created) {
        if (!object.isvalid())
            continue;
        object->setTranslation(getPosition());
        object->pushTransformToAgents();
    }
    my_level->addZombie(this);
}

// ---- the health bar ----

void ZRV_GO_Actor::createHealthBar()
{
    ZRV_Level* my_level = level();
    if (!my_level)
        return;
    ZRV_PRM_Creator* creator = getActorParams()->getHealthBarCreator();
    creator->SetName(my_level->getSafeName(ZRV_DT_String("healthbar")).Get());
    nArray<nRef<ZRV_GO_GameObject>> created;
    my_level->addGameObjects(creator, &created);
    n_assert2(created.Size() == 1, "arr_objects.Size()==1");
    m_ref_healthbar = created[0].get();
    m_ref_healthbar->lock();
    m_ref_healthbar->setAuxiliary(true);
    if (ZRV_VIS_Agent* visual = static_cast<ZRV_VIS_Agent*>(m_ref_healthbar->getVisualAgent()))
        visual->setTextureIndex(getActorParams()->getHealthBarFrames() - 1);
}

void ZRV_GO_Actor::showHealthBar(bool show)
{
    setActorFlag(A_HEALTHBAR_SHOWN, show);
}

// Health itself comes from the role-playing world; without it the frame
// stays as it is.
void ZRV_GO_Actor::updateHealthBar()
{
    if (!testActorFlag(A_HEALTHBAR_SHOWN) || !m_ref_healthbar.isvalid())
        return;
    ZRV_GO_GameObject* bar = m_ref_healthbar.get();
    matrix44 place = getTransformation();
    const vector3 offset = getActorParams()->getHealthBarOffset();
    place.set_translation(getPosition() + getTransformation().get_matrix33().transform(offset));
    bar->setTransformation(place);
    bar->pushTransformToAgents();
    bar->unlock();
    ZRV_Game* game = ZRV_Game::getInstance();
    ZRV_VIS_Agent* visual = static_cast<ZRV_VIS_Agent*>(bar->getVisualAgent());
    if (visual && game)
        visual->render(game->getTime(), game->getFrameTime(), game->getFrameId());
    bar->lock();
}

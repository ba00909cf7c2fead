// Dying, the corpse and the health bar above a living actor.
#include "ZRV_GO_Actor.h"
#include "ZRV_Check.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_AI_Space.h"
#include "ZRV_GO_Explosion.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_PRM_Actor.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_Resources.h"
#include "ZRV_SCR_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "ailib/AI_Obstacle.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"
#include <algorithm>

// Takes an actor from its last living moment to its removal from the level, and draws the health
// bar it has until then. die() starts the death track, scatters loot, leaves the physics, AI and
// role-playing spaces and gives up the bar. From then on updateDeath() waits for the track to end,
// counts the corpse's time and finishes with a fade or with death objects; either way the actor
// ends as a zombie of the level. The bar is an ordinary game object kept locked, which
// updateHealthBar() places and draws itself.
static const float FADE_RATE = 0.2f;

float ZRV_GO_Actor::getDropDistance() const
{
    auto* agent = static_cast<ZRV_AI_Agent*>(getAIAgent());
    const AI_Entity* entity = agent ? agent->getEntity() : nullptr;
    // A plain ENTITY is kept away from radiusOf and counts as distance 1, like a missing agent.
    return entity && entity->getKind() != AI_Entity::ENTITY ? AI_Obstacle::radiusOf(*entity) : 1.0f;
}

void ZRV_GO_Actor::die()
{
    if (!isAlive())
        return;
    if (!isTrackPlaying(T_DEATH2))
        playTrack(T_DEATH);
    // Loot comes before the removals below: getDropDistance() reads the radius from the actor's AI
    // agent, which it needs while still in the AI space.
    dropItems();
    if (ZRV_Level* my_level = level()) {
        if (ZRV_PHY_Space* physics = my_level->getPhysicalSpace())
            physics->removeGameObject(this);
        if (ZRV_AI_Space* ai = my_level->getAISpace())
            ai->removeGameObject(this);
        if (ZRV_RPG_Space* rpg = my_level->getRPGSpace())
            rpg->removeGameObject(this);
    }
    enableLevelUpdate();
    // A holder in use fires its gun every frame, so the flags are cleared lest a corpse go on
    // shooting. The held objects stay in their holders.
    for (ZRV_GO_ActorHolder& holder : m_arr_holders)
        holder.using_flag = false;
    if (m_ref_healthbar.isvalid()) {
        setActorFlag(A_HEALTHBAR_SHOWN, false);
        if (level())
            level()->addZombie(m_ref_healthbar.get());
        // With the reference gone, updateHealthBar() returns early and no longer touches the bar
        // handed to the level.
        m_ref_healthbar.invalidate();
    }
    runScriptCommand("die");
    setActorFlag(A_ALIVE, false);
}

// ---- loot ----

// The table row's prototype of a power-up or gun id; empty for anything else.
static ZRV_DT_String lootPrototype(ZRV_RPG_Server* server, const ZRV_DT_String& id)
{
    // An id known as both resolves as a power-up, since that test comes first.
    if (server->isPowerUp(id))
        return server->getPowerUpInfo(id).prototype;
    if (server->isGun(id))
        return server->getGunInfo(id).prototype;
    return ZRV_DT_String();
}

// One piece of loot in a random direction around the actor, laid on the ground.
static void dropLoot(ZRV_GO_Actor* actor, ZRV_Level* my_level, ZRV_RPG_Server* server, const ZRV_DT_String& prototype)
{
    const ZRV_DT_String name = my_level->getSafeName(ZRV_DT_String("item"));
    matrix33 turn;
    turn.rotate_y(float(server->random(314) - 157) / 100.0f);
    // Turning the x axis about y keeps the offset level, so the piece starts at the actor's
    // height, exactly the drop distance away; layDown() then finds the ground.
    const vector3 position = actor->getPosition() + turn.transform(vector3(1.0f, 0.0f, 0.0f)) * actor->getDropDistance();
    // beside the loaded creators, away from wherever the kernel stands now
    nCwdGuard guard(ZRV_Resources::getRoot(ZRV_Resources::ROOT_CREATORS));
    auto* creator = static_cast<ZRV_PRM_Creator*>(nKernelServer::Instance()->NewNoFail("zrvprmcreator", name.Get()));
    creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter(prototype.Get()));
    creator->setParam(ZRV_PRM_Parameters::P_POSITION, ZRV_DT_Parameter(position));
    nArray<nRef<ZRV_GO_GameObject>> created;
    my_level->addGameObjects(creator, &created);
    ZRV_CHECK(created.Size() == 1, "arr_objects.Size()==1");
    creator->Release();
    actor->layDown(created[0].get());
}

// The actor's share of the level's enemy pool.
void ZRV_GO_Actor::dropItems()
{
    ZRV_Level* my_level = level();
    ZRV_RPG_Space* space = my_level ? my_level->getRPGSpace() : nullptr;
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    if (!space || !server)
        return;
    nArray<ZRV_DT_String> ids;
    space->dropEnemyItems(ids);
    for (const ZRV_DT_String& id : ids) {
        const ZRV_DT_String prototype = lootPrototype(server, id);
        // Ids that are neither power-up nor gun have no prototype and are skipped.
        if (!prototype.IsEmpty())
            dropLoot(this, my_level, server, prototype);
    }
}

// ---- the corpse ----

// The death track plays out; then the corpse waits to fade, or to be
// replaced by its death objects.
void ZRV_GO_Actor::updateDeath(float dt)
{
    // The corpse's timer stands still until the track has ended, so a long death animation does
    // not shorten the time the body lies there.
    if (!testActorFlag(A_DEATH_ANIMATED)) {
        getAnimEditor()->animate(dt);
        if (!isTrackPlaying(T_DEATH))
            setActorFlag(A_DEATH_ANIMATED, true);
        return;
    }
    m_d_death_timer += dt;
    // Without death objects the game's relic lifetime decides, and without a game the corpse
    // stays; with them the actor's own lifetime counts.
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
    // Runs once per update: at dt 0.05 the value sinks by 0.01, so a full 1.0 is gone after a
    // total dt of 5. No visual agent gives 0, which skips the fade and also keeps the null pointer
    // out of the branch below.
    const float alpha = visual ? visual->getTransparency() - dt * FADE_RATE : 0.0f;
    if (alpha > 0.0f)
        visual->setTransparency(alpha);
    else if (level())
        level()->addZombie(this);
}

// A death object that can be owned belongs to the dead character; an
// explosion among them goes off at once.
void ZRV_GO_Actor::createDeathObjects()
{
    ZRV_Level* my_level = level();
    if (!my_level)
        return;
    ZRV_PRM_Creator* creator = getActorParams()->getDeathCreator();
    // An actor called "orc" names its creator "orc_death" before the objects are made from it.
    creator->SetName((nString(GetName()) + "_death").Get());
    nArray<nRef<ZRV_GO_GameObject>> created;
    my_level->addGameObjects(creator, &created);
    for (nRef<ZRV_GO_GameObject>& object : created) {
        if (!object.isvalid())
            continue;
        object->setTranslation(getPosition());
        // The agents must learn the new place before detonate() below, or the explosion would go
        // off where the object was created.
        object->pushTransformToAgents();
        ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
        auto* own_role = static_cast<ZRV_RPG_Agent*>(getRoleAgent());
        auto* object_role = static_cast<ZRV_RPG_Agent*>(object->getRoleAgent());
        if (server && own_role && object_role)
            server->setOwner(own_role, object_role);
        if (object->getType() == EXPLOSION)
            static_cast<ZRV_GO_Explosion*>(object.get())->detonate();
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
    ZRV_CHECK(created.Size() == 1, "arr_objects.Size()==1");
    m_ref_healthbar = created[0].get();
    m_ref_healthbar->lock();
    // Locked, the bar is left alone by the visibility pass; updateHealthBar() unlocks it just to
    // draw.
    m_ref_healthbar->setAuxiliary(true);
    // Frames count from 0, so the last one stands for full health.
    if (ZRV_VIS_Agent* visual = static_cast<ZRV_VIS_Agent*>(m_ref_healthbar->getVisualAgent()))
        visual->setTextureIndex(getActorParams()->getHealthBarFrames() - 1);
}

void ZRV_GO_Actor::updateHealthBarFrame(ZRV_VIS_Agent* visual)
{
    auto* role = static_cast<const ZRV_RPG_Agent*>(getRoleAgent());
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    // Without a role or server the changed flag stays set, so the frame is brought up to date once
    // both exist.
    if (!testActorFlag(A_HEALTH_CHANGED) || !role || !server)
        return;
    if (visual)
        visual->setTextureIndex(getHealthBarFrame(server->getHealth(role), server->getMaxHealth(role),
                                                  getActorParams()->getHealthBarFrames()));
    setActorFlag(A_HEALTH_CHANGED, false);
}

// Only sets the flag: nothing is drawn unless the bar object exists as well.
void ZRV_GO_Actor::showHealthBar(bool show)
{
    setActorFlag(A_HEALTHBAR_SHOWN, show);
}

// No maximum (a role that is no character) gives the first frame.
int ZRV_GO_Actor::getHealthBarFrame(int health, int max_health, int frames)
{
    const int last = frames - 1;
    if (max_health <= 0 || last <= 0)
        return 0;
    // Rounds down: with 11 frames, 50 of 100 gives frame 5 and 99 of 100 gives 9, so the last
    // frame needs full health. The clamp catches health below zero or above the maximum.
    const int frame = int(float(health) / float(max_health) * float(last));
    return std::clamp(frame, 0, last);
}

// The frame follows the health of the role agent; without one it stays as it is.
void ZRV_GO_Actor::updateHealthBar()
{
    if (!testActorFlag(A_HEALTHBAR_SHOWN) || !m_ref_healthbar.isvalid())
        return;
    ZRV_GO_GameObject* bar = m_ref_healthbar.get();
    // Done before drawing, so a change of health shows in this same frame.
    updateHealthBarFrame(static_cast<ZRV_VIS_Agent*>(bar->getVisualAgent()));
    matrix44 place = getTransformation();
    const vector3 offset = getActorParams()->getHealthBarOffset();
    // turned by the rotation alone: the actor's scale must not move the bar
    place.set_translation(getPosition() + getTransformation().get_matrix33().get_rotation().transform(offset));
    bar->setTransformation(place);
    bar->pushTransformToAgents();
    // Unlocked for this one render and locked again after it, as held objects are in
    // placeHeldObjects().
    bar->unlock();
    ZRV_Game* game = ZRV_Game::getInstance();
    ZRV_VIS_Agent* visual = static_cast<ZRV_VIS_Agent*>(bar->getVisualAgent());
    if (visual && game)
        visual->render(game->getTime(), game->getFrameTime(), game->getFrameId());
    bar->lock();
}

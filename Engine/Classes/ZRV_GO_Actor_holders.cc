// The objects an actor carries at joints of its skeleton. A held object is
// locked, so the visibility pass leaves it alone; its holder places and draws it.
#include "ZRV_GO_Actor.h"
#include "ZRV_Check.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GUN_Gun.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_Rotation.h"
#include "ZRV_VIS_Agent.h"
#include "animmixer/nanimmixer.h"
#include "rpgcore/RPG_Agent.h"
#include "scene/ntransformnode.h"
#include <cfloat>

ZRV_GO_ActorHolder& ZRV_GO_Actor::getHolder(int index)
{
    ZRV_CHECK(m_arr_holders.Size() > index, "m_arr_holders.Size()>i_index");
    return m_arr_holders[index];
}

ZRV_GO_ActorHolder* ZRV_GO_Actor::findHolder(const ZRV_DT_String& name)
{
    for (ZRV_GO_ActorHolder& holder : m_arr_holders)
        if (holder.definition->name == name)
            return &holder;
    return nullptr;
}

ZRV_GO_ActorHolder* ZRV_GO_Actor::findGunHolder(const ZRV_DT_String& name)
{
    ZRV_GO_ActorHolder* holder = findHolder(name);
    if (!holder)
        return nullptr;
    const bool gun_object = holder->object.isvalid() && holder->object->getType() == GUN;
    return gun_object || holder->gun ? holder : nullptr;
}

void ZRV_GO_Actor::setHeldObject(ZRV_GO_ActorHolder& holder, ZRV_GO_GameObject* object)
{
    holder.object = object;
    holder.held_name = object ? ZRV_DT_String(object->GetName()) : ZRV_DT_String();
}

void ZRV_GO_Actor::holdObject(ZRV_GO_ActorHolder& holder, ZRV_GO_GameObject* object)
{
    setHeldObject(holder, object);
    if (!holder.object.isvalid())
        return;
    holder.object->lock();
    // a dead actor has left the role-playing world: what it holds owns nobody
    ZRV_Agent* own = getRoleAgent();
    if (ZRV_Agent* role = holder.object->getRoleAgent(); role && own)
        ZRV_RPG_Server::getInstance()->pickObject(static_cast<ZRV_RPG_Agent*>(own), static_cast<ZRV_RPG_Agent*>(role));
}

void ZRV_GO_Actor::pickGameObject(const ZRV_DT_String& holder_name, const ZRV_DT_String& object_name)
{
    ZRV_GO_ActorHolder* holder = findHolder(holder_name);
    if (holder)
        holdObject(*holder, level() ? level()->findGameObject(object_name) : nullptr);
}

// The object stays where it is, locked.
void ZRV_GO_Actor::dropGameObject(const ZRV_DT_String& holder_name)
{
    if (ZRV_GO_ActorHolder* holder = findHolder(holder_name))
        setHeldObject(*holder, nullptr);
}

void ZRV_GO_Actor::dropHeldObject(ZRV_GO_ActorHolder& holder)
{
    if (!holder.object.isvalid())
        return;
    layDown(holder.object.get());
    holder.object->unlock();
    if (ZRV_Agent* role = holder.object->getRoleAgent())
        ZRV_RPG_Server::getInstance()->dropObject(static_cast<ZRV_RPG_Agent*>(getRoleAgent()),
                                                  static_cast<ZRV_RPG_Agent*>(role));
    setHeldObject(holder, nullptr);
}

void ZRV_GO_Actor::setDirtyHolders(bool dirty)
{
    setActorFlag(A_HOLDERS_DIRTY, dirty);
}

// Names that no longer find their object in the level empty their holder.
void ZRV_GO_Actor::resetHolders()
{
    for (ZRV_GO_ActorHolder& holder : m_arr_holders)
        if (!holder.object.isvalid() && !holder.held_name.IsEmpty())
            holdObject(holder, level() ? level()->findGameObject(holder.held_name) : nullptr);
    setActorFlag(A_HOLDERS_DIRTY, false);
}

// The joint's model-space matrix with the holder's offset, placed by the
// actor; a scaled model moves the hand, not the held object's size.
matrix44 ZRV_GO_Actor::getHolderMatrix(const ZRV_GO_ActorHolder& holder) const
{
    const nCharJoint& joint = getAnimMixer()->GetCharSkeleton().GetJointAt(holder.definition->joint);
    const matrix44 hand = holder.definition->offset * joint.GetMatrix();
    matrix44 result = hand * getTransformation();
    if (testActorFlag(A_MODEL_SCALED)) {
        nSceneNode* root = visualAgent()->getRenderContext().GetRootNode();
        const matrix44 scaled = hand * static_cast<nTransformNode*>(root)->GetTransform();
        result.set_translation((scaled * getTransformation()).pos_component());
    }
    return result;
}

// Each held object goes to its holder and is unlocked only while `handle`
// updates or draws it; `visible` tells whether the actor itself is drawn.
void ZRV_GO_Actor::placeHeldObjects(const HeldObjectStep& handle)
{
    if (testActorFlag(A_HOLDERS_DIRTY))
        resetHolders();
    ZRV_VIS_Agent* own_visual = visualAgent();
    const bool visible = own_visual && own_visual->isRendering();
    for (ZRV_GO_ActorHolder& holder : m_arr_holders) {
        if (!holder.object.isvalid())
            continue;
        ZRV_GO_GameObject* object = holder.object.get();
        object->setTransformation(getHolderMatrix(holder));
        object->pushTransformToAgents();
        object->unlock();
        handle(object, static_cast<ZRV_VIS_Agent*>(object->getVisualAgent()), visible);
        object->lock();
    }
}

void ZRV_GO_Actor::updateHolders(double time, double frame_time, int frame_number)
{
    placeHeldObjects([&](ZRV_GO_GameObject* object, ZRV_VIS_Agent* visual, bool visible) {
        if (visible && visual)
            visual->render(time, frame_time, frame_number);
        else
            object->update(time, frame_time, frame_number);
    });
    useHolderGuns(time, frame_time, frame_number);
}

// Built-in guns get their aim and update from the holder; held guns
// fire while the holder is in use.
void ZRV_GO_Actor::useHolderGuns(double time, double frame_time, int frame_number)
{
    for (ZRV_GO_ActorHolder& holder : m_arr_holders) {
        if (ZRV_GUN_Gun* gun = holder.gun) {
            if (gun->isAiming())
                gun->setAimMatrix(getHolderMatrix(holder));
            if (holder.using_flag)
                gun->fire(getTarget(gun));
            gun->update(time, frame_time, frame_number);
        } else if (holder.using_flag && holder.object.isvalid() && holder.object->getType() == GUN) {
            fireHolderGun(holder);
        }
    }
}

void ZRV_GO_Actor::fireHolderGun(ZRV_GO_ActorHolder& holder)
{
    if (holder.gun) {
        holder.gun->fire(getTarget(holder.gun));
    } else if (holder.object.isvalid()) {
        ZRV_GO_Gun* gun = static_cast<ZRV_GO_Gun*>(holder.object.get());
        gun->fire(getTarget(gun->getBehaviour()));
    }
}

// Loose guns only: no owner, and not locked, as every held object is
// outside its holder's step.
ZRV_GO_GameObject* ZRV_GO_Actor::findPickTarget()
{
    ZRV_RPG_Agent* own = static_cast<ZRV_RPG_Agent*>(getRoleAgent());
    RPG_Agent* own_rpg = own ? own->getAgent() : nullptr;
    if (!own_rpg)
        return nullptr;
    m_arr_pick_scratch.Reset();
    own->getSpace()->getWorld()->collectAgents(own_rpg->getPosition(), 1.0f, m_arr_pick_scratch, own_rpg);
    ZRV_GO_GameObject* best = nullptr;
    float best_distance = 35000.0f;
    for (RPG_Agent* agent : m_arr_pick_scratch) {
        ZRV_RPG_Agent* candidate = ZRV_RPG_Agent::of(agent);
        ZRV_GO_GameObject* object = candidate ? candidate->getGameObject() : nullptr;
        if (agent->getType() != RPG_Agent::GUN || agent->getOwner() || !object || object->isLocked())
            continue;
        const float dx = agent->getPosition().x - own_rpg->getPosition().x;
        const float dz = agent->getPosition().z - own_rpg->getPosition().z;
        if (dx * dx + dz * dz < best_distance) {
            best_distance = dx * dx + dz * dz;
            best = object;
        }
    }
    return best;
}

void ZRV_GO_Actor::pickInto(const char* holder_name)
{
    ZRV_GO_GameObject* target = findPickTarget();
    ZRV_GO_ActorHolder* holder = target ? findHolder(ZRV_DT_String(holder_name)) : nullptr;
    if (holder)
        holdObject(*holder, target);
}

// While the level is frozen: placed and drawn as they are.
void ZRV_GO_Actor::updateHeldObjects()
{
    placeHeldObjects([](ZRV_GO_GameObject*, ZRV_VIS_Agent* visual, bool visible) {
        if (visible && visual)
            visual->renderInactive();
    });
}

// The point below, or false when the ray meets nothing.
static bool groundBelow(ZRV_Level* level, const vector3& from, vector3& point)
{
    ZRV_PHY_Server* physics = ZRV_PHY_Server::getInstance();
    if (!physics || !level || !level->getPhysicalSpace())
        return false;
    point = vector3(FLT_MAX, FLT_MAX, FLT_MAX);
    physics->getRayCollision(level->getPhysicalSpace(), from, vector3(0.0f, -1.0f, 0.0f), point, nullptr, 0);
    return point.x != FLT_MAX;
}

// The object lies on its flattest side, turned at random about y, on the ground below it.
void ZRV_GO_Actor::layDown(ZRV_GO_GameObject* object)
{
    ZRV_PRM_Visual* visual = static_cast<ZRV_PRM_Visual*>(object->getPrototype()->getVisualParams());
    const vector3 half = visual ? (visual->getBox().vmax - visual->getBox().vmin) * 0.5f : vector3();
    float height = half.y;
    matrix44 flat;
    if (height > half.z) {
        height = half.z;
        flat.rotate_x(1.57f);
    }
    if (height > half.x) {
        height = half.x;
        flat.ident();
        flat.rotate_z(1.57f);
    }
    ZRV_RPG_Server* rpg = ZRV_RPG_Server::getInstance();
    matrix44 turn = flat;
    turn.rotate_y(float(rpg ? rpg->random(20) : 1) * 0.314f);

    vector3 point;
    if (!groundBelow(level(), object->getPosition(), point) && !groundBelow(level(), getPosition(), point))
        point = object->getPosition();
    point.y += height * 0.5f;
    object->setTranslation(point);
    object->setRotation(ZRV_Rotation::matrixToEuler(turn.get_matrix33()));
    object->pushTransformToAgents();
}

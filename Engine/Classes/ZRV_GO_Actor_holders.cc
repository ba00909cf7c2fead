// The objects an actor carries at joints of its skeleton. A held object is
// locked, so the visibility pass leaves it alone; its holder places and draws it.
#include "ZRV_GO_Actor.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_PRM_Visual.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_Rotation.h"
#include "ZRV_VIS_Agent.h"
#include "animmixer/nanimmixer.h"
#include "scene/ntransformnode.h"
#include <cfloat>

ZRV_GO_ActorHolder& ZRV_GO_Actor::getHolder(int index)
{
    n_assert2(m_arr_holders.Size() > index, "m_arr_holders.Size()>i_index");
    return m_arr_holders[index];
}

ZRV_GO_ActorHolder* ZRV_GO_Actor::findHolder(const ZRV_DT_String& name)
{
    for (ZRV_GO_ActorHolder& holder : m_arr_holders)
        if (holder.definition->name == name)
            return &holder;
    return nullptr;
}

void ZRV_GO_Actor::setHeldObject(ZRV_GO_ActorHolder& holder, ZRV_GO_GameObject* object)
{
    holder.object = object;
    holder.held_name = object ? ZRV_DT_String(object->GetName()) : ZRV_DT_String();
}

void ZRV_GO_Actor::holdObject(ZRV_GO_ActorHolder& holder, ZRV_GO_GameObject* object)
{
    setHeldObject(holder, object);
    if (holder.object.isvalid())
        holder.object->lock();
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

#include "ZRV_GO_Hero.h"
#include "ZRV_AI_Space.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_VIS_Agent.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"
#include "kernel/nkernelserver.h"

void ZRV_GO_Hero::init(ZRV_PRM_Creator* creator)
{
    ZRV_GO_Actor::init(creator);
    initPowers(creator);
    selectMovementTrack(m_i_movement_flags);
}

bool ZRV_GO_Hero::isVisibleNow() const
{
    ZRV_VIS_Agent* visual = visualAgent();
    return visual && visual->isRendering();
}

// The hero never thinks with a brain and leaves no corpse behind: dead, it
// only plays out its death.
void ZRV_GO_Hero::update(double time, double frame_time, int frame_number)
{
    if (!enterFrame(frame_number))
        return;
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    const float dt = float(frame_time * getTimeScale());
    const bool visible = isVisibleNow();
    if (isAlive()) {
        handleInput(dt);
        if (visible) {
            getAnimEditor()->animate(dt);
            updatePowers(dt);
            updateFacing(dt);
            selectTurnTrack();
        }
        updateMovement(dt);
    } else {
        if (visible)
            getAnimEditor()->animate(dt);
        updatePowers(dt);
    }
    updateHolders(time, frame_time, frame_number);
}

void ZRV_GO_Hero::hit(ZRV_GO_GameObject*)
{
    playTrack(H_HIT);
}

void ZRV_GO_Hero::setTalking(bool talking)
{
    talking ? playTrack(H_TALK) : stopTrack(H_TALK);
}

// A dead hero stays in the role-playing world, drops nothing and is not
// handed to the level's update list.
void ZRV_GO_Hero::die()
{
    if (!isAlive())
        return;
    playTrack(H_DEATH);
    stopPowers();
    if (ZRV_Level* my_level = level()) {
        if (getPhysicalAgent())
            if (ZRV_PHY_Space* physics = my_level->getPhysicalSpace())
                physics->removeGameObject(this);
        if (getAIAgent())
            if (ZRV_AI_Space* ai = my_level->getAISpace())
                ai->removeGameObject(this);
    }
    setActorFlag(A_ALIVE, false);
}

void ZRV_GO_Hero::setTarget(ZRV_GO_GameObject* object, const vector3& point)
{
    if (object)
        m_ref_target = object;
    else
        m_ref_target.invalidate();
    m_v_aim_point = point;
}

void ZRV_GO_Hero::setCamera(ZRV_GO_Camera* camera)
{
    m_ref_camera = camera;
}

ZRV_GO_Camera* ZRV_GO_Hero::getCamera() const
{
    return m_ref_camera.get_unsafe();
}

// ---- special actions ----

void ZRV_GO_Hero::setSpecialAction(int action, nAnimTrack* track)
{
    m_i_special_action = action;
    m_ptr_special_track = track;
}

const char* ZRV_GO_Hero::specialActionName(int action)
{
    static const char* const names[] = {"none", "singleanim", "work", "workdown", "talking", "shopping", "stoptime"};
    return action > S_NONE && action <= S_STOPTIME ? names[action] : names[S_NONE];
}

// A single animation ends the action once its track has stopped.
void ZRV_GO_Hero::updateSpecialAction()
{
    if (m_i_special_action != S_SINGLEANIM)
        return;
    if (m_ptr_special_track && m_ptr_special_track->isPlaying())
        return;
    setSpecialAction(S_NONE, nullptr);
}

void ZRV_GO_Hero::work(bool on)
{
    if (on) {
        stopMovement();
        setSpecialAction(S_WORK, nullptr);
        playTrack(H_WORK);
    } else {
        stopTrack(H_WORK);
        stopTrack(H_WORK_END);
        setSpecialAction(S_NONE, nullptr);
    }
}

void ZRV_GO_Hero::workDown(bool on)
{
    if (on) {
        stopMovement();
        setSpecialAction(S_WORKDOWN, nullptr);
        playTrack(H_WORKDOWN);
    } else {
        stopTrack(H_WORKDOWN);
        stopTrack(H_WORKDOWN_END);
        setSpecialAction(S_NONE, nullptr);
    }
}

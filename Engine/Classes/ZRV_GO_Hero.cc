/*
 * Runs the player's character from set-up through each frame to its death. Set-up goes in a fixed
 * order, because the pose skeleton needs the actor's editor and the hands are initialised from
 * that skeleton step. A living hero's frame reads input first, then animates, refreshes the local
 * aim and lets hands and powers work with it, then moves; held objects follow last. Without a
 * rendering visual agent the living hero still takes input, runs its timers and moves, but its
 * pose, hands and powers stand still. The special action set here records what the hero is busy
 * with.
 */
#include "ZRV_GO_Hero.h"
#include "ZRV_AI_Space.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_VIS_Agent.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimtrack.h"
#include "kernel/nkernelserver.h"

// The actor's init leaves the stored track states to the IK set-up.
ZRV_GO_Hero::ZRV_GO_Hero()
{
    // setupIK stops all tracks to sample the IK pose, so states restored earlier would be lost; it
    // restores them itself as its last step.
    setActorFlag(A_SKIP_TRACK_STATES, true);
}

ZRV_GO_Hero::~ZRV_GO_Hero() = default;

void ZRV_GO_Hero::init(ZRV_PRM_Creator* creator)
{
    // Works on the prototype's mixer, reached through the creator, so the per-hand copies already
    // exist when the actor's init runs.
    createHandTimelines(creator);
    ZRV_GO_Actor::init(creator);
    nAnimEditor* editor = getAnimEditor();
    // Tracks count from 0, so H_IK (37) needs at least 38 of them. The count is tested first to
    // keep getTrack within range; setupIK plays this track without checking again.
    if (editor->getTrackNumber() <= H_IK || !editor->getTrack(H_IK)->hasTimeline())
        n_error("IK animation track is not valid!");
    // The hands get their holder index before setupIK calls their init.
    bindHandHolders();
    setupIK(creator);
    enableAllHandBones();
    initPowers(creator);
    applyRoleParams(creator);
    // Comes after setupIK, which stops every track.
    selectMovementTrack(m_i_movement_flags);
}

// Each hand holds what the holder of its name holds.
void ZRV_GO_Hero::bindHandHolders()
{
    // If several holders share a hand's name the last one wins; a hand without a match keeps the
    // index it had.
    for (int h = 0; h < ZRV_ZorvanHand::HANDS; h++)
        for (int i = 0; i < getHoldersNumber(); i++)
            if (getHolder(i).definition->name == ZRV_ZorvanHand::NAMES[h])
                m_hands[h].setHolderIndex(i);
}

ZRV_ZorvanHand& ZRV_GO_Hero::getHand(int index)
{
    n_assert2(index >= 0 && index < ZRV_ZorvanHand::HANDS, "hand index");
    return m_hands[index];
}

int ZRV_GO_Hero::getActiveHand() const
{
    int active = -1;
    for (int i = 0; i < ZRV_ZorvanHand::HANDS; i++) {
        if (!m_hands[i].isActive())
            continue;
        // A second active hand settles the answer, so callers cannot tell several active hands
        // from none.
        if (active >= 0)
            return -1;
        active = i;
    }
    return active;
}

void ZRV_GO_Hero::deactivateAllHands()
{
    for (ZRV_ZorvanHand& hand : m_hands)
        hand.deactivate();
}

// One bit per hand: with hands 0 and 2 active the result is 1 | 4 = 5.
int ZRV_GO_Hero::getHandMask(bool blocked) const
{
    int mask = 0;
    for (int i = 0; i < ZRV_ZorvanHand::HANDS; i++)
        if (blocked ? m_hands[i].isBlocked() : m_hands[i].isActive())
            mask |= 1 << i;
    return mask;
}

void ZRV_GO_Hero::resetHolders()
{
    ZRV_GO_Actor::resetHolders();
    for (ZRV_ZorvanHand& hand : m_hands)
        hand.refreshAim();
}

// A hero without a visual agent counts as not visible.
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
    // Calls past ZRV_GO_Actor on purpose: the actor's own update does not run, and the steps below
    // take its place.
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    m_d_time = time;
    m_i_frame = frame_number;
    // Scaled time drives the hero itself: a frame of 0.02 s at time scale 0.5 gives 0.01. The held
    // objects below get the unscaled frame time.
    const float dt = float(frame_time * getTimeScale());
    const bool visible = isVisibleNow();
    if (isAlive()) {
        // Before animate, so a track started by a key already shows in this frame's pose.
        handleInput(dt);
        updateTimers(dt);
        if (visible) {
            getAnimEditor()->animate(dt);
            // Must precede updateHands, or the hands would find last frame's aim point in hero
            // space.
            updateLocalAim();
            updateHands(dt);
            updatePowers(dt);
            updateFacing(dt);
            selectTurnTrack();
        }
        updateMovement(dt);
    } else {
        if (visible)
            getAnimEditor()->animate(dt);
        updateHands(dt);
        updatePowers(dt);
    }
    updateHolders(time, frame_time, frame_number);
}

void ZRV_GO_Hero::updateLocalAim()
{
    // Takes the aim point from world to hero space. For an unrotated, unscaled hero at (10, 0, 5),
    // a point at (12, 1, 5) becomes (2, 1, 0).
    m_m_inverse_world = getTransformation();
    m_m_inverse_world.invert();
    m_v_local_aim_point = m_m_inverse_world.transform_coord(m_v_aim_point);
}

void ZRV_GO_Hero::updateHands(float dt)
{
    for (ZRV_ZorvanHand& hand : m_hands)
        hand.update(dt);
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
    // A second call does nothing, so the death track is not started again.
    if (!isAlive())
        return;
    playTrack(H_DEATH);
    for (ZRV_ZorvanHand& hand : m_hands)
        hand.disable();
    stopPowers();
    if (ZRV_Level* my_level = level()) {
        // The spaces are asked to remove the hero only if it has the matching agent; without a
        // level this step is skipped.
        if (getPhysicalAgent())
            if (ZRV_PHY_Space* physics = my_level->getPhysicalSpace())
                physics->removeGameObject(this);
        if (getAIAgent())
            if (ZRV_AI_Space* ai = my_level->getAISpace())
                ai->removeGameObject(this);
    }
    // Cleared last, so the calls above still run on a living hero; later updates take the dead
    // branch.
    setActorFlag(A_ALIVE, false);
}

// The aim point is stored even without an object, so the hero can aim at empty ground.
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
    // The reference does not own the camera, so the result can be null and callers have to check
    // it.
    return m_ref_camera.get_unsafe();
}

// ---- special actions ----

void ZRV_GO_Hero::setSpecialAction(int action, nAnimTrack* track)
{
    // The track is borrowed, not owned. updateSpecialAction looks at it only for S_SINGLEANIM, so
    // the other actions set here pass null.
    m_i_special_action = action;
    m_ptr_special_track = track;
}

const char* ZRV_GO_Hero::specialActionName(int action)
{
    // The order has to follow the SPECIAL_ACTION values, as the action is the index: S_WORKDOWN
    // (3) gives "workdown". Values outside the enum give "none".
    static const char* const names[] = {"none", "singleanim", "work", "workdown", "talking", "shopping", "stoptime"};
    return action > S_NONE && action <= S_STOPTIME ? names[action] : names[S_NONE];
}

// A single animation ends the action once its track has stopped.
void ZRV_GO_Hero::updateSpecialAction()
{
    if (m_i_special_action != S_SINGLEANIM)
        return;
    // A null track counts as finished, so such an action ends on the next call.
    if (m_ptr_special_track && m_ptr_special_track->isPlaying())
        return;
    setSpecialAction(S_NONE, nullptr);
}

void ZRV_GO_Hero::work(bool on)
{
    if (on) {
        // No input is read while the action lasts, so releasing a key could not stop the walk; it
        // is stopped here.
        stopMovement();
        setSpecialAction(S_WORK, nullptr);
        playTrack(H_WORK);
    } else {
        // Both the work track and its ending are stopped, since either may be playing when work is
        // called off.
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
        // As in work, the ending track is stopped along with the main one.
        stopTrack(H_WORKDOWN);
        stopTrack(H_WORKDOWN_END);
        setSpecialAction(S_NONE, nullptr);
    }
}

/*
 * Keeps a list of lock states and derives from it one state for the gate as a whole, held in flag
 * bits. A request to open or close changes the locks first and moves the gate only if its overall
 * state has to follow. A frame then advances a running transition or, when none runs, counts the
 * lock timers down, and an expired timer goes through the ordinary close. Blocking and state
 * objects switch to closed when closing starts, but to opened only when opening has ended. init
 * must come first, as it copies the locks and clones the animation.
 */
#include "ZRV_GO_Gate.h"
#include "ZRV_AI_Agent.h"
#include "ZRV_Check.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "ailib/AI_Obstacle.h"
#include "animmixer/nanimeditor.h"
#include "animmixer/nanimmixer.h"
#include "animmixer/nanimtrack.h"
#include "kernel/nkernelserver.h"

ZRV_GO_Gate::ZRV_GO_Gate()
{
    setFlags(F_LEVEL_UPDATE);
}

ZRV_GO_Gate::~ZRV_GO_Gate()
{
    // The gate placed these objects itself, so they leave the level together with it. Without a
    // level only the references are dropped.
    removeStateObject(m_ref_open_object);
    removeStateObject(m_ref_closed_object);
}

void ZRV_GO_Gate::setGateFlag(uint8_t flag, bool on)
{
    // The operators work on int, hence the casts back to eight bits. Clearing G_TIMERS (4) from 5
    // leaves 1, so the other flags keep their values.
    m_u_gate_flags = on ? uint8_t(m_u_gate_flags | flag) : uint8_t(m_u_gate_flags & ~flag);
}

// Open time, fade time, radius and state creators are read from here even if the creator brought
// its own block; init takes the locks from the creator's.
ZRV_PRM_Gate* ZRV_GO_Gate::params() const
{
    return static_cast<ZRV_PRM_Gate*>(getPrototype()->getGateParams());
}

// Null when the gate is in no level or in a root object of another class, so callers test the
// result.
ZRV_Level* ZRV_GO_Gate::level() const
{
    nRoot* my_level = getLevel();
    return my_level && my_level->IsA("zrvlevel") ? static_cast<ZRV_Level*>(my_level) : nullptr;
}

ZRV_VIS_Agent* ZRV_GO_Gate::visualAgent() const
{
    return static_cast<ZRV_VIS_Agent*>(getVisualAgent());
}

nAnimMixer* ZRV_GO_Gate::getAnimMixer() const
{
    return m_ref_anim_mixer.get_unsafe();
}

nAnimEditor* ZRV_GO_Gate::getAnimEditor() const
{
    return m_ref_anim_editor.get_unsafe();
}

// Needs a valid editor. Callers test m_ref_anim_editor first, because a gate without animation
// never gets one.
nAnimTrack* ZRV_GO_Gate::track(int index) const
{
    return m_ref_anim_editor->getTrack(index);
}

// ---- initialisation ----

void ZRV_GO_Gate::init(ZRV_PRM_Creator* creator)
{
    // The base goes first, since cloneAnimation below may ask for the prototype.
    ZRV_GO_GameObject::init(creator);
    ZRV_PRM_Gate* ptr_gate_params = static_cast<ZRV_PRM_Gate*>(creator->getGateParams());
    n_assert(ptr_gate_params);
    // Without this a repeated init would append a second set of locks to the first.
    m_arr_locks.Clear();
    // Stays true for a block without locks, so such a gate starts opened. With one open and one
    // closed lock it ends up false.
    bool all_opened = true;
    for (int i = 0; i < ptr_gate_params->getLocksNumber(); i++) {
        const ZRV_PRM_Gate::Lock& lock = m_arr_locks.Append(ptr_gate_params->getLock(i));
        // Zero counts as a timer too: such a lock is closed by the first countdown. A negative
        // time means that the lock has none.
        if (lock.time >= 0.0)
            setGateFlag(G_TIMERS, true);
        all_opened = all_opened && lock.open;
    }
    // Only the flag is set here. Blocking, state objects and the picture follow in the first
    // update, through G_PENDING.
    setGateFlag(G_OPENED, all_opened);
    cloneAnimation(ptr_gate_params);
}

// A creator's own block loads no animation of its own: the prototype's holds it.
void ZRV_GO_Gate::cloneAnimation(ZRV_PRM_Gate* block)
{
    ZRV_PRM_Gate* templates = block->getAnimEditor() ? block : params();
    // The editor reference then stays invalid, which is what makes the rest of the class use the
    // visual's fade instead.
    if (!templates->getAnimEditor())
        return;
    // Both copies get paths below the gate's own, so that gates of one prototype play
    // independently. The mixer is copied first because the editor's copy is attached to it by
    // path.
    const nString mixer_path = GetFullName() + "/anim_mixer";
    nRoot* mixer = templates->getAnimMixer();
    n_assert(mixer && mixer->IsA("nanimmixer"));
    m_ref_anim_mixer = static_cast<nAnimMixer*>(mixer)->CloneMixer(mixer_path.Get());
    const nString editor_path = GetFullName() + "/anim_editor";
    nAnimEditor* editor = static_cast<nAnimEditor*>(templates->getAnimEditor());
    m_ref_anim_editor = editor->copyAndAttach(editor_path.Get(), mixer_path.Get());
}

// ---- the frame ----

void ZRV_GO_Gate::update(double time, double frame_time, int frame_number)
{
    if (!enterFrame(frame_number))
        return;
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    // Timers and animation follow the object's time scale, while the base class gets the unscaled
    // frame time. At a scale of 0.5 a frame of 0.04 counts as 0.02, and an opened lock lasts twice
    // as long.
    const double dt = frame_time * getTimeScale();
    // Set from construction on, so the initial state is shown once, in the first frame that gets
    // this far.
    if (testGateFlag(G_PENDING)) {
        setGateFlag(G_PENDING, false);
        isGateOpened() ? showOpened() : showClosed();
    }
    ZRV_VIS_Agent* visual = visualAgent();
    if (visual && visual->isRendering() && m_ref_anim_editor.isvalid())
        m_ref_anim_editor->animate(dt);
    // Timers stand still during a transition. With an open time of 5 seconds and an opening
    // animation of 2, a lock closes about 7 seconds after it was opened. An expiry during the
    // movement would change the lock without starting to close the gate.
    if (testGateFlag(G_TRANSITION))
        updateTransition(dt);
    else if (testGateFlag(G_TIMERS))
        countDownTimers(dt);
}

void ZRV_GO_Gate::updateTransition(double dt)
{
    // The direction needs a flag of its own: G_OPENED is already false when closing starts, but is
    // not yet true while opening runs.
    const bool opening = testGateFlag(G_OPENING);
    if (m_ref_anim_editor.isvalid()) {
        m_ref_anim_editor->animate(dt);
        if (track(opening ? T_OPENING : T_CLOSING)->isPlaying())
            return;
    } else if (ZRV_VIS_Agent* visual = visualAgent()) {
        // a visible agent's render has advanced its clock already
        if (!visual->isRendering())
            visual->updateTime();
        if (visual->isTimeRunning())
            return;
    }
    // Closing has nothing left to do here, since startClosing called onClosed at the beginning. A
    // gate with neither editor nor visual would also arrive here at once.
    if (opening)
        onOpened();
    setGateFlag(G_TRANSITION, false);
}

void ZRV_GO_Gate::countDownTimers(double dt)
{
    // Taken down first and raised again by a lock that still has time left. With 0.05 and 3
    // seconds left and a step of 0.1, the first lock closes and the second, at 2.9, keeps the
    // countdown going.
    setGateFlag(G_TIMERS, false);
    for (int i = 0; i < m_arr_locks.Size(); i++) {
        // a lock without a timer stays open until it is closed
        if (m_arr_locks[i].time < 0.0)
            continue;
        m_arr_locks[i].time -= dt;
        // close sets the lock's time to -1, so the next countdown skips it.
        if (m_arr_locks[i].time <= 0.0)
            close(i);
        else
            setGateFlag(G_TIMERS, true);
    }
}

// ---- locks ----

void ZRV_GO_Gate::checkLock(int i_lock) const
{
    // Only the upper bound is tested, as a negative index is valid. With three locks, -1 and 2
    // pass and 3 does not.
    ZRV_CHECK(i_lock < m_arr_locks.Size(), "i_lock<m_arr_locks.Size()");
}

// Changes the locks alone, neither the gate nor its flags, and does not ask whether a lock is
// locked. The time is written along with the state so that no old timer survives the change.
void ZRV_GO_Gate::setLocks(int i_lock, bool open, double time)
{
    for (int i = 0; i < m_arr_locks.Size(); i++) {
        if (i_lock < 0 || i == i_lock) {
            m_arr_locks[i].open = open;
            m_arr_locks[i].time = time;
        }
    }
}

// Leaves the open state and the timer as they are: a lock that is open when it gets locked still
// closes when its time is up.
void ZRV_GO_Gate::setLocked(int i_lock, bool locked)
{
    checkLock(i_lock);
    for (int i = 0; i < m_arr_locks.Size(); i++)
        if (i_lock < 0 || i == i_lock)
            m_arr_locks[i].locked = locked;
}

void ZRV_GO_Gate::lock(int i_lock)
{
    setLocked(i_lock, true);
}

void ZRV_GO_Gate::unlock(int i_lock)
{
    setLocked(i_lock, false);
}

// Tells the state of the locks, which runs ahead of isGateOpened while the gate is still opening.
// For a gate without locks a negative index gives true.
bool ZRV_GO_Gate::isOpened(int i_lock) const
{
    checkLock(i_lock);
    if (i_lock >= 0)
        return m_arr_locks[i_lock].open;
    for (const ZRV_PRM_Gate::Lock& lock : m_arr_locks)
        if (!lock.open)
            return false;
    return true;
}

bool ZRV_GO_Gate::isLocked(int i_lock) const
{
    checkLock(i_lock);
    if (i_lock >= 0)
        return m_arr_locks[i_lock].locked;
    for (const ZRV_PRM_Gate::Lock& lock : m_arr_locks)
        if (lock.locked)
            return true;
    return false;
}

// ---- opening and closing ----

void ZRV_GO_Gate::open(int i_lock)
{
    checkLock(i_lock);
    // One locked lock refuses a request for every lock, and none is opened. With three locks of
    // which one is locked, open(-1) does nothing, while open still works on the other two singly.
    if (isLocked(i_lock))
        return;
    const double lifetime = params()->getOpenTime();
    // Opening a lock that is already open starts its time anew.
    setLocks(i_lock, true, lifetime);
    if (lifetime > 0.0)
        setGateFlag(G_TIMERS, true);
    // The gate moves only with the last lock. With two closed locks, open(0) just records the
    // state and open(1) starts the movement.
    if (isGateOpened() || !isOpened(-1) || isTransitionRunning())
        return;
    startOpening();
    playSound("open");
}

// Without an animation to wait for, the gate is open at once.
void ZRV_GO_Gate::startOpening()
{
    setGateFlag(G_OPENING, true);
    ZRV_VIS_Agent* visual = visualAgent();
    const float fade = float(params()->getFadeTime());
    // A gate with an editor never fades, whatever its fade time: if the opening track has no
    // timeline, it goes straight to onOpened.
    if (m_ref_anim_editor.isvalid() && track(T_OPENING)->hasTimeline()) {
        setGateFlag(G_TRANSITION, true);
        track(T_OPENING)->play();
    } else if (!m_ref_anim_editor.isvalid() && visual && fade > 0.0f) {
        setGateFlag(G_TRANSITION, true);
        visual->startTime(true, fade, true);
    } else {
        onOpened();
    }
}

void ZRV_GO_Gate::close(int i_lock)
{
    checkLock(i_lock);
    // Locked locks are closed as well; being locked only prevents opening. The time of -1 cancels
    // the timer.
    setLocks(i_lock, false, -1.0);
    // One closed lock is enough to close the gate, whereas opening needs them all.
    if (!isGateOpened() || isTransitionRunning())
        return;
    if (isObstructed()) {
        for (ZRV_PRM_Gate::Lock& lock : m_arr_locks)
            if (lock.open)
                lock.time = params()->getOpenTime();
        return;
    }
    startClosing();
    playSound("close");
}

// The closed state (a blocker, say) comes at once; the animation follows.
void ZRV_GO_Gate::startClosing()
{
    setGateFlag(G_OPENING, false);
    onClosed();
    ZRV_VIS_Agent* visual = visualAgent();
    const float fade = float(params()->getFadeTime());
    if (m_ref_anim_editor.isvalid()) {
        // Without a timeline there is no transition to wait for, and onClosed has already done the
        // change of state.
        if (track(T_CLOSING)->hasTimeline()) {
            setGateFlag(G_TRANSITION, true);
            track(T_CLOSING)->play();
        }
    } else if (visual && fade > 0.0f) {
        setGateFlag(G_TRANSITION, true);
        // The same fade as for opening, run backward.
        visual->startTime(true, fade, false);
    }
}

// A body inside the gate's radius keeps it open.
bool ZRV_GO_Gate::isObstructed() const
{
    ZRV_Level* my_level = level();
    ZRV_PHY_Space* space = my_level ? my_level->getPhysicalSpace() : nullptr;
    ZRV_PHY_Server* server = ZRV_PHY_Server::getInstance();
    // Without a space to search, the gate counts as free and may close.
    if (!space || !server)
        return false;
    ZRV_PHY_Server::HitArray hits;
    server->getSphereCollisions(space, getPosition(), params()->getRadius(), hits);
    for (const ZRV_PHY_Server::Hit& hit : hits) {
        ZRV_PHY_Agent* agent = hit.object ? static_cast<ZRV_PHY_Agent*>(hit.object->getPhysicalAgent()) : nullptr;
        // A hit does not count if its object has no physical agent or the agent has no body.
        if (agent && agent->hasBody())
            return true;
    }
    return false;
}

// Passes over locked locks, the transition and the sound, unlike open. The locks still get their
// usual open time.
void ZRV_GO_Gate::openInstantly()
{
    const double lifetime = params()->getOpenTime();
    setLocks(-1, true, lifetime);
    if (lifetime >= 0.0)
        setGateFlag(G_TIMERS, true);
    showOpened();
}

// Asks neither for obstruction nor plays a sound. No lock has a timer afterwards, so the countdown
// flag goes too.
void ZRV_GO_Gate::closeInstantly()
{
    setLocks(-1, false, -1.0);
    setGateFlag(G_TIMERS, false);
    showClosed();
}

void ZRV_GO_Gate::showOpened()
{
    onOpened();
    if (m_ref_anim_editor.isvalid())
        track(T_OPENED)->playInstantly();
    else
        jumpClock(false);
}

void ZRV_GO_Gate::showClosed()
{
    onClosed();
    if (m_ref_anim_editor.isvalid())
        track(T_CLOSED)->playInstantly();
    else
        jumpClock(true);
}

// Opening runs the clock forward, so a backward run starts at the opened time.
void ZRV_GO_Gate::jumpClock(bool forward)
{
    ZRV_VIS_Agent* visual = visualAgent();
    if (!visual)
        return;
    visual->startTime(true, float(params()->getFadeTime()), forward);
    visual->updateTime();
    visual->startTime(false, -1.0f, forward);
}

// ---- state objects ----

// An open gate lets agents through, a closed one blocks them.
void ZRV_GO_Gate::setObstacleBlocking(bool blocking)
{
    auto* agent = static_cast<ZRV_AI_Agent*>(getAIAgent());
    AI_Entity* entity = agent ? agent->getEntity() : nullptr;
    // The kind is tested before the cast, so an AI entity other than an obstacle is left alone.
    if (entity && entity->getKind() == AI_Entity::OBSTACLE)
        static_cast<AI_Obstacle*>(entity)->setBlocking(blocking);
}

// Reached at the end of a transition, at once when there is nothing to wait for, and from
// showOpened. The new state's object is placed before the old one's is removed.
void ZRV_GO_Gate::onOpened()
{
    setObstacleBlocking(false);
    placeStateObject(m_ref_open_object, params()->getOpenCreator(), "gate_open");
    removeStateObject(m_ref_closed_object);
    setGateFlag(G_OPENED, true);
}

void ZRV_GO_Gate::onClosed()
{
    setObstacleBlocking(true);
    placeStateObject(m_ref_closed_object, params()->getCloseCreator(), "gate_close");
    removeStateObject(m_ref_open_object);
    setGateFlag(G_OPENED, false);
}

// A state object shown again replaces the one before, which would otherwise
// stay in the level with nobody to remove it.
void ZRV_GO_Gate::placeStateObject(nRef<ZRV_GO_GameObject>& slot, ZRV_PRM_Creator* creator, const char* base)
{
    ZRV_Level* my_level = level();
    // A state without a creator simply has no object.
    if (!creator || !my_level)
        return;
    removeStateObject(slot);
    // The name is given to the prototype's own creator, not to a copy, so it is set anew before
    // each placing.
    creator->SetName(my_level->getSafeName(ZRV_DT_String(base)).Get());
    nArray<nRef<ZRV_GO_GameObject>> arr_objects;
    my_level->addGameObjects(creator, &arr_objects);
    // Only the first object is kept in the slot; further ones would have nobody to remove them.
    ZRV_CHECK(arr_objects.Size() == 1, "arr_objects.Size()==1");
    ZRV_GO_GameObject* object = arr_objects[0].get();
    object->setAuxiliary(true);
    // The object takes the gate's transform in place of the one from its creator, and its agents
    // have to be told afterwards.
    object->setTransformation(getTransformation());
    object->pushTransformToAgents();
    slot = object;
}

void ZRV_GO_Gate::removeStateObject(nRef<ZRV_GO_GameObject>& slot)
{
    ZRV_Level* my_level = level();
    if (slot.isvalid() && my_level)
        my_level->addZombie(slot.get());
    slot.invalidate();
}

void ZRV_GO_Gate::playSound(const char* name) const
{
    ZRV_SND_Agent* agent = static_cast<ZRV_SND_Agent*>(getSoundAgent());
    // A missing agent and an unknown sound both end as a negative index, so the test below also
    // guards the pointer.
    const int index = agent ? agent->getSoundIndexByName(ZRV_DT_String(name)) : -1;
    if (index >= 0)
        agent->play(index);
}

// ---- the creator ----

ZRV_PRM_Creator* ZRV_GO_Gate::createCreator()
{
    ZRV_PRM_Creator* creator = ZRV_GO_GameObject::createCreator();
    // A gate whose locks still match the prototype gets no block of its own in the creator.
    if (creator && locksChanged())
        writeLockStates(creator);
    return creator;
}

bool ZRV_GO_Gate::locksChanged() const
{
    // The remaining time is not in the prototype, so a running timer counts as a change by itself.
    if (testGateFlag(G_TIMERS))
        return true;
    const ZRV_PRM_Gate* block = params();
    // Has to precede the loop, which uses the gate's indices on the prototype's locks.
    if (block->getLocksNumber() != m_arr_locks.Size())
        return true;
    for (int i = 0; i < m_arr_locks.Size(); i++)
        if (m_arr_locks[i].locked != block->getLock(i).locked || m_arr_locks[i].open != block->getLock(i).open)
            return true;
    return false;
}

// A lock count other than the prototype's is written too, or the reloaded
// gate would drop the states of the locks its prototype lacks.
void ZRV_GO_Gate::writeLockStates(ZRV_PRM_Creator* creator) const
{
    // The block is created under a relative name, so the creator must be the current directory for
    // the block to become its child.
    nCwdGuard guard(creator);
    nRoot* object = nKernelServer::Instance()->NewNoFail("zrvprmgate", params()->GetName());
    ZRV_PRM_Parameters* block = static_cast<ZRV_PRM_Parameters*>(object);
    if (params()->getLocksNumber() != m_arr_locks.Size())
        block->setParam(ZRV_PRM_Parameters::P_VOLUME, ZRV_DT_Parameter(m_arr_locks.Size()));
    block->beginList(ZRV_PRM_Parameters::P_STATE);
    for (const ZRV_PRM_Gate::Lock& lock : m_arr_locks) {
        // One set per lock in the fixed order locked, open, time: an unlocked, opened lock with
        // 2.5 seconds left gives false, true, 2.5.
        block->beginSet();
        block->addParam(ZRV_DT_Parameter(lock.locked));
        block->addParam(ZRV_DT_Parameter(lock.open));
        block->addParam(ZRV_DT_Parameter(float(lock.time)));
        block->endSet();
    }
    block->endList();
}

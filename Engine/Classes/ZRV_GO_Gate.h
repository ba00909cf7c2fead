#ifndef ZRV_GO_GATE_H
#define ZRV_GO_GATE_H
// A door with one or more locks. It opens when every lock is opened and
// closes as soon as one closes, unless a body stands in its way; opened locks
// can close themselves after a time. It shows its state with its own copy of
// its block's animation editor, or with a fade of its visual's local time,
// and places an object for each state (a blocker while closed, say).
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Gate.h"
#include "kernel/nref.h"

class nAnimEditor;
class nAnimMixer;
class nAnimTrack;
class ZRV_Level;
class ZRV_VIS_Agent;

class ZRV_GO_Gate : public ZRV_GO_GameObject
{
public:
    // Track numbers of a gate's editor.
    enum TRACK
    {
        T_OPENED = 0,
        T_CLOSED = 1,
        T_OPENING = 2,
        T_CLOSING = 3,
    };

    ZRV_GO_Gate();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    ZRV_PRM_Creator* createCreator() override;
    int getType() const override { return GATE; }

    // A negative lock index stands for every lock; any other must be below
    // the number of locks.
    void open(int i_lock);
    void close(int i_lock);
    void openInstantly();
    void closeInstantly();
    using ZRV_GO_GameObject::lock;
    using ZRV_GO_GameObject::unlock;
    using ZRV_GO_GameObject::isLocked;
    void lock(int i_lock);
    void unlock(int i_lock);
    // For every lock: true when all are opened.
    bool isOpened(int i_lock) const;
    // For every lock: true when any is locked.
    bool isLocked(int i_lock) const;

    // The gate as a whole, which its animation follows.
    bool isGateOpened() const { return testGateFlag(G_OPENED); }
    bool isTransitionRunning() const { return testGateFlag(G_TRANSITION); }
    int getLocksNumber() const { return m_arr_locks.Size(); }
    const ZRV_PRM_Gate::Lock& getLock(int i) const { return m_arr_locks[i]; }
    nAnimMixer* getAnimMixer() const;
    nAnimEditor* getAnimEditor() const;
    ZRV_GO_GameObject* getOpenObject() const { return m_ref_open_object.get_unsafe(); }
    ZRV_GO_GameObject* getClosedObject() const { return m_ref_closed_object.get_unsafe(); }

protected:
    ~ZRV_GO_Gate() override;

private:
    enum GATE_FLAG : uint8_t
    {
        G_OPENED = 1,
        G_TRANSITION = 2,
        G_TIMERS = 4,
        G_OPENING = 8,
        G_PENDING = 16,
    };
    void setGateFlag(uint8_t flag, bool on);
    bool testGateFlag(uint8_t flag) const { return (m_u_gate_flags & flag) != 0; }

    // The prototype's gate block.
    ZRV_PRM_Gate* params() const;
    ZRV_Level* level() const;
    ZRV_VIS_Agent* visualAgent() const;
    nAnimTrack* track(int index) const;
    void checkLock(int i_lock) const;
    void setLocks(int i_lock, bool open, double time);
    void setLocked(int i_lock, bool locked);

    void cloneAnimation(ZRV_PRM_Gate* block);
    void updateTransition(double dt);
    void countDownTimers(double dt);
    void startOpening();
    void startClosing();
    bool isObstructed() const;
    void showOpened();
    void showClosed();
    // Runs the visual's local clock over the fade and leaves it at its end.
    void jumpClock(bool forward);
    void onOpened();
    void onClosed();
    void setObstacleBlocking(bool blocking);
    void placeStateObject(nRef<ZRV_GO_GameObject>& slot, ZRV_PRM_Creator* creator, const char* base);
    void removeStateObject(nRef<ZRV_GO_GameObject>& slot);
    void playSound(const char* name) const;

    bool locksChanged() const;
    void writeLockStates(ZRV_PRM_Creator* creator) const;

    nArray<ZRV_PRM_Gate::Lock> m_arr_locks;
    nRef<nAnimMixer> m_ref_anim_mixer;
    nRef<nAnimEditor> m_ref_anim_editor;
    nRef<ZRV_GO_GameObject> m_ref_open_object;
    nRef<ZRV_GO_GameObject> m_ref_closed_object;
    uint8_t m_u_gate_flags = G_PENDING;
};

bool zrvgogate_init(nClass* cl, nKernelServer* ks);

#endif

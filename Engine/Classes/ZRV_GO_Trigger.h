#ifndef ZRV_GO_TRIGGER_H
#define ZRV_GO_TRIGGER_H
// A detector in the level's physics space: while active (the hero near it)
// it looks into its sphere, box or ray every few tenths of a second; a body
// inside (or the one object it waits for) triggers it: it fades its visual,
// plays its "trigger" sound and runs its actions, again at every look while
// the body stays and for a while after it left. Then it releases.
#include "ZRV_GO_GameObject.h"
#include "ZRV_DT_String.h"
#include "ZRV_PHY_Server.h"
#include "kernel/nref.h"

class ZRV_Level;
class ZRV_PRM_Trigger;

class ZRV_GO_Trigger : public ZRV_GO_GameObject
{
public:
    struct Action
    {
        int action = 0;
        ZRV_DT_String target_name;
        nRef<ZRV_GO_GameObject> target;
        ZRV_DT_String argument;
    };

    ZRV_GO_Trigger();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    ZRV_PRM_Creator* createCreator() override;
    int getType() const override { return TRIGGER; }

    // The next update after activation looks at once.
    void activate();
    void deactivate();
    bool isActive() const { return testTriggerFlag(T_ACTIVE); }
    bool isTriggered() const { return testTriggerFlag(T_TRIGGERED); }
    float getAbsenceTime() const { return m_f_absence; }

    // The action list becomes n empty actions.
    void beginActions(int n);
    // An unknown action word is refused and leaves the action as it was; a
    // target already found stays.
    void setAction(int i, const ZRV_DT_String& word, const ZRV_DT_String& target, const ZRV_DT_String& argument);
    int getActionsNumber() const { return m_arr_actions.Size(); }
    const Action& getAction(int i) const;

    bool isWantedObjectInside(const ZRV_PHY_Server::HitArray& hits) const;
    void trigger();
    void release();
    // Requests the level, carrying the object and what it holds; a dead
    // actor changes nothing.
    void changeLevel(const ZRV_DT_String& level_name, ZRV_GO_GameObject* object);
    // "levels:" + the bare name + ".n2", whatever assign and extension the name had.
    static ZRV_DT_String levelFile(const ZRV_DT_String& level_name);

protected:
    ~ZRV_GO_Trigger() override = default;

private:
    enum TRIGGER_FLAG : uint8_t
    {
        T_ACTIVE = 1,
        T_RESOLVED = 2,
        T_TRIGGERED = 4,
    };
    void setTriggerFlag(uint8_t flag, bool on);
    bool testTriggerFlag(uint8_t flag) const { return (m_u_trigger_flags & flag) != 0; }

    // The prototype's trigger block.
    ZRV_PRM_Trigger* params() const;
    ZRV_Level* level() const;
    void checkAction(int i) const;
    void resolveTargets();
    void query(ZRV_PHY_Server::HitArray& hits) const;
    void execute(const Action& action);
    void fade(bool forward) const;
    void playSound(const char* name) const;
    bool actionsChanged() const;
    void writeState(ZRV_PRM_Creator* creator) const;

    nArray<Action> m_arr_actions;
    float m_f_query_timer = 0.0f;
    float m_f_absence = 0.0f;
    nRef<ZRV_GO_GameObject> m_ref_filter;
    uint8_t m_u_trigger_flags = 0;
};

bool zrvgotrigger_init(nClass* cl, nKernelServer* ks);

#endif

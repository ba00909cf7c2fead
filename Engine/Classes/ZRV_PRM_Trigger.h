#ifndef ZRV_PRM_TRIGGER_H
#define ZRV_PRM_TRIGGER_H
// The trigger block: an invisible detector's shape, how often it looks for
// physical objects, which object it waits for, and the actions it runs.
#include "ZRV_PRM_Parameters.h"
#include "math/line.h"

class ZRV_PRM_Trigger : public ZRV_PRM_Parameters
{
public:
    enum SHAPE { S_NONE = 0, S_SPHERE = 1, S_BOX = 2, S_RAY = 3 };
    enum ACTION { A_SCRIPT = 0, A_PLAYANIM = 1, A_OPENGATE = 2, A_CLOSEGATE = 3, A_CHANGELEVEL = 4 };

    struct Action
    {
        int kind;
        ZRV_DT_String target;
        ZRV_DT_String argument;
    };

    ZRV_PRM_Trigger() = default;

    bool init() override;
    void clear() override;

    // Action kind of a word from a data file; a word that names no action
    // stops the program.
    static int stringToAction(const ZRV_DT_String& word);
    // Action kind of a word a script command hands in: a word that names no
    // action is refused with a log line and gives -1.
    static int findAction(const ZRV_DT_String& word);
    // The word of an action kind; "unknown", after a log line, for any other.
    static const char* actionToString(int kind);

    int getShape() const { return m_values.shape; }
    float getRadius() const { return m_values.radius; }
    const vector3& getBoxSize() const { return m_values.box_size; }
    const line3& getRay() const { return m_values.ray; }
    int getActionsNumber() const { return m_arr_actions.Size(); }
    const Action& getAction(int i) const { return m_arr_actions[i]; }
    float getRate() const { return m_values.rate; }
    // Seconds of the visual fade on trigger and release; 0 or less: none.
    float getFadeTime() const { return m_values.fade_time; }
    float getHoldTime() const { return m_values.hold_time; }
    bool isTriggered() const { return m_values.triggered; }
    // When set, only the object of this name triggers.
    const ZRV_DT_String& getFilterName() const { return m_values.filter_name; }

protected:
    ~ZRV_PRM_Trigger() override;

private:
    struct Values
    {
        int shape = S_NONE;
        float radius = 1.0f;
        vector3 box_size{1.0f, 1.0f, 1.0f};
        line3 ray{vector3(0.0f, 0.0f, 0.0f), vector3(1.0f, 1.0f, 1.0f)};
        float rate = 0.2f;
        float fade_time = -1.0f;
        float hold_time = 0.0f;
        bool triggered = false;
        ZRV_DT_String filter_name;
    };

    bool parseShape();
    void readShapeSizes();
    bool readActions();

    Values m_values;
    nArray<Action> m_arr_actions;
};

bool zrvprmtrigger_init(nClass* cl, nKernelServer* ks);

#endif

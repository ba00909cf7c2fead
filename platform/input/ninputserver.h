#ifndef N_INPUTSERVER_H
#define N_INPUTSERVER_H
// The input server: this frame's raw events, the keyboard and mouse state,
// and the named input states of the current mapping. A mapping binds binding
// texts (nInputBinding) to state names; GetButton and GetSlider read the
// states that Trigger computed for this frame.
#include "kernel/nroot.h"
#include "input/ninputbinding.h"
#include "input/ninputevent.h"
#include "input/nkeynames.h"
#include <bitset>
#include <string>
#include <unordered_map>
#include <vector>

class nInputServer : public nRoot
{
public:
    nInputServer();
    static nInputServer* Instance() { return instance; }

    // Takes the events due now and computes this frame's states.
    void Trigger(double time);
    double GetTime() const { return time; }
    // Drops this frame's raw events; the states stay until the next trigger.
    void FlushEvents();
    const std::vector<nInputEvent>& GetEvents() const { return events; }

    // A mapping replaces the previous one as a whole at EndMap; its states
    // read false until the next trigger.
    void BeginMap();
    // False (and a log line) for a bad binding, which maps nothing.
    bool Map(const char* binding, const char* state);
    void EndMap();

    // Whether a binding of the state fired this frame; false for a name no
    // mapping defines.
    bool GetButton(const char* state) const;
    // The summed values of the state's bindings this frame: the axis
    // movement, 1 for each fired key or button binding.
    float GetSlider(const char* state) const;

    // The mouse position in screen fractions.
    const vector2& GetMousePos() const { return mousePos; }
    bool IsKeyDown(int key) const;
    bool IsButtonDown(int button) const;
    // The binding word of a key code; null for a key without one.
    const char* GetKeyName(int key) const { return nKeyNames::GetName(key); }

    // While taken (the console is open) only function-key bindings fire.
    void SetKeyboardTaken(bool taken) { keyboardTaken = taken; }
    bool IsKeyboardTaken() const { return keyboardTaken; }

    // Mouse axes read this many units for a movement across the whole screen.
    static constexpr float AxisUnitsPerScreen = 10.0f;

protected:
    ~nInputServer() override;
    // Appends the events due at this trigger; the base has no devices.
    virtual void CollectEvents(std::vector<nInputEvent>& out);

private:
    struct MapEntry
    {
        nInputBinding binding;
        std::string state;
    };
    struct State
    {
        bool button = false;
        float slider = 0.0f;
    };

    void StartFrame();
    void ApplyEvent(const nInputEvent& event);
    void ComputeStates();
    float BindingValue(const nInputBinding& binding) const;
    float KeyValue(int key, nInputBinding::Event event) const;
    float ButtonValue(int button, nInputBinding::Event event) const;
    float AxisValue(int axis) const;

    static nInputServer* instance;
    double time = 0.0;
    std::vector<nInputEvent> events;

    std::bitset<nKeyNames::NumKeys> keysDown, keysPressed, keysReleased;
    std::bitset<nInputEvent::NumButtons> buttonsDown, buttonsPressed, buttonsReleased;
    vector2 mousePos;
    vector2 mouseMove;
    float wheel = 0.0f;
    bool keyboardTaken = false;

    std::vector<MapEntry> mapping;
    std::vector<MapEntry> pendingMapping;
    std::unordered_map<std::string, State> states;
};

#endif

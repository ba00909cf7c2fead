/*
 * Turns a frame's raw events into key, button and mouse state, and from that into the named states
 * of the current mapping. Trigger drives it once per frame: it clears the per-frame data, lets the
 * subclass append events, applies them in order and computes the states. The getters then read
 * stored results, so their answers hold until the next Trigger or EndMap. A new mapping is
 * gathered apart from the active one and swapped in at EndMap.
 */
#include "input/ninputserver.h"
#include "kernel/nlog.h"
#include <algorithm>

nInputServer* nInputServer::instance = nullptr;

nInputServer::nInputServer()
{
    // The server made last becomes the instance.
    instance = this;
}

nInputServer::~nInputServer()
{
    // An older server that is destroyed must not clear the pointer to a newer one.
    if (instance == this)
        instance = nullptr;
}

void nInputServer::CollectEvents(std::vector<nInputEvent>&)
{
}

void nInputServer::Trigger(double now)
{
    time = now;
    // The order matters: CollectEvents appends, so the old events must be gone first, and the
    // states read the flags and sums that ApplyEvent leaves.
    StartFrame();
    CollectEvents(events);
    for (const nInputEvent& event : events)
        ApplyEvent(event);
    ComputeStates();
}

void nInputServer::FlushEvents()
{
    events.clear();
}

void nInputServer::StartFrame()
{
    // What lasts beyond a frame stays: keysDown, buttonsDown and mousePos are not touched here.
    events.clear();
    keysPressed.reset();
    keysReleased.reset();
    buttonsPressed.reset();
    buttonsReleased.reset();
    mouseMove = vector2();
    wheel = 0.0f;
}

void nInputServer::ApplyEvent(const nInputEvent& event)
{
    // Codes can be -1, the default of an event, and the bitset's operator[] does not check its
    // index.
    bool validKey = event.key >= 0 && event.key < nKeyNames::NumKeys;
    bool validButton = event.button >= 0 && event.button < nInputEvent::NumButtons;
    switch (event.type) {
    case nInputEvent::KeyDown:
        // A repeated key down finds the key already held, so Pressed fires once per press.
        if (validKey && !keysDown[size_t(event.key)]) {
            keysDown.set(size_t(event.key));
            keysPressed.set(size_t(event.key));
        }
        break;
    case nInputEvent::KeyUp:
        // An up without an earlier down gives no release.
        if (validKey && keysDown[size_t(event.key)]) {
            keysDown.reset(size_t(event.key));
            keysReleased.set(size_t(event.key));
        }
        break;
    case nInputEvent::ButtonDown:
        mousePos = event.pos;
        if (validButton && !buttonsDown[size_t(event.button)]) {
            buttonsDown.set(size_t(event.button));
            buttonsPressed.set(size_t(event.button));
        }
        break;
    case nInputEvent::ButtonUp:
        mousePos = event.pos;
        if (validButton && buttonsDown[size_t(event.button)]) {
            buttonsDown.reset(size_t(event.button));
            buttonsReleased.set(size_t(event.button));
        }
        break;
    case nInputEvent::MouseMove:
        mousePos = event.pos;
        // Several moves in one frame add up: 0.01 and 0.02 read as 0.03.
        mouseMove.x += event.move.x;
        mouseMove.y += event.move.y;
        break;
    case nInputEvent::Wheel:
        wheel += event.wheel;
        break;
    case nInputEvent::Char:
        break;
    }
}

void nInputServer::BeginMap()
{
    pendingMapping.clear();
}

bool nInputServer::Map(const char* binding, const char* state)
{
    MapEntry entry;
    if (!entry.binding.Parse(binding)) {
        n_printf("nInputServer: bad binding '%s'\n", binding);
        return false;
    }
    // Kept as std::string, so the entry does not depend on the caller's buffer.
    entry.state = state;
    pendingMapping.push_back(entry);
    return true;
}

void nInputServer::EndMap()
{
    // Until this swap the old mapping stays in force, even while Map calls are adding to the new
    // one.
    mapping.swap(pendingMapping);
    pendingMapping.clear();
    states.clear();
    // Names of the old mapping are gone after the clear; bindings with the same state name share
    // one State.
    for (const MapEntry& entry : mapping)
        states[entry.state] = State();
}

void nInputServer::ComputeStates()
{
    // Reset first, because the loop below adds up: a state bound to two held keys gets slider 2
    // and button true.
    for (auto& [name, state] : states)
        state = State();
    for (const MapEntry& entry : mapping) {
        float value = BindingValue(entry.binding);
        State& state = states[entry.state];
        state.slider += value;
        if (value > 0.0f)
            state.button = true;
    }
}

float nInputServer::BindingValue(const nInputBinding& binding) const
{
    switch (binding.GetControl()) {
    case nInputBinding::Key:
        if (keyboardTaken && !nKeyNames::IsFunctionKey(binding.GetCode()))
            return 0.0f;
        return KeyValue(binding.GetCode(), binding.GetEvent());
    case nInputBinding::Button:
        return ButtonValue(binding.GetCode(), binding.GetEvent());
    case nInputBinding::Axis:
        return AxisValue(binding.GetCode());
    }
    return 0.0f;
}

// A key that went down and up inside one frame still counts as held in it.
float nInputServer::KeyValue(int key, nInputBinding::Event event) const
{
    // The cast needs a code that is not negative, which holds because Parse fails for negative
    // codes and Map drops such bindings.
    size_t k = size_t(key);
    switch (event) {
    case nInputBinding::Down: return (keysDown[k] || keysPressed[k]) ? 1.0f : 0.0f;
    case nInputBinding::Pressed: return keysPressed[k] ? 1.0f : 0.0f;
    case nInputBinding::Released: return keysReleased[k] ? 1.0f : 0.0f;
    }
    return 0.0f;
}

float nInputServer::ButtonValue(int button, nInputBinding::Event event) const
{
    size_t b = size_t(button);
    switch (event) {
    case nInputBinding::Down: return (buttonsDown[b] || buttonsPressed[b]) ? 1.0f : 0.0f;
    case nInputBinding::Pressed: return buttonsPressed[b] ? 1.0f : 0.0f;
    case nInputBinding::Released: return buttonsReleased[b] ? 1.0f : 0.0f;
    }
    return 0.0f;
}

float nInputServer::AxisValue(int axis) const
{
    // Each direction reads its own half of the movement and 0 for the other: mouseMove.x of -0.1
    // gives 1 for NegX and 0 for PosX. Wheel notches are returned without the screen scale.
    float moved = 0.0f;
    switch (axis) {
    case nInputBinding::NegX: moved = -mouseMove.x; break;
    case nInputBinding::PosX: moved = mouseMove.x; break;
    case nInputBinding::NegY: moved = -mouseMove.y; break;
    case nInputBinding::PosY: moved = mouseMove.y; break;
    case nInputBinding::NegZ: return std::max(0.0f, -wheel);
    case nInputBinding::PosZ: return std::max(0.0f, wheel);
    }
    return std::max(0.0f, moved * AxisUnitsPerScreen);
}

bool nInputServer::GetButton(const char* state) const
{
    // Looked up with find, so asking for an unknown name adds no state.
    auto it = states.find(state);
    return it != states.end() && it->second.button;
}

float nInputServer::GetSlider(const char* state) const
{
    auto it = states.find(state);
    return it == states.end() ? 0.0f : it->second.slider;
}

bool nInputServer::IsKeyDown(int key) const
{
    return key >= 0 && key < nKeyNames::NumKeys && keysDown[size_t(key)];
}

bool nInputServer::IsButtonDown(int button) const
{
    return button >= 0 && button < nInputEvent::NumButtons && buttonsDown[size_t(button)];
}

#ifndef N_INPUTBINDING_H
#define N_INPUTBINDING_H
// One binding text of an input mapping: "device:control.event" for keys and
// mouse buttons, "relmouse0:axis" for mouse movement and the wheel.
class nInputBinding
{
public:
    enum Control { Key, Button, Axis };
    // Down: every frame while held; Pressed: the frame it went down;
    // Released: the frame it came up.
    enum Event { Down, Pressed, Released };
    enum AxisDir { NegX, PosX, NegY, PosY, NegZ, PosZ };

    // False for an unknown device, key, button, axis or event word.
    bool Parse(const char* text);

    Control GetControl() const { return control; }
    // Key code, mouse button or AxisDir, as the control says.
    int GetCode() const { return code; }
    Event GetEvent() const { return event; }

private:
    bool ParseKeyboard(const char* rest);
    bool ParseMouse(const char* rest);
    bool ParseEvent(const char* word);

    Control control = Key;
    int code = -1;
    Event event = Down;
};

#endif

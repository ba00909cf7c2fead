#ifndef N_INPUTEVENT_H
#define N_INPUTEVENT_H
// One raw input event of a frame. Positions and movements are screen
// fractions (0 to 1, origin top left, y down).
#include "kernel/nstring.h"
#include "math/vector2.h"

struct nInputEvent
{
    enum Type { KeyDown, KeyUp, Char, MouseMove, ButtonDown, ButtonUp, Wheel };
    // Mouse buttons.
    enum { Left = 0, Right = 1, Middle = 2, NumButtons = 3 };

    Type type = KeyDown;
    int key = -1;          // KeyDown, KeyUp: key code (nKeyNames)
    bool repeat = false;   // KeyDown sent again while the key is held
    int button = -1;       // ButtonDown, ButtonUp
    nString text;          // Char: the typed characters, UTF-8
    vector2 pos;           // mouse events: the mouse position
    vector2 move;          // MouseMove: the movement
    float wheel = 0.0f;    // Wheel: notches, positive away from the player
};

#endif

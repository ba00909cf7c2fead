/*
 * Turns a binding text into a control, a code and an event: the device prefix picks the parser,
 * and the remaining words are looked up in tables or by nKeyNames. A word's index in its table is
 * the value stored, so table order and enum order must stay the same. A failed parse can leave
 * fields already changed, so they count only after Parse returned true.
 */
#include "input/ninputbinding.h"
#include "input/nkeynames.h"
#include "kernel/nstring.h"
#include <cstring>

namespace {

// Same order as AxisDir: "+y" is index 3, which is PosY.
const char* const axisWords[] = {"-x", "+x", "-y", "+y", "-z", "+z"};
// The index is the button number of nInputEvent: Left 0, Right 1, Middle 2.
const char* const buttonWords[] = {"btn0", "btn1", "btn2"};
// Same order as Event, since ParseEvent casts the index.
const char* const eventWords[] = {"down", "pressed", "up"};

template <size_t N> int findWord(const char* const (&words)[N], const char* word)
{
    for (size_t i = 0; i < N; i++)
        if (strcmp(words[i], word) == 0)
            return int(i);
    return -1;
}

// Splits "control.event" at the last dot.
bool splitEvent(const char* text, nString& control, nString& event)
{
    // The last dot counts, so "a.b.up" gives control "a.b" and event "up".
    const char* dot = strrchr(text, '.');
    if (!dot)
        return false;
    control.Set(text, int(dot - text));
    event.Set(dot + 1);
    return true;
}

}  // namespace

bool nInputBinding::Parse(const char* text)
{
    if (strncmp(text, "keyb0:", 6) == 0)
        return ParseKeyboard(text + 6);
    if (strncmp(text, "relmouse0:", 10) == 0)
        return ParseMouse(text + 10);
    return false;
}

bool nInputBinding::ParseKeyboard(const char* rest)
{
    nString key, ev;
    if (!splitEvent(rest, key, ev) || !ParseEvent(ev.Get()))
        return false;
    control = Key;
    code = nKeyNames::GetKey(key.Get());
    return code >= 0;
}

bool nInputBinding::ParseMouse(const char* rest)
{
    int axis = findWord(axisWords, rest);
    if (axis >= 0) {
        control = Axis;
        code = axis;
        // An axis text has no event word; setting Down keeps a reused binding from holding on to
        // an older event.
        event = Down;
        return true;
    }
    nString button, ev;
    if (!splitEvent(rest, button, ev) || !ParseEvent(ev.Get()))
        return false;
    control = Button;
    code = findWord(buttonWords, button.Get());
    return code >= 0;
}

bool nInputBinding::ParseEvent(const char* word)
{
    int found = findWord(eventWords, word);
    if (found < 0)
        return false;
    event = Event(found);
    return true;
}

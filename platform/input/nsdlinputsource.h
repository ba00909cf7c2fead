#ifndef N_SDLINPUTSOURCE_H
#define N_SDLINPUTSOURCE_H
// Keyboard and mouse events from SDL's queue (see nsdleventranges.h). Mouse
// positions become screen fractions of the window the event belongs to.
#include "input/ninputevent.h"
#include <vector>

union SDL_Event;

class nSdlInputSource
{
public:
    // Takes every pending input event; nothing before SDL's events are up.
    void Collect(std::vector<nInputEvent>& out);

private:
    bool Convert(const SDL_Event& sdl, nInputEvent& event);
    // False when the window is unknown; the position then stays as it was.
    bool ToFractions(unsigned int windowId, int x, int y, vector2& out) const;

    vector2 mousePos;
};

#endif

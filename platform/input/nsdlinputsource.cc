/*
 * Drains the keyboard, text and mouse events from SDL's queue and converts them to nInputEvent.
 * Collect fetches them in batches and Convert translates each one, dropping those the game has no
 * use for. Pixel positions become window fractions, and the last one is remembered for wheel
 * events, which are given that position.
 */
#include "input/nsdlinputsource.h"
#include "input/nsdleventranges.h"

namespace {

int buttonIndex(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return nInputEvent::Left;
    case SDL_BUTTON_RIGHT: return nInputEvent::Right;
    case SDL_BUTTON_MIDDLE: return nInputEvent::Middle;
    // Further mouse buttons get -1, which makes Convert drop the event.
    default: return -1;
    }
}

}  // namespace

void nSdlInputSource::Collect(std::vector<nInputEvent>& out)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_PumpEvents();
    SDL_Event batch[64];
    int count;
    // Repeats until the queue has no more input events: 100 pending ones come as 64, then 36, then
    // 0 ends the loop, as would the -1 of an SDL error.
    while ((count = SDL_PeepEvents(batch, 64, SDL_GETEVENT, N_SDL_INPUT_FIRST, N_SDL_INPUT_LAST)) > 0) {
        for (int i = 0; i < count; i++) {
            nInputEvent event;
            if (Convert(batch[i], event))
                out.push_back(event);
        }
    }
}

bool nSdlInputSource::Convert(const SDL_Event& sdl, nInputEvent& event)
{
    switch (sdl.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.type = sdl.type == SDL_KEYDOWN ? nInputEvent::KeyDown : nInputEvent::KeyUp;
        // The scancode, not the keycode, because nKeyNames and the bindings use scancodes.
        event.key = sdl.key.keysym.scancode;
        event.repeat = sdl.key.repeat != 0;
        return true;
    case SDL_TEXTINPUT:
        event.type = nInputEvent::Char;
        event.text = sdl.text.text;
        return true;
    case SDL_MOUSEMOTION: {
        // Saved before the next call changes mousePos. For an unknown window both conversions
        // fail, mousePos stays, and the fallback gives a movement of zero.
        vector2 before = mousePos;
        ToFractions(sdl.motion.windowID, sdl.motion.x, sdl.motion.y, mousePos);
        vector2 moved;
        if (!ToFractions(sdl.motion.windowID, sdl.motion.xrel, sdl.motion.yrel, moved))
            moved = vector2(mousePos.x - before.x, mousePos.y - before.y);
        event.type = nInputEvent::MouseMove;
        event.pos = mousePos;
        event.move = moved;
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.type = sdl.type == SDL_MOUSEBUTTONDOWN ? nInputEvent::ButtonDown : nInputEvent::ButtonUp;
        event.button = buttonIndex(sdl.button.button);
        // Done before the button check, so even a dropped button event updates the position.
        ToFractions(sdl.button.windowID, sdl.button.x, sdl.button.y, mousePos);
        event.pos = mousePos;
        return event.button >= 0;
    case SDL_MOUSEWHEEL:
        event.type = nInputEvent::Wheel;
        // SDL negates the values when the direction is flipped; turning them back keeps positive
        // away from the player.
        event.wheel = float(sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y);
        event.pos = mousePos;
        return event.wheel != 0.0f;
    default:
        return false;
    }
}

bool nSdlInputSource::ToFractions(unsigned int windowId, int x, int y, vector2& out) const
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int width = 0, height = 0;
    if (window)
        SDL_GetWindowSize(window, &width, &height);
    // Covers an unknown window as well as an empty one, and keeps the division from zero. In a
    // window 800 wide, x 400 becomes 0.5.
    if (width <= 0 || height <= 0)
        return false;
    out = vector2(float(x) / float(width), float(y) / float(height));
    return true;
}

#ifndef N_SDLEVENTRANGES_H
#define N_SDLEVENTRANGES_H
// The graphics server and the input server share SDL's event queue. Neither
// polls it whole (SDL_PollEvent would steal the other's events): each takes
// only its own event types with SDL_PeepEvents(..., SDL_GETEVENT, first, last).
//   input:    keyboard, text input and mouse, N_SDL_INPUT_FIRST .. N_SDL_INPUT_LAST
//   graphics: everything else (quit, window and display events), that is
//             SDL_FIRSTEVENT .. N_SDL_INPUT_FIRST - 1 and N_SDL_INPUT_LAST + 1 .. SDL_LASTEVENT
// Both may call SDL_PumpEvents; each calls it before taking its events.
#include <SDL.h>

constexpr Uint32 N_SDL_INPUT_FIRST = SDL_KEYDOWN;
constexpr Uint32 N_SDL_INPUT_LAST = SDL_MOUSEWHEEL;

#endif

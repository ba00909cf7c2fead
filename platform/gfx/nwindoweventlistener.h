#ifndef N_WINDOWEVENTLISTENER_H
#define N_WINDOWEVENTLISTENER_H
// Receives every window event that the graphics server's trigger pumps
// (keyboard, mouse, text input), for the input server.
union SDL_Event;

class nWindowEventListener
{
public:
    virtual ~nWindowEventListener() = default;
    virtual void OnWindowEvent(const SDL_Event& event) = 0;
};

#endif

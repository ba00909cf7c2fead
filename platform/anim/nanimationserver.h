#ifndef N_ANIMATIONSERVER_H
#define N_ANIMATIONSERVER_H
// The animation server at "/sys/servers/anim": makes the memory animations,
// shared by name through the resource server, so every timeline playing
// one clip file holds one copy.
#include "anim/nmemoryanimation.h"
#include "kernel/nroot.h"

class nAnimationServer : public nRoot
{
public:
    // Creates or finds the memory animation of that name, with one more
    // reference for the caller (Release gives it back). A new one is not
    // loaded yet: set its file name and Load it. Null only when the
    // animation package is not registered.
    nMemoryAnimation* NewMemoryAnimation(const char* name);

protected:
    ~nAnimationServer() override = default;
};

#endif

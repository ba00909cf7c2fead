#ifndef N_ANIMATIONSERVER_H
#define N_ANIMATIONSERVER_H
// The animation server at "/sys/servers/anim": makes the memory animations,
// shared by name through the resource server, so every timeline playing
// one clip file holds one copy.
#include "anim/nmemoryanimation.h"
#include "kernel/nroot.h"
#include <set>
#include <string>

class nAnimationServer : public nRoot
{
public:
    // Creates or finds the memory animation of that name, with one more
    // reference for the caller (Release gives it back). A new one is not
    // loaded yet: set its file name and Load it. Null only when the
    // animation package is not registered.
    nMemoryAnimation* NewMemoryAnimation(const char* name);

    // Files that did not load: tried and reported once, however many
    // timelines name them.
    void SetFailed(const char* file) { failedFiles.insert(file); }
    bool HasFailed(const char* file) const { return failedFiles.count(file) > 0; }

protected:
    ~nAnimationServer() override = default;

private:
    std::set<std::string> failedFiles;
};

#endif

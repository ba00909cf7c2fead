/*
 * Loads and unloads under the resource's lock, calling the derived class's hooks only when the
 * state has to change.
 */
#include "anim/nanimresource.h"

bool nAnimResource::Load()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // A failed load leaves the flag false, so the next call tries again.
    if (!loaded)
        loaded = LoadResource();
    return loaded;
}

void nAnimResource::Unload()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (loaded) {
        UnloadResource();
        loaded = false;
    }
}

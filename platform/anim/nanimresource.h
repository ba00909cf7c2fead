#ifndef N_ANIMRESOURCE_H
#define N_ANIMRESOURCE_H
// The resource part of memory animations and skin shadow casters: a name,
// a file name, a loaded state read under the resource's lock, and a
// reference count (Release drops one). Loads run on the calling thread;
// the lock lets a loader thread be added without changing callers.
#include "kernel/nreferenced.h"
#include "kernel/nstring.h"
#include <mutex>

class nAnimResource : public nReferenced
{
public:
    void SetName(const char* n) { name = n; }
    const char* GetName() const { return name.Get(); }
    void SetFilename(const char* f) { filename = f; }
    const char* GetFilename() const { return filename.Get(); }

    // True when already loaded or when loading succeeded.
    bool Load();
    void Unload();
    // Read it between LockMutex and UnlockMutex.
    bool IsLoaded() const { return loaded; }
    void LockMutex() { mutex.lock(); }
    void UnlockMutex() { mutex.unlock(); }

protected:
    ~nAnimResource() override = default;
    virtual bool LoadResource() = 0;
    virtual void UnloadResource() = 0;

private:
    nString name;
    nString filename;
    bool loaded = false;
    std::recursive_mutex mutex;
};

#endif

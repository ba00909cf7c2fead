#ifndef N_RESOURCE_H
#define N_RESOURCE_H
// Base of every shared, loadable resource (meshes, textures, shaders,
// animations, sounds). Resources are made and shared by the resource server.
// The loaded state is guarded by the resource's lock, since a resource may
// be loaded on the resource server's loader thread.
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include "resource/ndevicedata.h"
#include <memory>
#include <mutex>

class nResource : public nRoot
{
public:
    enum Type { Mesh, Texture, Shader, Animation, Sound, Other, NumTypes };
    enum State { Unloaded, Pending, Loaded };

    nResource();

    Type GetType() const { return type; }
    // The name the resource is shared by.
    const char* GetResourceName() const { return resourceName.Get(); }

    void SetFilename(const char* name) { filename = name; }
    const char* GetFilename() const { return filename.Get(); }
    // A loader object by path; it then fills the resource instead of a file.
    void SetResourceLoader(const char* path) { loaderPath = path; }
    const char* GetResourceLoader() const { return loaderPath.Get(); }
    // With async loading on, Load only queues the resource for the loader thread.
    void SetAsyncEnabled(bool b) { asyncEnabled = b; }
    bool GetAsyncEnabled() const { return asyncEnabled; }

    // The last release takes the resource out of the loader queue first.
    bool Release() override;

    // True when loaded, or, asynchronously, when queued.
    bool Load();
    void Unload();
    bool IsLoaded() const;
    bool IsPending() const;
    State GetState() const;
    void LockMutex() const { mutex.lock(); }
    void UnlockMutex() const { mutex.unlock(); }

    // Bumped on every load, unload and unlock of written data, so a backend
    // knows when its copy is stale.
    unsigned int GetGeneration() const { return generation; }
    nDeviceData* GetDeviceData() const { return deviceData.get(); }
    void SetDeviceData(nDeviceData* data) { deviceData.reset(data); }

protected:
    ~nResource() override;
    // Fills the resource from its file or loader; runs under the lock.
    virtual bool LoadResource();
    // Frees the loaded data; runs under the lock.
    virtual void UnloadResource() {}
    // Hands the resource to its loader object; false when there is none.
    bool LoadThroughLoader();
    void Touch() { generation++; }

private:
    friend class nResourceServer;
    // The loader thread's entry.
    void LoadNow();

    Type type = Other;
    nString resourceName;
    nString filename;
    nString loaderPath;
    bool asyncEnabled = false;
    State state = Unloaded;
    unsigned int generation = 0;
    std::unique_ptr<nDeviceData> deviceData;
    mutable std::recursive_mutex mutex;
};

#endif

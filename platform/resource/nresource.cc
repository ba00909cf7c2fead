/*
 * Moves a resource between Unloaded, Pending and Loaded. Load either runs LoadNow at once or
 * queues the resource, in which case the server's thread calls LoadNow later. LoadNow calls the
 * virtual LoadResource, whose base version can only go through a loader object. Release and Unload
 * first withdraw a pending load from the server.
 */
#include "resource/nresource.h"
#include "resource/nresourceserver.h"
#include "resource/nresourceloader.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"

nResource::nResource() = default;

nResource::~nResource()
{
    deviceData.reset();
}

bool nResource::Release()
{
    // The queue holds plain pointers without a reference, so a pending resource must leave it
    // before the last reference goes.
    if (GetRefCount() == 1 && GetState() == Pending && nResourceServer::Current())
        nResourceServer::Current()->CancelLoad(this);
    return nRoot::Release();
}

bool nResource::Load()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (state != Unloaded)
        return true;
    if (asyncEnabled) {
        // The lock is held until Load returns, so LoadNow on the loader thread can't run before
        // the state is Pending.
        state = Pending;
        nResourceServer::Instance()->QueueLoad(this);
        return true;
    }
    LoadNow();
    return state == Loaded;
}

void nResource::LoadNow()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // A failed load falls back to Unloaded, so Load can be tried again.
    state = LoadResource() ? Loaded : Unloaded;
    Touch();
}

void nResource::Unload()
{
    // Done before taking the lock: CancelLoad may wait for LoadNow, which needs that same lock. If
    // the load finishes first, the state is Loaded and the data is freed below.
    if (GetState() == Pending && nResourceServer::Current())
        nResourceServer::Current()->CancelLoad(this);
    std::lock_guard<std::recursive_mutex> lock(mutex);
    deviceData.reset();
    if (state == Loaded) {
        UnloadResource();
        state = Unloaded;
        Touch();
    }
}

bool nResource::IsLoaded() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return state == Loaded;
}

bool nResource::IsPending() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return state == Pending;
}

nResource::State nResource::GetState() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return state;
}

bool nResource::LoadResource()
{
    if (!loaderPath.IsEmpty())
        return LoadThroughLoader();
    n_printf("nResource: '%s' of class '%s' can't load itself\n", resourceName.Get(), GetClass()->GetName());
    return false;
}

bool nResource::LoadThroughLoader()
{
    nRoot* obj = nKernelServer::Instance()->Lookup(loaderPath.Get());
    if (!obj || !obj->IsA("nresourceloader")) {
        n_printf("nResource: no resource loader at '%s' for '%s'\n", loaderPath.Get(), resourceName.Get());
        return false;
    }
    const char* name = filename.IsEmpty() ? resourceName.Get() : filename.Get();
    return static_cast<nResourceLoader*>(obj)->Load(name, this);
}

/*
 * Shares resources by name and kind, and loads the async ones on a single background thread.
 * NewResource looks in the per-kind map first and creates an object in the name tree only on a
 * miss. QueueLoad feeds a queue that LoaderLoop empties one resource at a time, with `current`
 * marking the one in work. queueMutex guards the queue, `current` and the stop flag, and
 * queueChanged signals every change to them. A resource's own lock may be held while taking
 * queueMutex, never the other way round.
 */
#include "resource/nresourceserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include <algorithm>

nResourceServer* nResourceServer::instance = nullptr;

nResourceServer::nResourceServer()
{
    if (!instance)
        instance = this;
}

nResourceServer::~nResourceServer()
{
    {
        // Set under the lock so the loader can't miss it between its check and its wait. Join lets
        // a load in progress finish; resources still queued stay unloaded.
        std::lock_guard<std::mutex> lock(queueMutex);
        stopLoader = true;
    }
    queueChanged.notify_all();
    if (loader.joinable())
        loader.join();
    if (instance == this)
        instance = nullptr;
}

nResourceServer* nResourceServer::Instance()
{
    // The constructor sets `instance` while New runs.
    if (!instance)
        nKernelServer::Instance()->New("nresourceserver", "/sys/servers/resource");
    return instance;
}

const char* nResourceServer::GetTypeName(nResource::Type type)
{
    // Same order as nResource::Type, which indexes it.
    static const char* names[nResource::NumTypes] = {"mesh", "tex", "shd", "anim", "snd", "other"};
    return names[type];
}

// Tree names may not hold "/"; two resource names that map to one tree
// name get a counter.
std::string nResourceServer::MakeObjectName(nResource::Type type, const char* name)
{
    std::string base = name;
    std::replace(base.begin(), base.end(), '/', '_');
    std::replace(base.begin(), base.end(), '\\', '_');
    std::string dir = std::string("/sys/share/rsrc/") + GetTypeName(type) + "/";
    std::string candidate = base;
    // With textures "a/b" and "a\b" both alive, the first becomes "a_b" and the second "a_b~1" if
    // the counter was at 0.
    while (nKernelServer::Instance()->Lookup((dir + candidate).c_str()))
        candidate = base + "~" + std::to_string(++uniqueCounter);
    return dir + candidate;
}

nResource* nResourceServer::NewResource(const char* className, const char* name, nResource::Type type)
{
    n_assert(type >= 0 && type < nResource::NumTypes);
    std::string key = (name && *name) ? name : "rsrc" + std::to_string(++uniqueCounter);
    if (nResource* found = FindResource(key.c_str(), type)) {
        found->AddRef();
        return found;
    }
    nClass* cl = nKernelServer::Instance()->FindClass(className);
    if (!cl || !cl->IsA("nresource")) {
        n_printf("nResourceServer: '%s' is not a resource class\n", className);
        return nullptr;
    }
    nRoot* obj = nKernelServer::Instance()->New(className, MakeObjectName(type, key.c_str()).c_str());
    if (!obj)
        return nullptr;
    nResource* res = static_cast<nResource*>(obj);
    res->type = type;
    res->resourceName = key.c_str();
    // Keyed by the name as given, not the tree name, so names that differ only in slashes stay
    // apart.
    resources[type][key] = res;
    return res;
}

nResource* nResourceServer::FindResource(const char* name, nResource::Type type)
{
    auto& map = resources[type];
    auto it = map.find(name);
    if (it == map.end())
        return nullptr;
    // Entries of dead resources are dropped here, on the next lookup of their name.
    if (!it->second.isvalid()) {
        map.erase(it);
        return nullptr;
    }
    return it->second.get();
}

int nResourceServer::GetNumResources(nResource::Type type) const
{
    int n = 0;
    for (const auto& entry : resources[type])
        if (entry.second.isvalid())
            n++;
    return n;
}

void nResourceServer::QueueLoad(nResource* res)
{
    std::lock_guard<std::mutex> lock(queueMutex);
    // The thread starts with the first queued resource, so purely synchronous use never creates
    // one.
    if (!loader.joinable())
        loader = std::thread(&nResourceServer::LoaderLoop, this);
    queue.push_back(res);
    queueChanged.notify_all();
}

void nResourceServer::CancelLoad(nResource* res)
{
    bool removed = false;
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        auto it = std::find(queue.begin(), queue.end(), res);
        if (it != queue.end()) {
            queue.erase(it);
            removed = true;
        }
        // The wait gives up queueMutex, which the loader needs to clear `current`. The caller must
        // not hold the resource's lock, or LoadNow could not finish.
        queueChanged.wait(lock, [&] { return current != res; });
    }
    // Only a load that never started is reset here; otherwise the state LoadNow set stands.
    // queueMutex is already released, because Load takes the two locks in the opposite order.
    if (removed) {
        std::lock_guard<std::recursive_mutex> lock(res->mutex);
        res->state = nResource::Unloaded;
    }
}

void nResourceServer::WaitForLoads()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    queueChanged.wait(lock, [&] { return queue.empty() && !current; });
}

void nResourceServer::LoaderLoop()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    for (;;) {
        queueChanged.wait(lock, [&] { return stopLoader || !queue.empty(); });
        if (stopLoader)
            return;
        // Set under the same lock as the pop, so CancelLoad sees the resource either in the queue
        // or as current.
        current = queue.front();
        queue.pop_front();
        // Unlocked for the load itself, so other threads can queue and cancel meanwhile.
        lock.unlock();
        current->LoadNow();
        lock.lock();
        current = nullptr;
        queueChanged.notify_all();
    }
}

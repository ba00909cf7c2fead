#ifndef N_RESOURCESERVER_H
#define N_RESOURCESERVER_H
// Resources shared by name and kind, reference counted, living under
// "/sys/share/rsrc/<kind>/". Made at "/sys/servers/resource" on first use.
// One background thread loads the resources whose async loading is on.
#include "kernel/nroot.h"
#include "kernel/nref.h"
#include "resource/nresource.h"
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class nResourceServer : public nRoot
{
public:
    nResourceServer();
    static nResourceServer* Instance();
    // The server, or null; never makes one.
    static nResourceServer* Current() { return instance; }

    // Finds the resource of that name and kind and adds a reference to it,
    // or creates one of the class. An empty name makes a unique one. Null
    // when the class is unknown or not a resource class.
    nResource* NewResource(const char* className, const char* name, nResource::Type type);
    // The resource of that name and kind, without a new reference; null when absent.
    nResource* FindResource(const char* name, nResource::Type type);
    int GetNumResources(nResource::Type type) const;
    static const char* GetTypeName(nResource::Type type);

    // Loader thread.
    void QueueLoad(nResource* res);
    // Takes the resource out of the queue, or waits while it is being loaded.
    void CancelLoad(nResource* res);
    // Blocks until every queued resource is loaded.
    void WaitForLoads();

protected:
    ~nResourceServer() override;

private:
    void LoaderLoop();
    std::string MakeObjectName(nResource::Type type, const char* name);

    static nResourceServer* instance;
    std::map<std::string, nRef<nResource>> resources[nResource::NumTypes];
    int uniqueCounter = 0;

    std::thread loader;
    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<nResource*> queue;
    nResource* current = nullptr;
    bool stopLoader = false;
};

#endif

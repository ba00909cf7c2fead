#ifndef N_KERNELSERVER_H
#define N_KERNELSERVER_H
// The kernel: class registry, object tree, current-object stack, log handler.
// Exactly one per process; the game's engine object derives from it.
#include "kernel/nroot.h"
#include "kernel/nclass.h"
#include "kernel/nref.h"
#include "kernel/nobjectpersistence.h"
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class nLogHandler;
class nTimeServer;

typedef void (*nPackageFunc)();

class nKernelServer
{
public:
    nKernelServer();
    virtual ~nKernelServer();
    static nKernelServer* Instance() { return instance; }
    // The kernel of the process; the name the engine's classes use.
    static nKernelServer* ks() { return instance; }

    void AddPackage(nPackageFunc package) { package(); }
    // Registers a module; its init function runs at once.
    void AddModule(const char* name, nClassInitFunc init, nClassNewFunc factory);
    // Links a class to its superclass; an unknown superclass is fatal.
    void AddClass(const char* superClassName, nClass* cl);
    nClass* FindClass(const char* name) const;

    // Creates an object of the class at the path; null for an unknown class.
    nRoot* New(const char* className, const char* path);
    // As New, but an unknown class is fatal.
    nRoot* NewNoFail(const char* className, const char* path);
    nRoot* Lookup(const char* path);
    // Loads an object file as the object at `name`; null on failure, with
    // the reason in `reason` when one is given.
    nRoot* LoadAs(const char* file, const char* name, nString* reason = nullptr);

    nRoot* GetRoot() const { return root; }
    nRoot* GetCwd();
    void SetCwd(nRoot* obj);
    void PushCwd(nRoot* obj);
    void PopCwd();

    // Replaces the object at "/sys/servers/file2" by one of that class.
    void ReplaceFileServer(const char* className);

    void SetLogHandler(nLogHandler* handler);
    nLogHandler* GetLogHandler() const { return logHandler; }
    nLogHandler* GetDefaultLogHandler() const { return defaultLogHandler.get(); }

    nObjectPersistence* GetPersistence();
    void SetPersistence(nObjectPersistence* p) { persistence = p; }
    nTimeServer* GetTimeServer() const;

    std::recursive_mutex& GetMutex() { return mutex; }

    // Called by an object about to die, so that the current object moves up.
    void OnObjectDying(nRoot* obj);

private:
    nRoot* ResolvePath(const char* path, bool createParents, std::string* lastName);
    void RegisterKernelClasses();

    static nKernelServer* instance;
    std::map<std::string, std::unique_ptr<nClass>> classes;
    nRoot* root = nullptr;
    nRef<nRoot> cwd;
    std::vector<nRef<nRoot>> cwdStack;
    std::unique_ptr<nLogHandler> defaultLogHandler;
    nLogHandler* logHandler = nullptr;
    nObjectPersistence* persistence = nullptr;
    nRef<nRoot> timeServer;
    std::recursive_mutex mutex;
};

// Makes an object current for one scope and restores the previous one on
// every return path.
class nCwdGuard
{
public:
    explicit nCwdGuard(nRoot* obj) { nKernelServer::Instance()->PushCwd(obj); }
    ~nCwdGuard() { nKernelServer::Instance()->PopCwd(); }
    nCwdGuard(const nCwdGuard&) = delete;
    nCwdGuard& operator=(const nCwdGuard&) = delete;
};

// Factory for the registration convention.
template <class T> void* n_new_object()
{
    return new (std::nothrow) T;
}

#endif

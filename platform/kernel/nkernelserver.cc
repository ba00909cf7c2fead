/*
 * Owns the class registry and the object tree and turns paths into objects. Construction registers
 * the built-in classes, makes the root and then creates the time server through New(). New() and
 * Lookup() share ResolvePath(), which starts at the root or at the current object. AddModule(),
 * New(), Lookup() and LoadAs() take one recursive mutex, since one can run inside another; the
 * current-object functions take no lock. Destruction takes the tree apart while Instance() still
 * answers.
 */
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "kernel/nlog.h"
#include "kernel/ntimeserver.h"
#include "kernel/nenv.h"
#include "kernel/nvariableserver.h"
#include "kernel/nrootcmds.h"

nKernelServer* nKernelServer::instance = nullptr;

nKernelServer::nKernelServer()
{
    if (instance)
        n_error("nKernelServer: only one kernel per process\n");
    instance = this;
    defaultLogHandler = std::make_unique<nLogHandler>();
    logHandler = defaultLogHandler.get();
    RegisterKernelClasses();

    // The root is built by hand because New() needs a parent to attach to.
    root = FindClass("nroot")->NewObject();
    root->objClass = FindClass("nroot");
    timeServer = New("ntimeserver", "/sys/servers/time");
}

nKernelServer::~nKernelServer()
{
    // With no current object, OnObjectDying() returns at once for whatever is destroyed below.
    cwdStack.clear();
    cwd.invalidate();
    nRoot* oldRoot = root;
    root = nullptr;
    // children hold no reference back, so the tree dies from the top
    while (oldRoot->GetHead()) {
        nRoot* child = oldRoot->GetHead();
        child->Remove();
        child->Release();
    }
    oldRoot->Release();
    instance = nullptr;
}

void nKernelServer::RegisterKernelClasses()
{
    // nroot comes first: nenv_init() names it as superclass, and an unknown superclass is fatal.
    AddModule("nroot", nroot_init, n_new_object<nRoot>);
    AddModule("ntimeserver", ntimeserver_init, n_new_object<nTimeServer>);
    AddModule("nenv", nenv_init, n_new_object<nEnv>);
    AddModule("nvariableserver", nvariableserver_init, n_new_object<nVariableServer>);
}

void nKernelServer::AddModule(const char* name, nClassInitFunc init, nClassNewFunc factory)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (classes.count(name))
        n_error("nKernelServer::AddModule(): module '%s' registered twice\n", name);
    auto cl = std::make_unique<nClass>(name, factory);
    nClass* raw = cl.get();
    // Stored before init runs, so FindClass() can already find the class from within it.
    classes[name] = std::move(cl);
    if (init && !init(raw, this))
        n_error("nKernelServer::AddModule(): init of module '%s' failed\n", name);
}

void nKernelServer::AddClass(const char* superClassName, nClass* cl)
{
    nClass* super = FindClass(superClassName);
    if (!super)
        n_error("nKernelServer::AddClass(): unknown superclass '%s' of '%s'\n", superClassName, cl->GetName());
    cl->SetSuperClass(super);
}

nClass* nKernelServer::FindClass(const char* name) const
{
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second.get();
}

// Walks a path from the root or the current object. With createParents the
// last segment is handed back in lastName and missing parents become "nroot".
nRoot* nKernelServer::ResolvePath(const char* path, bool createParents, std::string* lastName)
{
    // With createParents, "/sys/servers/time" walks "sys" and "servers" and hands back "time";
    // without it all three are walked.
    std::vector<nString> parts = nString(path).Tokenize("/");
    nRoot* node = (path[0] == '/') ? root : GetCwd();
    size_t walk = parts.size();
    if (createParents) {
        if (parts.empty())
            return nullptr;
        *lastName = parts.back().Std();
        walk--;
    }
    for (size_t i = 0; i < walk; i++) {
        const nString& part = parts[i];
        if (part == ".")
            continue;
        if (part == "..") {
            node = node->GetParent();
            if (!node)
                return nullptr;
            continue;
        }
        nRoot* child = node->Find(part.Get());
        if (!child) {
            if (!createParents)
                return nullptr;
            nClass* rootClass = FindClass("nroot");
            child = rootClass->NewObject();
            child->objClass = rootClass;
            child->SetName(part.Get());
            // Named and attached before Initialize(), which can thus rely on its place in the
            // tree; New() keeps the same order.
            node->AddTail(child);
            child->Initialize();
        }
        node = child;
    }
    return node;
}

nRoot* nKernelServer::New(const char* className, const char* path)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    nClass* cl = FindClass(className);
    if (!cl) {
        n_printf("nKernelServer::New(): unknown class '%s'\n", className);
        return nullptr;
    }
    std::string name;
    nRoot* parent = ResolvePath(path, true, &name);
    // Parents that ResolvePath() has just made stay in the tree even when the call fails from here
    // on.
    if (!parent || name == "." || name == "..") {
        n_printf("nKernelServer::New(): invalid path '%s'\n", path);
        return nullptr;
    }
    // a live object is never replaced: whoever holds it would be left with a dead one
    if (nRoot* existing = parent->Find(name.c_str())) {
        n_printf("nKernelServer::New(): object '%s' already exists\n", existing->GetFullName().Get());
        return nullptr;
    }
    nRoot* obj = cl->NewObject();
    if (!obj) {
        n_printf("nKernelServer::New(): can't create object of class '%s'\n", className);
        return nullptr;
    }
    obj->objClass = cl;
    obj->SetName(name.c_str());
    parent->AddTail(obj);
    obj->Initialize();
    return obj;
}

nRoot* nKernelServer::NewNoFail(const char* className, const char* path)
{
    nRoot* obj = New(className, path);
    if (!obj)
        n_error("nKernelServer::NewNoFail(): can't create '%s' of class '%s'\n", path, className);
    return obj;
}

nRoot* nKernelServer::Lookup(const char* path)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (!path || !*path)
        return nullptr;
    return ResolvePath(path, false, nullptr);
}

nRoot* nKernelServer::LoadAs(const char* file, const char* name, nString* reason)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // May call New(), which locks the mutex again on this thread.
    nObjectPersistence* p = GetPersistence();
    if (!p) {
        n_printf("nKernelServer::LoadAs(): no persistence server\n");
        return nullptr;
    }
    return p->LoadObject(file, name, reason);
}

nRoot* nKernelServer::GetCwd()
{
    return cwd.isvalid() ? cwd.get() : root;
}

void nKernelServer::SetCwd(nRoot* obj)
{
    cwd.set(obj ? obj : root);
}

void nKernelServer::PushCwd(nRoot* obj)
{
    // GetCwd() yields the root when nothing is current, and it must be read before SetCwd()
    // changes it.
    cwdStack.emplace_back(GetCwd());
    SetCwd(obj);
}

void nKernelServer::PopCwd()
{
    n_assert(!cwdStack.empty());
    // The saved object may have died meanwhile; OnObjectDying() looks after cwd only, so the root
    // steps in here.
    nRoot* previous = cwdStack.back().isvalid() ? cwdStack.back().get() : root;
    cwdStack.pop_back();
    SetCwd(previous);
}

void nKernelServer::OnObjectDying(nRoot* obj)
{
    if (!cwd.isvalid() || obj == root)
        return;
    // Covers the current object and its ancestors: with "/a/b/c" current, the death of "/a/b"
    // makes "/a" current. If the dying object has no parent, SetCwd() falls back to the root.
    for (nRoot* node = cwd.get(); node; node = node->GetParent()) {
        if (node == obj) {
            SetCwd(obj->GetParent());
            return;
        }
    }
}

void nKernelServer::ReplaceFileServer(const char* className)
{
    if (nRoot* old = Lookup("/sys/servers/file2")) {
        // New() refuses an occupied path, so the old server must leave the tree first.
        old->Remove();
        old->Release();
    }
    NewNoFail(className, "/sys/servers/file2");
}

void nKernelServer::SetLogHandler(nLogHandler* handler)
{
    // The handler is not owned: it must outlive its use here, and null brings back the default.
    logHandler = handler ? handler : defaultLogHandler.get();
}

nObjectPersistence* nKernelServer::GetPersistence()
{
    // The result of New() is not kept here; persistence changes only through SetPersistence(), so
    // null is returned until that has been called.
    if (!persistence && FindClass("npersistserver"))
        New("npersistserver", "/sys/servers/persist");
    return persistence;
}

nTimeServer* nKernelServer::GetTimeServer() const
{
    return static_cast<nTimeServer*>(timeServer.get());
}

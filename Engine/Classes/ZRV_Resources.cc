/*
 * Turns file paths into object names and keeps the loaded objects under fixed roots, so that a
 * second request for a path finds the object of the first. The typed loaders go through
 * loadResource, which finds or loads the object and can check its class. loadTolerant calls the
 * kernel server directly, and getCreator builds its object instead of loading it from a file.
 * Objects from loadResource and getCreator carry a reference that the caller has to release.
 */
#include "ZRV_Resources.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nscenenode.h"

void ZRV_Resources::createRoots()
{
    static const char* const roots[] = {ROOT_CREATORS, ROOT_PROTOTYPES, ROOT_MODELS, ROOT_ANIMS, ROOT_SYSTEM, ROOT_LEVELS};
    for (const char* path : roots)
        getRoot(path);
}

nRoot* ZRV_Resources::getRoot(const char* path)
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* root = ks->Lookup(path);
    return root ? root : ks->New("nroot", path);
}

// With the assign "prototypes:", the path "prototypes:actors/guard.n2" loses its extension and
// assign and becomes "actors__guard". A dot left inside the name turns into three underscores.
void ZRV_Resources::makeNameFromFPath(const char* assign, const ZRV_DT_String& path, ZRV_DT_String& name)
{
    nString text = path;
    text.ConvertBackslashes();
    const int dot = text.FindLastOf(".");
    if (dot >= 0 && dot + 1 < text.Length())
        text = text.SubString(0, dot);
    text = text.Substitute(assign, "");
    // absolute paths inside the assign's folder name the same object
    nFileServer2* files = nFileServer2::Instance();
    const nString assign_name = nString(assign).Substitute(":", "");
    if (!files->GetAssign(assign_name.Get()).IsEmpty()) {
        nString folder = files->ManglePath(assign);
        // Without the closing slash the rest of the path would start with one, and the name would
        // begin with two underscores and differ from that of the assign form.
        if (folder.IsEmpty() || folder[folder.Length() - 1] != '/')
            folder += "/";
        text = text.Substitute(folder.Get(), "");
    }
    text = text.Substitute("/", "__");
    name = text.Substitute(".", "___");
}

void ZRV_Resources::makeFPathFromName(const char* assign, const ZRV_DT_String& name, ZRV_DT_String& path)
{
    nString text = name.Contains(":") ? "" : assign;
    text += name;
    text += ".n2";
    // Three underscores have to be replaced before two: the other way round "a___b" would become
    // "a/_b" instead of "a.b".
    text = text.Substitute("___", ".");
    path = text.Substitute("__", "/");
}

bool ZRV_Resources::fileExists(const ZRV_DT_String& path, bool report)
{
    const bool exists = nFileServer2::Instance()->FileExists(path.Get());
    if (!exists && report)
        n_message("Can't load file: %s!", path.Get());
    return exists;
}

nRoot* ZRV_Resources::loadResource(nRoot* root, const char* assign, const ZRV_DT_String& path, const char* module,
                                   nString* reason)
{
    ZRV_DT_String name;
    makeNameFromFPath(assign, path, name);
    nRoot* object = root->Find(name.Get());
    if (object) {
        // A found object gets one more reference, so the caller owes one release whether it was
        // found or loaded.
        object->AddRef();
    } else {
        if (!fileExists(path, !reason)) {
            if (reason)
                *reason = "the file does not exist";
            return nullptr;
        }
        // The name is relative, so the root must be the current directory; otherwise the next Find
        // would miss the object.
        nCwdGuard guard(root);
        object = nKernelServer::Instance()->LoadAs(path.Get(), name.Get(), reason);
    }
    // Found objects are checked too. The release gives back the reference taken above.
    if (object && module && !object->IsA(module)) {
        n_printf("Object '%s' is not of class '%s'.\n", object->GetFullName().Get(), module);
        if (reason)
            reason->Format("its object is not of class '%s'", module);
        object->Release();
        return nullptr;
    }
    return object;
}

ZRV_PRM_Prototype* ZRV_Resources::loadPrototype(const ZRV_DT_String& path)
{
    return static_cast<ZRV_PRM_Prototype*>(loadResource(getRoot(ROOT_PROTOTYPES), "prototypes:", path, "zrvprmprototype"));
}

nRoot* ZRV_Resources::loadModel(const ZRV_DT_String& path)
{
    return loadResource(getRoot(ROOT_MODELS), "models:", path, nullptr);
}

nRoot* ZRV_Resources::preloadModel(const ZRV_DT_String& path)
{
    nRoot* model = loadModel(path);
    if (model && model->IsA("nscenenode"))
        static_cast<nSceneNode*>(model)->LoadResources();
    return model;
}

nRoot* ZRV_Resources::loadAnimMixer(const ZRV_DT_String& path)
{
    return loadResource(getRoot(ROOT_ANIMS), "animations:", path, "nanimmixer");
}

nRoot* ZRV_Resources::loadAnimEditor(const ZRV_DT_String& path)
{
    return loadResource(getRoot(ROOT_SYSTEM), "system:", path, "nanimeditor");
}

nRoot* ZRV_Resources::loadStateMachine(const ZRV_DT_String& path)
{
    return loadResource(getRoot(ROOT_SYSTEM), "system:", path, "zrvaistatemachine");
}

nRoot* ZRV_Resources::loadTolerant(const char* file, const char* name)
{
    // While the trap lives, a fatal error arrives as the exception caught below.
    nErrorTrap trap;
    try {
        return nKernelServer::Instance()->LoadAs(file, name);
    } catch (const nFatalError&) {
        n_printf("ZRV_Resources: can't read '%s'\n", file);
        return nullptr;
    }
}

nRoot* ZRV_Resources::loadLevel(const ZRV_DT_String& path, nString* reason)
{
    return loadResource(getRoot(ROOT_LEVELS), "levels:", path, "zrvlevel", reason);
}

ZRV_PRM_Creator* ZRV_Resources::getCreator(const ZRV_DT_String& path)
{
    ZRV_DT_String name;
    makeNameFromFPath("prototypes:", path, name);
    // Creators have their own root, so a creator and a prototype of the same file can share a
    // name.
    nRoot* root = getRoot(ROOT_CREATORS);
    if (nRoot* found = root->Find(name.Get())) {
        found->AddRef();
        return static_cast<ZRV_PRM_Creator*>(found);
    }
    nCwdGuard guard(root);
    ZRV_PRM_Creator* ptr_res = static_cast<ZRV_PRM_Creator*>(nKernelServer::Instance()->NewNoFail("zrvprmcreator", name.Get()));
    ptr_res->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter(path.Get()));
    n_assert(ptr_res->init());
    n_assert(ptr_res->load());
    return ptr_res;
}

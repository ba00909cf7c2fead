/*
 * Registers the resource classes with the kernel and binds script commands to their methods.
 * nresourcepackage gives the kernel a name, an init function and a factory for each class; the
 * init functions then describe the class, its superclass and its commands. The small handlers at
 * the top unpack a command's arguments from In, call the method and put a result in Out.
 */
#include "resource/nresourcepackage.h"
#include "resource/nresourceserver.h"
#include "resource/nresourceloader.h"
#include "resource/ntexture2.h"
#include "resource/nshader2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

namespace {

// The cast checks nothing, so these handlers may only be bound to nresource and classes below it.
nResource* res(void* slf) { return static_cast<nResource*>(slf); }

void n_setfilename(void* slf, nCmd* cmd) { res(slf)->SetFilename(cmd->In()->GetS()); }
void n_getfilename(void* slf, nCmd* cmd) { cmd->Out()->SetS(res(slf)->GetFilename()); }
void n_setresourceloader(void* slf, nCmd* cmd) { res(slf)->SetResourceLoader(cmd->In()->GetS()); }
// For an async resource true means queued, not loaded; a script has to ask isloaded for that.
void n_load(void* slf, nCmd* cmd) { cmd->Out()->SetB(res(slf)->Load()); }
void n_unload(void* slf, nCmd*) { res(slf)->Unload(); }
void n_isloaded(void* slf, nCmd* cmd) { cmd->Out()->SetB(res(slf)->IsLoaded()); }
void n_getresourcename(void* slf, nCmd* cmd) { cmd->Out()->SetS(res(slf)->GetResourceName()); }

// Bound only in ntexture2_init, which is what makes the cast to nTexture2 valid.
void n_getwidth(void* slf, nCmd* cmd) { cmd->Out()->SetI(static_cast<nTexture2*>(slf)->GetWidth()); }
void n_getheight(void* slf, nCmd* cmd) { cmd->Out()->SetI(static_cast<nTexture2*>(slf)->GetHeight()); }

// Shared by the classes that add no commands of their own. T supplies the instance size and has to
// be the same class the factory in nresourcepackage creates.
template <class T> bool init_plain(nClass* cl, nKernelServer* ks, const char* properName, const char* super)
{
    cl->SetProperName(properName);
    cl->SetInstanceSize(sizeof(T));
    ks->AddClass(super, cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

bool nresourceserver_init(nClass* cl, nKernelServer* ks)
{
    return init_plain<nResourceServer>(cl, ks, "nResourceServer", "nroot");
}

bool nresourceloader_init(nClass* cl, nKernelServer* ks)
{
    return init_plain<nResourceLoader>(cl, ks, "nResourceLoader", "nroot");
}

// Having nresource as superclass is what lets NewResource accept the class, as it checks IsA
// before creating an object.
bool nshader2_init(nClass* cl, nKernelServer* ks)
{
    return init_plain<nShader2>(cl, ks, "nShader2", "nresource");
}

bool nresource_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nResource");
    cl->SetInstanceSize(sizeof(nResource));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letter before the name is the result and the one after it the argument: s for string, b
    // for bool, i for int, v for none. They must agree with the handler's Get and Set calls. The
    // four-character ids are all different, including those in ntexture2_init.
    cl->AddCmd("v_setfilename_s", MAKE_FOURCC('R', 'S', 'F', 'N'), n_setfilename);
    cl->AddCmd("s_getfilename_v", MAKE_FOURCC('R', 'G', 'F', 'N'), n_getfilename);
    cl->AddCmd("v_setresourceloader_s", MAKE_FOURCC('R', 'S', 'L', 'D'), n_setresourceloader);
    cl->AddCmd("b_load_v", MAKE_FOURCC('R', 'L', 'O', 'D'), n_load);
    cl->AddCmd("v_unload_v", MAKE_FOURCC('R', 'U', 'L', 'D'), n_unload);
    cl->AddCmd("b_isloaded_v", MAKE_FOURCC('R', 'I', 'S', 'L'), n_isloaded);
    cl->AddCmd("s_getresourcename_v", MAKE_FOURCC('R', 'G', 'R', 'N'), n_getresourcename);
    cl->EndCmds();
    return true;
}

bool ntexture2_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nTexture2");
    cl->SetInstanceSize(sizeof(nTexture2));
    ks->AddClass("nresource", cl);
    cl->BeginCmds();
    cl->AddCmd("i_getwidth_v", MAKE_FOURCC('T', 'G', 'W', 'D'), n_getwidth);
    cl->AddCmd("i_getheight_v", MAKE_FOURCC('T', 'G', 'H', 'T'), n_getheight);
    cl->EndCmds();
    return true;
}

}

void nresourcepackage()
{
    nKernelServer* ks = nKernelServer::Instance();
    // These names are the ones used elsewhere to create objects; nResourceServer::Instance asks
    // for "nresourceserver" by this spelling.
    ks->AddModule("nresourceserver", nresourceserver_init, n_new_object<nResourceServer>);
    ks->AddModule("nresource", nresource_init, n_new_object<nResource>);
    ks->AddModule("nresourceloader", nresourceloader_init, n_new_object<nResourceLoader>);
    ks->AddModule("ntexture2", ntexture2_init, n_new_object<nTexture2>);
    ks->AddModule("nshader2", nshader2_init, n_new_object<nShader2>);
}

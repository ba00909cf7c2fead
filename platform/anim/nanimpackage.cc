/*
 * Registers three classes with the kernel server, each as a module name with an init function and
 * a function that creates an instance. The init functions differ only in the names and size they
 * pass to one shared helper, which fills in the class and links it to its superclass.
 */
#include "anim/nanimpackage.h"
#include "anim/nanimationserver.h"
#include "anim/nmemoryanimation.h"
#include "anim/nskinshadowcaster.h"
#include "kernel/nkernelserver.h"

namespace {

// None of the three has script commands of its own.
bool init(nClass* cl, nKernelServer* ks, const char* properName, int size, const char* superClass)
{
    cl->SetProperName(properName);
    cl->SetInstanceSize(size);
    ks->AddClass(superClass, cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

bool nanimationserver_init(nClass* cl, nKernelServer* ks)
{
    // The size is taken here, where the concrete type is known; the helper sees only a number. The
    // superclass goes by name, so it has to be registered under exactly that string.
    return init(cl, ks, "nAnimationServer", sizeof(nAnimationServer), "nroot");
}

bool nmemoryanimation_init(nClass* cl, nKernelServer* ks)
{
    return init(cl, ks, "nMemoryAnimation", sizeof(nMemoryAnimation), "nresource");
}

bool nskinshadowcaster_init(nClass* cl, nKernelServer* ks)
{
    return init(cl, ks, "nSkinShadowCaster", sizeof(nSkinShadowCaster), "nresource");
}

}  // namespace

void nanimpackage()
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("nanimationserver", nanimationserver_init, n_new_object<nAnimationServer>);
    ks->AddModule("nmemoryanimation", nmemoryanimation_init, n_new_object<nMemoryAnimation>);
    ks->AddModule("nskinshadowcaster", nskinshadowcaster_init, n_new_object<nSkinShadowCaster>);
}

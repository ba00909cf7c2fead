/*
 * Connects ODE to the engine: sets the library up, sends its diagnostics to the engine's log
 * functions and registers the wrapper classes with the kernel. nodepackage runs the setup first,
 * then adds each module with a function that describes the class and, except for two base classes,
 * one that creates its objects. Classes are tied together by module name, so a superclass name
 * given here has to match the name its module is registered under.
 */
#include "ode/nodepackage.h"
#include "ode/nopendeserver.h"
#include "ode/nopendeworld.h"
#include "ode/nopendebody.h"
#include "ode/nopendesimplespace.h"
#include "ode/nopendehashspace.h"
#include "ode/nopendespheregeom.h"
#include "ode/nopendeboxgeom.h"
#include "ode/nopendecapsulegeom.h"
#include "ode/nopendeplanegeom.h"
#include "ode/nopendetrimeshgeom.h"
#include "ode/nopendetransformgeom.h"
#include "ode/nopendepickserver.h"
#include "kernel/nkernelserver.h"
#include <cstdlib>

namespace {

// Expands ODE's printf-style message and puts its number in front, as in "ODE 3: text" with a line
// end. The va_list is used up by the one FormatV call.
nString formatOdeText(int errnum, const char* msg, va_list ap)
{
    nString text;
    text.FormatV(msg, ap);
    return nString::Printf("ODE %d: %s\n", errnum, text.Get());
}

void odeError(int errnum, const char* msg, va_list ap)
{
    // The finished text goes through %s, so a percent sign in it isn't read as a format.
    n_error("%s", formatOdeText(errnum, msg, ap).Get());
}

void odeMessage(int errnum, const char* msg, va_list ap)
{
    n_printf("%s", formatOdeText(errnum, msg, ap).Get());
}

void closeOde()
{
    dCloseODE();
}

// ODE is set up once per process, however many kernels come and go.
void initOdeOnce()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a later call doesn't repeat the setup even if it failed.
    done = true;
    // The handlers go in ahead of dInitODE2 so that whatever it reports already reaches them;
    // errors and debug failures share one handler.
    dSetErrorHandler(odeError);
    dSetDebugHandler(odeError);
    dSetMessageHandler(odeMessage);
    // dInitODE2 returns zero on failure.
    if (!dInitODE2(0))
        n_error("nodepackage: ODE failed to initialise\n");
    std::atexit(closeOde);
}

// The wrapper classes have no script commands: each registers its names only.
template <class T>
bool describeClass(nClass* cl, nKernelServer* ks, const char* properName, const char* superModule)
{
    cl->SetProperName(properName);
    cl->SetInstanceSize(int(sizeof(T)));
    // superModule is a module name such as "nopendegeom", not a proper name such as "nOpendeGeom".
    ks->AddClass(superModule, cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

}  // namespace

void nodepackage()
{
    initOdeOnce();
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("nopendeserver",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeServer>(cl, k, "nOpendeServer", "nroot"); },
        n_new_object<nOpendeServer>);
    ks->AddModule("nopendeworld",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeWorld>(cl, k, "nOpendeWorld", "nroot"); },
        n_new_object<nOpendeWorld>);
    ks->AddModule("nopendebody",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeBody>(cl, k, "nOpendeBody", "nroot"); },
        n_new_object<nOpendeBody>);
    // No creation function: this class serves as the superclass of the simple and the hash space.
    ks->AddModule("nopendespace",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeSpace>(cl, k, "nOpendeSpace", "nroot"); },
        nullptr);
    ks->AddModule("nopendesimplespace",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeSimpleSpace>(cl, k, "nOpendeSimpleSpace", "nopendespace"); },
        n_new_object<nOpendeSimpleSpace>);
    ks->AddModule("nopendehashspace",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeHashSpace>(cl, k, "nOpendeHashSpace", "nopendespace"); },
        n_new_object<nOpendeHashSpace>);
    // Likewise without one; the six geom modules below name it as their superclass.
    ks->AddModule("nopendegeom",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeGeom>(cl, k, "nOpendeGeom", "nroot"); },
        nullptr);
    ks->AddModule("nopendespheregeom",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeSphereGeom>(cl, k, "nOpendeSphereGeom", "nopendegeom"); },
        n_new_object<nOpendeSphereGeom>);
    ks->AddModule("nopendeboxgeom",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeBoxGeom>(cl, k, "nOpendeBoxGeom", "nopendegeom"); },
        n_new_object<nOpendeBoxGeom>);
    ks->AddModule("nopendecapsulegeom",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeCapsuleGeom>(cl, k, "nOpendeCapsuleGeom", "nopendegeom"); },
        n_new_object<nOpendeCapsuleGeom>);
    ks->AddModule("nopendeplanegeom",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendePlaneGeom>(cl, k, "nOpendePlaneGeom", "nopendegeom"); },
        n_new_object<nOpendePlaneGeom>);
    ks->AddModule("nopendetrimeshgeom",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeTriMeshGeom>(cl, k, "nOpendeTriMeshGeom", "nopendegeom"); },
        n_new_object<nOpendeTriMeshGeom>);
    ks->AddModule("nopendetransformgeom",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendeTransformGeom>(cl, k, "nOpendeTransformGeom", "nopendegeom"); },
        n_new_object<nOpendeTransformGeom>);
    ks->AddModule("nopendepickserver",
        [](nClass* cl, nKernelServer* k) { return describeClass<nOpendePickServer>(cl, k, "nOpendePickServer", "nroot"); },
        n_new_object<nOpendePickServer>);
}

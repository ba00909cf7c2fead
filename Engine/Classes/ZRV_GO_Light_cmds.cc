/*
 * Makes the three settable light colours available to scripts. Each command casts the object
 * pointer back to the light and passes four floats to or from setColour and getColour, with
 * colourIn and colourOut fixing their order as red, green, blue, alpha.
 */
#include "ZRV_GO_Light.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static ZRV_GO_Light* light(void* slf) { return static_cast<ZRV_GO_Light*>(slf); }

static vector4 colourIn(nCmd* cmd)
{
    // Each In() takes the next argument, so the reads must happen in order. Separate declarators
    // guarantee that; the same calls as constructor arguments could run in any order.
    float r = cmd->In()->GetF(), g = cmd->In()->GetF(), b = cmd->In()->GetF(), a = cmd->In()->GetF();
    return vector4(r, g, b, a);
}

static void colourOut(nCmd* cmd, const vector4& c)
{
    cmd->Out()->SetF(c.x);
    cmd->Out()->SetF(c.y);
    cmd->Out()->SetF(c.z);
    cmd->Out()->SetF(c.w);
}

static void n_setambient(void* slf, nCmd* cmd) { light(slf)->setColour(ZRV_GO_Light::AMBIENT, colourIn(cmd)); }
static void n_setdiffuse(void* slf, nCmd* cmd) { light(slf)->setColour(ZRV_GO_Light::DIFFUSE, colourIn(cmd)); }
static void n_setspecular(void* slf, nCmd* cmd) { light(slf)->setColour(ZRV_GO_Light::SPECULAR, colourIn(cmd)); }
static void n_getambient(void* slf, nCmd* cmd) { colourOut(cmd, light(slf)->getColour(ZRV_GO_Light::AMBIENT)); }
static void n_getdiffuse(void* slf, nCmd* cmd) { colourOut(cmd, light(slf)->getColour(ZRV_GO_Light::DIFFUSE)); }
static void n_getspecular(void* slf, nCmd* cmd) { colourOut(cmd, light(slf)->getColour(ZRV_GO_Light::SPECULAR)); }

// Registers the class under its parent, then its commands between BeginCmds and EndCmds.
bool zrvgolight_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Light");
    cl->SetInstanceSize(sizeof(ZRV_GO_Light));
    ks->AddClass("zrvgogameobject", cl);
    cl->BeginCmds();
    // The letters before the name are the results and those after it the arguments: v for none, f
    // for one float. They must match what the handler reads and writes, here four floats in.
    cl->AddCmd("v_setambient_ffff", MAKE_FOURCC('S', 'A', 'M', 'B'), n_setambient);
    cl->AddCmd("v_setdiffuse_ffff", MAKE_FOURCC('S', 'D', 'I', 'F'), n_setdiffuse);
    cl->AddCmd("v_setspecular_ffff", MAKE_FOURCC('S', 'S', 'P', 'C'), n_setspecular);
    cl->AddCmd("ffff_getambient_v", MAKE_FOURCC('G', 'A', 'M', 'B'), n_getambient);
    cl->AddCmd("ffff_getdiffuse_v", MAKE_FOURCC('G', 'D', 'I', 'F'), n_getdiffuse);
    cl->AddCmd("ffff_getspecular_v", MAKE_FOURCC('G', 'S', 'P', 'C'), n_getspecular);
    cl->EndCmds();
    return true;
}

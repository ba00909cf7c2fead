// Registration and script commands of ZRV_AI_Brain.
#include "ZRV_AI_Brain.h"
#include "ZRV_GO_GameObject.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// The kernel hands the object over as void*. The cast is right because these handlers are
// registered for this class alone.
static ZRV_AI_Brain* brain(void* slf)
{
    return static_cast<ZRV_AI_Brain*>(slf);
}

static void n_setenable(void* slf, nCmd* cmd)
{
    brain(slf)->setEnable(cmd->In()->GetB());
}

static void n_turnto(void* slf, nCmd* cmd)
{
    brain(slf)->turnTo(cmd->In()->GetF());
}

static void n_walkto(void* slf, nCmd* cmd)
{
    // Each GetF takes the next argument, so the three calls stand in separate statements; inside
    // one call's argument list C++ would not fix their order.
    const float x = cmd->In()->GetF();
    const float y = cmd->In()->GetF();
    const float z = cmd->In()->GetF();
    brain(slf)->walkTo(vector3(x, y, z));
}

static void n_chase(void* slf, nCmd* cmd)
{
    nRoot* object = static_cast<nRoot*>(cmd->In()->GetO());
    // An object of another class is turned into null like a missing one, so the cast never meets a
    // foreign type.
    brain(slf)->chase(object && object->IsA("zrvgogameobject") ? static_cast<ZRV_GO_GameObject*>(object) : nullptr);
}

static void n_stop(void* slf, nCmd*)
{
    brain(slf)->stop();
}

static void n_setaienable(void* slf, nCmd* cmd)
{
    brain(slf)->setAIEnable(cmd->In()->GetB());
}

bool zrvaibrain_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_Brain");
    cl->SetInstanceSize(sizeof(ZRV_AI_Brain));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The name spells out the signature: v_walkto_fff returns nothing and takes three floats. A
    // handler must read just these types in this order.
    cl->AddCmd("v_setenable_b", MAKE_FOURCC('O', 'N', 'O', 'F'), n_setenable);
    cl->AddCmd("v_turnto_f", MAKE_FOURCC('T', 'R', 'N', '1'), n_turnto);
    cl->AddCmd("v_walkto_fff", MAKE_FOURCC('W', 'L', 'K', '1'), n_walkto);
    cl->AddCmd("v_chase_o", MAKE_FOURCC('C', 'H', 'A', 'S'), n_chase);
    cl->AddCmd("v_stop_v", MAKE_FOURCC('S', 'T', 'O', 'P'), n_stop);
    cl->AddCmd("v_setaienable_b", MAKE_FOURCC('S', 'A', 'I', 'E'), n_setaienable);
    cl->EndCmds();
    return true;
}

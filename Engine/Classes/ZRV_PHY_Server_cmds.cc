// Registration and script command of ZRV_PHY_Server.
#include "ZRV_PHY_Server.h"
#include "ZRV_PHY_Space.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

// A miss gives (0, 0, 0), not the position of an earlier hit.
static void n_getmouseraycollision(void* slf, nCmd* cmd)
{
    // The arguments must be read in the order of the prototype: the object, then the two floats.
    nRoot* object = static_cast<nRoot*>(cmd->In()->GetO());
    vector2 mouse;
    mouse.x = cmd->In()->GetF();
    mouse.y = cmd->In()->GetF();
    vector3 position;
    if (object && object->IsA("zrvphyspace"))
        static_cast<ZRV_PHY_Server*>(slf)->getMouseRayCollision(static_cast<ZRV_PHY_Space*>(object), mouse, position, 0);
    else
        n_printf("ZRV_PHY_Server: getmouseraycollision needs a physics space.\n");
    // Three results are written even when the object was null or of another class, since the
    // prototype promises them. The IsA test is what makes the static_cast above valid.
    cmd->Out()->SetF(position.x);
    cmd->Out()->SetF(position.y);
    cmd->Out()->SetF(position.z);
}

// In the prototype, "off" stands for one object and two floats.
bool zrvphyserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PHY_Server");
    cl->SetInstanceSize(sizeof(ZRV_PHY_Server));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("fff_getmouseraycollision_off", MAKE_FOURCC('G', 'M', 'R', 'C'), n_getmouseraycollision);
    cl->EndCmds();
    return true;
}

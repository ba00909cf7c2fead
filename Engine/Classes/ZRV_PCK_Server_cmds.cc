// Registration and script command of ZRV_PCK_Server.
#include "ZRV_PCK_Server.h"
#include "ZRV_PCK_Space.h"
#include "ZRV_GO_GameObject.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static void n_getmouseraycollision(void* slf, nCmd* cmd)
{
    // The arguments are read in the order of the signature: the pick space, then x and y.
    nRoot* obj = static_cast<nRoot*>(cmd->In()->GetO());
    const float x = cmd->In()->GetF();
    const float y = cmd->In()->GetF();
    // The type is tested before the cast below. A wrong or nil object is reported and answered
    // with nil, as is a ray that meets nothing.
    if (!obj || !obj->IsA("zrvpckspace")) {
        n_printf("ZRV_PCK_Server: '%s' is not a pick space\n", obj ? obj->GetFullName().Get() : "nil");
        cmd->Out()->SetO(nullptr);
        return;
    }
    ZRV_PCK_Server* server = static_cast<ZRV_PCK_Server*>(slf);
    cmd->Out()->SetO(server->getMouseRayCollision(static_cast<ZRV_PCK_Space*>(obj), vector2(x, y)));
}

bool zrvpckserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PCK_Server");
    cl->SetInstanceSize(sizeof(ZRV_PCK_Server));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letters before the name give the result, an object, and those after it the arguments: an
    // object and two floats.
    cl->AddCmd("o_getmouseraycollision_off", MAKE_FOURCC('G', 'M', 'R', 'C'), n_getmouseraycollision);
    cl->EndCmds();
    return true;
}

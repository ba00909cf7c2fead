// Registration and script command of ZRV_Agent.
#include "ZRV_Agent.h"
#include "ZRV_GO_GameObject.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static void n_getgameobject(void* slf, nCmd* cmd)
{
    // Uses the tolerant getter, so a script may ask an agent that has no object.
    nRoot* game_object = static_cast<ZRV_Agent*>(slf)->getGameObject();
    cmd->Out()->SetO(game_object);
}

bool zrvagent_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_Agent");
    cl->SetInstanceSize(sizeof(ZRV_Agent));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The signature says that an object comes back and nothing goes in, matching the handler's
    // single SetO().
    cl->AddCmd("o_getgameobject_v", MAKE_FOURCC('G', 'G', 'O', '_'), n_getgameobject);
    cl->EndCmds();
    return true;
}

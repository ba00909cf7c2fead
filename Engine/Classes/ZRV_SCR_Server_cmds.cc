// Registration and script commands of ZRV_SCR_Server.
#include "ZRV_SCR_Server.h"
#include "ZRV_SCR_Agent.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// Only stores the file name; the script runs when runSetupScript is called, as open does.
static void n_setsetupscript(void* slf, nCmd* cmd)
{
    static_cast<ZRV_SCR_Server*>(slf)->setSetupScript(cmd->In()->GetS());
}

static void n_getactualagent(void* slf, nCmd* cmd)
{
    // A script called by a test command or an asynchronous command gets null here, since both
    // passes run before any act has set the agent.
    cmd->Out()->SetO(static_cast<ZRV_SCR_Server*>(slf)->getActualAgent());
}

bool zrvscrserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_SCR_Server");
    cl->SetInstanceSize(sizeof(ZRV_SCR_Server));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_setsetupscript_s", MAKE_FOURCC('S', 'S', 'S', '_'), n_setsetupscript);
    cl->AddCmd("o_getactualagent_v", MAKE_FOURCC('G', 'A', 'S', 'A'), n_getactualagent);
    cl->EndCmds();
    return true;
}

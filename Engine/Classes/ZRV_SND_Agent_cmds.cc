// Registration and script commands of ZRV_SND_Agent.
#include "ZRV_SND_Agent.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// The static_cast is unchecked; it holds because these commands are registered for this class
// alone.
static ZRV_SND_Agent* self(void* slf) { return static_cast<ZRV_SND_Agent*>(slf); }

static void n_getsoundindexbyname(void* slf, nCmd* cmd)
{
    cmd->Out()->SetI(self(slf)->getSoundIndexByName(cmd->In()->GetS()));
}
// A negative number from the script plays every sound of the agent.
static void n_play(void* slf, nCmd* cmd) { self(slf)->play(cmd->In()->GetI()); }

bool zrvsndagent_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_SND_Agent");
    cl->SetInstanceSize(sizeof(ZRV_SND_Agent));
    ks->AddClass("zrvagent", cl);
    cl->BeginCmds();
    // The name carries the signature: i_ before it for the int returned, _s after it for the
    // string taken.
    cl->AddCmd("i_getsoundindexbyname_s", MAKE_FOURCC('G', 'S', 'B', 'N'), n_getsoundindexbyname);
    cl->AddCmd("v_play_i", MAKE_FOURCC('P', 'L', 'A', 'Y'), n_play);
    cl->EndCmds();
    return true;
}

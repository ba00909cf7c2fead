// Registration and script commands of the gate. A negative lock index
// stands for every lock.
#include "ZRV_GO_Gate.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static ZRV_GO_Gate* gate(void* slf)
{
    return static_cast<ZRV_GO_Gate*>(slf);
}

static void n_opengate(void* slf, nCmd* cmd)
{
    // The script gets no answer if a locked lock refuses the request; it has to ask
    // b_isgatelocked_i or b_isgateopened_i.
    gate(slf)->open(cmd->In()->GetI());
}

static void n_closegate(void* slf, nCmd* cmd)
{
    gate(slf)->close(cmd->In()->GetI());
}

// Takes no lock index, as the whole gate is switched.
static void n_opengateinstantly(void* slf, nCmd*)
{
    gate(slf)->openInstantly();
}

static void n_closegateinstantly(void* slf, nCmd*)
{
    gate(slf)->closeInstantly();
}

static void n_lockgate(void* slf, nCmd* cmd)
{
    gate(slf)->lock(cmd->In()->GetI());
}

static void n_unlockgate(void* slf, nCmd* cmd)
{
    gate(slf)->unlock(cmd->In()->GetI());
}

static void n_isgateopened(void* slf, nCmd* cmd)
{
    // Answers for the locks, not for the picture: with every lock open it is true even while the
    // opening animation still runs.
    cmd->Out()->SetB(gate(slf)->isOpened(cmd->In()->GetI()));
}

static void n_isgatelocked(void* slf, nCmd* cmd)
{
    cmd->Out()->SetB(gate(slf)->isLocked(cmd->In()->GetI()));
}

bool zrvgogate_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Gate");
    cl->SetInstanceSize(sizeof(ZRV_GO_Gate));
    // The game object is the parent, so its commands work on a gate as well, among them
    // b_islocked_v, which is separate from b_isgatelocked_i below.
    ks->AddClass("zrvgogameobject", cl);
    cl->BeginCmds();
    // The i after the last underscore is the lock index the handler reads with GetI.
    cl->AddCmd("v_opengate_i", MAKE_FOURCC('O', 'G', 'A', 'T'), n_opengate);
    cl->AddCmd("v_closegate_i", MAKE_FOURCC('C', 'G', 'A', 'T'), n_closegate);
    cl->AddCmd("v_opengateinstantly_v", MAKE_FOURCC('O', 'G', 'I', 'N'), n_opengateinstantly);
    cl->AddCmd("v_closegateinstantly_v", MAKE_FOURCC('C', 'G', 'I', 'N'), n_closegateinstantly);
    cl->AddCmd("v_lockgate_i", MAKE_FOURCC('L', 'G', 'A', 'T'), n_lockgate);
    cl->AddCmd("v_unlockgate_i", MAKE_FOURCC('U', 'G', 'A', 'T'), n_unlockgate);
    cl->AddCmd("b_isgateopened_i", MAKE_FOURCC('I', 'S', 'G', 'O'), n_isgateopened);
    cl->AddCmd("b_isgatelocked_i", MAKE_FOURCC('I', 'S', 'G', 'L'), n_isgatelocked);
    cl->EndCmds();
    return true;
}

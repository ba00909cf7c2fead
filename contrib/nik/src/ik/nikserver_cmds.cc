// Registration and script commands of nIKServer.
#include "ik/nikserver.h"
#include "ncmdvalues.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace {

// The object is taken as an IK skeleton, as scripts pass it.
void n_movebone(void* slf, nCmd* cmd)
{
    nIKSkeleton* skeleton = static_cast<nIKSkeleton*>(cmd->In()->GetO());
    const int joint = cmd->In()->GetI();
    const vector3 target = nCmdValues::inVector3(cmd);
    n_assert2(skeleton, "movebone needs an IK skeleton");
    static_cast<nIKServer*>(slf)->moveBone(skeleton, joint, target);
}

}  // namespace

bool nikserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nIKServer");
    cl->SetInstanceSize(sizeof(nIKServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("v_movebone_oifff", MAKE_FOURCC('B', 'J', 'N', 'T'), n_movebone);
    cl->EndCmds();
    return true;
}

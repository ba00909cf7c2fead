// Registration of nPoseAnimTimeline: it answers the commands of every timeline.
#include "animmixer/nposeanimtimeline.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

bool nposeanimtimeline_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nPoseAnimTimeline");
    cl->SetInstanceSize(sizeof(nPoseAnimTimeline));
    ks->AddClass("nanimtimeline", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

#include "kernel/ncmd.h"
#include "kernel/nlog.h"

nCmd::nCmd(const nCmdProto* p) : proto(p)
{
    inArgs.resize(size_t(p->GetNumInArgs()));
    for (int i = 0; i < p->GetNumInArgs(); i++)
        inArgs[size_t(i)].Reset(p->GetInType(i));
    outArgs.resize(size_t(p->GetNumOutArgs()));
    for (int i = 0; i < p->GetNumOutArgs(); i++)
        outArgs[size_t(i)].Reset(p->GetOutType(i));
}

nArg* nCmd::In()
{
    n_assert(inPos < inArgs.size());
    return &inArgs[inPos++];
}

nArg* nCmd::Out()
{
    n_assert(outPos < outArgs.size());
    return &outArgs[outPos++];
}

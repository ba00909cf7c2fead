/*
 * Gives a call one slot per prototype argument, each preset to its type with a zero value, so an
 * output left unwritten still reads back as zero.
 */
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

void nCmd::PastTheEnd()
{
    n_assert_failed("argument index within the prototype", __FILE__, __LINE__, "too few arguments");
}

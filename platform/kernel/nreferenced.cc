/*
 * Keeps the chain of references to an object in step with its life. Attach puts a reference at the
 * front of its target's chain, and a dying object detaches them all.
 */
#include "kernel/nreferenced.h"

nReferenced::~nReferenced()
{
    InvalidateAllRefs();
}

bool nReferenced::Release()
{
    if (--refCount > 0)
        return false;
    // Done before delete, so that derived destructors already find the references invalid.
    InvalidateAllRefs();
    delete this;
    return true;
}

void nReferenced::InvalidateAllRefs()
{
    // Detach advances refHead, which ends the loop.
    while (refHead)
        refHead->Detach();
}

void nRefBase::Attach(nReferenced* obj)
{
    if (obj == target)
        return;
    Detach();
    target = obj;
    if (!obj)
        return;
    next = obj->refHead;
    prev = nullptr;
    if (next)
        next->prev = this;
    obj->refHead = this;
}

void nRefBase::Detach()
{
    if (!target)
        return;
    if (prev)
        prev->next = next;
    else
        target->refHead = next;
    if (next)
        next->prev = prev;
    next = prev = nullptr;
    target = nullptr;
}

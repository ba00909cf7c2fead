/*
 * Destroys the object when its count runs out and empties the weak references left.
 */
#include "ailib/AI_RefObject.h"
#include "ailib/AI_Ref.h"

bool AI_RefObject::release()
{
    if (--m_i_refCount > 0)
        return false;
    delete this;
    return true;
}

AI_RefObject::~AI_RefObject()
{
    // Each invalidation unlinks the head node, so the loop moves on and ends.
    while (nNode* node = m_refs.GetHead())
        static_cast<AI_Ref*>(node->GetPtr())->invalidate();
}

/*
 * Hooks the reference into its target's list, through which the dying target can empty it.
 */
#include "ailib/AI_Ref.h"
#include "ailib/AI_RefObject.h"

void AI_Ref::set(AI_RefObject* target)
{
    // Leaves the old target's list first, as the node can be in one list at a time.
    invalidate();
    m_ptr_target = target;
    if (target)
        target->m_refs.AddTail(&m_node);
}

void AI_Ref::invalidate()
{
    m_node.Remove();
    m_ptr_target = nullptr;
}

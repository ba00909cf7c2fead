/*
 * Evaluates a joint before its children, whose matrices build on it.
 */
#include "ik/nikjointext.h"

void nIKJointExt::evaluateTree()
{
    m_ptr_joint->Evaluate();
    for (nIKJointExt* child : m_arr_children)
        child->evaluateTree();
}

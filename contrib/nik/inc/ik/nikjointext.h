#ifndef N_IKJOINTEXT_H
#define N_IKJOINTEXT_H
// The IK skeleton's record of one joint: the character joint (the
// skeleton's own or a mixer's), its index, the records of its child joints
// and the bone that ends at it (none for a root joint).
#include "anim/ncharjoint.h"
#include <vector>

class nIKBone;

class nIKJointExt
{
public:
    nIKJointExt(nCharJoint* joint, int index, nIKBone* bone) : m_ptr_joint(joint), m_i_index(index), m_ptr_bone(bone) {}

    nCharJoint* getJoint() const { return m_ptr_joint; }
    int getJointIndex() const { return m_i_index; }
    nIKBone* getBone() const { return m_ptr_bone; }
    const std::vector<nIKJointExt*>& getChildren() const { return m_arr_children; }
    void addChild(nIKJointExt* child) { m_arr_children.push_back(child); }

    // Evaluates the joint, then the records below it, depth first.
    void evaluateTree();

private:
    nCharJoint* m_ptr_joint;
    int m_i_index;
    std::vector<nIKJointExt*> m_arr_children;
    nIKBone* m_ptr_bone;
};

#endif

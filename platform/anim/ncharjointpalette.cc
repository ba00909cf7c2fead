/*
 * Maps palette slots to skeleton joints and gathers the joints' skin matrices in slot order.
 */
#include "anim/ncharjointpalette.h"

void nCharJointPalette::SetNumJoints(int num)
{
    n_assert(num >= 0);
    jointIndices.Clear();
    jointIndices.SetFixedSize(num);
}

void nCharJointPalette::SetJointIndices(int firstSlot, const int* joints, int num)
{
    // With 6 slots, firstSlot 4 and num 4, only joints[0] and joints[1] are taken, into slots 4
    // and 5.
    for (int k = 0; k < num && firstSlot + k < GetNumJoints(); ++k)
        jointIndices[firstSlot + k] = joints[k];
}

void nCharJointPalette::GetSkinMatrices(const nCharSkeleton& skeleton, matrix44* out) const
{
    for (int slot = 0; slot < GetNumJoints(); ++slot)
        out[slot] = skeleton.GetJointAt(jointIndices[slot]).GetSkinMatrix44();
}

#ifndef N_CHARJOINTPALETTE_H
#define N_CHARJOINTPALETTE_H
// The joints one mesh fragment is skinned with: slot i of the palette (the
// index a vertex's joint indices name) stands for skeleton joint
// GetJointIndexAt(i).
#include "anim/ncharskeleton.h"
#include "kernel/narray.h"

class nCharJointPalette
{
public:
    // num slots, all naming joint 0.
    void SetNumJoints(int num);
    int GetNumJoints() const { return jointIndices.Size(); }
    void SetJointIndex(int slot, int jointIndex) { jointIndices[slot] = jointIndex; }
    int GetJointIndexAt(int slot) const { return jointIndices[slot]; }
    // Slot firstSlot + k takes joints[k] while it lies inside the palette;
    // the rest of `joints` is ignored.
    void SetJointIndices(int firstSlot, const int* joints, int num);

    // out[slot] = skin matrix of the slot's joint, for every slot. A joint
    // index outside the skeleton is fatal.
    void GetSkinMatrices(const nCharSkeleton& skeleton, matrix44* out) const;

private:
    nArray<int> jointIndices;
};

#endif

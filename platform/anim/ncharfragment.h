#ifndef N_CHARFRAGMENT_H
#define N_CHARFRAGMENT_H
// One skinned draw: a group of the mesh and the joint palette its vertices'
// joint indices refer to.
#include "anim/ncharjointpalette.h"

class nCharFragment
{
public:
    void SetMeshGroupIndex(int index) { meshGroupIndex = index; }
    int GetMeshGroupIndex() const { return meshGroupIndex; }
    nCharJointPalette& GetJointPalette() { return jointPalette; }
    const nCharJointPalette& GetJointPalette() const { return jointPalette; }

private:
    int meshGroupIndex = 0;
    nCharJointPalette jointPalette;
};

#endif

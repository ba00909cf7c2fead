#ifndef N_CHARSKINTARGET_H
#define N_CHARSKINTARGET_H
// What draws one skinned mesh group for nCharSkinRenderer: the skinned
// shape node, which hands the matrices to its shape node's skinned draw.
// matrices[slot] is the skin matrix of palette slot `slot` (row vectors,
// p' = p x M), the value of the skinned program's joint uniform array.
#include "math/matrix44.h"

class nCharSkinTarget
{
public:
    virtual ~nCharSkinTarget() = default;
    virtual bool DrawSkinGroup(int meshGroupIndex, const matrix44* matrices, int numMatrices) = 0;
};

#endif

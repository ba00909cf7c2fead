#ifndef N_SKINSHADOWBACKEND_H
#define N_SKINSHADOWBACKEND_H
// What the renderer implements to draw the shadow volume of a posed skin
// shadow caster: its skinned positions (model space), the triangles,
// edges and groups of its mesh, and the entity's model matrix. Deciding
// whether shadows are on is the caller's.
#include "math/matrix44.h"

class nSkinShadowCaster;

class nSkinShadowBackend
{
public:
    virtual ~nSkinShadowBackend() = default;
    virtual void DrawShadowVolume(const nSkinShadowCaster& caster, const matrix44& modelMatrix, int groupIndex) = 0;
    // False when the next volume will not look at the skinned positions
    // (nothing is drawn), so that the caster need not pose its vertices.
    virtual bool WantsSkinnedCoords() const { return true; }
};

#endif

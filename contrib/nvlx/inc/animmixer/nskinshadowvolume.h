#ifndef N_SKINSHADOWVOLUME_H
#define N_SKINSHADOWVOLUME_H
// Draws the stencil shadow of a posed skin shadow caster through the
// graphics server: every triangle of the group that faces the scene's light
// is swept away from the light into a closed prism, and the prisms together
// make the volume, so the mesh needs no edge list. Nothing is drawn while
// the shadow server's switch is off.
#include "anim/nskinshadowbackend.h"
#include "math/vector3.h"
#include <vector>

class nLight;

class nSkinShadowVolume : public nSkinShadowBackend
{
public:
    // How far the prisms reach away from the light.
    static constexpr float ExtrusionLength = 30.0f;

    void DrawShadowVolume(const nSkinShadowCaster& caster, const matrix44& modelMatrix, int groupIndex) override;
    // Only a device that draws needs the volume's geometry.
    bool WantsSkinnedCoords() const override;

    // The prisms of the world-space triangles facing the light, three corners per triangle.
    static void BuildVolume(const std::vector<vector3>& worldTriangles, const nLight& light,
                            std::vector<vector3>& out);

private:
    static vector3 AwayFromLight(const vector3& p, const nLight& light);
    static void AddPrism(const vector3* corners, const nLight& light, std::vector<vector3>& out);

    std::vector<vector3> triangles;
    std::vector<vector3> volume;
};

#endif

/*
 * Builds and draws shadow volumes for skinned meshes. DrawShadowVolume moves a mesh group's
 * triangles into world space, BuildVolume keeps those that face the light, and AddPrism extrudes
 * each of them away from it into a closed prism. The triangle and volume buffers are members that
 * are cleared and refilled on each draw.
 */
#include "animmixer/nskinshadowvolume.h"
#include "anim/nskinshadowcaster.h"
#include "gfx/ngfxserver2.h"
#include "misc/nshadowserver.h"

void nSkinShadowVolume::DrawShadowVolume(const nSkinShadowCaster& caster, const matrix44& modelMatrix, int groupIndex)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    const nShadowServer* shadows = nShadowServer::Instance();
    // A missing shadow server does not disable shadows; only one that says so does.
    if (!gfx || (shadows && !shadows->GetEnableShadows()))
        return;
    if (!gfx->DrawsGeometry()) {
        gfx->CountShadowVolume();
        return;
    }
    const nMeshGroup& group = caster.GetGroupAt(groupIndex);
    const nArray<vector3>& coords = caster.GetSkinnedCoords();
    const nArray<uint16_t>& indices = caster.GetIndices();
    triangles.clear();
    // An incomplete last triangle is dropped: with first index 30 and 7 indices, i takes 30 and
    // 33, and index 36 is left out.
    for (int i = group.GetFirstIndex(); i + 2 < group.GetFirstIndex() + group.GetNumIndices(); i += 3)
        for (int k = 0; k < 3; k++)
            triangles.push_back(modelMatrix.transform_coord(coords[indices[i + k]]));
    BuildVolume(triangles, gfx->GetLight(), volume);
    gfx->DrawShadowVolume(volume);
}

bool nSkinShadowVolume::WantsSkinnedCoords() const
{
    const nGfxServer2* gfx = nGfxServer2::Instance();
    return gfx && gfx->DrawsGeometry();
}

// A point light gives each position its own direction; other types use one direction for all.
vector3 nSkinShadowVolume::AwayFromLight(const vector3& p, const nLight& light)
{
    const vector3 d = light.type == nLight::Point ? p - light.position : light.direction;
    return d.normalized();
}

void nSkinShadowVolume::BuildVolume(const std::vector<vector3>& worldTriangles, const nLight& light,
                                    std::vector<vector3>& out)
{
    out.clear();
    for (size_t i = 0; i + 2 < worldTriangles.size(); i += 3) {
        const vector3* t = &worldTriangles[i];
        const vector3 normal = cross(t[1] - t[0], t[2] - t[0]);
        // A negative product means the triangle faces the light. With light falling along (0, -1,
        // 0), a normal of (0, 1, 0) gives -1 and is kept; edge-on and zero-area triangles give 0
        // and are skipped.
        if (normal.dot(AwayFromLight(t[0], light)) < 0.0f)
            AddPrism(t, light, out);
    }
}

// Front cap as the triangle, back cap reversed, and two triangles per side,
// all wound counter-clockwise seen from outside.
void nSkinShadowVolume::AddPrism(const vector3* corners, const nLight& light, std::vector<vector3>& out)
{
    vector3 far[3];
    for (int k = 0; k < 3; k++)
        far[k] = corners[k] + AwayFromLight(corners[k], light) * ExtrusionLength;
    // Each prism adds 24 vertices: 6 for the two caps here and 6 for each of the three sides
    // below.
    out.insert(out.end(), {corners[0], corners[1], corners[2], far[0], far[2], far[1]});
    for (int k = 0; k < 3; k++) {
        // Wraps round so that the last side joins corner 2 to corner 0.
        const int n = (k + 1) % 3;
        out.insert(out.end(), {corners[k], far[k], far[n], corners[k], far[n], corners[n]});
    }
}

#ifndef N_SKINSHADOWCASTER_H
#define N_SKINSHADOWCASTER_H
// The shadow caster of a skinned mesh (module "nskinshadowcaster"), a
// resource shared by the mesh's file name. Loading reads the mesh, which
// needs coordinates, weights and joint indices; the joint indices are
// skeleton joints (a shadow mesh has no palette). Rendering poses the
// vertices with the skeleton's skin matrices on the CPU, since the
// silhouette is found there, and hands them to the renderer's backend.
#include "anim/ncharskeleton.h"
#include "anim/nskinshadowbackend.h"
#include "kernel/narray.h"
#include "mesh/nmesh2.h"
#include "resource/nresource.h"
#include <cstdint>

class nSkinShadowCaster : public nResource
{
public:
    struct Vertex
    {
        vector3 coord;
        vector4 weights;
        vector4 joints;
    };

    // Process-wide; null draws nothing (the casts are still counted).
    static void SetBackend(nSkinShadowBackend* backend) { theBackend = backend; }

    // The skeleton to pose with; its pose is taken again at the next render.
    void SetCharSkeleton(const nCharSkeleton* skeleton);
    // Poses the vertices and draws the volume of the group through the backend.
    void RenderShadow(const matrix44& modelMatrix, int groupIndex);
    int GetNumCasts() const { return numCasts; }

    // The mesh as loaded, for the backend.
    const nArray<Vertex>& GetVertices() const { return vertices; }
    const nArray<uint16_t>& GetIndices() const { return indices; }
    const nArray<nMesh2::Edge>& GetEdges() const { return edges; }
    int GetNumGroups() const { return groups.Size(); }
    const nMeshGroup& GetGroupAt(int index) const { return groups[index]; }
    // Model-space positions under the skeleton's skin matrices at the last
    // render whose backend wanted them.
    const nArray<vector3>& GetSkinnedCoords() const { return skinnedCoords; }

protected:
    ~nSkinShadowCaster() override = default;
    bool LoadResource() override;
    void UnloadResource() override;

private:
    // Copies what the caster needs; the mesh is released after loading.
    bool TakeGeometry(nMesh2* mesh);
    void Skin();

    static nSkinShadowBackend* theBackend;

    nArray<Vertex> vertices;
    nArray<uint16_t> indices;
    nArray<nMesh2::Edge> edges;
    nArray<nMeshGroup> groups;
    nArray<vector3> skinnedCoords;
    nArray<matrix44> skinMatrices;
    const nCharSkeleton* skeleton = nullptr;
    bool skinDirty = true;
    int numCasts = 0;
};

#endif

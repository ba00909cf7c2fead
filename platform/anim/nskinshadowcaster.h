#ifndef N_SKINSHADOWCASTER_H
#define N_SKINSHADOWCASTER_H
// The shadow-casting geometry of a skinned mesh: bind-pose vertices with
// their weights and skeleton joint indices, triangles and edges, and the
// positions posed by a skeleton, skinned on the CPU since the silhouette
// is found there. The mesh reading comes from the mesh layer through
// SetMeshReader; the drawing from the renderer through SetBackend.
#include "anim/nanimresource.h"
#include "anim/ncharskeleton.h"
#include "anim/nskinshadowbackend.h"
#include "kernel/narray.h"
#include "math/vector4.h"
#include <cstdint>

class nSkinShadowCaster : public nAnimResource
{
public:
    struct Vertex
    {
        vector3 coord;
        vector4 weights;
        // Skeleton joint indices (no palette: a shadow mesh is one fragment).
        vector4 joints;
    };
    // As in meshes: faces are triangle numbers of the group, 0xffff for none.
    struct Edge
    {
        uint16_t face0, face1, vertex0, vertex1;
    };
    struct Group
    {
        int firstVertex, numVertices, firstIndex, numIndices, firstEdge, numEdges;
    };

    // Fills the caster from the file name through SetGeometry; false when it can't.
    typedef bool (*MeshReader)(const char* filename, nSkinShadowCaster* caster);
    static void SetMeshReader(MeshReader reader) { theReader = reader; }
    static void SetBackend(nSkinShadowBackend* backend) { theBackend = backend; }

    // Indices and edges must name vertices and triangles of the caster and
    // groups lie inside the arrays; otherwise logs, keeps nothing and answers false.
    bool SetGeometry(const nArray<Vertex>& vertices, const nArray<uint16_t>& indices,
                     const nArray<Edge>& edges, const nArray<Group>& groups);
    const nArray<Vertex>& GetVertices() const { return vertices; }
    const nArray<uint16_t>& GetIndices() const { return indices; }
    const nArray<Edge>& GetEdges() const { return edges; }
    int GetNumGroups() const { return groups.Size(); }
    const Group& GetGroupAt(int index) const { return groups[index]; }

    // The skeleton to pose with; its pose is taken again at the next render.
    void SetCharSkeleton(const nCharSkeleton* skeleton);
    // Poses the caster and draws the volume through the backend; counts the casts either way.
    void RenderShadow(const matrix44& modelMatrix, int groupIndex);
    int GetNumCasts() const { return numCasts; }
    // Model-space positions under the skeleton's current skin matrices.
    const nArray<vector3>& GetSkinnedCoords() const { return skinnedCoords; }

protected:
    ~nSkinShadowCaster() override = default;
    bool LoadResource() override;
    void UnloadResource() override;

private:
    void Skin();

    static MeshReader theReader;
    static nSkinShadowBackend* theBackend;

    nArray<Vertex> vertices;
    nArray<uint16_t> indices;
    nArray<Edge> edges;
    nArray<Group> groups;
    nArray<vector3> skinnedCoords;
    nArray<matrix44> skinMatrices;
    const nCharSkeleton* skeleton = nullptr;
    bool skinDirty = true;
    int numCasts = 0;
};

#endif

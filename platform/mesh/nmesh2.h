#ifndef N_MESH2_H
#define N_MESH2_H
// A mesh resource (module "nd3d9mesh"): vertices of the components below,
// 16-bit indices, edges and groups, all kept in memory after loading. It is
// filled by its resource loader when one is named, else from a ".n3d2" or
// ".nvx2" file chosen by the extension (compared without case). A mesh
// with neither, filled in memory (CreateEmpty and the locks), loads as it is.
#include "resource/nresource.h"
#include "mesh/nmeshgroup.h"
#include "kernel/narray.h"
#include <cstdint>
#include <vector>

class nMesh2 : public nResource
{
public:
    enum VertexComponent
    {
        Coord = 1, Normal = 2, Uv0 = 4, Uv1 = 8, Uv2 = 16, Uv3 = 32, Color = 64,
        Tangent = 128, Binormal = 256, Weights = 512, JIndices = 1024,
        NumVertexComponents = 11, AllComponents = 2047
    };
    // Stored for the renderer; skinned meshes use WriteOnce | NeedsVertexShader (65).
    enum Usage { WriteOnce = 1, ReadOnly = 2, WriteOnly = 4, NeedsVertexShader = 64 };
    // 0xFFFF as a face index: no face on that side.
    struct Edge
    {
        uint16_t fIndex[2];
        uint16_t vIndex[2];
    };
    static constexpr uint16_t NoFace = 0xFFFF;

    // Floats of one component; 0 for a bit that is not one.
    static int GetComponentWidth(int component);
    // Floats per vertex of a component mask.
    static int GetWidthOfComponents(int mask);
    static const char* GetComponentName(int component);
    // 0 for an unknown name.
    static int GetComponentByName(const char* name);

    void SetUsage(int flags) { usage = flags; }
    int GetUsage() const { return usage; }
    void SetVertexComponents(int mask);
    int GetVertexComponents() const { return vertexComponents; }
    int GetVertexWidth() const { return vertexWidth; }
    void SetNumVertices(int n) { numVertices = n; }
    int GetNumVertices() const { return numVertices; }
    void SetNumIndices(int n) { numIndices = n; }
    int GetNumIndices() const { return numIndices; }
    void SetNumEdges(int n) { numEdges = n; }
    int GetNumEdges() const { return numEdges; }

    // Only a mesh without groups may get them (fatal otherwise).
    void SetNumGroups(int n);
    int GetNumGroups() const { return groups.Size(); }
    nMeshGroup& Group(int i) { return groups[i]; }
    const nMeshGroup& Group(int i) const { return groups[i]; }

    // Makes zeroed buffers of the set counts and layout, to fill through the locks.
    bool CreateEmpty();
    // The locks hold the resource's lock until the matching unlock.
    float* LockVertices();
    void UnlockVertices();
    uint16_t* LockIndices();
    void UnlockIndices();
    Edge* LockEdges();
    void UnlockEdges();

    // Box of a group's vertices; recomputed for every group after a load.
    void UpdateGroupBoundingBoxes();
    // Union of the group boxes.
    bbox3 GetBoundingBox() const;

protected:
    bool LoadResource() override;
    void UnloadResource() override;

private:
    bool LoadFromFile();

    int usage = WriteOnce;
    int vertexComponents = 0;
    int vertexWidth = 0;
    int numVertices = 0;
    int numIndices = 0;
    int numEdges = 0;
    nArray<nMeshGroup> groups;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    std::vector<Edge> edges;
};

#endif

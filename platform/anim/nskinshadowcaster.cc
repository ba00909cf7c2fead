#include "anim/nskinshadowcaster.h"
#include "anim/ncharskinning.h"
#include "kernel/nlog.h"

nSkinShadowCaster::MeshReader nSkinShadowCaster::theReader = nullptr;
nSkinShadowBackend* nSkinShadowCaster::theBackend = nullptr;

namespace {

bool InRange(int first, int num, int size)
{
    return first >= 0 && num >= 0 && first <= size && num <= size - first;
}

}  // namespace

bool nSkinShadowCaster::SetGeometry(const nArray<Vertex>& newVertices, const nArray<uint16_t>& newIndices,
                                    const nArray<Edge>& newEdges, const nArray<Group>& newGroups)
{
    const int numVertices = newVertices.Size();
    const int numFaces = newIndices.Size() / 3;
    const char* fault = nullptr;
    for (uint16_t index : newIndices)
        if (index >= numVertices)
            fault = "a triangle names a vertex it does not have";
    for (const Edge& e : newEdges) {
        if (e.vertex0 >= numVertices || e.vertex1 >= numVertices)
            fault = "an edge names a vertex it does not have";
        if ((e.face0 != 0xffff && e.face0 >= numFaces) || (e.face1 != 0xffff && e.face1 >= numFaces))
            fault = "an edge names a triangle it does not have";
    }
    for (const Group& g : newGroups)
        if (!InRange(g.firstVertex, g.numVertices, numVertices) ||
            !InRange(g.firstIndex, g.numIndices, newIndices.Size()) ||
            !InRange(g.firstEdge, g.numEdges, newEdges.Size()))
            fault = "a group reaches outside the mesh";
    if (fault) {
        n_printf("nSkinShadowCaster: '%s': %s\n", GetFilename(), fault);
        return false;
    }
    vertices = newVertices;
    indices = newIndices;
    edges = newEdges;
    groups = newGroups;
    skinnedCoords.SetFixedSize(numVertices);
    skinDirty = true;
    return true;
}

void nSkinShadowCaster::SetCharSkeleton(const nCharSkeleton* skel)
{
    skeleton = skel;
    skinDirty = true;
}

void nSkinShadowCaster::Skin()
{
    const int numJoints = skeleton->GetNumJoints();
    skinMatrices.SetFixedSize(numJoints);
    for (int i = 0; i < numJoints; ++i)
        skinMatrices[i] = skeleton->GetJointAt(i).GetSkinMatrix44();
    for (int i = 0; i < vertices.Size(); ++i) {
        const Vertex& v = vertices[i];
        skinnedCoords[i] = nCharSkinning::SkinPosition(v.coord, v.weights, v.joints, &skinMatrices[0], numJoints);
    }
    skinDirty = false;
}

void nSkinShadowCaster::RenderShadow(const matrix44& modelMatrix, int groupIndex)
{
    n_assert2(skeleton, "nSkinShadowCaster::RenderShadow() without a skeleton");
    n_assert(groupIndex >= 0 && groupIndex < groups.Size());
    if (skinDirty)
        Skin();
    ++numCasts;
    if (theBackend)
        theBackend->DrawShadowVolume(*this, modelMatrix, groupIndex);
}

bool nSkinShadowCaster::LoadResource()
{
    if (!theReader) {
        n_printf("nSkinShadowCaster: no mesh reader to load '%s'\n", GetFilename());
        return false;
    }
    return theReader(GetFilename(), this);
}

void nSkinShadowCaster::UnloadResource()
{
    vertices.Clear();
    indices.Clear();
    edges.Clear();
    groups.Clear();
    skinnedCoords.Clear();
}

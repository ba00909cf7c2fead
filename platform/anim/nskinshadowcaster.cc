/*
 * Copies the geometry of a skinned mesh into its own arrays, poses the positions on the CPU and
 * hands itself to a shared backend that draws the shadow volume. Loading and setting a skeleton
 * mark the posed positions as out of date; RenderShadow rebuilds them when they are needed. A
 * skeleton has to be set, and its joints evaluated, before a shadow is rendered.
 */
#include "anim/nskinshadowcaster.h"
#include "anim/ncharskinning.h"
#include "kernel/nlog.h"
#include "resource/nresourceserver.h"
#include <algorithm>

nSkinShadowBackend* nSkinShadowCaster::theBackend = nullptr;

bool nSkinShadowCaster::LoadResource()
{
    nMesh2* mesh = static_cast<nMesh2*>(
        nResourceServer::Instance()->NewResource("nd3d9mesh", GetFilename(), nResource::Mesh));
    if (!mesh)
        return false;
    mesh->SetFilename(GetFilename());
    const bool ok = mesh->Load() && TakeGeometry(mesh);
    // The mesh is needed only while its data is copied, so the reference is dropped whether or not
    // that worked.
    mesh->Release();
    return ok;
}

bool nSkinShadowCaster::TakeGeometry(nMesh2* mesh)
{
    const int components = mesh->GetVertexComponents();
    const int needed = nMesh2::Coord | nMesh2::Weights | nMesh2::JIndices;
    if ((components & needed) != needed) {
        n_printf("nSkinShadowCaster: '%s' has no joint weights and indices\n", GetFilename());
        return false;
    }
    // Offsets of the components within a vertex, which keeps them in bit order.
    const int width = mesh->GetVertexWidth();
    // Subtracting 1 from a component's bit gives a mask of the bits below it, and the width of
    // those components is the offset. With only a three-float coordinate below the weights, w is
    // 3.
    const int w = nMesh2::GetWidthOfComponents(components & (nMesh2::Weights - 1));
    const int j = nMesh2::GetWidthOfComponents(components & (nMesh2::JIndices - 1));
    vertices.SetFixedSize(mesh->GetNumVertices());
    const float* v = mesh->LockVertices();
    for (Vertex& vertex : vertices) {
        vertex = {vector3(v[0], v[1], v[2]), vector4(v[w], v[w + 1], v[w + 2], v[w + 3]),
                  vector4(v[j], v[j + 1], v[j + 2], v[j + 3])};
        v += width;
    }
    mesh->UnlockVertices();
    indices.SetFixedSize(mesh->GetNumIndices());
    if (!indices.Empty()) {
        const uint16_t* i = mesh->LockIndices();
        std::copy(i, i + indices.Size(), indices.begin());
        mesh->UnlockIndices();
    }
    edges.SetFixedSize(mesh->GetNumEdges());
    if (!edges.Empty()) {
        const nMesh2::Edge* e = mesh->LockEdges();
        std::copy(e, e + edges.Size(), edges.begin());
        mesh->UnlockEdges();
    }
    groups.Clear();
    for (int g = 0; g < mesh->GetNumGroups(); ++g)
        groups.Append(mesh->Group(g));
    // Sized to match the vertices here, so that Skin can write by vertex index.
    skinnedCoords.SetFixedSize(vertices.Size());
    skinDirty = true;
    return true;
}

void nSkinShadowCaster::UnloadResource()
{
    vertices.Clear();
    indices.Clear();
    edges.Clear();
    groups.Clear();
    skinnedCoords.Clear();
}

void nSkinShadowCaster::SetCharSkeleton(const nCharSkeleton* skel)
{
    // Only the pointer is kept, so the skeleton must stay alive while shadows are rendered.
    // Setting the same skeleton again still marks the positions for rebuilding.
    skeleton = skel;
    skinDirty = true;
}

void nSkinShadowCaster::Skin()
{
    const int numJoints = skeleton->GetNumJoints();
    skinMatrices.SetFixedSize(numJoints);
    // Takes the matrices of the whole skeleton, without a palette: the vertices' joint indices are
    // used directly as skeleton joint numbers, and one outside the skeleton is fatal in
    // SkinPosition.
    for (int i = 0; i < numJoints; ++i)
        skinMatrices[i] = skeleton->GetJointAt(i).GetSkinMatrix44();
    for (int i = 0; i < vertices.Size(); ++i) {
        const Vertex& v = vertices[i];
        skinnedCoords[i] = nCharSkinning::SkinPosition(v.coord, v.weights, v.joints, &skinMatrices[0], numJoints);
    }
    // Further groups drawn in the same pose reuse the positions: three RenderShadow calls in a row
    // skin the vertices once.
    skinDirty = false;
}

void nSkinShadowCaster::RenderShadow(const matrix44& modelMatrix, int groupIndex)
{
    n_assert2(skeleton, "nSkinShadowCaster::RenderShadow() without a skeleton");
    n_assert(groupIndex >= 0 && groupIndex < groups.Size());
    // When the backend does not want the positions, the flag stays set and a later call that needs
    // them does the work. Without a backend the vertices are still posed.
    if (skinDirty && (!theBackend || theBackend->WantsSkinnedCoords()))
        Skin();
    // Counts calls that pass the checks above, with or without a backend to draw them.
    ++numCasts;
    if (theBackend)
        theBackend->DrawShadowVolume(*this, modelMatrix, groupIndex);
}

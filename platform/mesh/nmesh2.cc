/*
 * Holds a mesh in memory as interleaved float vertices, 16-bit indices, edges and groups, and
 * fills it from a mesh file or through a resource loader. The component mask fixes the number of
 * floats per vertex, so it and the counts must be set before CreateEmpty() sizes the arrays.
 * Loading then reads into these arrays and derives the group bounding boxes from them. Direct
 * access goes through lock and unlock pairs, which hold the mutex in between.
 */
#include "mesh/nmesh2.h"
#include "mesh/nn3d2loader.h"
#include "mesh/nnvx2loader.h"
#include "kernel/nlog.h"
#include <cstring>
#include <memory>

namespace {

struct ComponentInfo
{
    int bit;
    int width;
    const char* name;
};

// Single source for width, name and bit; the lookups below search it, so a new component needs an
// entry here.
const ComponentInfo components[nMesh2::NumVertexComponents] = {
    {nMesh2::Coord, 3, "coord"}, {nMesh2::Normal, 3, "normal"}, {nMesh2::Uv0, 2, "uv0"},
    {nMesh2::Uv1, 2, "uv1"}, {nMesh2::Uv2, 2, "uv2"}, {nMesh2::Uv3, 2, "uv3"},
    {nMesh2::Color, 4, "color"}, {nMesh2::Tangent, 3, "tangent"}, {nMesh2::Binormal, 3, "binormal"},
    {nMesh2::Weights, 4, "weights"}, {nMesh2::JIndices, 4, "jindices"},
};

}

// Compares the whole value, so pass a single component rather than a mask; an unknown one gives 0.
int nMesh2::GetComponentWidth(int component)
{
    for (const ComponentInfo& c : components)
        if (c.bit == component)
            return c.width;
    return 0;
}

int nMesh2::GetWidthOfComponents(int mask)
{
    // Widths are in floats: coord, normal and uv0 give 3 + 3 + 2 = 8.
    int width = 0;
    for (const ComponentInfo& c : components)
        if (mask & c.bit)
            width += c.width;
    return width;
}

const char* nMesh2::GetComponentName(int component)
{
    for (const ComponentInfo& c : components)
        if (c.bit == component)
            return c.name;
    return "";
}

int nMesh2::GetComponentByName(const char* name)
{
    for (const ComponentInfo& c : components)
        if (std::strcmp(c.name, name) == 0)
            return c.bit;
    return 0;
}

void nMesh2::SetVertexComponents(int mask)
{
    // Mask and width must change together, since the width is the stride for allocation and vertex
    // access.
    vertexComponents = mask;
    vertexWidth = GetWidthOfComponents(mask);
}

void nMesh2::SetNumGroups(int n)
{
    // Groups can't be resized in place; LoadFromFile() clears them first for that reason.
    n_assert2(groups.Empty(), "nMesh2: the mesh already has groups");
    groups.SetFixedSize(n);
}

bool nMesh2::CreateEmpty()
{
    // Zero counts are allowed, but a zero width means that no known component was set.
    if (numVertices < 0 || numIndices < 0 || numEdges < 0 || vertexWidth <= 0)
        return false;
    LockMutex();
    // Sized in floats: 100 vertices of width 8 take 800. Previous contents are overwritten with
    // zeros.
    vertices.assign(size_t(numVertices) * size_t(vertexWidth), 0.0f);
    indices.assign(size_t(numIndices), 0);
    edges.assign(size_t(numEdges), Edge{{NoFace, NoFace}, {0, 0}});
    Touch();
    UnlockMutex();
    return true;
}

float* nMesh2::LockVertices()
{
    // The mutex stays held after the return, so each lock needs its matching unlock; the pointer
    // is meant for use only in between.
    LockMutex();
    n_assert2(!vertices.empty(), "nMesh2: no vertex buffer to lock");
    return vertices.data();
}

void nMesh2::UnlockVertices()
{
    Touch();
    UnlockMutex();
}

uint16_t* nMesh2::LockIndices()
{
    LockMutex();
    n_assert2(!indices.empty(), "nMesh2: no index buffer to lock");
    return indices.data();
}

void nMesh2::UnlockIndices()
{
    Touch();
    UnlockMutex();
}

nMesh2::Edge* nMesh2::LockEdges()
{
    LockMutex();
    n_assert2(!edges.empty(), "nMesh2: no edge buffer to lock");
    return edges.data();
}

void nMesh2::UnlockEdges()
{
    UnlockMutex();
}

void nMesh2::UpdateGroupBoundingBoxes()
{
    for (nMeshGroup& g : groups) {
        bbox3 box;
        // The group's range is cut off at the end of the index array, and vertices beyond the
        // buffer are skipped below.
        for (int i = g.GetFirstIndex(); i < g.GetFirstIndex() + g.GetNumIndices() && i < int(indices.size()); i++) {
            // Vertex number times stride gives its first float. The position is read from there,
            // so coord must lead the vertex.
            size_t v = size_t(indices[size_t(i)]) * size_t(vertexWidth);
            if (v + 2 < vertices.size())
                box.extend(vector3(vertices[v], vertices[v + 1], vertices[v + 2]));
        }
        // A group without usable vertices gets a zero-size box at the origin instead of an empty
        // one.
        if (box.isempty())
            box.set(vector3(), vector3());
        g.SetBoundingBox(box);
    }
}

bbox3 nMesh2::GetBoundingBox() const
{
    bbox3 box;
    // Merges the stored group boxes, so after vertex edits UpdateGroupBoundingBoxes() has to run
    // first.
    for (const nMeshGroup& g : groups)
        box.extend(g.GetBoundingBox());
    if (box.isempty())
        box.set(vector3(), vector3());
    return box;
}

bool nMesh2::LoadResource()
{
    // Filled in memory without loader or file: that is the mesh.
    if (!GetResourceLoader()[0] && !GetFilename()[0] && !vertices.empty())
        return true;
    // A named resource loader takes precedence over the file extension.
    bool ok = GetResourceLoader()[0] ? LoadThroughLoader() : LoadFromFile();
    if (ok && (vertexComponents & Coord))
        UpdateGroupBoundingBoxes();
    if (!ok) {
        n_printf("nMesh2: can't load '%s'\n", GetFilename());
        // Discards whatever a failed load left behind, so no half-filled mesh remains.
        UnloadResource();
    }
    return ok;
}

bool nMesh2::LoadFromFile()
{
    nString name(GetFilename());
    nString ext(name.GetExtension());
    // Lowercased so that the extension matches regardless of case.
    ext.ToLower();
    std::unique_ptr<nMeshLoader> loader;
    if (ext == "n3d2")
        loader = std::make_unique<nN3d2Loader>();
    else if (ext == "nvx2")
        loader = std::make_unique<nNvx2Loader>();
    else {
        n_printf("nMesh2: '%s': unknown mesh file extension\n", GetFilename());
        return false;
    }
    loader->SetFilename(GetFilename());
    // Must match the uint16_t elements of the index array.
    loader->SetIndexType(nMeshLoader::Index16);
    loader->SetValidVertexComponents(AllComponents);
    if (!loader->Open())
        return false;
    SetVertexComponents(loader->GetVertexComponents());
    SetNumVertices(loader->GetNumVertices());
    SetNumIndices(loader->GetNumIndices());
    SetNumEdges(loader->GetNumEdges());
    groups.Clear();
    SetNumGroups(loader->GetNumGroups());
    for (int i = 0; i < loader->GetNumGroups(); i++)
        groups[i] = loader->GetGroup(i);
    // CreateEmpty() comes first because it sizes the arrays being read into. The chain stops at
    // the first failure, yet Close() still runs.
    bool ok = CreateEmpty()
        && loader->ReadVertices(vertices.data(), int(vertices.size() * sizeof(float)), -1)
        && loader->ReadIndices(indices.data(), int(indices.size() * sizeof(uint16_t)), -1)
        && loader->ReadEdges(edges.data(), int(edges.size() * sizeof(Edge)), -1);
    loader->Close();
    return ok;
}

void nMesh2::UnloadResource()
{
    groups.Clear();
    vertices.clear();
    indices.clear();
    edges.clear();
    // The component mask and vertex width are kept; only contents and counts are reset.
    numVertices = numIndices = numEdges = 0;
}

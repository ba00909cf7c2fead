/*
 * Takes a loader through open, read and close once per use, over the same input. Every buffer is
 * sized from the counts and widths the loader itself reports after opening.
 */
#include "nfuzzmesh.h"
#include "nfuzzfile.h"
#include "nfuzzlog.h"
#include <vector>

void nFuzzMesh::Run(nMeshLoader& loader, const uint8_t* data, size_t size)
{
    nFuzzLog::MakeKernel();
    loader.SetFilename(nFuzzFile::Write(data, size).c_str());
    // as a mesh loads it, and as a reader that wants only some components
    const struct { int components; nMeshLoader::IndexType indexType; } uses[] = {
        {nMesh2::AllComponents, nMeshLoader::Index16},
        {nMesh2::Coord | nMesh2::Uv0 | nMesh2::Color, nMeshLoader::Index32},
    };
    for (const auto& use : uses) {
        // Both settings are made before Open, so they are in force when the widths are asked for.
        loader.SetValidVertexComponents(use.components);
        loader.SetIndexType(use.indexType);
        // An input that does not open ends the run; the remaining use is not tried.
        if (!loader.Open())
            return;
        ReadGroup(loader, -1);
        for (int i = 0; i < loader.GetNumGroups(); i++)
            ReadGroup(loader, i);
        loader.Close();
    }
}

// A negative group means the whole mesh: the counts then come from the loader, and GetGroup is not
// called.
void nFuzzMesh::ReadGroup(nMeshLoader& loader, int group)
{
    const bool all = group < 0;
    const nMeshGroup* g = all ? nullptr : &loader.GetGroup(group);
    size_t vertices = all ? size_t(loader.GetNumVertices()) : size_t(g->GetNumVertices());
    size_t indices = all ? size_t(loader.GetNumIndices()) : size_t(g->GetNumIndices());
    size_t edges = all ? size_t(loader.GetNumEdges()) : size_t(g->GetNumEdges());
    // Bytes per index: 30 indices take 60 bytes as Index16 and 120 as Index32.
    size_t indexSize = loader.GetIndexType() == nMeshLoader::Index32 ? 4 : 2;
    std::vector<float> vertexData(vertices * size_t(loader.GetVertexWidth()));
    std::vector<uint8_t> indexData(indices * indexSize);
    std::vector<nMesh2::Edge> edgeData(edges);
    loader.ReadVertices(vertexData.data(), int(vertexData.size() * sizeof(float)), group);
    loader.ReadIndices(indexData.data(), int(indexData.size()), group);
    loader.ReadEdges(edgeData.data(), int(edgeData.size() * sizeof(nMesh2::Edge)), group);
}

/*
 * Fills a navigation mesh from a file in one of four forms, picked by the extension. Two forms go
 * through the engine's mesh loaders, the other two through a parser over the whole file's bytes.
 * Both ways first gather vertices, triangles and edges in a Content, and only a complete one
 * reaches feed, so a file that can't be read leaves the mesh untouched.
 */
#include "ZRV_AI_NavMeshFile.h"
#include "ailib/AI_NavigationMesh.h"
#include "file/nfileserver2.h"
#include "kernel/nlog.h"
#include "mesh/nn3d2loader.h"
#include "mesh/nnvx2loader.h"
#include <cstring>

bool ZRV_AI_NavMeshFile::load(const char* file, AI_NavigationMesh& mesh)
{
    const char* dot = std::strrchr(file, '.');
    // Everything after the last dot, compared with case: "CINM" is not recognized, and a path
    // whose only dot is in a folder name ends up as unknown.
    const std::string extension = dot ? dot + 1 : "";
    if (extension == "n3d2") {
        nN3d2Loader loader;
        return loadEngineMesh(loader, file, mesh);
    }
    if (extension == "nvx2") {
        nNvx2Loader loader;
        return loadEngineMesh(loader, file, mesh);
    }
    if (extension == "cinm")
        return loadCinm(file, mesh);
    if (extension == "cenm")
        return loadCenm(file, mesh);
    n_message("Unknown mesh file: %s!", file);
    return false;
}

bool ZRV_AI_NavMeshFile::loadEngineMesh(nMeshLoader& loader, const char* file, AI_NavigationMesh& mesh)
{
    loader.SetFilename(file);
    // Must agree with the 16-bit index buffer in readEngineMesh.
    loader.SetIndexType(nMeshLoader::Index16);
    if (!loader.Open())
        return fail(file, "the mesh loader can't read it");
    Content content;
    std::string error;
    // The result is held back so that the loader is closed on success and failure alike.
    const bool read = readEngineMesh(loader, content, error);
    loader.Close();
    return read ? feed(file, content, mesh, false) : fail(file, error);
}

bool ZRV_AI_NavMeshFile::loadCinm(const char* file, AI_NavigationMesh& mesh)
{
    // The last argument prints every triangle while feeding; only this form asks for it.
    return loadParsed(file, mesh, parseCinm, true);
}

bool ZRV_AI_NavMeshFile::loadCenm(const char* file, AI_NavigationMesh& mesh)
{
    return loadParsed(file, mesh, parseCenm, false);
}

// The compact and the text form come through the file server too, so assigns
// and archives apply to every form alike.
bool ZRV_AI_NavMeshFile::loadParsed(const char* file, AI_NavigationMesh& mesh, Parser parse, bool logTriangles)
{
    std::string data, error;
    Content content;
    if (!nFileServer2::Instance()->ReadFile(file, data))
        return fail(file, "the file can't be read");
    if (!parse(data, content, error))
        return fail(file, error);
    return feed(file, content, mesh, logTriangles);
}

bool ZRV_AI_NavMeshFile::readEngineMesh(nMeshLoader& loader, Content& content, std::string& error)
{
    // The checks form one chain, so the first mismatch is the one reported. The text doubles as
    // the failure flag, which is why error must arrive empty.
    if (loader.GetNumGroups() != 1)
        error = "not a navigation mesh: it has " + std::to_string(loader.GetNumGroups()) + " groups, not one";
    else if (!(loader.GetVertexComponents() & nMesh2::Coord))
        error = "not a navigation mesh: its vertices have no coordinates";
    else if (loader.GetVertexWidth() != 3)
        error = "not a navigation mesh: its vertices hold " + std::to_string(loader.GetVertexWidth()) +
                " floats, not the three coordinates only";
    if (!error.empty())
        return false;
    const int numVertices = loader.GetNumVertices(), numTriangles = loader.GetNumTriangles();
    const int numEdges = loader.GetNumEdges();
    // Checked before the buffers are sized, since a negative count cast to size_t would ask for an
    // enormous one.
    if (!checkCount("vertex", numVertices, error) || !checkCount("triangle", numTriangles, error) ||
        !checkCount("edge", numEdges, error))
        return false;
    std::vector<float> coords(size_t(numVertices) * 3);
    std::vector<std::uint16_t> indices(size_t(loader.GetNumIndices()));
    std::vector<nMesh2::Edge> edges(static_cast<size_t>(numEdges));
    // With fewer than three indices per triangle, the copy loop below would run past the buffer.
    // Surplus indices are read but not used.
    if (indices.size() < size_t(numTriangles) * 3 ||
        !loader.ReadVertices(coords.data(), int(coords.size() * sizeof(float))) ||
        !loader.ReadIndices(indices.data(), int(indices.size() * sizeof(std::uint16_t))) ||
        !loader.ReadEdges(edges.data(), int(edges.size() * sizeof(nMesh2::Edge)))) {
        error = "the mesh loader can't read its data";
        return false;
    }
    // Content is filled only after all three reads have succeeded, so a failed read adds nothing
    // to it.
    for (size_t i = 0; i < coords.size(); i += 3)
        content.vertices.emplace_back(coords[i], coords[i + 1], coords[i + 2]);
    for (size_t i = 0; i < size_t(numTriangles) * 3; i += 3)
        content.triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
    for (const nMesh2::Edge& e : edges)
        content.edges.push_back({e.fIndex[0], e.fIndex[1], e.vIndex[0], e.vIndex[1]});
    return true;
}

bool ZRV_AI_NavMeshFile::checkCount(const char* what, long long count, std::string& error)
{
    // Both ends are allowed: an empty list passes, and so does one of exactly MAX_ELEMENTS.
    if (count >= 0 && count <= AI_NavigationMesh::MAX_ELEMENTS)
        return true;
    error = std::string(what) + " count " + std::to_string(count) + " is outside 0 to " +
            std::to_string(AI_NavigationMesh::MAX_ELEMENTS);
    return false;
}

bool ZRV_AI_NavMeshFile::toIndex(long long value, const std::string& where, std::uint16_t& index, std::string& error)
{
    if (value < -1 || value > 0xFFFF) {
        error = where + ": index " + std::to_string(value) + " does not fit 16 bits";
        return false;
    }
    // The cast turns -1 into 65535, so the two can't be told apart afterwards; -2 and 65536 have
    // already been refused.
    index = std::uint16_t(value);
    return true;
}

// An element the mesh rejects (it has shown its own warning box) is left out and the
// rest carries on; what follows keeps its file index, as the mesh numbers them on.
bool ZRV_AI_NavMeshFile::feed(const char* file, const Content& content, AI_NavigationMesh& mesh, bool logTriangles)
{
    const auto skipped = [file](const char* what, size_t i) {
        n_printf("ZRV_AI_NavMeshFile: '%s': %s %d is rejected by the navigation mesh, skipped\n", file, what, int(i));
    };
    // The order matters: triangles name vertices by index, and edges name both triangles and
    // vertices, so each kind has to be in the mesh before the next refers to it.
    for (size_t i = 0; i < content.vertices.size(); ++i)
        if (mesh.addVertex(content.vertices[i]) == AI_NavigationMesh::INVALID)
            skipped("vertex", i);
    for (size_t i = 0; i < content.triangles.size(); ++i) {
        const auto& t = content.triangles[i];
        if (logTriangles)
            n_printf("%d, %d, %d\n", t[0], t[1], t[2]);
        if (mesh.addTriangle(t[0], t[1], t[2]) == AI_NavigationMesh::INVALID)
            skipped("triangle", i);
    }
    for (size_t i = 0; i < content.edges.size(); ++i) {
        const Edge& e = content.edges[i];
        if (mesh.addEdge(e.triangleA, e.triangleB, e.vertex0, e.vertex1) == AI_NavigationMesh::INVALID)
            skipped("edge", i);
    }
    // True means that the file was read, not that the mesh accepted every element.
    return true;
}

bool ZRV_AI_NavMeshFile::fail(const char* file, const std::string& reason)
{
    // The reason appears only in this line; the message after it names just the file. The constant
    // false lets callers return the call directly.
    n_printf("ZRV_AI_NavMeshFile: '%s': %s\n", file, reason.c_str());
    n_message("ZRV_AI_Space: Can't open navigation mesh '%s'\n", file);
    return false;
}

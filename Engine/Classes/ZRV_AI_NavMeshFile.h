#ifndef ZRV_AI_NAVMESHFILE_H
#define ZRV_AI_NAVMESHFILE_H
// The navigation-mesh files of the AI space: the engine's mesh files
// (".n3d2", ".nvx2"), the compact binary form ".cinm" and the text form
// ".cenm" (docs/formats.md). Each reader takes the whole file apart first and
// feeds the mesh only when it is sound: all vertices, then all triangles,
// then all edges. A file that cannot be read is reported with the reason
// (naming the file) and the box "ZRV_AI_Space: Can't open navigation mesh".
#include "math/vector3.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AI_NavigationMesh;
class nMeshLoader;

class ZRV_AI_NavMeshFile
{
public:
    // Fills the mesh from a navigation-mesh file of any of its forms; false
    // (with the reason logged) when the file cannot be read.
    static bool load(const char* file, AI_NavigationMesh& mesh);

    // One form each; the loader is an nN3d2Loader or an nNvx2Loader.
    static bool loadEngineMesh(nMeshLoader& loader, const char* file, AI_NavigationMesh& mesh);
    static bool loadCinm(const char* file, AI_NavigationMesh& mesh);
    static bool loadCenm(const char* file, AI_NavigationMesh& mesh);

private:
    // An edge in the order the mesh takes it.
    struct Edge
    {
        std::uint16_t triangleA, triangleB, vertex0, vertex1;
    };
    // A file taken apart, before it reaches the mesh.
    struct Content
    {
        std::vector<vector3> vertices;
        std::vector<std::array<std::uint16_t, 3>> triangles;
        std::vector<Edge> edges;
    };

    // The parsers leave the reason in `error` when they answer false.
    static bool parseCinm(const std::string& data, Content& content, std::string& error);
    static bool parseCenm(const std::string& text, Content& content, std::string& error);
    static bool readEngineMesh(nMeshLoader& loader, Content& content, std::string& error);
    using Parser = bool (*)(const std::string& data, Content& content, std::string& error);
    // Reads the whole file through the file server, parses and feeds it.
    static bool loadParsed(const char* file, AI_NavigationMesh& mesh, Parser parse, bool logTriangles);

    // A count of the file, checked against the mesh's limits.
    static bool checkCount(const char* what, long long count, std::string& error);
    // An index of the file as the mesh's 16-bit value: -1 stands for 65535
    // (no triangle); a value that does not fit is refused rather than cut.
    static bool toIndex(long long value, const std::string& where, std::uint16_t& index, std::string& error);
    // Adds the content; false at the first element the mesh rejects.
    static bool feed(const char* file, const Content& content, AI_NavigationMesh& mesh, bool logTriangles);
    // Logs the reason and shows the box; answers false.
    static bool fail(const char* file, const std::string& reason);
};

#endif

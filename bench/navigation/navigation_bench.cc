// Navigation mesh build and path queries on the Yard's mesh and on a
// generated 100 x 100 m grid with 100 square holes, next to Recast/Detour's
// navmesh built from the same triangles: build times, 10,000 random queries
// and the mean length of the paths both find.
#include "ailib/AI_NavigationMesh.h"
#include "ailib/AI_PathFollower.h"
#include "kernel/nkernelserver.h"
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <array>
#include <map>
#include <random>
#include <vector>
#ifdef ZRV_HAVE_DETOUR
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#endif

namespace {

// Gives ailib and, where ZRV_HAVE_DETOUR is defined, Detour the same triangles and point pairs,
// and compares their CPU times and path lengths. ReadCenm or Grid fills a MeshData; Compare draws
// the points from it once, passes both to RunAilib and RunDetour, and adds their Run results to a
// Totals. Lengths are stored by pair index in both runs, which is what lets Compare match them.
// Each mesh source marks the open side of a border edge with NONE, and both runs rely on that.
double CpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The largest 16-bit value stands for a missing neighbour, so it survives the casts to 16 bits in
// RunAilib. Real triangle indices have to stay below it.
constexpr int NONE = 65535;

// A mesh as the level files hold it.
struct MeshData
{
    // Not owned: main points it at string literals.
    const char* name = "";
    std::vector<vector3> vertices;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::array<int, 4>> edges;  // triangle a, triangle b, vertex 0, vertex 1
};

// Reads three blocks, each a count followed by its records: vertices, triangles, edges. The mesh
// may be partly filled when this returns false.
bool ReadCenm(const char* path, MeshData& mesh)
{
    std::ifstream in(path);
    int count = 0;
    if (!(in >> count))
        return false;
    mesh.vertices.resize(size_t(count));
    for (vector3& v : mesh.vertices)
        in >> v.x >> v.y >> v.z;
    in >> count;
    mesh.triangles.resize(size_t(count));
    for (auto& t : mesh.triangles)
        in >> t[0] >> t[1] >> t[2];
    in >> count;
    mesh.edges.resize(size_t(count));
    for (auto& e : mesh.edges) {
        in >> e[0] >> e[1] >> e[2] >> e[3];
        // Only the first two entries are triangles. A negative one means no neighbour, so -1
        // becomes 65535; the vertex entries stay as read.
        for (int k : {0, 1})
            if (e[size_t(k)] < 0)
                e[size_t(k)] = NONE;
    }
    // A stream that has failed stays failed, so this one test covers every read above.
    return bool(in);
}

// Square cells of 1 m with `holes` blocks of 2 x 2 cells, kept a cell apart
// from each other and from the outside.
MeshData Grid(int size, int holes, unsigned seed)
{
    // Indexed as rows[z][x]; a dot is an open cell and a hash is part of a hole.
    std::vector<std::string> rows(size_t(size), std::string(size_t(size), '.'));
    std::mt19937 random(seed);
    // The range keeps the block and its margin inside the grid. With size 100 the corner lies in 1
    // to 97, so the margin test below reaches from 0 to 99 and the outermost ring of cells stays
    // open.
    std::uniform_int_distribution<int> at(1, size - 3);
    // Only a successful placement counts, and a rejected corner is drawn again. The loop ends once
    // all holes are placed, so the grid must have room for them.
    for (int placed = 0; placed < holes;) {
        const int x = at(random), z = at(random);
        bool clear = true;
        for (int dz = -1; dz <= 2; ++dz)
            for (int dx = -1; dx <= 2; ++dx)
                clear = clear && rows[size_t(z + dz)][size_t(x + dx)] == '.';
        if (!clear)
            continue;
        for (int dz = 0; dz < 2; ++dz)
            for (int dx = 0; dx < 2; ++dx)
                rows[size_t(z + dz)][size_t(x + dx)] = '#';
        ++placed;
    }
    MeshData mesh;
    // Vertices are numbered row by row with size + 1 in a row: for size 100, the vertex at x 3, z
    // 2 is 2 * 101 + 3 = 205. The loops below must add them in this order. Vertices in the middle
    // of holes are added too, so that the numbering has no gaps.
    const auto vertex = [size](int x, int z) { return z * (size + 1) + x; };
    for (int z = 0; z <= size; ++z)
        for (int x = 0; x <= size; ++x)
            mesh.vertices.emplace_back(float(x), 0.0f, float(z));
    // Each side keeps the winding of the first triangle that has it.
    std::map<std::pair<int, int>, std::array<int, 4>> sides;
    for (int z = 0; z < size; ++z) {
        for (int x = 0; x < size; ++x) {
            if (rows[size_t(z)][size_t(x)] != '.')
                continue;
            // The two triangles share the diagonal from (x, z + 1) to (x + 1, z) and have the same
            // winding.
            const int tris[2][3] = {{vertex(x, z), vertex(x, z + 1), vertex(x + 1, z)},
                                    {vertex(x + 1, z), vertex(x, z + 1), vertex(x + 1, z + 1)}};
            for (const auto& t : tris) {
                const int index = int(mesh.triangles.size());
                mesh.triangles.push_back({t[0], t[1], t[2]});
                for (int i = 0; i < 3; ++i) {
                    const int a = t[i], b = t[(i + 1) % 3];
                    // The key holds the vertices in ascending order, so both triangles at a side
                    // find the same entry. In cell (0, 0) of a 100 grid, triangle 0 stores side
                    // 101 to 1 as {0, NONE, 101, 1}; triangle 1 walks it from 1 to 101, finds the
                    // entry and sets its second field to 1. A side met once keeps NONE and is a
                    // border.
                    auto [it, fresh] = sides.try_emplace({std::min(a, b), std::max(a, b)},
                                                         std::array<int, 4>{index, NONE, a, b});
                    if (!fresh)
                        it->second[1] = index;
                }
            }
        }
    }
    // The map iterates in key order, so the edge list is the same for the same grid.
    for (const auto& side : sides)
        mesh.edges.push_back(side.second);
    return mesh;
}

// Random points inside random triangles, in pairs.
std::vector<vector3> QueryPoints(const MeshData& mesh, int pairs)
{
    // The fixed seed gives the same queries for a mesh on every run.
    std::mt19937 random(99);
    std::uniform_int_distribution<size_t> triangle(0, mesh.triangles.size() - 1);
    std::uniform_real_distribution<float> unit(0.05f, 0.95f);
    std::vector<vector3> points;
    for (int i = 0; i < 2 * pairs; ++i) {
        // Triangles are picked by index and not by area, so a small one gets as many points as a
        // large one on average.
        const auto& t = mesh.triangles[triangle(random)];
        float a = unit(random), b = unit(random);
        if (a + b > 0.95f) {
            a = 0.95f - a * 0.9f;
            b = 0.95f - b * 0.9f;
        }
        const vector3& p0 = mesh.vertices[size_t(t[0])];
        const vector3& p1 = mesh.vertices[size_t(t[1])];
        const vector3& p2 = mesh.vertices[size_t(t[2])];
        points.push_back(p0 + (p1 - p0) * a + (p2 - p0) * b);
    }
    return points;
}

// Sums the straight distances between neighbouring waypoints. Fewer than two waypoints give 0,
// which Compare treats like a path that was not found.
float PathLength(const nArray<vector3>& points)
{
    float length = 0.0f;
    for (int i = 1; i < points.Size(); ++i)
        length += (points[i] - points[i - 1]).len();
    return length;
}

// Times and results of one side of the comparison.
struct Run
{
    double buildMs = 0.0;
    double queryMs = 0.0;
    int found = 0;
    // One entry per point pair, in query order; empty when the build failed.
    std::vector<float> lengths;  // 0 where no path was found
};

Run RunAilib(const MeshData& data, const std::vector<vector3>& points)
{
    Run run;
    AI_NavigationMesh mesh;
    for (const vector3& v : data.vertices)
        mesh.addVertex(v);
    // Indices are narrowed to 16 bits. The largest grid here fits, with 10,201 vertices and 19,200
    // triangles.
    for (const auto& t : data.triangles)
        mesh.addTriangle(std::uint16_t(t[0]), std::uint16_t(t[1]), std::uint16_t(t[2]));
    for (const auto& e : data.edges)
        mesh.addEdge(std::uint16_t(e[0]), std::uint16_t(e[1]), std::uint16_t(e[2]), std::uint16_t(e[3]));
    // The clock starts after the mesh has been filled, so buildMs covers build() alone.
    const double start = CpuMs();
    if (!mesh.build())
        return run;
    run.buildMs = CpuMs() - start;

    AI_PathFollower follower;
    nArray<vector3> waypoints;
    const double queries = CpuMs();
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        follower.setStart(points[i]);
        follower.setGoal(points[i + 1]);
        float length = 0.0f;
        if (mesh.findPath(follower)) {
            follower.getWaypoints(waypoints);
            length = PathLength(waypoints);
            ++run.found;
        }
        // One follower serves all queries, so its temporary state is cleared after each, whether
        // or not a path was found. The waypoints have been copied out and measured by then.
        follower.clearTemporary();
        run.lengths.push_back(length);
    }
    run.queryMs = CpuMs() - queries;
    return run;
}

#ifdef ZRV_HAVE_DETOUR
// Detour takes vertices as 16-bit multiples of this cell size. At 0.01 a mesh may span up to
// 655.35 m along an axis; the 100 m grid uses values up to 10,000.
constexpr float CELL = 0.01f;

// One tile of triangles, their neighbours taken from the edges; the detail
// mesh is left to Detour.
Run RunDetour(const MeshData& data, const std::vector<vector3>& points)
{
    Run run;
    const double start = CpuMs();
    // The bounds start inside out, so the first vertex sets both of them.
    float bmin[3] = {1e9f, 1e9f, 1e9f}, bmax[3] = {-1e9f, -1e9f, -1e9f};
    for (const vector3& v : data.vertices) {
        const float c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], c[k]);
            bmax[k] = std::max(bmax[k], c[k]);
        }
    }
    std::vector<unsigned short> verts;
    for (const vector3& v : data.vertices) {
        // Coordinates are stored relative to the lower bound: 12.34 m from it becomes 1234.
        // Rounding to the nearest cell keeps the error within half a centimetre.
        verts.push_back((unsigned short)std::lround((v.x - bmin[0]) / CELL));
        verts.push_back((unsigned short)std::lround((v.y - bmin[1]) / CELL));
        verts.push_back((unsigned short)std::lround((v.z - bmin[2]) / CELL));
    }
    const size_t count = data.triangles.size();
    // Each triangle takes six values: three vertex indices, then the neighbour across each side.
    // Filling with 0xffff, Detour's mark for no neighbour, means border sides need no further
    // write.
    std::vector<unsigned short> polys(count * 6, 0xffff);
    for (size_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            polys[i * 6 + size_t(k)] = (unsigned short)data.triangles[i][size_t(k)];
    for (const auto& e : data.edges) {
        if (e[0] == NONE || e[1] == NONE)
            continue;
        // Each inner edge is entered in both of its triangles. Edge {0, 1, 101, 1} matches side 1
        // of triangle 0, with vertices 0, 101, 1, so polys[4] becomes 1; it matches side 0 of
        // triangle 1, with vertices 1, 101, 102, so polys[9] becomes 0. The ends are compared in
        // both orders because the two triangles walk the side in opposite directions.
        for (int side : {0, 1}) {
            const size_t t = size_t(e[size_t(side)]);
            for (size_t k = 0; k < 3; ++k) {
                const int a = polys[t * 6 + k], b = polys[t * 6 + (k + 1) % 3];
                if ((a == e[2] && b == e[3]) || (a == e[3] && b == e[2]))
                    polys[t * 6 + 3 + k] = (unsigned short)e[size_t(1 - side)];
            }
        }
    }
    // A default dtQueryFilter accepts only polygons with at least one flag set, so flags of 0
    // would make every query fail.
    std::vector<unsigned short> flags(count, 1);
    std::vector<unsigned char> areas(count, 0);
    dtNavMeshCreateParams params = {};
    params.verts = verts.data();
    params.vertCount = int(data.vertices.size());
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = int(count);
    // At most three vertices per polygon; this also fixes the stride of six in polys.
    params.nvp = 3;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    params.walkableClimb = 0.5f;
    params.cs = CELL;
    params.ch = CELL;
    params.buildBvTree = true;
    std::copy(bmin, bmin + 3, params.bmin);
    std::copy(bmax, bmax + 3, params.bmax);
    // On a flat mesh both height bounds are equal; the extra metre gives the tile some height.
    params.bmax[1] += 1.0f;
    unsigned char* tile = nullptr;
    int tileSize = 0;
    dtNavMesh* navMesh = dtAllocNavMesh();
    // The tile data must exist before init can take it. DT_TILE_FREE_DATA hands its ownership to
    // the navmesh, so it is freed along with it.
    if (!dtCreateNavMeshData(&params, &tile, &tileSize) || dtStatusFailed(navMesh->init(tile, tileSize, DT_TILE_FREE_DATA))) {
        std::printf("%s: Detour refused the mesh\n", data.name);
        dtFreeNavMesh(navMesh);
        return run;
    }
    run.buildMs = CpuMs() - start;

    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(navMesh, 65535);
    dtQueryFilter filter;
    // Half sizes of the search box around each point: 10 cm sideways and 1 m up or down. If no
    // polygon lies in it, the reference stays 0 and the pair counts as not found.
    const float extents[3] = {0.1f, 1.0f, 0.1f};
    // Limits both the polygons of a corridor and the corners of a path; each corner takes three
    // floats in straight.
    constexpr int MAX = 4096;
    std::vector<dtPolyRef> corridor(MAX);
    std::vector<float> straight(MAX * 3);
    const double queries = CpuMs();
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const float from[3] = {points[i].x, points[i].y, points[i].z};
        const float to[3] = {points[i + 1].x, points[i + 1].y, points[i + 1].z};
        dtPolyRef startRef = 0, goalRef = 0;
        float length = 0.0f;
        int polyCount = 0, pointCount = 0;
        query->findNearestPoly(from, extents, &filter, &startRef, nullptr);
        query->findNearestPoly(to, extents, &filter, &goalRef, nullptr);
        // findPath also succeeds with a partial path towards an unreachable goal, so the corridor
        // must end in the goal's polygon to count.
        if (startRef && goalRef &&
            dtStatusSucceed(query->findPath(startRef, goalRef, from, to, &filter, corridor.data(), &polyCount, MAX)) &&
            polyCount > 0 && corridor[size_t(polyCount - 1)] == goalRef &&
            dtStatusSucceed(query->findStraightPath(from, to, corridor.data(), polyCount, straight.data(), nullptr,
                                                    nullptr, &pointCount, MAX))) {
            for (int k = 1; k < pointCount; ++k) {
                const float* a = &straight[size_t(k - 1) * 3];
                const float* b = &straight[size_t(k) * 3];
                length += std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[2] - a[2]) * (b[2] - a[2]));
            }
            ++run.found;
        }
        run.lengths.push_back(length);
    }
    run.queryMs = CpuMs() - queries;
    // The query refers to the navmesh, so it is freed first.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(navMesh);
    return run;
}
#endif

// Sums over the meshes compared. The lengths include only pairs that both libraries solved, so
// their ratio compares like with like.
struct Totals
{
    double ailibBuild = 0, ailibQuery = 0, detourBuild = 0, detourQuery = 0, ailibLength = 0, detourLength = 0;
};

// Returns ailib's build time.
double Compare(const MeshData& data, Totals& totals)
{
    // Drawn once, so that both libraries answer the same pairs. The count 10000 also stands in the
    // printed texts.
    const std::vector<vector3> points = QueryPoints(data, 10000);
    const Run ailib = RunAilib(data, points);
    std::printf("%s: %zu triangles; ailib: build %.1f ms, 10000 queries %.1f ms, %d paths\n", data.name,
                data.triangles.size(), ailib.buildMs, ailib.queryMs, ailib.found);
    totals.ailibBuild += ailib.buildMs;
    totals.ailibQuery += ailib.queryMs;
#ifdef ZRV_HAVE_DETOUR
    const Run detour = RunDetour(data, points);
    double mine = 0.0, theirs = 0.0;
    // A failed build leaves lengths empty, and then no pair is compared.
    for (size_t i = 0; i < ailib.lengths.size() && i < detour.lengths.size(); ++i) {
        if (ailib.lengths[i] > 0.0f && detour.lengths[i] > 0.0f) {
            mine += ailib.lengths[i];
            theirs += detour.lengths[i];
        }
    }
    std::printf("%s: Detour: build %.1f ms, 10000 queries %.1f ms, %d paths; length ratio %.4f\n", data.name,
                detour.buildMs, detour.queryMs, detour.found, mine / theirs);
    totals.detourBuild += detour.buildMs;
    totals.detourQuery += detour.queryMs;
    totals.ailibLength += mine;
    totals.detourLength += theirs;
#endif
    return ailib.buildMs;
}

}  // namespace

int main()
{
    nKernelServer kernel;
    MeshData yard;
    yard.name = "yard";
    if (!ReadCenm(ZRV_YARD_MESH, yard)) {
        std::printf("cannot read %s\n", ZRV_YARD_MESH);
        return 1;
    }
    MeshData grid = Grid(100, 100, 5);
    grid.name = "grid 100 x 100";
    // A quarter of the cells with the same share of holes: 2500 - 25 * 4 = 2400 open cells, or
    // 4800 triangles, against 19,200 in the large grid.
    MeshData quarter = Grid(50, 25, 5);
    quarter.name = "grid 50 x 50";

    // The small grid gets its own totals, so it stays out of the ratios printed at the end.
    Totals totals, small;
    const double quarterBuild = Compare(quarter, small);
    Compare(yard, totals);
    const double gridBuild = Compare(grid, totals);
    std::printf("navmesh_build_19200: %.1f ms\n", gridBuild);
    // The large grid has four times the triangles, so a build that scales linearly prints about 4.
    std::printf("navmesh_build_4x_cost: %.2f x\n", gridBuild / quarterBuild);
#ifdef ZRV_HAVE_DETOUR
    std::printf("navmesh_build_vs_detour: %.2f x\n", totals.ailibBuild / totals.detourBuild);
    std::printf("path_length_vs_detour: %.4f x\n", totals.ailibLength / totals.detourLength);
    std::printf("path_query_vs_detour: %.2f x\n", totals.ailibQuery / totals.detourQuery);
#else
    std::printf("Recast/Detour is not installed (librecast-dev): no comparison\n");
#endif
    return 0;
}

#ifndef GRID_MESH_H
#define GRID_MESH_H
// Navigation meshes drawn as maps of square cells, for tests and benchmarks.
#include "ailib/AI_NavigationMesh.h"
#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Fills a mesh from rows of cells ('.' walkable, anything else solid): row i
// spans z in [i, i + 1], column j spans x in [j, j + 1], all at height y;
// added to what the mesh already holds.
// Two triangles per cell, wound so that border edges face inward.
inline void fillGrid(AI_NavigationMesh& mesh, const std::vector<std::string>& rows, float y = 0.0f)
{
    const int depth = int(rows.size()), width = int(rows[0].size());
    const int first = mesh.getVertexCount();
    const auto vertex = [width, first](int x, int z) { return std::uint16_t(first + z * (width + 1) + x); };
    for (int z = 0; z <= depth; ++z)
        for (int x = 0; x <= width; ++x)
            mesh.addVertex(vector3(float(x), y, float(z)));
    // Each side keeps the winding of the first triangle that has it.
    struct Side { std::uint16_t first, second, v0, v1; };
    std::map<std::pair<int, int>, Side> sides;
    const auto addSide = [&](std::uint16_t t, std::uint16_t a, std::uint16_t b) {
        auto [it, fresh] = sides.try_emplace({std::min(a, b), std::max(a, b)}, Side{t, AI_NavigationMesh::INVALID, a, b});
        if (!fresh)
            it->second.second = t;
    };
    for (int z = 0; z < depth; ++z) {
        for (int x = 0; x < width; ++x) {
            if (rows[size_t(z)][size_t(x)] != '.')
                continue;
            const std::uint16_t tris[2][3] = {{vertex(x, z), vertex(x, z + 1), vertex(x + 1, z)},
                                              {vertex(x + 1, z), vertex(x, z + 1), vertex(x + 1, z + 1)}};
            for (const auto& t : tris) {
                const std::uint16_t index = mesh.addTriangle(t[0], t[1], t[2]);
                for (int i = 0; i < 3; ++i)
                    addSide(index, t[i], t[(i + 1) % 3]);
            }
        }
    }
    for (const auto& entry : sides)
        mesh.addEdge(entry.second.first, entry.second.second, entry.second.v0, entry.second.v1);
}

#endif

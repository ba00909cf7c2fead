// The memory mesh loader: a loaded mesh read as a mesh file would be.
#include "mesh_fixture.h"
#include "memorymeshloader/nmemorymeshloader.h"
#include <vector>

namespace {

// Checks that a loaded mesh can be read back through nMemoryMeshLoader with the counts, vertices,
// indices and edges that were written into it. The fixture fills one mesh with two groups and
// loads it; the tests open the loader on it by resource name, read into plain vectors and compare
// with values worked out by hand from the fill. A loader is closed before it is opened again,
// since Open on an open loader ends the process. Fatal cases run as death tests, so the exit
// happens in a child process and the parent's mesh and loader stay as they were.
const int COMPONENTS = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0;

// Group 0: vertices 0-99, one triangle and one edge; group 1: vertices
// 100-103, two triangles and two edges. Vertex i sits at (i, i + 0.1,
// i + 0.2) with the normal (0, 0, 1) and the uv (i / 2, i / 4).
void fillMesh(nMesh2* mesh)
{
    mesh->SetVertexComponents(COMPONENTS);
    mesh->SetNumVertices(104);
    mesh->SetNumIndices(9);
    mesh->SetNumEdges(3);
    mesh->SetNumGroups(2);
    // A row holds first vertex, vertex count, first index, index count, first edge and edge count.
    // The ranges follow on from one another and add up to the totals above: 100 + 4 vertices, 3 +
    // 6 indices, 1 + 2 edges.
    const int groups[2][6] = {{0, 100, 0, 3, 0, 1}, {100, 4, 3, 6, 1, 2}};
    for (int g = 0; g < 2; g++) {
        nMeshGroup& group = mesh->Group(g);
        group.SetFirstVertex(groups[g][0]);
        group.SetNumVertices(groups[g][1]);
        group.SetFirstIndex(groups[g][2]);
        group.SetNumIndices(groups[g][3]);
        group.SetFirstEdge(groups[g][4]);
        group.SetNumEdges(groups[g][5]);
    }
    // The sizes and groups are set before this call, and the locks below write into the buffers it
    // makes. A failed ASSERT leaves only this function; the caller goes on.
    ASSERT_TRUE(mesh->CreateEmpty());
    float* v = mesh->LockVertices();
    // The stride of 8 is 3 floats of position, 3 of normal and 2 of uv. Vertex 101 ends in the uv
    // 50.5, 25.25.
    for (int i = 0; i < 104; i++, v += 8) {
        const float f = float(i);
        const float values[8] = {f, f + 0.1f, f + 0.2f, 0.0f, 0.0f, 1.0f, f / 2.0f, f / 4.0f};
        std::copy(values, values + 8, v);
    }
    mesh->UnlockVertices();
    const uint16_t indices[9] = {0, 1, 2, 100, 101, 102, 100, 102, 103};
    std::copy(indices, indices + 9, mesh->LockIndices());
    mesh->UnlockIndices();
    // The first pair names the triangles at the edge, counted over the whole mesh, the second its
    // vertices. Triangles 1 and 2 meet at 100-102, while 101-102 belongs to triangle 1 alone.
    const nMesh2::Edge edges[3] = {{{0, nMesh2::NoFace}, {0, 1}}, {{1, 2}, {100, 102}}, {{1, nMesh2::NoFace}, {101, 102}}};
    std::copy(edges, edges + 3, mesh->LockEdges());
    mesh->UnlockEdges();
}

}  // namespace

class MemoryMeshLoaderTest : public MeshTest
{
protected:
    MemoryMeshLoaderTest()
    {
        mesh = NewMesh("memory_mesh");
        fillMesh(mesh);
        // An ASSERT can't stand in a constructor, so a failure here is recorded but the test body
        // still runs.
        EXPECT_TRUE(mesh->Load());
    }
    ~MemoryMeshLoaderTest() override { mesh->Release(); }

    void Open(int components, nMeshLoader::IndexType type = nMeshLoader::Index32)
    {
        loader.SetFilename("memory_mesh");
        loader.SetIndexType(type);
        loader.SetValidVertexComponents(components);
        ASSERT_TRUE(loader.Open());
    }
    std::vector<float> Vertices(int group)
    {
        // A negative group means the whole mesh. The size follows from the width of the requested
        // components, known once the loader is open: group 1 with Coord alone is 4 x 3 floats, 48
        // bytes.
        const int count = group < 0 ? loader.GetNumVertices() : loader.GetGroup(group).GetNumVertices();
        std::vector<float> out(size_t(count) * size_t(loader.GetVertexWidth()));
        EXPECT_TRUE(loader.ReadVertices(out.data(), int(out.size() * sizeof(float)), group));
        return out;
    }

    nMesh2* mesh = nullptr;
    nMemoryMeshLoader loader;
};

TEST_F(MemoryMeshLoaderTest, TellsTheMeshCountsAndGroups)
{
    Open(COMPONENTS);
    EXPECT_EQ(loader.GetNumGroups(), 2);
    EXPECT_EQ(loader.GetNumVertices(), 104);
    EXPECT_EQ(loader.GetNumIndices(), 9);
    EXPECT_EQ(loader.GetNumTriangles(), 3);
    EXPECT_EQ(loader.GetNumEdges(), 3);
    EXPECT_EQ(loader.GetGroup(1).GetFirstVertex(), 100);
    EXPECT_EQ(loader.GetFileVertexComponents(), COMPONENTS);
    EXPECT_EQ(loader.GetFileVertexWidth(), 8);
}

TEST_F(MemoryMeshLoaderTest, ReadsTheRequestedComponentsInOrder)
{
    struct Case
    {
        int components;
        std::vector<float> vertex101;
    };
    // Left-out components close up, the order stays. The mesh has no Color, so asking for it adds
    // no floats and the third case is 5 wide.
    const Case cases[] = {
        {nMesh2::Coord, {101.0f, 101.1f, 101.2f}},
        {nMesh2::Coord | nMesh2::Uv0, {101.0f, 101.1f, 101.2f, 50.5f, 25.25f}},
        {nMesh2::Normal | nMesh2::Uv0 | nMesh2::Color, {0.0f, 0.0f, 1.0f, 50.5f, 25.25f}},
        {COMPONENTS, {101.0f, 101.1f, 101.2f, 0.0f, 0.0f, 1.0f, 50.5f, 25.25f}},
    };
    for (const Case& c : cases) {
        Open(c.components);
        const int width = int(c.vertex101.size());
        EXPECT_EQ(loader.GetVertexWidth(), width);
        const std::vector<float> group = Vertices(1);
        ASSERT_EQ(group.size(), size_t(4 * width));
        // Vertex 101 is the second of group 1, so its floats start one width in; in the whole mesh
        // they start 101 widths in.
        EXPECT_EQ(std::vector<float>(group.begin() + width, group.begin() + 2 * width), c.vertex101);
        const std::vector<float> all = Vertices(-1);
        EXPECT_EQ(std::vector<float>(all.begin() + 101 * width, all.begin() + 102 * width), c.vertex101);
        loader.Close();
    }
}

TEST_F(MemoryMeshLoaderTest, GroupIndicesStartAtTheGroupsFirstVertex)
{
    Open(nMesh2::Coord, nMeshLoader::Index32);
    std::vector<uint32_t> group(6);
    EXPECT_TRUE(loader.ReadIndices(group.data(), 6 * 4, 1));
    EXPECT_EQ(group, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    std::vector<uint32_t> all(9);
    EXPECT_TRUE(loader.ReadIndices(all.data(), 9 * 4, -1));
    EXPECT_EQ(all, (std::vector<uint32_t>{0, 1, 2, 100, 101, 102, 100, 102, 103}));
    loader.Close();

    Open(nMesh2::Coord, nMeshLoader::Index16);
    std::vector<uint16_t> small(6);
    EXPECT_TRUE(loader.ReadIndices(small.data(), 6 * 2, 1));
    EXPECT_EQ(small, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(MemoryMeshLoaderTest, EdgesFillExactlyTheirBuffer)
{
    // two vertex indices per edge at the index width, and not a byte more
    Open(nMesh2::Coord, nMeshLoader::Index16);
    // Group 1 has two edges, so four values are written and the four behind them are guards.
    // Relative to vertex 100, the edges 100-102 and 101-102 become 0, 2 and 1, 2.
    std::vector<uint16_t> small(4 + 4, 0xBEEF);
    EXPECT_TRUE(loader.ReadEdges(small.data(), 4 * 2, 1));
    EXPECT_EQ(small, (std::vector<uint16_t>{0, 2, 1, 2, 0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF}));
    loader.Close();

    Open(nMesh2::Coord, nMeshLoader::Index32);
    std::vector<uint32_t> wide(6 + 2, 0xDEADBEEF);
    EXPECT_TRUE(loader.ReadEdges(wide.data(), 6 * 4, -1));
    EXPECT_EQ(wide, (std::vector<uint32_t>{0, 1, 100, 102, 101, 102, 0xDEADBEEF, 0xDEADBEEF}));
    // the old size of one index per edge is refused
    EXPECT_EXIT(loader.ReadEdges(wide.data(), 3 * 4, -1), ::testing::ExitedWithCode(1), "bufferSize");
}

TEST_F(MemoryMeshLoaderTest, MisuseIsFatal)
{
    float buffer[12];
    // This has to come before Open: the buffer is the right size, so the missing mesh is what
    // stops the read.
    EXPECT_EXIT(loader.ReadVertices(buffer, sizeof(buffer), 1), ::testing::ExitedWithCode(1), "mesh.isvalid");
    Open(nMesh2::Coord);
    EXPECT_EXIT(loader.Open(), ::testing::ExitedWithCode(1), "!this->mesh.isvalid\\(\\)");
    EXPECT_EXIT(loader.ReadVertices(buffer, 8, 1), ::testing::ExitedWithCode(1), "bufferSize");
    EXPECT_EXIT(loader.ReadIndices(nullptr, 24, 1), ::testing::ExitedWithCode(1), "buffer");
    loader.Close();

    // a name that is no loaded mesh can't be read, nor one of a mesh that died
    for (const char* name : {"0", "no_such_mesh", ""}) {
        nMemoryMeshLoader other;
        other.SetFilename(name);
        EXPECT_EXIT(other.Open(), ::testing::ExitedWithCode(1), "IsLoaded") << name;
    }
    // The fixture still holds the mesh object; being unloaded is enough for the open to be
    // refused.
    mesh->Unload();
    EXPECT_EXIT(Open(nMesh2::Coord), ::testing::ExitedWithCode(1), "IsLoaded");
}

/*
 * Saves a small two-group mesh as text and as binary, loads it back and compares, then feeds
 * damaged files to the loaders and expects a refusal with a logged reason. FillTwoGroups builds
 * the mesh in memory, nMeshWriter writes it, and nMesh2::Load or a loader object reads it. Mesh
 * data is reached through pointers from the Lock calls. The text in log.text tells one kind of
 * failure from another.
 */
#include "mesh_fixture.h"
#include "mesh/nn3d2loader.h"
#include "mesh/nnvx2loader.h"
#include "mesh/nmeshwriter.h"
#include <cstring>

namespace {

// Two groups: a quad (coord, normal, uv0) of 4 vertices and a triangle of 3
// that starts at vertex 4, with two edges in the second group.
void FillTwoGroups(nMesh2* m)
{
    // Coord, normal and uv0 make 3 + 3 + 2 = 8 floats, the stride used below. The group sizes must
    // add up to the totals: 4 + 3 vertices, 6 + 3 indices, 0 + 2 edges.
    m->SetVertexComponents(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0);
    m->SetNumVertices(7);
    m->SetNumIndices(9);
    m->SetNumEdges(2);
    m->SetNumGroups(2);
    m->Group(0).SetNumVertices(4);
    m->Group(0).SetNumIndices(6);
    m->Group(1).SetFirstVertex(4);
    m->Group(1).SetNumVertices(3);
    m->Group(1).SetFirstIndex(6);
    m->Group(1).SetNumIndices(3);
    m->Group(1).SetNumEdges(2);
    // The counts must be set by now, since the buffers locked below are made from them. A failed
    // ASSERT leaves this helper only, not the calling test.
    ASSERT_TRUE(m->CreateEmpty());
    float* v = m->LockVertices();
    for (int i = 0; i < 7; i++) {
        // 1/3 has no exact binary form, so a text file with too few digits would fail the byte
        // comparison later.
        const float vertex[8] = {float(i), float(i) * 0.5f, -float(i), 0, 1, 0, 0.125f * float(i), 1.0f / 3.0f};
        std::memcpy(v + i * 8, vertex, sizeof(vertex));
    }
    m->UnlockVertices();
    // Indices count from the start of the mesh, so the second group uses 4, 5, 6 and not 0, 1, 2.
    const uint16_t idx[9] = {0, 1, 2, 0, 2, 3, 4, 5, 6};
    std::memcpy(m->LockIndices(), idx, sizeof(idx));
    m->UnlockIndices();
    nMesh2::Edge* e = m->LockEdges();
    // Faces also count over the whole mesh: 2 is the third triangle. NoFace marks an edge with a
    // face on one side only.
    e[0] = nMesh2::Edge{{2, nMesh2::NoFace}, {4, 5}};
    e[1] = nMesh2::Edge{{2, nMesh2::NoFace}, {5, 6}};
    m->UnlockEdges();
    // Comes after the vertices are written, because the boxes are worked out from them.
    m->UpdateGroupBoundingBoxes();
    ASSERT_TRUE(m->Load());
}

void ExpectSameMesh(nMesh2* a, nMesh2* b)
{
    // Counts are asserted first: the loops and memcmp calls below take their sizes from a and
    // would read past the end of a smaller b.
    ASSERT_EQ(a->GetVertexComponents(), b->GetVertexComponents());
    ASSERT_EQ(a->GetNumVertices(), b->GetNumVertices());
    ASSERT_EQ(a->GetNumIndices(), b->GetNumIndices());
    ASSERT_EQ(a->GetNumEdges(), b->GetNumEdges());
    ASSERT_EQ(a->GetNumGroups(), b->GetNumGroups());
    for (int i = 0; i < a->GetNumGroups(); i++) {
        EXPECT_EQ(a->Group(i).GetFirstVertex(), b->Group(i).GetFirstVertex());
        EXPECT_EQ(a->Group(i).GetNumIndices(), b->Group(i).GetNumIndices());
        EXPECT_EQ(a->Group(i).GetNumEdges(), b->Group(i).GetNumEdges());
        EXPECT_TRUE(a->Group(i).GetBoundingBox().vmax.isequal(b->Group(i).GetBoundingBox().vmax, 0.0f));
    }
    const size_t floats = size_t(a->GetNumVertices() * a->GetVertexWidth());
    EXPECT_EQ(std::memcmp(a->LockVertices(), b->LockVertices(), floats * sizeof(float)), 0);
    a->UnlockMutex();
    b->UnlockMutex();
    // Two bytes for each 16-bit index.
    EXPECT_EQ(std::memcmp(a->LockIndices(), b->LockIndices(), size_t(a->GetNumIndices()) * 2), 0);
    a->UnlockMutex();
    b->UnlockMutex();
    EXPECT_EQ(std::memcmp(a->LockEdges(), b->LockEdges(), size_t(a->GetNumEdges()) * sizeof(nMesh2::Edge)), 0);
    a->UnlockEdges();
    b->UnlockEdges();
}

}

using MeshFileTest = MeshFixture;

TEST_F(MeshFileTest, RoundTripThroughBothFormsAnyExtensionCase)
{
    nMesh2* original = NewMesh("original");
    FillTwoGroups(original);
    // Group 1 holds vertices 4 to 6 at (i, i/2, -i), so its smallest corner is (4, 2, -6).
    EXPECT_TRUE(original->Group(1).GetBoundingBox().vmin.isequal(vector3(4, 2, -6), 0.0f));
    // The extension chooses the format, and upper case must choose the same one.
    for (const char* name : {"two.n3d2", "two.nvx2", "TWO.N3D2"}) {
        std::string path = Path(name);
        ASSERT_TRUE(nMeshWriter::Save(original, path.c_str())) << name;
        nMesh2* copy = NewMesh(name);
        copy->SetFilename(path.c_str());
        ASSERT_TRUE(copy->Load()) << name << "\n" << log.text;
        ExpectSameMesh(original, copy);
    }
}

TEST_F(MeshFileTest, LoaderHandsOutTheRequestedComponentsOfOneGroup)
{
    nMesh2* original = NewMesh("original");
    FillTwoGroups(original);
    std::string path = Path("two.nvx2");
    ASSERT_TRUE(nMeshWriter::Save(original, path.c_str()));
    nNvx2Loader loader;
    loader.SetFilename(path.c_str());
    // The mesh stores 16-bit indices; the loader widens them, so idx below is uint32_t.
    loader.SetIndexType(nMeshLoader::Index32);
    // The result is what both sides have: the file lacks colour and its normals are not asked for,
    // leaving coord and uv0, 3 + 2 = 5 floats.
    loader.SetValidVertexComponents(nMesh2::Coord | nMesh2::Uv0 | nMesh2::Color);
    ASSERT_TRUE(loader.Open());
    EXPECT_EQ(loader.GetVertexComponents(), nMesh2::Coord | nMesh2::Uv0);
    EXPECT_EQ(loader.GetVertexWidth(), 5);
    EXPECT_EQ(loader.GetNumTriangles(), 3);
    float v[3 * 5];
    ASSERT_TRUE(loader.ReadVertices(v, sizeof(v), 1));
    // The first vertex of group 1 is vertex 4: x = 4, then u = 0.125 * 4 = 0.5 right after the
    // position, as the normal is skipped.
    EXPECT_FLOAT_EQ(v[0], 4.0f);
    EXPECT_FLOAT_EQ(v[3], 0.5f);
    EXPECT_FLOAT_EQ(v[4], 1.0f / 3.0f);
    // One float too small for three vertices, so the read must be refused.
    EXPECT_FALSE(loader.ReadVertices(v, sizeof(v) - 4, 1));
    uint32_t idx[3];
    ASSERT_TRUE(loader.ReadIndices(idx, sizeof(idx), 1));
    // The loader counts from the group's first vertex, turning 4, 5, 6 into 0, 1, 2.
    EXPECT_EQ(idx[0], 0u);
    EXPECT_EQ(idx[2], 2u);
    nMesh2::Edge edges[2];
    ASSERT_TRUE(loader.ReadEdges(edges, sizeof(edges), 1));
    // Edge (5, 6) becomes (1, 2) in the same way, while NoFace must come through unchanged.
    EXPECT_EQ(edges[1].vIndex[0], 1);
    EXPECT_EQ(edges[1].fIndex[1], nMesh2::NoFace);
    loader.Close();
}

TEST_F(MeshFileTest, MalformedTextMeshesAreRefusedWithTheReason)
{
    const std::string head = "type n3d2\nnumgroups 1\nnumvertices 3\nnumtris 1\nnumedges 0\nvertexcomps coord\ng 0 3 0 1 0 0\n";
    const std::string verts = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Case { const char* what; std::string text; const char* reason; };
    const Case cases[] = {
        {"no type", "numgroups 1\n", "must begin with 'type n3d2'"},
        {"unknown keyword", head + verts + "t 0 1 2\nfoo 1\n", "line 12: unknown keyword 'foo'"},
        {"index out of range", head + verts + "t 0 1 3\n", "index out of range"},
        {"short vertex", head + "v 0 0\n", "one float per component"},
        {"missing triangle", head + verts, "does not match the counts"},
        {"bad component", "type n3d2\nvertexcomps coord wobble\n", "unknown vertex component 'wobble'"},
        {"group past the end", "type n3d2\nnumgroups 1\nnumvertices 3\nnumtris 1\nnumedges 0\nvertexcomps coord\ng 0 4 0 1 0 0\n" + verts + "t 0 1 2\n", "group out of range"},
        {"edge face out of range", "type n3d2\nnumgroups 1\nnumvertices 3\nnumtris 1\nnumedges 1\nvertexcomps coord\ng 0 3 0 1 0 1\n" + verts + "t 0 1 2\ne 0 1 0 1\n", "edge face out of range"},
    };
    for (const Case& c : cases) {
        std::string path = Path("bad.n3d2");
        WriteFile(path, c.text);
        // Without this a message from an earlier case could satisfy the search.
        log.text.clear();
        nN3d2Loader loader;
        loader.SetFilename(path.c_str());
        EXPECT_FALSE(loader.Open()) << c.what;
        EXPECT_NE(log.text.find("nN3d2Loader: '" + path + "': "), std::string::npos) << c.what << ": " << log.text;
        EXPECT_NE(log.text.find(c.reason), std::string::npos) << c.what << ": " << log.text;
    }
}

TEST_F(MeshFileTest, MalformedBinaryMeshesAndMissingFilesLeaveTheMeshUnloaded)
{
    nMesh2* original = NewMesh("original");
    FillTwoGroups(original);
    std::string good;
    nMeshWriter::WriteNvx2(original, good);
    std::string huge = good;
    huge[8] = '\xFF';  // vertex count far beyond the data
    // Each entry spoils one thing: the last 3 bytes, the leading four characters, the vertex
    // count, or just the extension of intact data.
    const std::pair<const char*, std::string> files[] = {
        {"truncated.nvx2", good.substr(0, good.size() - 3)},
        {"magic.nvx2", "NVX3" + good.substr(4)},
        {"huge.nvx2", huge},
        {"mesh.obj", good},
    };
    for (const auto& f : files) {
        std::string path = Path(f.first);
        WriteFile(path, f.second);
        nMesh2* m = NewMesh(f.first);
        m->SetFilename(path.c_str());
        EXPECT_FALSE(m->Load()) << f.first;
        EXPECT_FALSE(m->IsLoaded());
        EXPECT_EQ(m->GetNumGroups(), 0);
        // The log is not cleared between rounds, but the path in the message ties it to this file.
        EXPECT_NE(log.text.find("nMesh2: can't load '" + path + "'"), std::string::npos) << f.first;
    }
    nMesh2* missing = NewMesh("missing");
    missing->SetFilename(Path("nothere.n3d2").c_str());
    EXPECT_FALSE(missing->Load());
    EXPECT_NE(log.text.find("file not found"), std::string::npos);
}

TEST_F(MeshFileTest, GroupsGoOnlyIntoAMeshWithoutGroups)
{
    // The second SetNumGroups ends the process, so EXPECT_EXIT runs the block in a child process
    // and checks its exit code and error output.
    EXPECT_EXIT(
        {
            nMesh2* m = NewMesh("twice");
            m->SetNumGroups(1);
            m->SetNumGroups(1);
        },
        ::testing::ExitedWithCode(1), "already has groups");
}

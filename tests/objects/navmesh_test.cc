// Navigation-mesh files: the four forms reaching the mesh alike, broken
// files refused with the file's name, and the demo's Yard mesh.
#include "ZRV_AI_NavMeshFile.h"
#include "ailib/AI_NavigationMesh.h"
#include "ailib/AI_PathFollower.h"
#include "file/nfilepackage.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Keeps what the kernel reports, so the tests can check the exact wording: printed lines run
// together in one string, boxes are kept one by one in the order they came.
class NavLog : public nLogHandler
{
public:
    // Adds no separator; the text searched for in the log brings its own line ends.
    void Print(const char* text) override { log += text; }
    void Message(const char* text) override { boxes.push_back(text); }
    // Joined as "title: text", the form in which the tests expect the mesh's own warnings, such as
    // "AI Message: Unknown vertex number!".
    void WarningBox(const char* title, const char* text) override { boxes.push_back(std::string(title) + ": " + text); }
    std::string log;
    std::vector<std::string> boxes;
};

// A 10 x 10 m room with a 2 x 2 m pillar in the middle; edges as the mesh
// takes them: first triangle, second triangle, first vertex, second vertex.
struct Room
{
    // Vertices 0 to 3 are the corners of the room and 4 to 7 those of the pillar, in the same
    // order round, so corner n of the room faces n + 4 of the pillar.
    std::vector<std::array<float, 3>> vertices{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10},
                                               {4, 0, 4}, {6, 0, 4}, {6, 0, 6}, {4, 0, 6}};
    // A ring of two triangles per side of the room. Nothing covers the square between vertices 4
    // and 7, which makes the pillar a hole.
    std::vector<std::array<int, 3>> triangles{{0, 4, 5}, {0, 5, 1}, {1, 5, 6}, {1, 6, 2},
                                              {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
    // 65535 stands for "no triangle". The first four edges are the room's walls, the next four the
    // pillar's, the last eight lie between two triangles: {0, 1, 0, 5} joins triangles 0 and 1
    // along vertices 0 and 5. The sum must fit: 8 triangles have 24 sides, which are 8 border
    // edges and 8 shared ones counted twice.
    std::vector<std::array<int, 4>> edges{{1, 65535, 1, 0}, {3, 65535, 2, 1}, {5, 65535, 3, 2}, {7, 65535, 0, 3},
                                          {0, 65535, 4, 5}, {2, 65535, 5, 6}, {4, 65535, 6, 7}, {6, 65535, 7, 4},
                                          {0, 1, 0, 5},     {1, 2, 5, 1},     {2, 3, 1, 6},     {3, 4, 6, 2},
                                          {4, 5, 2, 7},     {5, 6, 7, 3},     {6, 7, 3, 4},     {7, 0, 4, 0}};
};

// Little-endian values in a row, for the binary forms.
class Bytes
{
public:
    Bytes& i32(std::int32_t v) { return raw(&v, 4); }
    Bytes& u16(std::uint16_t v) { return raw(&v, 2); }
    Bytes& f32(float v) { return raw(&v, 4); }
    // Writes the characters without the closing zero, as a file's magic needs it.
    Bytes& text(const char* s) { return raw(s, std::strlen(s)); }
    std::string data;

private:
    // Returning the object lets the values be written as one chain in file order. No padding is
    // put between them.
    Bytes& raw(const void* p, size_t n)
    {
        data.append(static_cast<const char*>(p), n);  // the test hosts are little-endian
        return *this;
    }
};

// The text form: each block is led by its count on a line of its own, and each element takes one
// line. The edges keep the order the mesh uses, triangles before vertices.
std::string cenm(const Room& r)
{
    std::string s = std::to_string(r.vertices.size()) + "\n";
    for (const auto& v : r.vertices)
        s += std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + "\n";
    s += std::to_string(r.triangles.size()) + "\n";
    for (const auto& t : r.triangles)
        s += std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) + "\n";
    s += std::to_string(r.edges.size()) + "\n";
    for (const auto& e : r.edges)
        s += std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]) + " " +
             std::to_string(e[3]) + "\n";
    return s;
}

// The compact binary form. Counts and edge values take 32 bits and triangle indices 16; the room's
// edge {1, 65535, 1, 0} is written as 1, 0, 1, -1.
std::string cinm(const Room& r)
{
    Bytes b;
    b.i32(std::int32_t(r.vertices.size()));
    for (const auto& v : r.vertices)
        b.f32(v[0]).f32(v[1]).f32(v[2]);
    b.i32(std::int32_t(r.triangles.size()));
    for (const auto& t : r.triangles)
        b.u16(std::uint16_t(t[0])).u16(std::uint16_t(t[1])).u16(std::uint16_t(t[2]));
    b.i32(std::int32_t(r.edges.size()));
    for (const auto& e : r.edges)  // stored as vertices first, "no triangle" as -1
        b.i32(e[2]).i32(e[3]).i32(e[0] == 65535 ? -1 : e[0]).i32(e[1] == 65535 ? -1 : e[1]);
    return b.data;
}

// The engine's text mesh. The components and the number of groups can be varied to make files that
// are valid meshes but no navigation meshes.
std::string n3d2(const Room& r, const char* components = "coord", int groups = 1)
{
    std::string s = "type n3d2\nnumgroups " + std::to_string(groups) + "\nnumvertices " +
                    std::to_string(r.vertices.size()) + "\nnumtris " + std::to_string(r.triangles.size()) +
                    "\nnumedges " + std::to_string(r.edges.size()) + "\nvertexcomps " + components + "\n";
    // The vertex lines must hold as many numbers as the components announce, so a normal adds
    // three more to each.
    const bool normals = std::strstr(components, "normal") != nullptr;
    // Every group covers the whole room: 8 vertices, 8 triangles and 16 edges, each counted from
    // 0. These numbers are fixed and fit the Room as it is declared.
    for (int g = 0; g < groups; ++g)
        s += "g 0 8 0 8 0 16\n";
    for (const auto& v : r.vertices)
        s += "v " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) +
             (normals ? " 0 1 0\n" : "\n");
    for (const auto& t : r.triangles)
        s += "t " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) + "\n";
    for (const auto& e : r.edges)
        s += "e " + std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]) + " " +
             std::to_string(e[3]) + "\n";
    return s;
}

std::string nvx2(const Room& r)
{
    Bytes b;
    // A header of 28 bytes, followed by one group of 24, so the vertices begin at byte 52. The
    // counts are written out as numbers and must be changed together with the Room.
    b.text("NVX2").i32(1).i32(8).i32(3).i32(8).i32(16).i32(1);
    b.i32(0).i32(8).i32(0).i32(8).i32(0).i32(16);
    for (const auto& v : r.vertices)
        b.f32(v[0]).f32(v[1]).f32(v[2]);
    for (const auto& t : r.triangles)
        b.u16(std::uint16_t(t[0])).u16(std::uint16_t(t[1])).u16(std::uint16_t(t[2]));
    // Unlike the compact form, this one stores edges as 16-bit values in the mesh's own order,
    // with 65535 left as it is.
    for (const auto& e : r.edges)
        b.u16(std::uint16_t(e[0])).u16(std::uint16_t(e[1])).u16(std::uint16_t(e[2])).u16(std::uint16_t(e[3]));
    return b.data;
}

// Gives each test a kernel with a collecting log and a temporary folder that is reached through
// the "navtmp:" assign.
class NavMeshFileTest : public ::testing::Test
{
protected:
    NavMeshFileTest()
    {
        // The kernel is a member and so already exists when this body runs.
        nfilepackage();
        ks.SetLogHandler(&log);
        // mkdtemp() writes the folder's final name over the X's, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/zrv_navmesh_XXXXXX";
        // The closing slash is needed because put() simply appends the file name.
        root = std::string(mkdtemp(pattern)) + "/";
        nFileServer2::Instance()->SetAssign("navtmp", root.c_str());
    }
    ~NavMeshFileTest() override
    {
        ks.SetLogHandler(nullptr);
        std::filesystem::remove_all(root);
    }

    // Writes the file into the temp folder; answers its name under "navtmp:".
    std::string put(const std::string& name, const std::string& content)
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anyone loads it. Binary mode keeps the bytes of the compact forms unchanged.
        std::ofstream(root + name, std::ios::binary) << content;
        return "navtmp:" + name;
    }
    // The reason line and the box of a refused file.
    void expectRefused(const std::string& file, const std::string& reason)
    {
        EXPECT_NE(log.log.find("ZRV_AI_NavMeshFile: '" + file + "': " + reason), std::string::npos) << log.log;
        // Leaves this helper alone, not the calling test, and keeps back() from being called on an
        // empty list.
        ASSERT_FALSE(log.boxes.empty());
        EXPECT_EQ(log.boxes.back(), "ZRV_AI_Space: Can't open navigation mesh '" + file + "'\n");
    }

    // Declared before the kernel, so it is destroyed after it; the kernel holds its address as log
    // handler.
    NavLog log;
    nKernelServer ks;
    std::string root;
    AI_NavigationMesh mesh;
};

TEST_F(NavMeshFileTest, EveryFormFillsTheMeshAlike)
{
    const Room room;
    const std::pair<const char*, std::string> forms[] = {
        {"room.cenm", cenm(room)}, {"room.cinm", cinm(room)}, {"room.n3d2", n3d2(room)}, {"room.nvx2", nvx2(room)}};
    for (const auto& [name, content] : forms) {
        SCOPED_TRACE(name);
        // A new mesh for each form, so the counts can't include elements of the form before.
        AI_NavigationMesh m;
        ASSERT_TRUE(ZRV_AI_NavMeshFile::load(put(name, content).c_str(), m)) << log.log;
        EXPECT_EQ(m.getVertexCount(), 8);
        EXPECT_EQ(m.getTriangleCount(), 8);
        EXPECT_EQ(m.getEdgeCount(), 16);
        // Every edge in place: the border loops close and the mesh builds.
        ASSERT_TRUE(m.build());
        // This point lies on the edge that triangles 5 and 6 share, so either may be the answer;
        // the test just asks that there is one.
        EXPECT_NE(m.findTriangle(vector3(2, 0, 8)), nullptr);
        EXPECT_EQ(m.findTriangle(vector3(5, 0, 5)), nullptr);  // the pillar
        // The straight way at x = 5 from z = 2 to z = 8 runs through the pillar, which reaches
        // from 4 to 6 on both axes.
        EXPECT_FALSE(m.isAccessible(vector3(5, 0, 2), vector3(5, 0, 8)));
    }
    // Checks the boxes only, because the compact form prints its triangles to the log even when
    // all is well.
    EXPECT_TRUE(log.boxes.empty());
}

// Stored (0, 1, 0, -1): vertices first, then the triangles, -1 for none.
TEST_F(NavMeshFileTest, CompactEdgesAreReorderedAndTrianglesLogged)
{
    Bytes b;
    b.i32(3).f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(0).f32(1);
    b.i32(1).u16(0).u16(1).u16(2);
    b.i32(1).i32(0).i32(1).i32(0).i32(-1);
    ASSERT_TRUE(ZRV_AI_NavMeshFile::load(put("one.cinm", b.data).c_str(), mesh));
    const AI_NavTriangle* t = mesh.getTriangle(0);
    // Slot 0 of a triangle holds the edge between its vertices 0 and 1. If the four stored values
    // were taken without reordering, vertices and triangles would change places here.
    const AI_NavEdge* e = t->edges[0];
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->triangleA, t);
    EXPECT_EQ(e->triangleB, nullptr);
    EXPECT_EQ(e->vertex0, t->vertices[0]);
    EXPECT_EQ(e->vertex1, t->vertices[1]);
    EXPECT_NE(log.log.find("0, 1, 2\n"), std::string::npos);

    // The text form logs nothing of its triangles and may have no edges.
    log.log.clear();
    AI_NavigationMesh text;
    // The closing 0 is the edge count. It must be there even when no edges follow, or the file
    // counts as cut off.
    ASSERT_TRUE(ZRV_AI_NavMeshFile::load(put("one.cenm", "3\n0 0 0\n1 0 0\n0 0 1\n1\n0 1 2\n0\n").c_str(), text));
    EXPECT_EQ(text.getEdgeCount(), 0);
    EXPECT_EQ(log.log, "");
}

// "%i" numbers: hex and octal prefixes count, -1 stands for no triangle.
TEST_F(NavMeshFileTest, TextNumbersTakeCsIntegerForms)
{
    // "0x1" is the triangle count 1, "01" and "02" are octal 1 and 2. The edge line names triangle
    // 0, no second triangle, and vertices 0 and 1. Coordinates may have an exponent, a sign, or no
    // digit before the point.
    const char* text = "3\n0 0 0\n1.5e0 0 0\n+0 0 .5\n0x1\n0 01 02\n1\n0 -1 0 1\n";
    ASSERT_TRUE(ZRV_AI_NavMeshFile::load(put("forms.cenm", text).c_str(), mesh)) << log.log;
    EXPECT_EQ(mesh.getTriangleCount(), 1);
    EXPECT_EQ(mesh.getTriangle(0)->edges[0]->triangleB, nullptr);
    EXPECT_FLOAT_EQ(mesh.getTriangle(0)->vertices[1]->position.x, 1.5f);
}

TEST_F(NavMeshFileTest, BrokenTextFilesAreRefusedWithTheirReason)
{
    // Each file breaks one rule. Counts end at 65534 because 65535 marks a missing triangle. "08"
    // fails since 8 is no octal digit, and "1.5" because the whole word must be an integer. Cut to
    // 16 bits, 65538 would turn into 2, a valid vertex, so the range has to be checked before the
    // value is narrowed. For an edge -1 is allowed but -2 is not.
    const struct
    {
        const char* content;
        const char* reason;
    } cases[] = {
        {"", "the file ends before the vertex count"},
        {"3\n0 0 0\n1 0 0\n", "the file ends before vertex 2"},
        {"3\n0 0 0\n1 0 0\n0 0 1\n1\n0 1 2\n", "the file ends before the edge count"},
        {"-1\n", "vertex count -1 is outside 0 to 65534"},
        {"65535\n", "vertex count 65535 is outside 0 to 65534"},
        {"99999999999999999999\n", "line 1: '99999999999999999999' is not a number for the vertex count"},
        {"2\n0 0 0\n1 0 zero\n", "line 3: 'zero' is not a number for vertex 1"},
        {"3\n0 0 0\n1 0 0\n0 0 1\n1\n0 1 08\n", "line 6: '08' is not a number for triangle 0"},
        {"3\n0 0 0\n1 0 0\n0 0 1\n1\n0 1 1.5\n", "line 6: '1.5' is not a number for triangle 0"},
        {"3\n0 0 0\n1 0 0\n0 0 1\n1\n0 1 65538\n", "triangle 0: index 65538 does not fit 16 bits"},
        {"3\n0 0 0\n1 0 0\n0 0 1\n1\n0 1 2\n1\n0 -2 0 1\n", "edge 0: index -2 does not fit 16 bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // Empties the log in place. The kernel keeps pointing to the same object, so the handler
        // needn't be set again.
        log = NavLog();
        AI_NavigationMesh m;
        const std::string file = put("bad.cenm", c.content);
        EXPECT_FALSE(ZRV_AI_NavMeshFile::load(file.c_str(), m));
        expectRefused(file, c.reason);
        EXPECT_EQ(m.getVertexCount(), 0);  // nothing reaches the mesh from a file that does not parse
    }
}

TEST_F(NavMeshFileTest, BrokenCompactFilesAreRefusedWithTheirReason)
{
    const std::string room = cinm(Room());
    // Where the edge count starts: 4 bytes of count, 8 vertices of 12 bytes, 4 bytes of count and
    // 8 triangles of 6 bytes, 152 in all. Cutting the file there removes the edge count and
    // everything after it.
    const size_t edgeBlock = 4 + 8 * 12 + 4 + 8 * 6;
    Bytes hugeCount, wideEdge;
    // Nothing follows this count, yet the reason expected is its range: the count is checked
    // before its block is looked for.
    hugeCount.i32(0x7fffffff);
    wideEdge.i32(3).f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(0).f32(1).i32(1).u16(0).u16(1).u16(2);
    // The compact form has 32 bits for a triangle number, so 70000 can be stored there. Cut to 16
    // bits it would pass as 4464.
    wideEdge.i32(1).i32(0).i32(1).i32(70000).i32(-1);
    const struct
    {
        // The cut after 50 bytes falls into the vertex block, which runs from byte 4 to 100; the
        // one that drops the last byte leaves the final edge incomplete.
        std::string content;
        const char* reason;
    } cases[] = {
        {"", "the file ends before the vertex count"},
        {room.substr(0, 50), "the file ends inside the vertex block (8 announced)"},
        {room.substr(0, edgeBlock), "the file ends before the edge count"},
        {room.substr(0, room.size() - 1), "the file ends inside the edge block (16 announced)"},
        {hugeCount.data, "vertex count 2147483647 is outside 0 to 65534"},
        {wideEdge.data, "edge 0: index 70000 does not fit 16 bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        log = NavLog();
        AI_NavigationMesh m;
        const std::string file = put("bad.cinm", c.content);
        EXPECT_FALSE(ZRV_AI_NavMeshFile::load(file.c_str(), m));
        expectRefused(file, c.reason);
        EXPECT_EQ(m.getVertexCount(), 0);
    }
}

// Indices the mesh does not know: its own box and a log line, and the rest is read.
TEST_F(NavMeshFileTest, ElementsTheMeshRejectsAreSkipped)
{
    Room unknownVertex, unknownTriangle, fourthEdge;
    // The room has vertices and triangles 0 to 7. An 8 fits 16 bits, so it passes the parser and
    // is first noticed by the mesh.
    unknownVertex.triangles[2][1] = 8;
    unknownTriangle.edges[3][0] = 8;
    // Triangle 0 has its three edges already, so this additional one finds no free slot. The mesh
    // still counts it: 17 edges, not 16.
    fourthEdge.edges.push_back({0, 65535, 0, 4});
    const struct
    {
        std::string file;
        const char* warning;
        const char* skipped;
        // An edge count of -1 means that it isn't compared.
        int triangles, edges;
    } cases[] = {
        {put("v.cenm", cenm(unknownVertex)), "AI Message: Unknown vertex number!", "triangle 2", 7, -1},
        {put("v.cinm", cinm(unknownVertex)), "AI Message: Unknown vertex number!", "triangle 2", 7, -1},
        {put("t.cenm", cenm(unknownTriangle)), "AI Message: Unknown triangle number!", "edge 3", 8, 15},
        {put("e.cinm", cinm(fourthEdge)), "AI Message: Too many edges for one triangle!", "edge 16", 8, 17},  // it stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        log = NavLog();
        AI_NavigationMesh m;
        EXPECT_TRUE(ZRV_AI_NavMeshFile::load(c.file.c_str(), m));
        ASSERT_FALSE(log.boxes.empty());
        // rfind() from position 0 can match at the start only, so this asks whether the box begins
        // with the warning.
        EXPECT_EQ(log.boxes[0].rfind(c.warning, 0), 0u) << log.boxes[0];
        // A rejected element must not turn into a refused file: load() answers true and the other
        // elements are kept.
        EXPECT_EQ(log.log.find("Can't open navigation mesh"), std::string::npos);
        EXPECT_NE(log.log.find("ZRV_AI_NavMeshFile: '" + c.file + "': " + c.skipped +
                               " is rejected by the navigation mesh, skipped\n"),
                  std::string::npos)
            << log.log;
        EXPECT_EQ(m.getVertexCount(), 8);
        EXPECT_EQ(m.getTriangleCount(), c.triangles);
        if (c.edges >= 0) {
            EXPECT_EQ(m.getEdgeCount(), c.edges);
        }
    }
}

TEST_F(NavMeshFileTest, EngineMeshesMustBeBareSingleGroupMeshes)
{
    const Room room;
    // "coord normal" makes 3 + 3 = 6 floats per vertex where a navigation mesh has 3. The 60 bytes
    // of the short file end inside the first vertex, which starts at byte 52. The missing file
    // gets the same reason as the short one, since both fail in the mesh loader.
    const struct
    {
        std::string file;
        const char* reason;
    } cases[] = {
        {put("normals.n3d2", n3d2(room, "coord normal")), "not a navigation mesh: its vertices hold 6 floats"},
        {put("groups.n3d2", n3d2(room, "coord", 2)), "not a navigation mesh: it has 2 groups, not one"},
        {put("short.nvx2", nvx2(room).substr(0, 60)), "the mesh loader can't read it"},
        {"navtmp:missing.n3d2", "the mesh loader can't read it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        log = NavLog();
        AI_NavigationMesh m;
        EXPECT_FALSE(ZRV_AI_NavMeshFile::load(c.file.c_str(), m));
        expectRefused(c.file, c.reason);
    }
}

TEST_F(NavMeshFileTest, MissingFilesAndUnknownExtensionsAreRefused)
{
    for (const char* file : {"navtmp:missing.cenm", "navtmp:missing.cinm"}) {
        log = NavLog();
        EXPECT_FALSE(ZRV_AI_NavMeshFile::load(file, mesh));
        expectRefused(file, "the file can't be read");
    }
    // The extension is compared exactly.
    const std::string upper = put("room.CINM", cinm(Room()));
    // The first file exists and has valid content, the other two were never written. All three get
    // the same message, so the extension is judged before the file is read.
    for (const std::string& file : {upper, std::string("navtmp:room.obj"), std::string("navtmp:room")}) {
        log = NavLog();
        EXPECT_FALSE(ZRV_AI_NavMeshFile::load(file.c_str(), mesh));
        // Exactly one box: an unknown extension is not reported a second time as a mesh that can't
        // be opened.
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0], "Unknown mesh file: " + file + "!");
    }
    // All these loads went into the same mesh, so one that left something behind would show here.
    EXPECT_EQ(mesh.getVertexCount(), 0);
}

TEST_F(NavMeshFileTest, TheYardMeshCoversTheFloorAroundTheObstacles)
{
    // The path is joined to the macro by the compiler, which works because the macro is a string
    // literal.
    nFileServer2::Instance()->SetAssign("levels", ZRV_DEMO_TREE "/levels/");
    ASSERT_TRUE(ZRV_AI_NavMeshFile::load("levels:yard.cenm", mesh)) << log.log;
    ASSERT_TRUE(mesh.build());
    EXPECT_TRUE(log.boxes.empty());
    for (const vector3& floor : {vector3(0, 0, 5), vector3(-9.5f, 0, -9.5f), vector3(9.9f, 0, 9.9f),
                                 vector3(-7, 0, -9.5f), vector3(4.5f, 0, 0)})
        EXPECT_NE(mesh.findTriangle(floor), nullptr) << floor.x << ", " << floor.z;
    // The middle wall, a crate, the stacked crates, a barrel, the ramp, the exit alcove's wall.
    for (const vector3& blocked : {vector3(0, 0, -3), vector3(0, 0, -6), vector3(-4.2f, 0, 0.5f),
                                   vector3(8.5f, 0, 2), vector3(-7, 0, -7), vector3(5, 0, -7)})
        EXPECT_EQ(mesh.findTriangle(blocked), nullptr) << blocked.x << ", " << blocked.z;
    // Along z = 9 the floor is free from one side to the other, while the next check crosses the
    // middle wall at z = -3.
    EXPECT_TRUE(mesh.isAccessible(vector3(-9.5f, 0, 9), vector3(9.5f, 0, 9)));
    EXPECT_FALSE(mesh.isAccessible(vector3(0, 0, -2), vector3(0, 0, -4)));

    // A guard of half a metre finds its way round the middle wall.
    mesh.setWideAgents(true);
    AI_PathFollower follower;
    // Start and goal lie on the two sides of the middle wall, the pair that was just found to have
    // no straight way. Start, goal and radius must all be set before findPath() uses them.
    follower.setStart(vector3(0, 0, -2));
    follower.setGoal(vector3(0, 0, -4));
    follower.setRadius(0.5f);
    ASSERT_TRUE(mesh.findPath(follower));
    nArray<vector3> waypoints;
    follower.getWaypoints(waypoints);
    // Start and goal alone would be two waypoints, a straight line. More than two means that the
    // path bends round the wall.
    EXPECT_GT(waypoints.Size(), 2);
    // Keeping a distance for the agent's radius must not push a waypoint off the mesh.
    for (int i = 0; i < waypoints.Size(); ++i)
        EXPECT_NE(mesh.findTriangle(waypoints[i]), nullptr) << i;
    follower.clearTemporary();
}

}  // namespace

/*
 * Registers triangle meshes under string ids in the ODE server and checks sharing, reference
 * counts, copying and refusal of bad input. NewTriMesh either takes arrays directly or passes a
 * file name to the installed reader, which fills the mesh through SetData. Geoms then look a mesh
 * up by its id, so it must be registered before SetTriMesh is called. The mesh reader is static
 * and lastRead is global, so the fixture resets both around each test.
 */
#include "ode_fixture.h"
#include "ode/nopendeserver.h"
#include "ode/nopendespheregeom.h"
#include "ode/nopendetrimeshgeom.h"
#include <memory>
#include <vector>

namespace {

// A 4 x 4 floor at y = 0 in arrays the test owns.
struct FloorArrays
{
    std::vector<float> coords{-2, 0, -2, 2, 0, -2, 2, 0, 2, -2, 0, 2};
    // Both triangles wind so that their normals point up: for 0, 2, 1 the edges (4, 0, 4) and (4,
    // 0, 0) have the cross product (0, 16, 0).
    std::vector<uint32_t> indices{0, 2, 1, 0, 3, 2};
};

struct ReaderCall
{
    std::string file;
    int group = -1;
    nMeshLoader* loader = nullptr;
    int calls = 0;
};
// The reader is a plain function pointer without a user data argument, so it can only report its
// call through a global.
ReaderCall lastRead;

bool floorReader(const char* file, int group, nMeshLoader* loader, nOpendeTriMesh* mesh)
{
    lastRead.file = file;
    lastRead.group = group;
    lastRead.loader = loader;
    lastRead.calls++;
    // These arrays die on return, so SetData must have finished with them by then.
    FloorArrays floor;
    return mesh->SetData(floor.coords.data(), 4, floor.indices.data(), 6);
}

bool failingReader(const char*, int, nMeshLoader*, nOpendeTriMesh*)
{
    return false;
}

}  // namespace

class OdeTriMeshTest : public OdeTest
{
protected:
    OdeTriMeshTest()
    {
        server = New<nOpendeServer>("nopendeserver", "/sys/servers/ode");
        lastRead = ReaderCall();
    }
    ~OdeTriMeshTest() override { nOpendeServer::SetMeshReader(nullptr); }

    nOpendeTriMesh* RegisterFloor(const char* id)
    {
        FloorArrays floor;
        return server->NewTriMesh(id, floor.coords.data(), 4, floor.indices.data(), 6);
    }

    // Contacts of a unit ball resting 0.1 deep in a tri-mesh geom.
    int BallContacts(nOpendeTriMeshGeom* mesh)
    {
        auto* ball = NewGeom<nOpendeSphereGeom>("nopendespheregeom", "/probe", "none");
        ball->SetPosition(vector3(0.5f, 0.9f, 0.5f));
        dContactGeom contacts[10];
        int n = dCollide(mesh->GetId(), ball->GetId(), 10, contacts, sizeof(dContactGeom));
        // Released so that a second call in the same test can create its ball at /probe again.
        ball->Release();
        return n;
    }

    nOpendeServer* server = nullptr;
};

TEST_F(OdeTriMeshTest, IdsAreSharedAndCountedByTheirUsers)
{
    nOpendeTriMesh* mesh = RegisterFloor("levels_hall");
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), "levels_hall");
    // Registering a mesh is not a use of it; the count starts at 0 until a user calls AddRef.
    EXPECT_EQ(mesh->GetRefCount(), 0);
    EXPECT_EQ(mesh->GetNumVertices(), 4);
    EXPECT_EQ(mesh->GetNumIndices(), 6);

    // a known id hands out the tri-mesh loaded first
    const float other[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const uint32_t tri[] = {0, 1, 2};
    // The new arrays are ignored for a known id, which is why the vertex count below is still 4
    // and not 3.
    EXPECT_EQ(server->NewTriMesh("levels_hall", other, 3, tri, 3), mesh);
    EXPECT_EQ(mesh->GetNumVertices(), 4);
    EXPECT_EQ(server->FindTriMesh("levels_hall"), mesh);
    EXPECT_EQ(server->FindTriMesh("ptr_missing"), nullptr);

    // two users, the first lets go, then the second deletes the id
    EXPECT_EQ(mesh->AddRef(), 1);
    EXPECT_EQ(mesh->AddRef(), 2);
    EXPECT_EQ(mesh->RemRef(), 1);
    EXPECT_EQ(server->FindTriMesh("levels_hall"), mesh);
    // RemRef returns the count that is left, so the user who gets 0 knows it was the last and must
    // delete the id itself. The mesh pointer must not be used after that.
    EXPECT_EQ(mesh->RemRef(), 0);
    server->DeleteTriMesh("levels_hall");
    EXPECT_EQ(server->FindTriMesh("levels_hall"), nullptr);
    EXPECT_EQ(server->GetNumTriMeshes(), 0);
}

TEST_F(OdeTriMeshTest, RegistryOwnsItsCopiesOfTheArrays)
{
    auto floor = std::make_unique<FloorArrays>();
    ASSERT_NE(server->NewTriMesh("floor", floor->coords.data(), 4, floor->indices.data(), 6), nullptr);
    // the caller's buffers go: scribble over them, then free them
    std::fill(floor->coords.begin(), floor->coords.end(), 1000.0f);
    std::fill(floor->indices.begin(), floor->indices.end(), 0u);
    floor.reset();

    // The geom is built only after the source arrays are gone, so its contacts can come only from
    // the registry's copies.
    auto* geom = NewGeom<nOpendeTriMeshGeom>("nopendetrimeshgeom", "/floor", "none");
    geom->SetTriMesh("floor");
    EXPECT_STREQ(geom->GetTriMesh(), "floor");
    EXPECT_GT(BallContacts(geom), 0);

    // a geom keeps its data even when the id is deleted under it
    server->DeleteTriMesh("floor");
    EXPECT_GT(BallContacts(geom), 0);
}

TEST_F(OdeTriMeshTest, GeomWithoutTriMeshTouchesNothing)
{
    auto* geom = NewGeom<nOpendeTriMeshGeom>("nopendetrimeshgeom", "/floor", "none");
    EXPECT_STREQ(geom->GetTriMesh(), "");
    EXPECT_EQ(BallContacts(geom), 0);
}

TEST_F(OdeTriMeshTest, BrokenGeometryIsRefused)
{
    const float coords[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    // With 3 vertices the valid indices are 0 to 2, so 3 is one past the end.
    const uint32_t outOfRange[] = {0, 1, 3};
    // Two indices do not make a whole triangle.
    const uint32_t partial[] = {0, 1};
    EXPECT_EQ(server->NewTriMesh("bad", coords, 3, outOfRange, 3), nullptr);
    EXPECT_EQ(server->NewTriMesh("bad", coords, 3, partial, 2), nullptr);
    EXPECT_EQ(server->NewTriMesh("bad", coords, 0, outOfRange, 0), nullptr);
    EXPECT_EQ(log.Text(),
              "nOpendeTriMesh: invalid geometry for 'bad' (3 vertices, 3 indices)\n"
              "nOpendeTriMesh: invalid geometry for 'bad' (3 vertices, 2 indices)\n"
              "nOpendeTriMesh: invalid geometry for 'bad' (0 vertices, 0 indices)\n");
    // A refused mesh leaves no entry behind. Had the first call left one, the later calls with the
    // same id would have returned it instead of null.
    EXPECT_EQ(server->FindTriMesh("bad"), nullptr);
}

TEST_F(OdeTriMeshTest, MeshFilesGoThroughTheInstalledReader)
{
    EXPECT_EQ(server->NewTriMesh("props_crate", "meshes:props/crate.n3d2", 0, nullptr), nullptr);
    EXPECT_EQ(log.Text(), "nOpendeServer: no mesh reader to load tri-mesh 'props_crate' from 'meshes:props/crate.n3d2'\n");

    nOpendeServer::SetMeshReader(failingReader);
    // Cleared so that the comparison below sees only the message of the failing reader.
    log.Clear();
    EXPECT_EQ(server->NewTriMesh("props_crate", "meshes:props/crate.n3d2", 0, nullptr), nullptr);
    EXPECT_EQ(log.Text(), "nOpendeServer: can't load tri-mesh 'props_crate' from 'meshes:props/crate.n3d2'\n");
    EXPECT_EQ(server->FindTriMesh("props_crate"), nullptr);

    nOpendeServer::SetMeshReader(floorReader);
    auto* loader = reinterpret_cast<nMeshLoader*>(&lastRead);  // only passed through
    // File name, group and loader reach the reader unchanged; the server does not need the name to
    // look like a path.
    nOpendeTriMesh* mesh = server->NewTriMesh("hall_2", "12345", 2, loader);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(lastRead.file, "12345");
    EXPECT_EQ(lastRead.group, 2);
    EXPECT_EQ(lastRead.loader, loader);
    EXPECT_EQ(server->NewTriMesh("hall_2", "12345", 2, loader), mesh);
    // The second request found the id already registered, so the file was not read again.
    EXPECT_EQ(lastRead.calls, 1);
}

TEST_F(OdeTriMeshTest, ServerIsMadeOnFirstUseWhenTheScriptMadeNone)
{
    // Takes away the server the fixture made. The member pointer is stale from here on, so the
    // test uses only what Instance returns.
    server->Release();
    log.Clear();
    nOpendeServer* made = nOpendeServer::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ks.Lookup("/sys/servers/ode"), made);
    EXPECT_EQ(log.Text(), "nOpendeServer: no ODE server was created, making one at /sys/servers/ode\n");
    // The second call must find the server just made and not create another one.
    EXPECT_EQ(nOpendeServer::Instance(), made);
}

using OdeTriMeshDeathTest = OdeTriMeshTest;

TEST_F(OdeTriMeshDeathTest, UnknownIdIsFatalInTheGeom)
{
    auto* geom = NewGeom<nOpendeTriMeshGeom>("nopendetrimeshgeom", "/floor", "none");
    // The last argument is a pattern searched for in the child's error output, here part of the
    // fatal message.
    EXPECT_EXIT(geom->SetTriMesh("nowhere"), ::testing::ExitedWithCode(1), "triMesh");
}

TEST_F(OdeTriMeshDeathTest, RemovingAReferenceNobodyHoldsIsFatal)
{
    nOpendeTriMesh* mesh = RegisterFloor("floor");
    // The mesh was registered but never referenced, so its count is already 0 and cannot go lower.
    EXPECT_EXIT(mesh->RemRef(), ::testing::ExitedWithCode(1), "refCount > 0");
}

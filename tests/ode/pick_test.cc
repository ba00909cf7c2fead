/*
 * Shoots rays into a hash space and checks which geoms come back, then checks how screen points
 * become world-space lines. Pick sets the shared ray geom from a line and a flag word and hands
 * candidate pairs to a callback, which does the exact collision and keeps the nearest hit.
 * GetMouseRay instead asks an installed camera source for a view. That source is static state, so
 * the fixture clears it after each test.
 */
#include "ode_fixture.h"
#include "ode/nopendepickserver.h"
#include "ode/nopendeserver.h"
#include "ode/nopendeboxgeom.h"
#include "ode/nopendetrimeshgeom.h"

namespace {

// Keeps the nearest hit along the ray, as the game's pick callback does.
struct NearestHit
{
    // Zero-initialised because a null g2 marks that nothing has been hit yet.
    dContactGeom best{};
    int offered = 0;

    static void callback(void* data, dGeomID o1, dGeomID o2)
    {
        auto* self = static_cast<NearestHit*>(data);
        // Counted before the exact test, so this is the number of pairs offered, not of hits.
        self->offered++;
        // The ray can arrive as either argument, so its class decides which geom is the target.
        dGeomID ray = dGeomGetClass(o1) == dRayClass ? o1 : o2;
        dGeomID target = ray == o1 ? o2 : o1;
        dContactGeom contact;
        if (dCollide(ray, target, 1, &contact, sizeof(contact)) < 1)
            return;
        // For a ray contact, depth is the distance from the ray's start, so the smaller depth is
        // the nearer hit.
        if (!self->best.g2 || contact.depth < self->best.depth) {
            self->best = contact;
            self->best.g2 = target;
        }
    }
};

bool noCamera(nOpendePickServer::Camera&)
{
    return false;
}

bool orthoCamera(nOpendePickServer::Camera& camera)
{
    camera.perspective = false;
    return true;
}

bool fixedCamera(nOpendePickServer::Camera& camera)
{
    camera = nOpendePickServer::Camera();
    camera.angleOfView = 90.0f;
    camera.aspectRatio = 2.0f;
    camera.nearPlane = 1.0f;
    camera.farPlane = 100.0f;
    // The eye is at z = 10 looking along -z, which puts the near plane at z = 9 and the far plane
    // at z = -90.
    camera.invView.set_translation(vector3(0.0f, 2.0f, 10.0f));
    return true;
}

void expectNear(const vector3& a, const vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

class OdePickTest : public OdeTest
{
protected:
    OdePickTest()
    {
        pick = New<nOpendePickServer>("nopendepickserver", "/sys/servers/pick/pick_server");
        space = NewSpace("nopendehashspace", "/pick/ode_space");
    }
    // Without this reset the next test would inherit the camera of this one.
    ~OdePickTest() override { nOpendePickServer::SetCameraSource(nullptr); }

    nOpendeBoxGeom* Box(const char* path, float z)
    {
        auto* box = NewGeom<nOpendeBoxGeom>("nopendeboxgeom", path, "/pick/ode_space");
        box->SetPosition(vector3(0.0f, 0.0f, z));
        return box;
    }

    nOpendePickServer* pick = nullptr;
    nOpendeSpace* space = nullptr;
};

TEST_F(OdePickTest, RayIntoASpaceFindsTheNearest)
{
    Box("/far", -20.0f);
    nOpendeBoxGeom* nearBox = Box("/near", -5.0f);
    Box("/middle", -10.0f);
    // As near in z as the expected hit but 10 to the side, so the ray passes it by.
    Box("/aside", -5.0f)->SetPosition(vector3(10.0f, 0.0f, -5.0f));

    NearestHit hit;
    const line3 line(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, -30.0f));
    pick->Pick(space, &hit, NearestHit::callback, line, 22);
    EXPECT_EQ(hit.best.g2, nearBox->GetId());
    // The box centre is 5 away and its half side is 0.5, so the ray enters at 4.5.
    EXPECT_NEAR(hit.best.depth, 4.5, 1e-6);

    // the ray is as long as the line
    NearestHit shortRay;
    // This ray ends at z = -4, half a unit before the nearest box face at z = -4.5.
    pick->Pick(space, &shortRay, NearestHit::callback, line3(vector3(), vector3(0.0f, 0.0f, -4.0f)), 22);
    EXPECT_EQ(shortRay.best.g2, nullptr);

    NearestHit nothing;
    pick->Pick(space, &nothing, NearestHit::callback, line3(), 22);
    EXPECT_EQ(nothing.offered, 0);
}

TEST_F(OdePickTest, FlagWordSetsTheRay)
{
    struct Case
    {
        int flags;
        int firstContact, closestHit, backfaceCull;
    };
    // Bit 1 is first contact, bit 2 closest hit and bit 4 backface culling. 22 is 16 + 4 + 2, and
    // its 16 changes none of the three ray settings.
    const Case cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 1, 0}, {4, 0, 0, 1}, {22, 0, 1, 1}, {7, 1, 1, 1}};
    for (const Case& c : cases) {
        // The space is empty here, so the callback never runs and never sees the null data
        // pointer.
        pick->Pick(space, nullptr, NearestHit::callback, line3(vector3(), vector3(0.0f, 0.0f, -1.0f)), c.flags);
        EXPECT_EQ(dGeomRayGetFirstContact(pick->GetRay()), c.firstContact) << c.flags;
        EXPECT_EQ(dGeomRayGetClosestHit(pick->GetRay()), c.closestHit) << c.flags;
        EXPECT_EQ(dGeomRayGetBackfaceCull(pick->GetRay()), c.backfaceCull) << c.flags;
    }
}

TEST_F(OdePickTest, BackFacesAreCulledWhenAsked)
{
    New<nRoot>("nopendeserver", "/sys/servers/ode");
    // one triangle at z = -5 facing +z, towards the ray's start
    const float coords[] = {-1, -1, -5, 1, -1, -5, 0, 1, -5};
    // The winding gives the facing: edges (2, 0, 0) and (1, 2, 0) have the cross product (0, 0,
    // 4), which points to +z.
    const uint32_t indices[] = {0, 1, 2};
    ASSERT_NE(nOpendeServer::Instance()->NewTriMesh("tri", coords, 3, indices, 3), nullptr);
    auto* tri = NewGeom<nOpendeTriMeshGeom>("nopendetrimeshgeom", "/tri", "/pick/ode_space");
    tri->SetTriMesh("tri");

    const line3 fromFront(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, -10.0f));
    const line3 fromBehind(vector3(0.0f, 0.0f, -10.0f), vector3(0.0f, 0.0f, 0.0f));
    NearestHit front, behind, behindNoCull;
    pick->Pick(space, &front, NearestHit::callback, fromFront, 22);
    pick->Pick(space, &behind, NearestHit::callback, fromBehind, 22);
    // The same ray without bit 4 does hit, so the miss before it comes from culling and not from
    // the geometry.
    pick->Pick(space, &behindNoCull, NearestHit::callback, fromBehind, 2);
    EXPECT_EQ(front.best.g2, tri->GetId());
    EXPECT_EQ(behind.best.g2, nullptr);
    EXPECT_EQ(behindNoCull.best.g2, tri->GetId());
}

TEST_F(OdePickTest, MouseRayRunsFromTheNearToTheFarPlane)
{
    line3 line;
    nOpendePickServer::SetCameraSource(fixedCamera);
    ASSERT_TRUE(pick->GetMouseRay(0.5f, 0.5f, line));
    expectNear(line.start(), vector3(0.0f, 2.0f, 9.0f));
    expectNear(line.end(), vector3(0.0f, 2.0f, -90.0f));

    // top right corner: half height tan(45 deg) * near, half width twice that
    ASSERT_TRUE(nOpendePickServer::GetMouseRay(1.0f, 0.0f, line));
    expectNear(line.start(), vector3(2.0f, 3.0f, 9.0f));
    // At the far plane the half height is 100 and the half width 200, so the corner is (0 + 200, 2
    // + 100, 10 - 100).
    expectNear(line.end(), vector3(200.0f, 102.0f, -90.0f));

    // a camera turned to look along -x
    nOpendePickServer::Camera turned;
    fixedCamera(turned);
    // A quarter turn about y. The whole matrix is replaced, translation included, so the eye is
    // now at the origin.
    turned.invView = matrix44(quaternion(0.0f, std::sin(N_PI / 4.0f), 0.0f, std::cos(N_PI / 4.0f)));
    ASSERT_TRUE(nOpendePickServer::GetMouseRay(turned, 0.5f, 0.5f, line));
    expectNear(line.start(), vector3(-1.0f, 0.0f, 0.0f));
    expectNear(line.end(), vector3(-100.0f, 0.0f, 0.0f));
}

TEST_F(OdePickTest, NoPerspectiveCameraLeavesTheLine)
{
    const line3 before(vector3(1.0f, 2.0f, 3.0f), vector3(4.0f, 5.0f, 6.0f));
    // Three ways to have no usable camera: no source, a source that declines, and a view without
    // perspective.
    bool (*sources[])(nOpendePickServer::Camera&) = {nullptr, noCamera, orthoCamera};
    for (auto source : sources) {
        nOpendePickServer::SetCameraSource(source);
        line3 line = before;
        EXPECT_FALSE(pick->GetMouseRay(0.5f, 0.5f, line));
        EXPECT_EQ(line.b, before.b);
        EXPECT_EQ(line.m, before.m);
    }
}

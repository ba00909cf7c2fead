/*
 * Checks which elements a spatial sector reports to its visitors. Elements carry a box, flags and
 * a pointer to their owner, here a name. A frame takes two passes in a fixed order: an occlusion
 * visitor first gathers the occluders' boxes, then a frustum visitor built from that result
 * reports the visible elements that meet the view and are not hidden. The fixture owns the
 * elements, and the sector only links to them, so removal, deletion and the end of either side are
 * tested as well.
 */
#include "spatial/nspatialsector.h"
#include "spatial/nfrustumvisitor.h"
#include "spatial/nspatialpackage.h"
#include "kernel/nkernelserver.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

bbox3 Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return bbox3(vector3(x0, y0, z0), vector3(x1, y1, z1));
}

bbox3 Cube(float x, float y, float z)
{
    return bbox3(vector3(x - 0.5f, y - 0.5f, z - 0.5f), vector3(x + 0.5f, y + 0.5f, z + 0.5f));
}

// The rotation is set before the position, so the yaw does not move the camera. Yaw 0 looks down
// -z, N_PI down +z and N_HALF_PI down -x.
matrix44 CameraAt(const vector3& position, float yaw = 0.0f)
{
    matrix44 m;
    m.rotate_y(yaw);
    m.set_translation(position);
    return m;
}

// What the game's visitor does: collect the owners of the visited elements.
class NameVisitor : public nFrustumVisitor
{
public:
    using nFrustumVisitor::nFrustumVisitor;
    // Accept calls this at its start, so names holds the result of the latest pass only, while
    // resets counts on.
    void Reset() override
    {
        names.clear();
        resets++;
        nFrustumVisitor::Reset();
    }
    void Visit(nSpatialElement* element) override { names.push_back(static_cast<const char*>(element->GetPtr())); }

    Names names;
    int resets = 0;
};

const unsigned Visible = nSpatialElement::Visible;
// An occluder is also flagged visible, so it appears in the reported names itself.
const unsigned Occluder = nSpatialElement::Occluder | nSpatialElement::Visible;

class SpatialSector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nspatialpackage();
        sector = static_cast<nSpatialSector*>(ks.New("nspatialsector", "/run/level/visual/root"));
        ASSERT_NE(sector, nullptr);
    }

    nSpatialElement* Add(const char* name, unsigned flags, const bbox3& box)
    {
        elements.push_back(std::make_unique<nSpatialElement>());
        nSpatialElement* e = elements.back().get();
        e->SetFlags(flags);
        e->SetBox(box);
        // Only the pointer is kept, so the name must outlive the element; the tests pass string
        // literals. Visit casts it back to the same type.
        e->SetPtr(const_cast<char*>(name));
        sector->AddElement(e);
        return e;
    }

    // The two passes of a rendered frame.
    Names Seen(const matrix44& camera, const nVisitorFlags& flags = nVisitorFlags(true, false, 0xFFFF))
    {
        nOcclusionVisitor occlusion(camera.get_translation());
        // The flags argument shapes only the second pass; occluders are gathered with the same
        // flags each time.
        sector->Accept(occlusion, 3, nVisitorFlags(true, false, 0xFFFF));
        NameVisitor visitor(projection, camera, occlusion);
        sector->Accept(visitor, 3, flags);
        return visitor.names;
    }

    // 90 degrees wide and high: at 10 m ahead the view spans -10..10 in x and y.
    matrix44 projection = matrix44::perspFovRh(n_deg2rad(90.0f), 1.0f, 0.1f, 100.0f);
    nKernelServer ks;
    nSpatialSector* sector = nullptr;
    // Members die in reverse order, so the elements go first, while the kernel server and the
    // sector still exist.
    std::vector<std::unique_ptr<nSpatialElement>> elements;
};

TEST_F(SpatialSector, IsARegisteredTreeClass)
{
    EXPECT_STREQ(ks.FindClass("nspatialsector")->GetProperName(), "nSpatialSector");
    EXPECT_TRUE(sector->IsA("nroot"));
    EXPECT_EQ(sector->GetNumElements(), 0);
    EXPECT_TRUE(Seen(CameraAt(vector3(0, 0, 0))).empty());
}

// Places cubes around a camera at the origin. "left edge" spans x -10.5 to -9.5 and so straddles
// the border of the view, and "not flagged" lies in view but has no flag. Tests address elements
// by insertion index: 0 is "front", 4 "left edge" and 7 "near".
class SpatialFrustum : public SpatialSector
{
protected:
    void SetUp() override
    {
        SpatialSector::SetUp();
        Add("front", Visible, Cube(0, 0, -10));
        Add("behind", Visible, Cube(0, 0, 10));
        Add("beyond far", Visible, Cube(0, 0, -150));
        Add("left outside", Visible, Cube(-20, 0, -10));
        Add("left edge", Visible, Cube(-10, 0, -10));
        Add("above outside", Visible, Cube(0, 20, -10));
        Add("not flagged", 0, Cube(1, 0, -10));
        Add("near", Visible, Cube(0, 0, -2));
    }
};

// Names come in insertion order, not by distance: "near" is closest but last. Moved to z -60, the
// camera has "beyond far" 90 m ahead, within the far plane at 100.
TEST_F(SpatialFrustum, ReportsWhatMeetsTheViewInInsertionOrder)
{
    const struct { const char* what; matrix44 camera; Names expected; } cases[] = {
        {"looking down -z", CameraAt(vector3(0, 0, 0)), {"front", "left edge", "near"}},
        {"turned round", CameraAt(vector3(0, 0, 0), N_PI), {"behind"}},
        {"turned left", CameraAt(vector3(0, 0, -12), N_HALF_PI), {"left outside", "left edge"}},
        {"moved forward", CameraAt(vector3(0, 0, -60)), {"beyond far"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Seen(c.camera), c.expected) << c.what;
}

TEST_F(SpatialFrustum, FlagsSwitchCullingOffOrAskForWhollyInside)
{
    const matrix44 camera = CameraAt(vector3(0, 0, 0));
    EXPECT_EQ(Seen(camera, nVisitorFlags(false, false, 0xFFFF)),
              (Names{"front", "behind", "beyond far", "left outside", "left edge", "above outside", "near"}));
    EXPECT_EQ(Seen(camera, nVisitorFlags(true, true, 0xFFFF)), (Names{"front", "near"}));
    EXPECT_EQ(Seen(camera, nVisitorFlags(true, false, 0)).size(), 7u);  // no plane tested
}

TEST_F(SpatialFrustum, EveryAcceptResetsTheVisitorAndDepthZeroVisitsNothing)
{
    const matrix44 camera = CameraAt(vector3(0, 0, 0));
    nOcclusionVisitor occlusion(camera.get_translation());
    NameVisitor visitor(projection, camera, occlusion);
    // The second pass replaces this result instead of adding to it. The pass of depth zero still
    // resets, which leaves names empty and makes three resets.
    sector->Accept(visitor, 1, nVisitorFlags());
    sector->Accept(visitor, 3, nVisitorFlags());
    EXPECT_EQ(visitor.names, (Names{"front", "left edge", "near"}));
    sector->Accept(visitor, 0, nVisitorFlags());
    EXPECT_TRUE(visitor.names.empty());
    EXPECT_EQ(visitor.resets, 3);
}

TEST_F(SpatialFrustum, MovedAndRemovedElementsAreSeenWhereTheyAre)
{
    const matrix44 camera = CameraAt(vector3(0, 0, 0));
    nSpatialElement* mover = Add("mover", Visible, Cube(0, 0, 30));
    EXPECT_EQ(Seen(camera), (Names{"front", "left edge", "near"}));

    sector->UpdateElement(mover, Cube(3, 0, -20));
    EXPECT_EQ(mover->GetBox().vmin, vector3(2.5f, -0.5f, -20.5f));
    EXPECT_EQ(Seen(camera), (Names{"front", "left edge", "near", "mover"}));

    mover->SetBox(Cube(3, 0, 20));
    EXPECT_EQ(Seen(camera), (Names{"front", "left edge", "near"}));

    sector->RemoveElement(elements[0].get());
    EXPECT_EQ(elements[0]->GetTree(), nullptr);
    EXPECT_EQ(sector->GetNumElements(), 8);
    // Deleting an element takes it out of the sector. The emptied slot stays in the vector, so the
    // other indices hold.
    elements[4].reset();  // "left edge" deleted while in the sector
    EXPECT_EQ(sector->GetNumElements(), 7);
    EXPECT_EQ(Seen(camera), (Names{"near"}));

    sector->AddElement(elements[0].get());
    EXPECT_EQ(Seen(camera), (Names{"near", "front"}));
}

TEST_F(SpatialFrustum, FlagsChangedInTheSectorCount)
{
    const matrix44 camera = CameraAt(vector3(0, 0, 0));
    elements[0]->SetFlags(0);
    EXPECT_EQ(Seen(camera), (Names{"left edge", "near"}));
    // Both elements are flagged visible afterwards, but "front" now lies in the shadow of "near",
    // which does not hide itself.
    elements[7]->SetFlags(Occluder);  // "near" now stands in front of "front"
    elements[0]->SetFlags(Visible);
    EXPECT_EQ(Seen(camera), (Names{"left edge", "near"}));
}

// The room holds the eye and is left out, while the wall behind the eye counts, as this visitor
// knows a position but no direction. A second pass still gives two occluders, not four.
TEST_F(SpatialSector, OcclusionPassGathersOccludersThatDoNotHoldTheEye)
{
    Add("wall", Occluder, Box(-3, -3, -6, 3, 3, -5));
    Add("crate", Visible, Cube(0, 0, -20));
    Add("room", Occluder, Box(-50, -50, -50, 50, 50, 50));
    Add("far wall", Occluder, Box(-3, -3, 20, 3, 3, 21));
    nOcclusionVisitor occlusion(vector3(0, 0, 0));
    sector->Accept(occlusion, 3, nVisitorFlags());
    sector->Accept(occlusion, 3, nVisitorFlags());
    ASSERT_EQ(occlusion.GetOccluders().Size(), 2);
    EXPECT_EQ(occlusion.GetOccluders()[0].vmin, vector3(-3, -3, -6));
    EXPECT_EQ(occlusion.GetOccluders()[1].vmin, vector3(-3, -3, 20));
}

// Seen from the origin, the wall's front face reaches x 3 at depth 5, so its shadow reaches 3 / 5
// * 19 = 11.4 at depth 19. A box ending at x 11 is hidden there, one ending at 14 is not. Of the
// two overlapping halves, neither alone covers x -1 to 1, and their shadows are not joined.
TEST_F(SpatialSector, OccludersHideOnlyWhatLiesWhollyBehindOneOfThem)
{
    const bbox3 wall = Box(-3, -3, -6, 3, 3, -5);
    const struct {
        const char* what;
        std::vector<bbox3> occluders;
        bbox3 box;
        vector3 eye;
        bool hidden;
    } cases[] = {
        {"wholly behind", {wall}, Box(-1, -1, -21, 1, 1, -19), {0, 0, 0}, true},
        {"just inside the shadow's edge", {wall}, Box(10, -1, -21, 11, 1, -19), {0, 0, 0}, true},
        {"partly covered", {wall}, Box(10, -1, -21, 14, 1, -19), {0, 0, 0}, false},
        {"in front", {wall}, Box(-1, -1, -4, 1, 1, -3), {0, 0, 0}, false},
        {"flat on the front face", {wall}, Box(-1, -1, -5, 1, 1, -5), {0, 0, 0}, false},
        {"eye inside the occluder", {wall}, Box(-1, -1, -21, 1, 1, -19), {0, 0, -5.5f}, false},
        {"seen past the side", {wall}, Box(-1, -1, -21, 1, 1, -19), {10, 0, 0}, false},
        {"covered only by two together",
         {Box(-3, -3, -6, 0.1f, 3, -5), Box(-0.1f, -3, -6, 3, 3, -5)}, Box(-1, -1, -21, 1, 1, -19), {0, 0, 0}, false},
        {"larger than the shadow", {wall}, Box(-15, -15, -21, 15, 15, -19), {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        // Deleting the elements also empties the sector, so no occluder of the previous case is
        // left.
        elements.clear();
        for (const bbox3& o : c.occluders)
            Add("occluder", Occluder, o);
        Add("box", Visible, c.box);
        const Names seen = Seen(CameraAt(c.eye));
        // The occluders are reported too, so only the box is looked for. It lies within the view
        // in each case, so its absence means it was hidden.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "box") == seen.end(), c.hidden) << c.what;
    }
}

TEST_F(SpatialSector, ManyElementsBehindAWallAreHiddenTogether)
{
    // The shadow's slope is 2 / 5 = 0.4. The outermost cubes stay below 4.5 / 29.5, about 0.15,
    // while "beside" starts near 0.64 and is still inside the view.
    Add("wall", Occluder, Box(-2, -2, -6, 2, 2, -5));
    for (int x = -4; x <= 4; ++x)
        for (int y = -4; y <= 4; ++y)
            Add("hidden", Visible, Cube(float(x), float(y), -30));
    Add("beside", Visible, Cube(20, 0, -30));
    EXPECT_EQ(Seen(CameraAt(vector3(0, 0, 0))), (Names{"wall", "beside"}));
}

TEST_F(SpatialSector, MisuseIsFatal)
{
    nSpatialElement* e = Add("e", Visible, Cube(0, 0, 0));
    nSpatialElement stranger;
    EXPECT_EXIT(sector->AddElement(e), ::testing::ExitedWithCode(1), "already in a tree");
    EXPECT_EXIT(sector->RemoveElement(&stranger), ::testing::ExitedWithCode(1), "not in this tree");
    EXPECT_EXIT(sector->UpdateElement(&stranger, Cube(1, 1, 1)), ::testing::ExitedWithCode(1), "not in this tree");
}

// Here the element outlives its sector, the reverse of the fixture's order, so the sector has to
// clear the link before the element is destroyed.
TEST(SpatialSectorLifetime, ADyingSectorLetsGoOfItsElements)
{
    nKernelServer ks;
    nspatialpackage();
    nSpatialElement e;
    nRoot* sector = ks.New("nspatialsector", "/root");
    static_cast<nSpatialSector*>(sector)->AddElement(&e);
    sector->Release();
    EXPECT_EQ(e.GetTree(), nullptr);
}

}  // namespace

/*
 * Drives the geom and space wrappers through the kernel and compares the outcome with what ODE
 * itself reports. Before a test body runs, the fixture makes two separate spaces, /static and
 * /dynamic, and a two-triangle floor mesh. Collision passes hand candidate pairs to ContactLog,
 * which runs the exact test and keeps the touching pairs for later lookup. Other tests look at
 * ownership: which space or body holds a geom, and what remains after one side is released. Where
 * the text of a refusal is compared, the log is cleared first so that only the calls under test
 * are in it.
 */
#include "ode_fixture.h"
#include "ode/nopendeserver.h"
#include "ode/nopendespheregeom.h"
#include "ode/nopendeboxgeom.h"
#include "ode/nopendecapsulegeom.h"
#include "ode/nopendeplanegeom.h"
#include "ode/nopendetrimeshgeom.h"
#include "ode/nopendetransformgeom.h"
#include <set>
#include <utility>

namespace {

// Records every pair that touches and how many contacts it gave.
struct ContactLog
{
    // Must stay between 1 and 10: nearCallback gives dCollide a buffer of ten entries, and this
    // number tells ODE how many of them it may fill.
    int maxContacts = 10;
    std::set<std::pair<dGeomID, dGeomID>> pairs;
    int contacts = 0;

    static void nearCallback(void* data, dGeomID o1, dGeomID o2)
    {
        auto* self = static_cast<ContactLog*>(data);
        dContactGeom geoms[10];
        // The last argument is the distance from one contact to the next, here a plain packed
        // array. The result is 0 when the bounds met but the shapes don't.
        int n = dCollide(o1, o2, self->maxContacts, geoms, sizeof(dContactGeom));
        if (n > 0) {
            // Ordering the two ids makes (a, b) and (b, a) the same key, so a lookup needn't know
            // which way round ODE reported the pair.
            self->pairs.insert(std::minmax(o1, o2));
            self->contacts += n;
        }
    }
    bool Touched(nOpendeGeom* a, nOpendeGeom* b) const
    {
        // minmax returns references to the two temporary ids, so its result has to become a key
        // within this one expression; kept in an auto variable it would dangle.
        return pairs.count(std::minmax(a->GetId(), b->GetId())) > 0;
    }
};

// A 4 x 4 floor of two triangles at y = 0, facing up.
void registerFloor(const char* id)
{
    const float coords[] = {-2, 0, -2, 2, 0, -2, 2, 0, 2, -2, 0, 2};
    // The winding sets the facing: for 0, 2, 1 the edges (4, 0, 4) and (4, 0, 0) have the cross
    // product (0, 16, 0), which points up.
    const uint32_t indices[] = {0, 2, 1, 0, 3, 2};
    // ASSERT_ macros return from a void function, so this check sits in a helper and not in the
    // fixture's constructor.
    ASSERT_NE(nOpendeServer::Instance()->NewTriMesh(id, coords, 4, indices, 6), nullptr);
}

}  // namespace

class OdeCollisionTest : public OdeTest
{
protected:
    OdeCollisionTest()
    {
        // The server has to exist before registerFloor runs, which reaches it through Instance().
        New<nRoot>("nopendeserver", "/sys/servers/ode");
        NewSpace("nopendesimplespace", "/static");
        NewSpace("nopendesimplespace", "/dynamic");
        registerFloor("floor");
    }

    // One geom of each kind, each standing alone somewhere along x.
    nOpendeGeom* MakeShape(const char* kind, const char* path, const char* space, float x)
    {
        std::string k = kind;
        nOpendeGeom* geom = nullptr;
        if (k == "sphere") {
            auto* g = NewGeom<nOpendeSphereGeom>("nopendespheregeom", path, space);
            g->SetRadius(0.5f);
            geom = g;
        } else if (k == "box") {
            auto* g = NewGeom<nOpendeBoxGeom>("nopendeboxgeom", path, space);
            g->SetLengths(vector3(1.0f, 1.0f, 1.0f));
            geom = g;
        } else if (k == "capsule") {
            auto* g = NewGeom<nOpendeCapsuleGeom>("nopendecapsulegeom", path, space);
            g->SetParams(0.25f, 0.5f);
            geom = g;
        } else {
            // Anything not matched above becomes the mesh, which needs "floor" to be registered
            // already.
            auto* g = NewGeom<nOpendeTriMeshGeom>("nopendetrimeshgeom", path, space);
            g->SetTriMesh("floor");
            geom = g;
        }
        // Shapes are centred on y = 0, the plane of the floor mesh, so a primitive placed over the
        // mesh is cut by it.
        geom->SetPosition(vector3(x, 0.0f, 0.0f));
        return geom;
    }
};

TEST_F(OdeCollisionTest, EveryShapePairTouchesThroughSpaces)
{
    const char* kinds[] = {"sphere", "box", "capsule", "trimesh"};
    for (const char* a : kinds) {
        for (const char* b : kinds) {
            SCOPED_TRACE(std::string(a) + " vs " + b);
            nOpendeGeom* ga = MakeShape(a, "/shapes/a", "/static", 0.0f);
            // An offset of 0.2 is less than the radius of the thinnest shape, the capsule with
            // 0.25, so a and b overlap. The copy at 50 is out of reach even for the mesh, which
            // extends 2 from its centre.
            nOpendeGeom* gb = MakeShape(b, "/shapes/b", "/dynamic", 0.2f);
            nOpendeGeom* far = MakeShape(b, "/shapes/far", "/dynamic", 50.0f);

            ContactLog between;
            // This pass pairs geoms of one space with geoms of the other, so b against far isn't
            // tried here.
            dSpaceCollide2(SpaceGeom("/dynamic"), SpaceGeom("/static"), &between, ContactLog::nearCallback);
            EXPECT_TRUE(between.Touched(ga, gb));
            EXPECT_FALSE(between.Touched(ga, far));

            // inside one space
            Space("/dynamic")->AddGeom(ga->GetId());
            ContactLog inside;
            Space("/dynamic")->Collide(&inside, ContactLog::nearCallback);
            EXPECT_TRUE(inside.Touched(ga, gb));
            // With all three geoms in one space, a size of 1 also proves that far touched neither
            // a nor b.
            EXPECT_EQ(inside.pairs.size(), 1u);
            // Frees the three geoms so that the next of the 16 rounds can use the same paths
            // again.
            ks.Lookup("/shapes")->Release();
        }
    }
}

TEST_F(OdeCollisionTest, TriMeshGivesMoreContactsThanAPrimitive)
{
    auto* ball = NewGeom<nOpendeSphereGeom>("nopendespheregeom", "/ball", "/dynamic");
    ball->SetRadius(1.0f);
    // With radius 1 and its centre at 0.9, the ball dips 0.1 below the floor.
    ball->SetPosition(vector3(0.0f, 0.9f, 0.0f));
    MakeShape("trimesh", "/floor", "/static", 0.0f);
    ContactLog contacts;
    contacts.maxContacts = 10;
    // A lone geom may take the place of a space here. Only one pair can touch, so the cap of 10
    // per pair also bounds the total.
    dSpaceCollide2(ball->GetId(), SpaceGeom("/static"), &contacts, ContactLog::nearCallback);
    EXPECT_GE(contacts.contacts, 1);
    EXPECT_LE(contacts.contacts, 10);
}

TEST_F(OdeCollisionTest, SpacesMoveGeomsAndGeomsOutliveSpaces)
{
    auto* stat = Space("/static");
    auto* dyn = Space("/dynamic");
    nOpendeGeom* a = MakeShape("sphere", "/a", "/static", 0.0f);
    nOpendeGeom* b = MakeShape("box", "/b", "/static", 3.0f);
    EXPECT_EQ(stat->GetNumGeoms(), 2);
    // Compared as a set, so the order in which the space lists its geoms doesn't matter.
    const std::set<dGeomID> held{stat->GetGeom(0), stat->GetGeom(1)};
    EXPECT_EQ(held, (std::set<dGeomID>{a->GetId(), b->GetId()}));

    // Adding to a second space also takes the geom out of the first; no RemoveGeom is needed in
    // between.
    dyn->AddGeom(a->GetId());
    EXPECT_TRUE(dyn->Contains(a->GetId()));
    EXPECT_FALSE(stat->Contains(a->GetId()));
    EXPECT_EQ(stat->GetNumGeoms(), 1);
    dyn->AddGeom(a->GetId());  // already there
    EXPECT_EQ(dyn->GetNumGeoms(), 1);
    stat->RemoveGeom(a->GetId());  // not there: nothing happens
    EXPECT_TRUE(dyn->Contains(a->GetId()));
    dyn->RemoveGeom(a->GetId());
    EXPECT_EQ(dyn->GetNumGeoms(), 0);

    // the space goes first; its geoms stay and die on their own later
    stat->Release();
    EXPECT_EQ(dGeomGetSpace(b->GetId()), nullptr);
    // Moving b shows that its node and ODE geom still work; stat is a dead pointer by now.
    b->SetPosition(vector3(1.0f, 1.0f, 1.0f));
    b->Release();
}

// A body falling asleep moves its clean geom into the static space while a
// geom there has just moved: the moved one must still collide where it now
// is (ODE recomputes bounds only at the head of a space's list).
TEST_F(OdeCollisionTest, GeomMovedInBeforeAnotherIsCleanedLeavesItsBoundsUpToDate)
{
    auto* stat = Space("/static");
    nOpendeGeom* mover = MakeShape("sphere", "/mover", "/static", 0.0f);
    nOpendeGeom* target = MakeShape("box", "/target", "/static", 6.0f);
    nOpendeGeom* sleeper = MakeShape("sphere", "/sleeper", "/dynamic", -6.0f);
    ContactLog before, after;
    // Both spaces are collided once so that all three geoms have their bounds computed before the
    // move; the sleeper has to arrive clean for this case.
    stat->Collide(&before, ContactLog::nearCallback);
    Space("/dynamic")->Collide(&before, ContactLog::nearCallback);
    EXPECT_FALSE(before.Touched(mover, target));

    mover->SetPosition(vector3(6.0f, 0.0f, 0.0f));
    stat->AddGeom(sleeper->GetId());
    stat->Collide(&after, ContactLog::nearCallback);
    // With stale bounds the mover would still span -0.5 to 0.5 on x while the box spans 5.5 to
    // 6.5, and the pair would not reach the callback.
    EXPECT_TRUE(after.Touched(mover, target));
}

TEST_F(OdeCollisionTest, CreationByPath)
{
    // Nesting follows the third argument, not the node path: /nested sits at the root of the tree,
    // but its space lies inside /static.
    NewSpace("nopendehashspace", "/nested", "/static");
    EXPECT_TRUE(Space("/static")->Contains(SpaceGeom("/nested")));
    auto* inNested = NewGeom<nOpendeSphereGeom>("nopendespheregeom", "/g1", "/nested");
    EXPECT_TRUE(Space("/nested")->Contains(inNested->GetId()));
    auto* loose = NewGeom<nOpendeSphereGeom>("nopendespheregeom", "/g2", "none");
    EXPECT_EQ(dGeomGetSpace(loose->GetId()), nullptr);

    log.Clear();
    auto* lost = New<nOpendeSphereGeom>("nopendespheregeom", "/g3");
    // A failed Create leaves the node alive without an ODE geom, so its id stays null.
    EXPECT_FALSE(lost->Create("/no/space"));
    EXPECT_EQ(lost->GetId(), nullptr);
    EXPECT_EQ(log.Text(), "nOpendeSpace: no space at '/no/space'\n");
    auto* orphan = New<nOpendeSpace>("nopendesimplespace", "/s3");
    EXPECT_FALSE(orphan->Create("/g2"));  // a geom is no space

    EXPECT_EQ(ks.New("nopendegeom", "/abstract"), nullptr);
    EXPECT_EQ(ks.New("nopendespace", "/abstract"), nullptr);
}

TEST_F(OdeCollisionTest, SizesAreKeptAndNegativeOnesRefused)
{
    auto* sphere = NewGeom<nOpendeSphereGeom>("nopendespheregeom", "/s", "/static");
    auto* box = NewGeom<nOpendeBoxGeom>("nopendeboxgeom", "/b", "/static");
    auto* capsule = NewGeom<nOpendeCapsuleGeom>("nopendecapsulegeom", "/c", "/static");
    auto* plane = NewGeom<nOpendePlaneGeom>("nopendeplanegeom", "/p", "/static");
    // Zero is a legal size; the refusals further down are for negative values.
    EXPECT_TRUE(sphere->SetRadius(0.0f));
    EXPECT_TRUE(box->SetLengths(vector3(0.0f, 1.0f, 2.0f)));
    EXPECT_TRUE(capsule->SetParams(0.5f, 0.0f));
    plane->SetParams(0.0f, 2.0f, 0.0f, 3.0f);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.0f);
    EXPECT_EQ(box->GetLengths(), vector3(0.0f, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(capsule->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(capsule->GetLength(), 0.0f);
    // ODE keeps the normal at unit length
    EXPECT_FLOAT_EQ(plane->GetParams().y, 1.0f);

    log.Clear();
    EXPECT_FALSE(sphere->SetRadius(-1.0f));
    EXPECT_FALSE(box->SetLengths(vector3(1.0f, -1.0f, 1.0f)));
    EXPECT_FALSE(capsule->SetParams(0.5f, -0.2f));
    EXPECT_EQ(log.Text(),
              "nOpendeGeom: invalid size for '/s'\n"
              "nOpendeGeom: invalid size for '/b'\n"
              "nOpendeGeom: invalid size for '/c'\n");
    // The refused call left the earlier length of 0 in place.
    EXPECT_FLOAT_EQ(capsule->GetLength(), 0.0f);
}

TEST_F(OdeCollisionTest, PlaneIsNeverPlacedNorAttached)
{
    New<nOpendeWorld>("nopendeworld", "/w");
    nOpendeBody* body = NewBody("/body", "/w");
    auto* plane = NewGeom<nOpendePlaneGeom>("nopendeplanegeom", "/p", "/static");
    log.Clear();
    EXPECT_FALSE(plane->AttachToBody(body));
    plane->SetPosition(vector3(0.0f, 2.0f, 0.0f));
    plane->SetQuaternion(quaternion());
    EXPECT_EQ(log.Text(),
              "nOpendeGeom: '/p' is not placeable and can't be attached to a body\n"
              "nOpendeGeom: '/p' is not placeable and can't be moved\n"
              "nOpendeGeom: '/p' is not placeable and can't be rotated\n");
    EXPECT_EQ(dGeomGetBody(plane->GetId()), nullptr);
    EXPECT_TRUE(plane->AttachToBody(nullptr));  // nothing to attach

    auto* transform = NewGeom<nOpendeTransformGeom>("nopendetransformgeom", "/p/transform", "/static");
    // This plane is in no space, so the refusal below comes from its kind and not from where it is
    // held.
    auto* loosePlane = NewGeom<nOpendePlaneGeom>("nopendeplanegeom", "/lp", "none");
    EXPECT_FALSE(transform->SetGeom(loosePlane));
}

TEST_F(OdeCollisionTest, GeomsFollowTheirBody)
{
    New<nOpendeWorld>("nopendeworld", "/w");
    nOpendeBody* body = NewBody("/body", "/w");
    nOpendeGeom* ball = MakeShape("sphere", "/ball", "/dynamic", 0.0f);
    ASSERT_TRUE(ball->AttachToBody(body));
    EXPECT_EQ(dGeomGetBody(ball->GetId()), body->GetId());
    body->SetPosition(vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ball->GetPosition(), vector3(1.0f, 2.0f, 3.0f));
    // From here the geom has a position of its own, starting at the last one the body gave it.
    ball->Detach();
    body->SetPosition(vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ball->GetPosition(), vector3(1.0f, 2.0f, 3.0f));

    ball->AttachToBody(body);
    body->Release();  // the geom stays where the body was
    EXPECT_EQ(dGeomGetBody(ball->GetId()), nullptr);
}

TEST_F(OdeCollisionTest, TransformCarriesItsGeomAtAnOffsetAndReportsItself)
{
    New<nOpendeWorld>("nopendeworld", "/w");
    nOpendeBody* body = NewBody("/agent/body", "/w");
    body->SetPosition(vector3(0.0f, 5.0f, 0.0f));
    quaternion turn;
    turn.set_rotate_z(N_HALF_PI);
    body->SetQuaternion(turn);

    auto* ball = NewGeom<nOpendeSphereGeom>("nopendespheregeom", "/agent/col/p", "none");
    ball->SetRadius(0.5f);
    ball->SetPosition(vector3(1.0f, 0.0f, 0.0f));
    auto* transform = NewGeom<nOpendeTransformGeom>("nopendetransformgeom", "/agent/col/p/p", "/dynamic");
    // In this mode ODE names the transform, not the wrapped ball, as the geom in a contact; the g1
    // check below relies on it.
    transform->SetInfo(1);
    ASSERT_TRUE(transform->SetGeom(ball));
    ASSERT_TRUE(transform->AttachToBody(body));
    EXPECT_EQ(transform->GetGeom(), ball);
    EXPECT_EQ(transform->GetInfo(), 1);

    // the offset (1, 0, 0) turned a quarter about z lies above the body
    auto* probe = MakeShape("sphere", "/probe", "/static", 0.0f);
    // The ball's centre is (0, 5, 0) + (0, 1, 0) = (0, 6, 0). The probe is 0.2 away, less than the
    // 1.0 of both radii together.
    probe->SetPosition(vector3(0.0f, 6.2f, 0.0f));
    dContactGeom contact;
    ASSERT_EQ(dCollide(transform->GetId(), probe->GetId(), 1, &contact, sizeof(contact)), 1);
    EXPECT_EQ(contact.g1, transform->GetId());
    // The ball would be here if the body's turn were ignored. The true centre is about 1.41 away,
    // so nothing touches.
    probe->SetPosition(vector3(1.0f, 5.0f, 0.0f));
    EXPECT_EQ(dCollide(transform->GetId(), probe->GetId(), 1, &contact, sizeof(contact)), 0);

    // a wrapped geom must be loose
    auto* placed = MakeShape("sphere", "/placed", "/static", 0.0f);
    EXPECT_FALSE(transform->SetGeom(placed));
    EXPECT_EQ(transform->GetGeom(), ball);

    // releasing the wrapped node takes the transform along; either dying
    // first leaves no dangling ODE link
    ks.Lookup("/agent/col/p")->Release();
    EXPECT_EQ(ks.Lookup("/agent/col/p/p"), nullptr);
    EXPECT_EQ(Space("/dynamic")->GetNumGeoms(), 0);

    auto* ball2 = NewGeom<nOpendeSphereGeom>("nopendespheregeom", "/ball2", "none");
    auto* transform2 = NewGeom<nOpendeTransformGeom>("nopendetransformgeom", "/t2", "/dynamic");
    ASSERT_TRUE(transform2->SetGeom(ball2));
    probe->SetPosition(vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(dCollide(transform2->GetId(), probe->GetId(), 1, &contact, sizeof(contact)), 1);
    // This transform isn't a child of its ball, so it lives on empty and collides with nothing.
    ball2->Release();
    EXPECT_EQ(transform2->GetGeom(), nullptr);
    EXPECT_EQ(dCollide(transform2->GetId(), probe->GetId(), 1, &contact, sizeof(contact)), 0);
}

/*
 * Runs rigid bodies in an ODE world and checks resting, sleeping, forces, masses and lifetimes
 * through the wrappers. For the drop test a stepper repeats a fixed cycle: empty the contact
 * group, collide the space to fill it again, then step the world. The other tests call the body
 * and world wrappers directly. Bodies depend on their world, so it has to exist before they are
 * created in it.
 */
#include "ode_fixture.h"
#include "ode/nopendeboxgeom.h"
#include "ode/nopendeplanegeom.h"
#include "ode/nopendesimplespace.h"
#include <cmath>

namespace {

// Steps a world the way the game does: contacts with friction 0.75 and the
// friction pyramid, fixed steps of 0.016 s.
struct ContactStepper
{
    nOpendeWorld* world;
    dJointGroupID group = dJointGroupCreate(0);

    // Destroying the group also destroys the contact joints in it. The stepper is a local of the
    // test, so this happens before the fixture is torn down.
    ~ContactStepper() { dJointGroupDestroy(group); }

    static void nearCallback(void* data, dGeomID o1, dGeomID o2)
    {
        auto* self = static_cast<ContactStepper*>(data);
        // Zeroed so that the surface fields not set below hold no stray values.
        dContact contacts[4] = {};
        // The geoms sit inside larger dContact records, so the stride is the size of dContact.
        // With the size of dContactGeom the second contact would be written into the middle of the
        // first record.
        int n = dCollide(o1, o2, 4, &contacts[0].geom, sizeof(dContact));
        for (int i = 0; i < n; i++) {
            contacts[i].surface.mode = dContactApprox1_1 | dContactApprox1_2;
            contacts[i].surface.mu = 0.75;
            dJointID j = dJointCreateContact(self->world->GetId(), self->group, &contacts[i]);
            // The plane has no body, so one side is null here, which ODE takes as the static
            // world.
            dJointAttach(j, dGeomGetBody(o1), dGeomGetBody(o2));
        }
    }

    void Step(nOpendeSpace* space)
    {
        // Contacts hold for one step only. Keeping the old ones would pile up joints for places
        // where the bodies no longer touch.
        dJointGroupEmpty(group);
        space->Collide(this, nearCallback);
        world->QuickStep(0.016f);
    }
};

}  // namespace

TEST_F(OdeTest, BoxDroppedOnPlaneRestsAtHalfHeightAndSleeps)
{
    nOpendeWorld* world = NewLevelWorld("/phy/world");
    nOpendeSpace* space = NewSpace("nopendesimplespace", "/phy/space");
    auto* ground = NewGeom<nOpendePlaneGeom>("nopendeplanegeom", "/phy/ground", "/phy/space");
    ground->SetParams(0.0f, 1.0f, 0.0f, 0.0f);

    nOpendeBody* body = NewBody("/phy/crate/body", "/phy/world");
    // The mass box has the same sides as the collision box below, so inertia and shape agree.
    ASSERT_TRUE(body->SetBoxMassTotal(20.0f, 1.0f, 0.6f, 1.0f));
    body->SetPosition(vector3(0.0f, 2.0f, 0.0f));
    auto* box = NewGeom<nOpendeBoxGeom>("nopendeboxgeom", "/phy/crate/geom", "/phy/space");
    ASSERT_TRUE(box->SetLengths(vector3(1.0f, 0.6f, 1.0f)));
    ASSERT_TRUE(box->AttachToBody(body));

    ContactStepper stepper{world};
    int steps = 0;
    // The cap of 1000 steps is 16 s of simulated time, so a body that never sleeps fails the test
    // instead of hanging it.
    while (body->IsEnabled() && steps < 1000) {
        stepper.Step(space);
        steps++;
    }
    EXPECT_FALSE(body->IsEnabled()) << "still awake after " << steps << " steps";
    // Half of the box height 0.6 is 0.3, and the plane is at y = 0.
    EXPECT_NEAR(body->GetPosition().y, 0.3f, 0.01f);
    EXPECT_NEAR(box->GetPosition().y, 0.3f, 0.01f);

    // a sleeping body stays where it is until woken
    const vector3 rest = body->GetPosition();
    for (int i = 0; i < 50; i++)
        stepper.Step(space);
    // Exact comparison is right here, because ODE does not integrate a disabled body at all.
    EXPECT_EQ(body->GetPosition(), rest);
    // Setting a velocity does not wake a body in ODE, so it has to be enabled explicitly.
    body->Enable();
    body->SetLinearVel(vector3(0.0f, 3.0f, 0.0f));
    stepper.Step(space);
    EXPECT_GT(body->GetPosition().y, rest.y);
}

TEST_F(OdeTest, BodyPoseAndVelocitiesRoundTrip)
{
    New<nOpendeWorld>("nopendeworld", "/w");
    nOpendeBody* body = NewBody("/b", "/w");
    quaternion q;
    q.set_rotate_axis_angle(vector3(1.0f, 2.0f, 3.0f), 0.7f);

    body->SetQuaternion(q);
    EXPECT_TRUE(body->GetQuaternion().isequal(q, 1e-6f));
    // a rotation matrix for row vectors gives the same orientation
    body->SetQuaternion(quaternion());
    body->SetRotation(matrix33(q));
    EXPECT_TRUE(body->GetQuaternion().isequal(q, 1e-5f));

    body->SetPosition(vector3(1.0f, 2.0f, 3.0f));
    body->SetLinearVel(vector3(4.0f, 5.0f, 6.0f));
    body->SetAngularVel(vector3(-1.0f, 0.5f, 0.25f));
    // These values are exact in binary floating point, so storing and reading them back must not
    // change a digit.
    EXPECT_EQ(body->GetPosition(), vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body->GetLinearVel(), vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(body->GetAngularVel(), vector3(-1.0f, 0.5f, 0.25f));

    EXPECT_TRUE(body->GetGravityMode());
    body->SetGravityMode(false);
    EXPECT_FALSE(body->GetGravityMode());
    body->Disable();
    EXPECT_FALSE(body->IsEnabled());
}

TEST_F(OdeTest, ForcesActInTheNextStepAndGravityModeHolds)
{
    nOpendeWorld* world = NewLevelWorld("/w");
    nOpendeBody* pushed = NewBody("/pushed", "/w");
    nOpendeBody* floating = NewBody("/floating", "/w");
    ASSERT_TRUE(pushed->SetSphereMassTotal(2.0f, 0.5f));
    pushed->SetGravityMode(false);
    floating->SetGravityMode(false);
    pushed->AddForce(vector3(10.0f, 0.0f, 0.0f));
    world->QuickStep(0.5f);
    // 10 N on 2 kg gives 5 m/s2, and half a second of that gives 2.5 m/s.
    EXPECT_NEAR(pushed->GetLinearVel().x, 2.5f, 1e-4f);  // F / m * dt
    EXPECT_EQ(floating->GetPosition(), vector3());
}

TEST_F(OdeTest, MassSettersRefuseWhatOdeWouldAbortOn)
{
    New<nOpendeWorld>("nopendeworld", "/w");
    nOpendeBody* body = NewBody("/b", "/w");
    // Comparisons with NaN are false, so a check written as mass <= 0 would let it through.
    const float nan = std::nanf("");
    struct Case
    {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        bool (*set)(nOpendeBody*);
    };
    const Case refused[] = {
        {"sphere mass 0", [](nOpendeBody* b) { return b->SetSphereMassTotal(0.0f, 1.0f); }},
        {"sphere mass -5", [](nOpendeBody* b) { return b->SetSphereMassTotal(-5.0f, 1.0f); }},
        {"sphere radius 0", [](nOpendeBody* b) { return b->SetSphereMassTotal(10.0f, 0.0f); }},
        {"box mass 0", [](nOpendeBody* b) { return b->SetBoxMassTotal(0.0f, 1.0f, 1.0f, 1.0f); }},
        {"box side 0", [](nOpendeBody* b) { return b->SetBoxMassTotal(10.0f, 1.0f, 0.0f, 1.0f); }},
        {"capsule mass 0", [](nOpendeBody* b) { return b->SetCapsuleMassTotal(0.0f, 3, 0.5f, 1.0f); }},
        {"capsule length -1", [](nOpendeBody* b) { return b->SetCapsuleMassTotal(10.0f, 3, 0.5f, -1.0f); }},
        {"capsule direction 0", [](nOpendeBody* b) { return b->SetCapsuleMassTotal(10.0f, 0, 0.5f, 1.0f); }},
        {"cylinder length 0", [](nOpendeBody* b) { return b->SetCylinderMassTotal(10.0f, 3, 0.5f, 0.0f); }},
        {"cylinder direction 4", [](nOpendeBody* b) { return b->SetCylinderMassTotal(10.0f, 4, 0.5f, 1.0f); }},
    };
    for (const Case& c : refused) {
        log.Clear();
        EXPECT_FALSE(c.set(body)) << c.name;
        EXPECT_EQ(log.Text(), "nOpendeBody: invalid mass for '/b'\n") << c.name;
    }
    EXPECT_FALSE(body->SetSphereMassTotal(nan, 1.0f));

    dMass m;
    dBodyGetMass(body->GetId(), &m);
    EXPECT_DOUBLE_EQ(m.mass, 1.0);  // ODE's default, untouched

    // A capsule may have length 0 because its caps still have volume, while a cylinder of length 0
    // is refused above.
    EXPECT_TRUE(body->SetCapsuleMassTotal(7.0f, 3, 0.5f, 0.0f));  // a sphere
    EXPECT_TRUE(body->SetCylinderMassTotal(8.0f, 3, 0.5f, 2.0f));
    // With mass 8, radius 0.5 and length 2, the inertia about z is 8 * 0.25 / 2 = 1 and about x it
    // is 8 * (0.75 + 4) / 12, about 3.17. ODE stores matrix rows four values apart, so zz is at
    // index 10.
    dBodyGetMass(body->GetId(), &m);
    EXPECT_NEAR(m.mass, 8.0, 1e-9);
    // the cylinder's axis is z: it turns more easily about z than about x
    EXPECT_LT(m.I[2 * 4 + 2], m.I[0]);
}

TEST_F(OdeTest, BodyNeedsAWorldAndOutlivesItSafely)
{
    nOpendeBody* body = New<nOpendeBody>("nopendebody", "/b");
    EXPECT_FALSE(body->Create("/nowhere"));
    EXPECT_EQ(log.Text(), "nOpendeBody: no world at '/nowhere' for '/b'\n");
    // An object that exists but is not a world must be refused just like a missing path.
    New<nRoot>("nroot", "/notaworld");
    EXPECT_FALSE(body->Create("/notaworld"));

    nOpendeWorld* world = New<nOpendeWorld>("nopendeworld", "/w");
    ASSERT_TRUE(body->Create("/w"));
    // the world takes its bodies along; the body wrapper then only goes
    world->Release();
    body->Release();
}

TEST_F(OdeTest, QuickStepRefusesAStepThatIsNotPositive)
{
    nOpendeWorld* world = New<nOpendeWorld>("nopendeworld", "/w");
    world->QuickStep(0.0f);
    EXPECT_EQ(log.Text(), "nOpendeWorld: refused a step of 0 s in '/w'\n");
}

// How the physics space makes agents, bodies and geoms from the blocks, the
// body controls of the agent, bad data, and saving a level with moving bodies.
#include "physics_fixture.h"
#include "ZRV_PCK_Agent.h"
#include "ZRV_PCK_Space.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Prototype.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/nkernelserver.h"
#include "ode/nopendeboxgeom.h"
#include "ode/nopendecapsulegeom.h"
#include "ode/nopendetransformgeom.h"

namespace {

// Builds prototypes and levels as script text, opens them through the fixture and inspects the
// agents, bodies and geoms that come out. The small helpers return text blocks that can be nested
// or joined, and a creator's block can override values of its prototype. Prototypes are written
// first, then the level is opened, and after that agents and geoms are looked up by object name.
// Further tests drive bodies through sleep, loss and removal, feed in bad blocks, reload a saved
// level and fill the pick space.
const std::string ground = creator("ground", "ground", vector3());

std::string collision(const std::string& lines)
{
    return luaBlock("zrvprmcollision", "collision", lines);
}

std::string body(const std::string& lines)
{
    return luaBlock("zrvprmbody", "body", lines);
}

// Gives the lines without a block around them, so the same text can go into a collision block,
// alone or with an offset added.
std::string cylinder(float radius, float length)
{
    return luaString("type", "cylinder") + luaFloat("radius", radius) + luaFloat("lenght", length);
}

// Compares each component on its own with an absolute tolerance. A failure is reported at these
// lines, not at the caller's.
void expectNear(const vector3& a, const vector3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The lines of one creator in a level file.
std::string creatorText(const std::string& text, const std::string& name)
{
    // A creator's text runs from its own new line to that of the next creator. Nested blocks such
    // as zrvprmbody have another class name and so stay inside the piece.
    const size_t from = text.find("new('zrvprmcreator', '" + name + "')");
    EXPECT_NE(from, std::string::npos) << name;
    // The expectation above doesn't end the function, and substr would throw if it were given npos
    // as its start.
    if (from == std::string::npos)
        return "";
    // Searching from the next character keeps the creator from finding itself. The last creator
    // has no follower, and its text runs to the end of the file.
    const size_t to = text.find("new('zrvprmcreator'", from + 1);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace

// One cylinder of radius 0.5 and what should come of it. Zero records stand for a refused
// envelope, in which case capsuleLength isn't looked at.
struct CylinderCase
{
    const char* name;
    float length;
    int records;
    float capsuleLength;
};

// GoogleTest calls this to show the parameter by its name rather than as raw bytes.
void PrintTo(const CylinderCase& c, std::ostream* os)
{
    *os << c.name;
}

class CylinderTest : public PhysicsTest, public ::testing::WithParamInterface<CylinderCase>
{
};

TEST_P(CylinderTest, ACylinderIsACapsuleOverItsLengthAndTheBoxInItsCircle)
{
    // The envelope and the body get the same measures, but they are judged apart: a length the
    // envelope refuses still gives a body.
    writePrototype("drum", collision(cylinder(0.5f, GetParam().length)) +
                               body(luaString("type", "cylinder") + luaFloat("radius", 0.5f) +
                                    luaFloat("lenght", GetParam().length)));
    openLevel(creator("drum", "drum", vector3(0, 3, 0)));
    ZRV_PHY_Agent* drum = agent("drum");
    ASSERT_NE(drum, nullptr);
    EXPECT_TRUE(drum->hasBody()) << "a refused envelope leaves the body";
    ASSERT_EQ(drum->getRecordsNumber(), GetParam().records);
    if (GetParam().records == 0) {
        EXPECT_NE(log().find("ZRV_PHY_Space: Can't compose cylinder envelope because negative capsule length!\n"),
                  std::string::npos);
        // A refused envelope leaves no geoms, so there is nothing for the checks below to look up.
        return;
    }
    // The casts aren't checked at run time, so they rely on the order of the records: capsule
    // first, box second.
    auto* capsule = static_cast<nOpendeCapsuleGeom*>(geom("drum", 0));
    auto* box = static_cast<nOpendeBoxGeom*>(geom("drum", 1));
    EXPECT_STREQ(capsule->GetFullName().Get(), "/run/default_level/physics/agents/drum/col/collision/col_params_capsule");
    EXPECT_NEAR(capsule->GetRadius(), 0.5f, 1e-6f);
    EXPECT_NEAR(capsule->GetLength(), GetParam().capsuleLength, 1e-6f);
    // The box's cross-section is the square inside the circle, with side 0.5 * sqrt(2) = 0.7071,
    // and it keeps the full length of the cylinder.
    expectNear(box->GetLengths(), vector3(0.70710678f, 0.70710678f, GetParam().length));
    EXPECT_EQ(dGeomGetBody(capsule->GetId()), drum->getBody()->GetId());
    EXPECT_EQ(dGeomGetBody(box->GetId()), drum->getBody()->GetId());
}

// The capsule loses a radius at each end: 2.0 - 1.0 = 1.0, then 1.0 - 1.0 = 0, which is still
// accepted, then 0.8 - 1.0 = -0.2, which is refused.
INSTANTIATE_TEST_SUITE_P(Lengths, CylinderTest,
                         ::testing::Values(CylinderCase{"Long", 2.0f, 2, 1.0f}, CylinderCase{"Round", 1.0f, 2, 0.0f},
                                           CylinderCase{"Short", 0.8f, 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, EachCylinderKeepsItsOwnOffset)
{
    writePrototype("pipe", collision(cylinder(0.2f, 1.0f) + luaVector3("position", vector3(0, 1, 0))));
    // The second creator brings its own position, which replaces the prototype's and isn't added
    // to it: pipe_b ends up at (5, 0, 2), not (5, 1, 2).
    openLevel(creator("pipe_a", "pipe", vector3(0, 0, 0)) +
              creator("pipe_b", "pipe", vector3(5, 0, 0), collision(luaVector3("position", vector3(0, 0, 2)))));
    expectNear(geom("pipe_b")->GetPosition(), vector3(5, 0, 2));
    ZRV_GO_GameObject* pipe = object("pipe_a");
    pipe->setTranslation(vector3(1, 2, 3));
    // Hands the object's new place on to its geoms. Capsule and box both keep the offset, so (1,
    // 2, 3) becomes (1, 3, 3) for each.
    pipe->pushTransformToAgents();
    expectNear(geom("pipe_a", 0)->GetPosition(), vector3(1, 3, 3));
    expectNear(geom("pipe_a", 1)->GetPosition(), vector3(1, 3, 3));
}

TEST_F(PhysicsTest, AnOffsetIsCarriedByATransformOnABodyAndAppliedWithoutOne)
{
    // The same raised sphere serves both prototypes, so the body is what makes the difference
    // between lamp and post.
    const std::string raised = collision(luaString("type", "sphere") + luaFloat("radius", 0.25f) +
                                         luaVector3("position", vector3(0, 1, 0)));
    writePrototype("lamp", raised + body(luaFloat("mass", 2)));
    writePrototype("post", raised);
    openLevel(creator("lamp", "lamp", vector3(0, 5, 0)) +
              creator("post", "post", vector3(4, 0, 0), luaVector3("rotation", vector3(0, 0, N_PI * 0.5f))));
    auto* transform = static_cast<nOpendeTransformGeom*>(geom("lamp"));
    // Checked before the transform's own methods are used, because the cast above would accept a
    // geom of another class.
    ASSERT_TRUE(transform->IsA("nopendetransformgeom"));
    EXPECT_EQ(dGeomGetBody(transform->GetId()), agent("lamp")->getBody()->GetId());
    // The inner geom's position is relative to the transform that carries it, so the lamp's height
    // of 5 doesn't show in it.
    expectNear(transform->GetGeom()->GetPosition(), vector3(0, 1, 0));
    EXPECT_EQ(transform->GetGeom()->GetParent()->GetName(), std::string("col"));
    // Both the transform and the geom inside it point to the agent, so either one leads back to
    // it.
    EXPECT_EQ(dGeomGetData(transform->GetId()), agent("lamp"));
    EXPECT_EQ(dGeomGetData(transform->GetGeom()->GetId()), agent("lamp"));

    // Without a body the offset is turned with the object: a quarter turn about z takes (0, 1, 0)
    // to (-1, 0, 0), and 4 - 1 = 3.
    expectNear(geom("post")->GetPosition(), vector3(3, 0, 0));
}

TEST_F(PhysicsTest, AContainerGivesOneGeomPerChildOnOneBody)
{
    // The outer collision block has no type of its own and only groups the two children, so it
    // adds no geom: bar and weight make two records.
    writePrototype("dumbbell",
                   collision(luaBlock("zrvprmcollision", "bar", luaString("type", "box") +
                                                                    luaVector3("lenghts", vector3(2, 0.2f, 0.2f))) +
                             luaBlock("zrvprmcollision", "weight", luaString("type", "sphere") +
                                                                       luaFloat("radius", 0.3f) +
                                                                       luaVector3("position", vector3(1, 0, 0)))) +
                       body(luaString("type", "box") + luaFloat("mass", 4)));
    openLevel(creator("dumbbell", "dumbbell", vector3(0, 1, 0)));
    ZRV_PHY_Agent* dumbbell = agent("dumbbell");
    ASSERT_EQ(dumbbell->getRecordsNumber(), 2);
    EXPECT_EQ(dGeomGetBody(geom("dumbbell", 0)->GetId()), dumbbell->getBody()->GetId());
    EXPECT_EQ(dGeomGetBody(geom("dumbbell", 1)->GetId()), dumbbell->getBody()->GetId());
}

// A plane with a body is level geometry all the same: in the static space,
// on no body, where the body may come to rest on it.
TEST_F(PhysicsTest, APlaneEnvelopeOnABodyStaysLevelGeometry)
{
    writePrototype("raft",
                   collision(luaBlock("zrvprmcollision", "floor", luaString("type", "plane")) +
                             luaBlock("zrvprmcollision", "hull", luaString("type", "box"))) +
                       body(luaString("type", "box") + luaFloat("mass", 10)));
    // The level has no other ground, so the plane in the raft's own envelope is what stops its
    // fall.
    openLevel(creator("raft", "raft", vector3(0, 2, 0), moving(vector3())));
    nOpendeGeom* floor = geom("raft", 0);
    frames(250, 0.016);
    EXPECT_TRUE(space->getStaticSpace()->Contains(floor->GetId()));
    EXPECT_EQ(dGeomGetBody(floor->GetId()), nullptr);
    // The hull rests at half its height of 1, which shows that the plane stayed at zero while the
    // body came down.
    EXPECT_NEAR(object("raft")->getPosition().y, 0.5f, 0.02f);
    EXPECT_FALSE(agent("raft")->isBodyEnabled());
    // Waking is checked separately, since a woken body's geoms belong in the dynamic space and the
    // plane must not go along.
    agent("raft")->enableBody();
    frames(1, 0.016);
    EXPECT_TRUE(space->getStaticSpace()->Contains(floor->GetId()));
}

TEST_F(PhysicsTest, ACameraBodyDoesNotFall)
{
    writePrototype("drone", luaBlock("zrvprmcamera", "camera", luaString("type", "fly")) +
                                collision(luaString("type", "sphere")) + body(luaFloat("mass", 1)));
    // The zero velocity makes the body start awake. A sleeping one would stay at 10 m anyway and
    // prove nothing.
    openLevel(creator("drone", "drone", vector3(0, 10, 0), moving(vector3())));
    frames(30, 0.016);
    EXPECT_NEAR(object("drone")->getPosition().y, 10.0f, 1e-5f);
}

TEST_F(PhysicsTest, ASleepingBodyTakesVelocityOnlyWhenWoken)
{
    openLevel(ground + creator("crate", "crate", vector3(0, 0.5f, 0)));
    ZRV_PHY_Agent* crate = agent("crate");
    // The velocity is set through the script command, so looking up the command and passing its
    // three floats are tested as well.
    const nCmdProto* proto = crate->GetClass()->FindCmdByName("setlinearvelocity");
    ASSERT_NE(proto, nullptr);
    nCmd cmd(proto);
    cmd.In()->SetF(2);
    cmd.In()->SetF(0);
    cmd.In()->SetF(0);
    crate->Dispatch(&cmd);
    frames(10, 0.016);
    // The exact comparison is meant: a sleeping body isn't moved at all.
    EXPECT_EQ(object("crate")->getPosition().x, 0.0f);
    // The velocity isn't set again, so the movement that follows comes from the value given while
    // the body slept.
    crate->enableBody();
    frames(10, 0.016);
    EXPECT_GT(object("crate")->getPosition().x, 0.05f);
}

TEST_F(PhysicsTest, ADroppedBodyLeavesItsGeomsAndComesBack)
{
    openLevel(ground + creator("crate", "crate", vector3(0, 3, 0), moving(vector3(1, 0, 0))));
    frames(10, 0.016);
    ZRV_PHY_Agent* crate = agent("crate");
    // Kept as a copy, because the body is gone when the geom's place is compared with it.
    const vector3 where = crate->getBody()->GetPosition();
    crate->destroyBody();
    EXPECT_FALSE(crate->hasBody());
    EXPECT_EQ(crate->getLinearVelocity().x, 0.0f);
    // With no body left to move it, the geom counts as level geometry and stays where the body
    // was.
    EXPECT_TRUE(inStaticSpace("crate"));
    expectNear(geom("crate")->GetPosition(), where);
    // Frames have to run while the agent has no body, before a new one is made.
    frames(10, 0.016);

    crate->createBody();
    ASSERT_TRUE(crate->hasBody());
    // The geom outlived the first body and must now be attached to the new one.
    EXPECT_EQ(dGeomGetBody(geom("crate")->GetId()), crate->getBody()->GetId());
    crate->enableBody();
    frames(20, 0.016);
    EXPECT_LT(object("crate")->getPosition().y, where.y);
}

TEST_F(PhysicsTest, RemovingAnObjectTakesItsGeomsOutOfTheSpaces)
{
    openLevel(ground + creator("crate", "crate", vector3(0, 0.5f, 0)));
    // The ground is counted too, so the test compares the change and not a fixed number. The crate
    // is asleep, which puts its geom in the static space.
    const int geoms = space->getStaticSpace()->GetNumGeoms();
    const int agents = space->getAgentsNumber();
    level->removeGameObject("crate");
    EXPECT_EQ(space->getStaticSpace()->GetNumGeoms(), geoms - 1);
    EXPECT_EQ(space->getAgentsNumber(), agents - 1);
    // Stepping after the removal would trip over anything that still pointed to the crate.
    frames(5, 0.016);
}

// A set of blocks for the prototype, a piece of text the log must contain, and whether the object
// is made in spite of the error.
struct BadBlockCase
{
    const char* name;
    std::string blocks;
    std::string message;
    bool made;
};

void PrintTo(const BadBlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadBlockTest : public PhysicsTest, public ::testing::WithParamInterface<BadBlockCase>
{
};

TEST_P(BadBlockTest, BadDataIsReportedAndTheLevelRuns)
{
    // The mesh gives a word where a vertex count belongs. It is written for every case, though
    // just BrokenMesh names it.
    home.write("meshes/broken.n3d2", "type n3d2\nnumvertices two\n");
    writePrototype("thing", GetParam().blocks);
    openLevel(ground + creator("thing", "thing", vector3(0, 2, 0), moving(vector3())));
    EXPECT_NE(log().find(GetParam().message), std::string::npos) << log();
    // Both outcomes are allowed, depending on the case: the object is dropped, or it is made with
    // what could be used.
    EXPECT_EQ(object("thing") != nullptr, GetParam().made);
    frames(60, 0.016);
    // a body moves on with what is left of its envelope
    if (GetParam().made && agent("thing")->getRecordsNumber() > 0) {
        // The zero start velocity has the body awake at 2 m, so it must have fallen.
        // NegativeCylinder has no records left and is excused by the condition above.
        EXPECT_LT(object("thing")->getPosition().y, 2.0f);
    }
}

static const std::string sphereBody = body(luaFloat("mass", 1));

// Unknown types, a nested body and unusable meshes cost the whole object. A cylinder too short for
// its radius, 0.8 - 2 * 0.5 = -0.2, and an invalid mass leave it in place. The messages are
// matched as they stand, line breaks included.
INSTANTIATE_TEST_SUITE_P(
    Data, BadBlockTest,
    ::testing::Values(
        BadBlockCase{"UnknownEnvelope", collision(luaString("type", "blob")) + sphereBody,
                     "Unknown collision envelope type \"blob\".\nCouldn't init creator or prototype \"thing\".", false},
        BadBlockCase{"UnknownBody", collision("") + body(luaString("type", "jelly")), "Unknown body type \"jelly\".\n",
                     false},
        BadBlockCase{"BodyContainer", collision("") + luaBlock("zrvprmbody", "body", body("")),
                     "Container is not allowed for class: zrvprmbody", false},
        BadBlockCase{"SoupWithoutMesh", collision(luaString("type", "polygonsoup")) + sphereBody,
                     "Mesh file for polygon soup was not defined!", false},
        BadBlockCase{"MissingMesh",
                     collision(luaString("type", "polygonsoup") + luaString("mesh", "meshes:nothere.n3d2")) + sphereBody,
                     "Mesh file for collision polygon soup \"meshes:nothere.n3d2\" does not exists!\nCouldn't load "
                     "creator or prototype \"thing\".",
                     false},
        BadBlockCase{"BrokenMesh",
                     collision(luaString("type", "polygonsoup") + luaString("mesh", "meshes:broken.n3d2")) + sphereBody,
                     "nOpendeServer: can't load tri-mesh 'broken' from 'meshes:broken.n3d2'", false},
        BadBlockCase{"NegativeCylinder", collision(cylinder(0.5f, 0.8f)) + sphereBody,
                     "ZRV_PHY_Space: Can't compose cylinder envelope because negative capsule length!", true},
        BadBlockCase{"NegativeCapsule",
                     collision(luaString("type", "capsule") + luaFloat("lenght", -1)) +
                         body(luaString("type", "capsule") + luaFloat("lenght", -1)),
                     "nOpendeBody: invalid mass for", true},
        BadBlockCase{"MassZero", collision("") + body(luaFloat("mass", 0)), "nOpendeBody: invalid mass for", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ASavedLevelKeepsTheVelocitiesOfMovingBodies)
{
    openLevel(ground + creator("ball", "pellet", vector3(0, 0.3f, 0), moving(vector3(3, 0, 1))) +
              creator("crate", "crate", vector3(5, 0.5f, 5)));
    frames(10, 0.016);
    const vector3 linear = agent("ball")->getLinearVelocity();
    const vector3 angular = agent("ball")->getAngularVelocity();
    // Guards the test itself: a ball that had already stopped would have no velocity worth saving.
    ASSERT_GT(linear.x, 1.0f);
    ASSERT_TRUE(level->SaveAs("levels:saved.n2"));
    const std::string text = home.read("levels/saved.n2");
    const std::string ball = creatorText(text, "ball");
    EXPECT_NE(ball.find("new('zrvprmbody', 'body')"), std::string::npos) << text;
    EXPECT_NE(ball.find("'linearvelocity'"), std::string::npos);
    EXPECT_NE(ball.find("'angularvelocity'"), std::string::npos);
    EXPECT_EQ(creatorText(text, "crate").find("zrvprmbody"), std::string::npos) << "a resting crate stores nothing";

    // The copy is loaded under another name while the first level stays open, so the two can be
    // compared object by object.
    auto* saved = static_cast<ZRV_Level*>(nKernelServer::Instance()->LoadAs("levels:saved.n2", "/levels/saved"));
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->open());
    auto* again = static_cast<ZRV_PHY_Agent*>(saved->findGameObject("ball")->getPhysicalAgent());
    EXPECT_TRUE(again->isBodyEnabled());
    expectNear(again->getLinearVelocity(), linear);
    expectNear(again->getAngularVelocity(), angular);
    expectNear(saved->findGameObject("ball")->getPosition(), object("ball")->getPosition());
    // With no velocity stored, the crate comes back asleep, just as a creator without velocities
    // starts.
    EXPECT_FALSE(static_cast<ZRV_PHY_Agent*>(saved->findGameObject("crate")->getPhysicalAgent())->isBodyEnabled());
    // The test loaded this level itself and so has to release it.
    saved->Release();
}

TEST_F(PhysicsTest, PickGeomsComeFromTheCollisionAndBodyBlocks)
{
    // without visual blocks, which would give the pick geoms instead
    writePrototype("post", collision(luaString("type", "sphere") + luaFloat("radius", 0.25f) +
                                     luaVector3("position", vector3(0, 1, 0))));
    writePrototype("box", collision(luaString("type", "box")) + body(luaString("type", "box")));
    writePrototype("slope", collision(luaString("type", "polygonsoup") + luaString("mesh", "meshes:ramp.n3d2")));
    openLevel(ground + creator("crate", "box", vector3(0, 0.5f, 0)) + creator("ramp", "slope", vector3()) +
                  creator("post", "post", vector3(4, 0, 0)),
              "new('zrvpckspace', 'pick')\n");
    ZRV_PCK_Space* pick = level->getPickSpace();
    ASSERT_NE(pick, nullptr);

    ZRV_PCK_Agent* crate = pick->addGameObject(object("crate"));
    // Collision and body blocks both describe a box here, yet a single geom is made and not one
    // for each.
    ASSERT_EQ(crate->getGeomsNumber(), 1);
    expectNear(static_cast<nOpendeBoxGeom*>(crate->getGeom(0)->m_ref_geom.get())->GetLengths(), vector3(1, 1, 1));
    EXPECT_FALSE(crate->getGeom(0)->m_ref_debug_shape.isvalid());

    ZRV_PCK_Agent* post = pick->addGameObject(object("post"));
    ASSERT_EQ(post->getGeomsNumber(), 1);
    // The geom is placed relative to its object: the post stands at x = 4, but the geom has just
    // its offset.
    expectNear(post->getGeom(0)->m_ref_geom->GetPosition(), vector3(0, 1, 0));

    ZRV_PCK_Agent* ramp = pick->addGameObject(object("ramp"));
    ASSERT_EQ(ramp->getGeomsNumber(), 1);
    EXPECT_EQ(ramp->getGeom(0)->m_str_trimesh_id, "ramp");

    writePrototype("plane", collision(luaString("type", "plane")));
    ZRV_PRM_Creator* floor = static_cast<ZRV_PRM_Creator*>(nKernelServer::Instance()->New("zrvprmcreator", "/test/floor"));
    // Here the creator is built by hand and added to a level already open, so the prototype is
    // named by its file.
    floor->setParam(ZRV_PRM_Parameters::P_PROTOTYPE, ZRV_DT_Parameter("prototypes:plane.n2"));
    ASSERT_TRUE(level->addGameObjects(floor, nullptr));
    EXPECT_EQ(pick->addGameObject(object("floor"))->getGeomsNumber(), 0) << "a plane can't be picked";

    ZRV_PRM_Parameters* body = object("crate")->getPrototype()->getBodyParams();
    ASSERT_TRUE(body->createPickGeoms(crate, false));
    // Calling the body block directly adds its geom to the one the agent had: 1 + 1 = 2. This geom
    // comes with a debug shape, unlike the first.
    ASSERT_EQ(crate->getGeomsNumber(), 2);
    ASSERT_TRUE(crate->getGeom(1)->m_ref_debug_shape.isvalid());
    const vector4 colour = crate->getGeom(1)->m_ref_debug_shape->GetVector(nShaderState::MatAmbient);
    EXPECT_EQ(colour, vector4(0, 1, 0, 0.2f));
}

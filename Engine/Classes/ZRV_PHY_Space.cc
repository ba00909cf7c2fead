/*
 * Builds a level's ODE simulation and keeps its collision spaces in order around each world step.
 * addGameObject() turns an object's parameter blocks into an agent, an optional body and geoms;
 * bodies and geoms carry the agent as ODE user data, which is how later passes get back to it.
 * preStep() damps awake bodies and moves geoms between the spaces, postStep() checks the resulting
 * poses, and clearCollisions() resets what a frame gathered. Agents wait on pointer lists, and
 * flags on the agent itself mirror its membership, so open() must come before objects are added
 * and forgetAgent() before an agent dies.
 */
#include "ZRV_PHY_Space.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_LevelBase.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PRM_Body.h"
#include "ZRV_PRM_Collision.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Rotation.h"
#include "kernel/nkernelserver.h"
#include "ode/nopendebody.h"
#include "ode/nopendeboxgeom.h"
#include "ode/nopendecapsulegeom.h"
#include "ode/nopendeplanegeom.h"
#include "ode/nopendesimplespace.h"
#include "ode/nopendespheregeom.h"
#include "ode/nopendetransformgeom.h"
#include "ode/nopendetrimeshgeom.h"
#include "ode/nopendeworld.h"
#include <cmath>

// Covers a space that is released while still open; after an explicit close() the second call
// returns at once.
ZRV_PHY_Space::~ZRV_PHY_Space()
{
    close();
}

nOpendeWorld* ZRV_PHY_Space::getWorld() const
{
    return m_ref_world.get();
}

nOpendeSpace* ZRV_PHY_Space::getDynamicSpace() const
{
    return m_ref_dynamic_space.get();
}

nOpendeSpace* ZRV_PHY_Space::getStaticSpace() const
{
    return m_ref_static_space.get();
}

// ---- open and close ----

static nOpendeSimpleSpace* newSpace(const char* name)
{
    // NewNoFail creates by class name, so the cast holds only while the name and the type agree.
    // "none" stands where a parent space's path would go: both spaces are top level.
    auto* space = static_cast<nOpendeSimpleSpace*>(nKernelServer::Instance()->NewNoFail("nopendesimplespace", name));
    space->Create("none");
    return space;
}

// Sets up the world, the two spaces and the shared cylinder parts. The physics server must already
// exist, because the capsule and box blocks that composeCylinder() fills are borrowed from it.
bool ZRV_PHY_Space::open()
{
    n_printf("ZRV_PHY_Space: Opening PHY space!\n");
    nCwdGuard guard(createAgentsNode("physics"));
    nOpendeWorld* world = static_cast<nOpendeWorld*>(nKernelServer::Instance()->NewNoFail("nopendeworld", "ode_world"));
    world->SetGravity(vector3(0.0f, -9.81f, 0.0f));
    world->SetQuickStepNumIterations(10);
    // Auto-disable is what feeds the static space: a body that stays below both 0.03 thresholds
    // for 10 steps is disabled by ODE, and the next preStep() then finds it asleep and moves its
    // geoms out of the dynamic space.
    world->SetAutoDisableFlag(true);
    world->SetAutoDisableLinearThreshold(0.03f);
    world->SetAutoDisableAngularThreshold(0.03f);
    world->SetAutoDisableSteps(10);
    m_ref_world = world;
    m_ref_static_space = newSpace("ode_space_static");
    m_ref_dynamic_space = newSpace("ode_space_dynamic");
    ZRV_PHY_Server* server = ZRV_PHY_Server::getInstance();
    n_assert(server);
    m_ref_capsule_params = server->getCapsuleParams();
    m_ref_box_params = server->getBoxParams();
    return setOpened();
}

void ZRV_PHY_Space::close()
{
    // Makes a repeated close harmless and protects the references below, which are set only by
    // open().
    if (!isOpened())
        return;
    n_printf("ZRV_PHY_Space: Closing PHY space!\n");
    // agents take their bodies and geoms with them; the world goes last
    if (nRoot* agents = getAgentsNode())
        agents->Release();
    m_ref_static_space->Release();
    m_ref_dynamic_space->Release();
    if (ZRV_PHY_Server* server = ZRV_PHY_Server::getInstance())
        server->emptyContacts();
    m_ref_world->Release();
    // The two parameter blocks came from the server, so they are only let go here, not released
    // like the world and the spaces.
    m_ref_capsule_params.invalidate();
    m_ref_box_params.invalidate();
    clearOpened();
}

// ---- objects ----

void ZRV_PHY_Space::addGameObject(ZRV_GO_GameObject* obj, ZRV_PRM_Composite* source)
{
    nCwdGuard guard(getAgentsNode());
    const ZRV_PRM_Composite* blocks = source ? source : obj->getPrototype();
    auto* collision = static_cast<ZRV_PRM_Collision*>(blocks->getCollisionParams());
    if (!collision || collision->isRemoved())
        return;
    auto* body_params = static_cast<ZRV_PRM_Body*>(blocks->getBodyParams());
    const bool actor = blocks->getActorParams() != nullptr;
    const bool projectile = blocks->getProjectileParams() != nullptr;

    auto* agent = static_cast<ZRV_PHY_Agent*>(nKernelServer::Instance()->NewNoFail("zrvphyagent", obj->GetName()));
    agent->setGameObject(obj);
    // Copied once at creation: postStep() reads this flag to decide whether the body's pose is
    // checked in frames of ordinary length.
    agent->m_b_pose_check = obj->needsPoseCheck();
    agent->setSpace(this);
    obj->setPhysicalAgent(agent);
    nOpendeBody* body = body_params ? createBody(obj, body_params, agent) : nullptr;
    createGeoms(obj, collision, agent, body);
    // a body-less object's geoms stand at its pose combined with their offsets
    if (!body)
        agent->synchronize();
    if (actor || collision->testFlag(true))
        agent->setFlags(ZRV_PHY_Agent::RAY_TRANSPARENT);
    // Actors and projectiles record contacts and keep the agent's own damping; the fixed damping
    // value goes only to other objects that have a body.
    if (actor || projectile)
        agent->setFlags(ZRV_PHY_Agent::RECORD_CONTACTS);
    else if (body)
        agent->setDamping(-10.0f);
    // Reached only when an agent was made, which matches removeGameObject(), where an object
    // without an agent leaves the count alone.
    incAgentsNumber();
}

void ZRV_PHY_Space::removeGameObject(ZRV_GO_GameObject* obj)
{
    ZRV_Agent* agent = obj->getPhysicalAgent();
    if (!agent)
        return;
    decAgentsNumber();
    // The object's pointer is cleared before the release, so nothing that runs during it can reach
    // the dying agent through the object.
    obj->setPhysicalAgent(nullptr);
    agent->Release();
}

// The body's mass shape is independent of its collision envelope, so the two may differ. An
// unlisted type leaves the mass as it was.
static void setMass(nOpendeBody* body, const ZRV_PRM_Body* params)
{
    // the wrapper refuses a mass or size that is not positive (ODE aborts
    // on it): the body then keeps ODE's default mass
    const float mass = params->getMass();
    switch (params->getType()) {
    case ZRV_PRM_Body::SPHERE: body->SetSphereMassTotal(mass, params->getRadius()); break;
    case ZRV_PRM_Body::BOX: {
        const vector3& l = params->getLengths();
        body->SetBoxMassTotal(mass, l.x, l.y, l.z);
        break;
    }
    // Direction 3 is the local z axis in ODE, the same axis composeCylinder() builds along. ODE
    // counts a capsule's length without its round caps, so radius 0.5 and length 1 give a body 2
    // long from end to end.
    case ZRV_PRM_Body::CAPSULE: body->SetCapsuleMassTotal(mass, 3, params->getRadius(), params->getLength()); break;
    case ZRV_PRM_Body::CYLINDER: body->SetCylinderMassTotal(mass, 3, params->getRadius(), params->getLength()); break;
    default: break;
    }
}

// Faster than anything moves in a level, and far below the speeds whose
// damping and contact sums overflow and leave ODE an undefined rotation.
static const float MAX_START_SPEED = 1.0e6f;

// A start velocity that is undefined or too large is refused: the body
// starts at rest, and the level and the object are named.
static vector3 usableVelocity(ZRV_GO_GameObject* obj, int key, const vector3& velocity)
{
    // All three components must be finite and the length at most the limit, which is itself
    // allowed. A finite component of 1e30 still fails: its length is far above 1e6, and if
    // squaring it overflows, the infinite result fails the comparison too.
    if (std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z) &&
        velocity.len() <= MAX_START_SPEED)
        return velocity;
    n_printf("Level '%s': object '%s' has an undefined or too large %s and starts at rest.\n",
             obj->getLevel() ? obj->getLevel()->GetName() : "", obj->GetName(), ZRV_PRM_Parameters::getParamName(key));
    return vector3();
}

// Makes the body below the agent's node and starts the agent's stored pose, its last pose and the
// body from the same transformation, so that they agree before the first step.
nOpendeBody* ZRV_PHY_Space::createBody(ZRV_GO_GameObject* obj, ZRV_PRM_Body* params, ZRV_PHY_Agent* agent)
{
    nCwdGuard guard(agent);
    auto* body = static_cast<nOpendeBody*>(nKernelServer::Instance()->NewNoFail("nopendebody", "body"));
    body->Create(m_ref_world->GetFullName().Get());
    agent->setBody(body);
    const matrix44& matrix = obj->getTransformation();
    const vector3 position = matrix.pos_component();
    // ODE keeps orientation as a quaternion, so only the 3x3 rotation part of the matrix is
    // converted; the position is taken separately.
    const quaternion rotation = ZRV_Rotation::matrixToQuaternion(matrix.get_matrix33());
    agent->storeTranslation(position);
    agent->storeQuaternion(rotation);
    agent->setLastPose(position, rotation);
    body->SetPosition(position);
    body->SetQuaternion(rotation);
    setMass(body, params);
    if (obj->getType() == ZRV_GO_GameObject::CAMERA)
        body->SetGravityMode(false);
    // dampAsleepAndAwake() casts this pointer back and uses it without a null test, so every body
    // whose geoms can enter the dynamic space needs it.
    dBodySetData(body->GetId(), agent);
    if (params->getScale() != 0.0f)
        agent->setFlags(ZRV_PHY_Agent::SCALED_EXPLOSION);
    // One given velocity is enough to start the body awake, and both are then set. A new ODE body
    // is enabled, so its geoms go straight to the dynamic space; without either velocity it is
    // disabled and they begin in the static one. A refused velocity becomes zero but does not
    // disable the body.
    if (params->isParam(ZRV_PRM_Parameters::P_LINEARVELOCITY) || params->isParam(ZRV_PRM_Parameters::P_ANGULARVELOCITY)) {
        body->SetLinearVel(usableVelocity(obj, ZRV_PRM_Parameters::P_LINEARVELOCITY, params->getLinearVelocity()));
        body->SetAngularVel(usableVelocity(obj, ZRV_PRM_Parameters::P_ANGULARVELOCITY, params->getAngularVelocity()));
    } else {
        // objects start at rest
        body->Disable();
    }
    return body;
}

// Collects the geoms under a "col" node of the agent. A container contributes its direct children
// only, and children that are not collision parameters are skipped; several children give one body
// several geoms.
void ZRV_PHY_Space::createGeoms(ZRV_GO_GameObject* obj, ZRV_PRM_Collision* params, ZRV_PHY_Agent* agent,
                                nOpendeBody* body)
{
    nCwdGuard agent_guard(agent);
    nCwdGuard col_guard(nKernelServer::Instance()->NewNoFail("nroot", "col"));
    if (!params->isContainer()) {
        composeEnvelope(obj, params, agent, body);
        return;
    }
    for (nRoot* child = params->GetHead(); child; child = child->GetSucc())
        if (child->IsA("zrvprmcollision"))
            composeEnvelope(obj, static_cast<ZRV_PRM_Collision*>(child), agent, body);
}

void ZRV_PHY_Space::composeEnvelope(ZRV_GO_GameObject* obj, ZRV_PRM_Collision* params, ZRV_PHY_Agent* agent,
                                    nOpendeBody* body)
{
    // A cylinder has no geom class of its own and is split into two envelopes that come back
    // through here. This ends after one round as long as the shared blocks are not cylinders
    // themselves.
    if (params->getType() == ZRV_PRM_Collision::CYLINDER)
        composeCylinder(obj, params, agent, body);
    else
        composeGeom(params, agent, body);
}

// A capsule over the cylinder's whole length plus the square box inscribed
// in its circle, both along the local z axis.
void ZRV_PHY_Space::composeCylinder(ZRV_GO_GameObject* obj, ZRV_PRM_Collision* params, ZRV_PHY_Agent* agent,
                                    nOpendeBody* body)
{
    nCwdGuard guard(nKernelServer::Instance()->NewNoFail("nroot", params->GetName()));
    const float radius = params->getRadius();
    // The caps add one radius at each end. Radius 0.5 and length 2 give a capsule length of 1 and
    // a box of about 0.707 x 0.707 x 2. Length 0.8 would give -0.2, so no geom is made; length 1
    // gives 0, which is accepted.
    const float capsule_length = params->getLength() - 2.0f * radius;
    if (capsule_length < 0.0f) {
        n_message("ZRV_PHY_Space: Can't compose cylinder envelope because negative capsule length!\n");
        return;
    }
    // Both blocks are shared by all cylinders of this space and overwritten for each one, so every
    // field must be set before composeEnvelope() reads it. The offsets are copied as well, or the
    // parts would stand at the previous cylinder's place.
    ZRV_PRM_Collision* capsule = m_ref_capsule_params.get();
    capsule->setLength(capsule_length);
    capsule->setRadius(radius);
    capsule->setOffsetPosition(params->getOffsetPosition());
    capsule->setOffsetRotation(params->getOffsetRotation());
    composeEnvelope(obj, capsule, agent, body);
    ZRV_PRM_Collision* box = m_ref_box_params.get();
    // The diagonal of a square inscribed in a circle is the diameter, so its side is 2r / sqrt(2),
    // which equals r * sqrt(2).
    const float side = radius * std::sqrt(2.0f);
    box->setLengths(vector3(side, side, params->getLength()));
    box->setOffsetPosition(params->getOffsetPosition());
    box->setOffsetRotation(params->getOffsetRotation());
    composeEnvelope(obj, box, agent, body);
}

// The last two cases return nothing and rely on n_error() not coming back.
const char* ZRV_PHY_Space::getGeomClass(int type)
{
    switch (type) {
    case ZRV_PRM_Collision::SPHERE: return "nopendespheregeom";
    case ZRV_PRM_Collision::BOX: return "nopendeboxgeom";
    case ZRV_PRM_Collision::CAPSULE: return "nopendecapsulegeom";
    case ZRV_PRM_Collision::POLYGONSOUP: return "nopendetrimeshgeom";
    case ZRV_PRM_Collision::PLANE: return "nopendeplanegeom";
    case ZRV_PRM_Collision::CYLINDER: n_error("Cylinder has no nOpenDE class!");
    default: n_error("Unknown collision envelope type!");
    }
}

// The casts rely on the geom having been made by getGeomClass() for this same type. That call has
// already stopped on cylinders and unknown types, so the default case is left with polygon soups.
static void setGeomSize(nOpendeGeom* geom, const ZRV_PRM_Collision* params)
{
    switch (params->getType()) {
    case ZRV_PRM_Collision::SPHERE: static_cast<nOpendeSphereGeom*>(geom)->SetRadius(params->getRadius()); break;
    case ZRV_PRM_Collision::BOX: static_cast<nOpendeBoxGeom*>(geom)->SetLengths(params->getLengths()); break;
    case ZRV_PRM_Collision::CAPSULE:
        static_cast<nOpendeCapsuleGeom*>(geom)->SetParams(params->getRadius(), params->getLength());
        break;
    case ZRV_PRM_Collision::PLANE: {
        const vector4& p = params->getPlane();
        static_cast<nOpendePlaneGeom*>(geom)->SetParams(p.x, p.y, p.z, p.w);
        break;
    }
    default: static_cast<nOpendeTriMeshGeom*>(geom)->SetTriMesh(params->getMesh().Get()); break;
    }
}

// A plane is not placeable: whatever the body, it is composed as level
// geometry in the static space, never attached, wrapped or moved.
void ZRV_PHY_Space::composeGeom(ZRV_PRM_Collision* params, ZRV_PHY_Agent* agent,
                                nOpendeBody* body)
{
    nKernelServer* ks = nKernelServer::Instance();
    auto* geom = static_cast<nOpendeGeom*>(ks->NewNoFail(getGeomClass(params->getType()), params->GetName()));
    const bool plane = params->getType() == ZRV_PRM_Collision::PLANE;
    nOpendeBody* carrier = plane ? nullptr : body;
    // Only an enabled body puts its geom in the dynamic space. A sleeping body, no body at all, or
    // a plane, for which carrier is null, leads to the static one.
    const nString space_path = (carrier && carrier->IsEnabled() ? m_ref_dynamic_space : m_ref_static_space)->GetFullName();
    nOpendeGeom* outer = geom;
    // An offset from the body needs a transform geom around the real one. ODE wants the inner geom
    // in no space and on no body, hence "none"; its position and rotation then count relative to
    // the transform, which takes the space and the body instead. Without a body no wrapper is
    // needed, since the agent's synchronize() applies the offset.
    if (carrier && params->hasOffset()) {
        geom->Create("none");
        geom->SetPosition(params->getOffsetPosition());
        geom->SetQuaternion(params->getOffsetRotation());
        nCwdGuard guard(geom);
        auto* transform = static_cast<nOpendeTransformGeom*>(ks->NewNoFail("nopendetransformgeom", params->GetName()));
        transform->Create(space_path.Get());
        // With info 1, ODE reports the transform geom in contacts instead of the inner one.
        transform->SetInfo(1);
        transform->SetGeom(geom);
        transform->AttachToBody(carrier);
        outer = transform;
    } else {
        geom->Create(space_path.Get());
        if (carrier)
            geom->AttachToBody(carrier);
    }
    setGeomSize(geom, params);
    // Inner and outer geom both carry the agent, so it is found whichever of them a collision or
    // ray query returns. Without a wrapper the two are the same geom.
    dGeomSetData(geom->GetId(), agent);
    dGeomSetData(outer->GetId(), agent);
    // The outer geom is recorded because it is the one that sits in a space; moveGeoms() could not
    // move the inner one in its place.
    if (addCollisionRecord(agent, outer, params) == ZRV_PRM_Collision::POLYGONSOUP)
        agent->setSolid();
}

int ZRV_PHY_Space::addCollisionRecord(ZRV_PHY_Agent* agent, nOpendeGeom* geom, ZRV_PRM_Collision* params)
{
    ZRV_PHY_CollisionRecord record;
    record.m_ref_geom = geom;
    record.m_ref_params = params;
    // Type and offsets are stored beside the reference because the capsule and box blocks are
    // rewritten for the next cylinder, after which the reference alone would give that one's
    // values.
    record.m_i_type = params->getType();
    record.m_v_offset_position = params->getOffsetPosition();
    record.m_q_offset_rotation = params->getOffsetRotation();
    agent->addCollisionRecord(record);
    return record.m_i_type;
}

void ZRV_PHY_Space::releaseBody(ZRV_PHY_Agent* agent)
{
    if (agent->hasBody())
        agent->getBody()->Release();
}

// ---- around the steps ----

void ZRV_PHY_Space::moveGeoms(ZRV_PHY_Agent* agent, nOpendeSpace* to)
{
    for (int i = 0; i < agent->getRecordsNumber(); i++) {
        const ZRV_PHY_CollisionRecord& record = agent->getRecord(i);
        if (record.m_i_type != ZRV_PRM_Collision::PLANE && record.m_ref_geom.isvalid())
            to->AddGeom(record.m_ref_geom->GetId());
    }
}

void ZRV_PHY_Space::addFrameAwake(ZRV_PHY_Agent* agent)
{
    // The flag keeps an agent on the list once however many steps or geoms report it. It lasts
    // until clearCollisions(), so the list gathers over all steps of a frame.
    if (!agent->m_b_frame_awake) {
        agent->m_b_frame_awake = true;
        m_arr_frame_awake.Append(agent);
    }
}

// Being awake in a step implies being awake in the frame, so both lists are updated; preStep()
// restarts the step list, while the frame list carries on.
void ZRV_PHY_Space::addAwake(ZRV_PHY_Agent* agent)
{
    addFrameAwake(agent);
    if (!agent->m_b_step_awake) {
        agent->m_b_step_awake = true;
        m_arr_step_awake.Append(agent);
    }
}

// Damps the awake bodies of the dynamic space, once per geom of theirs
// there, and finds the bodies that fell asleep.
void ZRV_PHY_Space::dampAsleepAndAwake()
{
    nOpendeSpace* dynamic_space = m_ref_dynamic_space.get();
    const int count = dynamic_space->GetNumGeoms();
    for (int i = 0; i < count; i++) {
        // The walk is over geoms, not bodies: a cylinder puts a capsule and a box here, so its
        // body is damped twice per step, yet the flags list its agent once.
        dBodyID body = dGeomGetBody(dynamic_space->GetGeom(i));
        if (!body)
            continue;
        ZRV_PHY_Agent* agent = static_cast<ZRV_PHY_Agent*>(dBodyGetData(body));
        if (dBodyIsEnabled(body)) {
            agent->applyDamping(body);
            addAwake(agent);
        } else {
            // The agent is only noted, because moving geoms now would change the space that the
            // loop is indexing. With several geoms it is noted several times.
            m_arr_asleep.Append(agent);
        }
    }
}

// Counts the movable geoms that are not yet in the space, which tells moveQueuedAgents() how many
// its move will bring in.
static int countGeomsOutside(ZRV_PHY_Agent* agent, nOpendeSpace* space)
{
    int outside = 0;
    for (int i = 0; i < agent->getRecordsNumber(); i++) {
        const ZRV_PHY_CollisionRecord& record = agent->getRecord(i);
        if (record.m_i_type != ZRV_PRM_Collision::PLANE && record.m_ref_geom.isvalid() &&
            !space->Contains(record.m_ref_geom->GetId()))
            outside++;
    }
    return outside;
}

// Moves the geoms of the queued agents that have a body into the dynamic
// space; in a pre-step each moved geom also damps its body.
void ZRV_PHY_Space::moveQueuedAgents(bool damp)
{
    nOpendeSpace* dynamic_space = m_ref_dynamic_space.get();
    for (int i = 0; i < m_arr_wake_queue.Size(); i++) {
        ZRV_PHY_Agent* agent = m_arr_wake_queue[i];
        if (!agent)
            continue;
        // Cleared before the body test, so an agent without a body leaves the queue properly and
        // can be queued again.
        agent->m_b_wake_queued = false;
        if (!agent->hasBody())
            continue;
        // Must be counted before the move, after which it would be 0. Geoms already in the dynamic
        // space had their damping in dampAsleepAndAwake(), so with two geoms outside the body is
        // damped twice here, and with none outside not at all.
        const int moved = countGeomsOutside(agent, dynamic_space);
        moveGeoms(agent, dynamic_space);
        // Outside a pre-step the agent joins the frame list only: no step follows directly, so it
        // gets neither damping nor a place on the step list.
        if (!damp) {
            addFrameAwake(agent);
            continue;
        }
        for (int m = 0; m < moved; m++) {
            agent->applyDamping(agent->getBodyId());
            addAwake(agent);
        }
    }
    m_arr_wake_queue.Clear();
}

// The order matters. The step flags are reset before the list is rebuilt, and sleepers move out
// before queued agents move in, so an agent that is both asleep and queued ends in the dynamic
// space.
void ZRV_PHY_Space::preStep()
{
    for (ZRV_PHY_Agent* agent : m_arr_step_awake)
        if (agent)
            agent->m_b_step_awake = false;
    m_arr_step_awake.Clear();
    dampAsleepAndAwake();
    for (ZRV_PHY_Agent* agent : m_arr_asleep)
        moveGeoms(agent, m_ref_static_space.get());
    m_arr_asleep.Clear();
    moveQueuedAgents(true);
}

void ZRV_PHY_Space::postStep(double frameTime)
{
    // A frame longer than 0.1 s has every awake body checked, whatever its agent's flag says; at
    // 0.05 s only agents with m_b_pose_check are.
    const bool long_frame = frameTime > 0.1;
    for (int i = 0; i < m_arr_step_awake.Size(); i++) {
        ZRV_PHY_Agent* agent = m_arr_step_awake[i];
        if (!agent || !agent->hasBody())
            continue;
        if (!long_frame && !agent->m_b_pose_check)
            continue;
        nOpendeBody* body = agent->getBody();
        vector3 position = body->GetPosition();
        quaternion rotation = body->GetQuaternion();
        // The pose is written back to the body only when validatePose() returns true; otherwise
        // the result of the step stands untouched.
        if (agent->validatePose(this, position, rotation)) {
            body->SetPosition(position);
            matrix33 matrix;
            matrix.set(rotation);
            body->SetRotation(matrix);
        }
    }
}

// Flags and contact partners build up over the steps of a frame, so this belongs between frames;
// calling it between steps would lose earlier contacts. Null entries are agents that died while
// listed.
void ZRV_PHY_Space::clearCollisions()
{
    for (ZRV_PHY_Agent* agent : m_arr_flagged) {
        if (!agent)
            continue;
        agent->clearFlags(ZRV_PHY_Agent::COLLIDED | ZRV_PHY_Agent::COLLIDED_BODY);
        agent->clearContactPartners();
        agent->m_b_flagged = false;
    }
    m_arr_flagged.Clear();
    for (ZRV_PHY_Agent* agent : m_arr_frame_awake)
        if (agent)
            agent->m_b_frame_awake = false;
    m_arr_frame_awake.Clear();
}

void ZRV_PHY_Space::wakeQueuedAgents()
{
    moveQueuedAgents(false);
}

// Only notes the agent; its geoms change space at the next preStep() or wakeQueuedAgents().
// Repeated calls before that have no further effect.
void ZRV_PHY_Space::queueWake(ZRV_PHY_Agent* agent)
{
    if (agent->m_b_wake_queued)
        return;
    agent->m_b_wake_queued = true;
    m_arr_wake_queue.Append(agent);
}

void ZRV_PHY_Space::addFlaggedAgent(ZRV_PHY_Agent* agent)
{
    if (agent->m_b_flagged)
        return;
    agent->m_b_flagged = true;
    m_arr_flagged.Append(agent);
}

// Entries are nulled, not removed, so positions stay put for a loop that is walking the list by
// index. Clearing the list later drops them.
static void forget(nArray<ZRV_PHY_Agent*>& list, ZRV_PHY_Agent* agent)
{
    for (ZRV_PHY_Agent*& entry : list)
        if (entry == agent)
            entry = nullptr;
}

// The flags save searching lists the agent is not on. The asleep list has no flag and is not
// searched: it is filled and emptied within one preStep().
void ZRV_PHY_Space::forgetAgent(ZRV_PHY_Agent* agent)
{
    if (agent->m_b_wake_queued)
        forget(m_arr_wake_queue, agent);
    if (agent->m_b_flagged)
        forget(m_arr_flagged, agent);
    if (agent->m_b_frame_awake)
        forget(m_arr_frame_awake, agent);
    if (agent->m_b_step_awake)
        forget(m_arr_step_awake, agent);
}

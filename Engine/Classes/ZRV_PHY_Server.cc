/*
 * Advances the simulation in fixed steps of 0.016 s, whatever the frame rate, and gives game
 * objects poses blended between two steps. Each frame enters through trigger, which adds the frame
 * time to an accumulator, steps until that is negative, and then shows the poses. A step drops the
 * old contact joints, lets nearCallback make new ones from the colliding pairs, and only then
 * solves. The joint group, contact buffer, accumulator and current world belong to the server, not
 * to a space. The server must be open before trigger is called.
 */
#include "ZRV_PHY_Server.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_PRM_Collision.h"
#include "kernel/nkernelserver.h"
#include "ode/nodemath.h"
#include "ode/nopendebody.h"
#include "ode/nopendespace.h"
#include "ode/nopendeworld.h"
#include <cmath>
#include <cstring>

ZRV_PHY_Server* ZRV_PHY_Server::m_ptr_singleton = nullptr;

// ---- life ----

ZRV_PHY_Server::ZRV_PHY_Server()
{
    // Only one server may exist at a time, because getInstance hands out this one pointer.
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_PHY_Server::~ZRV_PHY_Server()
{
    // Does nothing when the server was closed by hand before.
    close();
    m_ptr_singleton = nullptr;
}

// Leaves init to the caller, since the capsule needs its length and radius set before it.
static ZRV_PRM_Collision* newTemplate(const char* name, const char* type)
{
    auto* params = static_cast<ZRV_PRM_Collision*>(nKernelServer::Instance()->NewNoFail("zrvprmcollision", name));
    params->setParam(ZRV_PRM_Parameters::P_TYPE, ZRV_DT_Parameter(type));
    return params;
}

bool ZRV_PHY_Server::open()
{
    n_printf("ZRV_PHY_Server: Opening PHY server!\n");
    // The templates below have relative names, so they are created under this server while the
    // guard holds.
    nCwdGuard guard(this);
    m_contact_group = dJointGroupCreate(0);
    // the mode reads no other surface field: no bounce, no softness
    memset(m_arr_contacts, 0, sizeof(m_arr_contacts));
    for (dContact& contact : m_arr_contacts) {
        // With these two flags ODE scales the friction limit by the normal force instead of taking
        // mu as a fixed force. At mu 0.75, a contact pressed with 100 can resist up to 75 along
        // each friction direction.
        contact.surface.mode = dContactApprox1_1 | dContactApprox1_2;
        contact.surface.mu = 0.75;
    }
    // The ray belongs to no space, so the collision passes of a step never meet it. Its length
    // here is a placeholder that setRay replaces for each cast.
    m_query_ray = dCreateRay(nullptr, 1.0);
    ZRV_PRM_Collision* capsule = newTemplate("col_params_capsule", "capsule");
    capsule->setParam(ZRV_PRM_Parameters::P_LENGHT, ZRV_DT_Parameter(1.0f));
    capsule->setParam(ZRV_PRM_Parameters::P_RADIUS, ZRV_DT_Parameter(0.25f));
    capsule->init();
    m_ref_capsule_params = capsule;
    ZRV_PRM_Collision* box = newTemplate("col_params_box", "box");
    box->init();
    m_ref_box_params = box;
    m_b_open = true;
    return true;
}

void ZRV_PHY_Server::close()
{
    // Makes a second close, or one without an open, do nothing.
    if (!m_b_open)
        return;
    n_printf("ZRV_PHY_Server: Closing PHY server!\n");
    dJointGroupDestroy(m_contact_group);
    m_contact_group = nullptr;
    dGeomDestroy(m_query_ray);
    m_query_ray = nullptr;
    m_ref_capsule_params->Release();
    m_ref_box_params->Release();
    m_b_open = false;
}

// The template exists from open to close, and this class keeps the ownership.
ZRV_PRM_Collision* ZRV_PHY_Server::getCapsuleParams() const
{
    return m_ref_capsule_params.get_unsafe();
}

ZRV_PRM_Collision* ZRV_PHY_Server::getBoxParams() const
{
    return m_ref_box_params.get_unsafe();
}

ZRV_PHY_Agent* ZRV_PHY_Server::getGeomAgent(dGeomID geom)
{
    dBodyID body = dGeomGetBody(geom);
    return static_cast<ZRV_PHY_Agent*>(body ? dBodyGetData(body) : dGeomGetData(geom));
}

// ---- stepping ----

void ZRV_PHY_Server::emptyContacts()
{
    // The group is null before open and after close, so the call is allowed at any time.
    if (m_contact_group)
        dJointGroupEmpty(m_contact_group);
}

// Starting from 0, a frame of 0.040 s steps at 0.040, 0.024 and 0.008 and leaves -0.008, so the
// poses are shown halfway through the last step. A following frame of 0.005 s leaves -0.003 and
// runs no step, yet the poses still move on to about 0.81. An inactive space adds no time, so
// there is nothing to catch up when it becomes active again.
void ZRV_PHY_Server::trigger(ZRV_PHY_Space* space, double frameTime)
{
    n_assert(m_b_open);
    if (!space->isActive())
        return;
    m_ptr_world = space->getWorld();
    m_f_step_accumulator += frameTime;
    // the simulation runs ahead of the frame by less than one step
    if (m_f_step_accumulator >= 0.0f) {
        // Cleared once per stepping frame, so flags and partners add up over all its steps. A
        // frame without a step keeps those of the last one.
        space->clearCollisions();
        while (m_f_step_accumulator >= 0.0f) {
            step(space, frameTime);
            m_f_step_accumulator -= STEP;
        }
        space->wakeQueuedAgents();
    }
    showPoses(space);
}

void ZRV_PHY_Server::step(ZRV_PHY_Space* space, double frameTime)
{
    // Joints of the previous step must go first, or old contacts would keep acting on the bodies.
    dJointGroupEmpty(m_contact_group);
    // Dynamic geoms are tested against static ones here and against each other below. Static geoms
    // are never paired among themselves, which keeps a large level cheap.
    dSpaceCollide2(reinterpret_cast<dGeomID>(space->getDynamicSpace()->GetId()),
                   reinterpret_cast<dGeomID>(space->getStaticSpace()->GetId()), this, nearCallback);
    space->getDynamicSpace()->Collide(this, nearCallback);
    space->preStep();
    m_ptr_world->QuickStep(STEP);
    space->postStep(frameTime);
}

// An awake body whose geom is in the dynamic space stays there in the next
// pre-step, and an agent's movable geoms share one space: queueing it would
// move nothing. A body asleep there goes to the static space first, and the
// queue brings it back.
static bool needsWake(dGeomID geom, dBodyID body, ZRV_PHY_Agent* agent)
{
    if (!body)
        return false;
    return !dBodyIsEnabled(body) || dGeomGetSpace(geom) != agent->getSpace()->getDynamicSpace()->GetId();
}

void ZRV_PHY_Server::nearCallback(void* data, dGeomID o1, dGeomID o2)
{
    // A space nested in one of the two is opened up until both sides are single geoms.
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2)) {
        dSpaceCollide2(o1, o2, data, nearCallback);
        return;
    }
    ZRV_PHY_Server* server = static_cast<ZRV_PHY_Server*>(data);
    dBodyID b1 = dGeomGetBody(o1);
    dBodyID b2 = dGeomGetBody(o2);
    const bool awake = (b1 && dBodyIsEnabled(b1)) || (b2 && dBodyIsEnabled(b2));
    // A pair without an awake body needs no contact, so it is dropped before the costly geometry
    // test.
    if (!awake)
        return;
    const bool trimesh = dGeomGetClass(o1) == dTriMeshClass || dGeomGetClass(o2) == dTriMeshClass;
    // The stride of a whole dContact makes ODE fill only the geom part of each entry and leaves
    // the surface values set in open intact. The limit must not exceed MAX_CONTACTS, the size of
    // the buffer.
    const int n = dCollide(o1, o2, trimesh ? MAX_CONTACTS : 4, &server->m_arr_contacts[0].geom, sizeof(dContact));
    if (n < 1)
        return;
    ZRV_PHY_Agent* a1 = getGeomAgent(o1);
    ZRV_PHY_Agent* a2 = getGeomAgent(o2);
    // The agent is queued, not moved at once, because ODE is still walking the spaces and their
    // contents must not change during that.
    if (needsWake(o1, b1, a1))
        a1->getSpace()->queueWake(a1);
    if (needsWake(o2, b2, a2))
        a2->getSpace()->queueWake(a2);
    a1->setFlags(ZRV_PHY_Agent::COLLIDED);
    a2->setFlags(ZRV_PHY_Agent::COLLIDED);
    a1->recordContact(a2);
    a2->recordContact(a1);
    // A crate on the static floor gets COLLIDED alone, while two crates that touch get both flags.
    if (b1 && b2) {
        a1->setFlags(ZRV_PHY_Agent::COLLIDED_BODY);
        a2->setFlags(ZRV_PHY_Agent::COLLIDED_BODY);
    }
    server->createContacts(n, b1, b2);
}

void ZRV_PHY_Server::createContacts(int n, dBodyID b1, dBodyID b2)
{
    for (int i = 0; i < n; i++) {
        dJointID joint = dJointCreateContact(m_ptr_world->GetId(), m_contact_group, &m_arr_contacts[i]);
        // A null body ties the joint to the static world. At least one of the two is set, since
        // nearCallback lets through only pairs with an awake body.
        dJointAttach(joint, b1, b2);
    }
}

// ---- poses ----

void ZRV_PHY_Server::showPoses(ZRV_PHY_Space* space)
{
    // Maps the accumulator to the blend factor: -0.016 gives 0, the start of the last step, and
    // -0.004 gives 0.75.
    float t = (m_f_step_accumulator + STEP) / STEP;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    for (ZRV_PHY_Agent* agent : space->getFrameAwake())
        if (agent && agent->hasBody())
            showPose(agent, t);
}

static bool isFinite(const vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

static bool isOutOfLevel(const vector3& v)
{
    const float limit = 35000.0f;
    // Comparisons with NaN are false, so an undefined position would count as inside. The caller
    // must test for NaN first; an infinite position is caught here.
    return v.x >= limit || v.x <= -limit || v.y >= limit || v.y <= -limit || v.z >= limit || v.z <= -limit;
}

// A body with an undefined position goes back to the pose shown last; an
// undefined velocity would make it undefined again at the next step.
static void repairPose(ZRV_PHY_Agent* agent)
{
    nOpendeBody* body = agent->getBody();
    n_printf("PHY_Server: Agent \"%s\" has undefined position and will be returned back to the previous position.\n",
             agent->GetName());
    body->SetPosition(agent->getTranslation());
    body->SetQuaternion(agent->getQuaternionRotation());
    // Both ends of the next blend now start from a defined pose.
    agent->setLastPose(agent->getTranslation(), agent->getQuaternionRotation());
    // Only an undefined velocity is zeroed; a finite one is kept, so the body goes on moving.
    if (!isFinite(body->GetLinearVel()))
        body->SetLinearVel(vector3());
    if (!isFinite(body->GetAngularVel()))
        body->SetAngularVel(vector3());
}

void ZRV_PHY_Server::showPose(ZRV_PHY_Agent* agent, float t)
{
    const dBodyID body = agent->getBodyId();
    const vector3 position = n_odeToVector3(dBodyGetPosition(body));
    if (std::isnan(position.x) || std::isnan(position.y) || std::isnan(position.z)) {
        repairPose(agent);
        return;
    }
    ZRV_GO_GameObject* obj = agent->getGameObject();
    if (isOutOfLevel(position)) {
        n_printf("PHY_Server: Agent \"%s\" falls out of level and will be removed from the game.\n", agent->GetName());
        if (ZRV_Level* level = dynamic_cast<ZRV_Level*>(obj->getLevel()))
            level->addZombie(obj);
        return;
    }
    const vector3& last = agent->getLastTranslation();
    // From 2.0 to 3.0 with t at 0.75 the shown coordinate is 2.75. The body itself stays at 3.0,
    // so blending never feeds back into the simulation.
    agent->storeTranslation(last + (position - last) * t);
    agent->storeQuaternion(slerp(agent->getLastQuaternion(), n_odeToQuaternion(dBodyGetQuaternion(body)), t));
    // Comes after both stores, because the object takes its transform from the agent.
    obj->takeTransformFromAgent(ZRV_GO_GameObject::PHYSICAL);
}

// The physics server's queries: rays, the mouse ray, shape collections and
// explosion pushes. Every query tests the dynamic space first, then the
// static space, and makes no contact joints.
#include "ZRV_PHY_Server.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Space.h"
#include "ZRV_PRM_Body.h"
#include "kernel/nlog.h"
#include "ode/nodemath.h"
#include "ode/nopendepickserver.h"
#include "ode/nopendespace.h"

// What shapeCallback needs for one query: the probe, to tell it from the geom it met, the point to
// measure from, and the caller's array. It lives on the stack of collideShape and owns nothing.
struct ZRV_PHY_Server::ShapeQuery
{
    dGeomID geom;
    vector3 centre;
    HitArray* hits;
};

// An ODE space is itself a geom, so the cast lets a whole space be one side of a collision test.
static dGeomID spaceGeom(nOpendeSpace* space)
{
    return reinterpret_cast<dGeomID>(space->GetId());
}

ZRV_GO_GameObject* ZRV_PHY_Server::getGeomObject(dGeomID geom)
{
    ZRV_PHY_Agent* ptr_phy_agent = getGeomAgent(geom);
    // Every geom a query reports must lead to an agent, through its body's data or its own.
    if (!ptr_phy_agent)
        n_assert_failed("ptr_phy_agent", __FILE__, __LINE__,
                        "Invalid agent associated with physical body or collision geometry.");
    return ptr_phy_agent->getGameObject();
}

// ---- rays ----

void ZRV_PHY_Server::setRay(const line3& line, bool firstContact, bool backfaceCull, bool closestHit)
{
    // ODE normalises the direction, so the length is set separately. A line from the origin to (0,
    // 0, 5) becomes direction (0, 0, 1) with length 5.
    dGeomRaySet(m_query_ray, line.b.x, line.b.y, line.b.z, line.m.x, line.m.y, line.m.z);
    dGeomRaySetLength(m_query_ray, line.len());
    // These three settings stay on the shared ray until the next call, so each cast sets them all.
    // They matter for triangle meshes, where one ray can cross many faces.
    dGeomRaySetFirstContact(m_query_ray, firstContact ? 1 : 0);
    dGeomRaySetBackfaceCull(m_query_ray, backfaceCull ? 1 : 0);
    dGeomRaySetClosestHit(m_query_ray, closestHit ? 1 : 0);
}

// The test is written as a negation so that a NaN length is refused too. Results gather in the
// server across both passes, so a nearer static hit can still replace a dynamic one.
void ZRV_PHY_Server::castRay(ZRV_PHY_Space* space, const line3& line)
{
    // a line of no length meets nothing, and ODE can't aim a ray along it
    if (!(line.len() > 0.0f))
        return;
    setRay(line, false, true, true);
    dSpaceCollide2(m_query_ray, spaceGeom(space->getDynamicSpace()), this, rayCallback);
    dSpaceCollide2(m_query_ray, spaceGeom(space->getStaticSpace()), this, rayCallback);
}

void ZRV_PHY_Server::rayCallback(void* data, dGeomID o1, dGeomID o2)
{
    ZRV_PHY_Server* server = static_cast<ZRV_PHY_Server*>(data);
    // ODE may hand over the pair in either order. Passing the ray first to dCollide puts the
    // struck side in g2, which getLineCollision relies on to find the object.
    const bool rayFirst = dGeomGetClass(o1) == dRayClass;
    dGeomID ray = rayFirst ? o1 : o2;
    dGeomID target = rayFirst ? o2 : o1;
    ZRV_PHY_Agent* agent = getGeomAgent(target);
    // Tested before dCollide, so a transparent agent costs no geometry test and doesn't block what
    // lies behind it.
    if (!(server->m_i_query_mode & INCLUDE_TRANSPARENT) && agent && agent->testFlags(ZRV_PHY_Agent::RAY_TRANSPARENT))
        return;
    dContactGeom contact;
    if (dCollide(ray, target, 1, &contact, sizeof(dContactGeom)) < 1)
        return;
    if (server->m_i_query_mode & COLLECT_ALL) {
        // For a ray, ODE's depth is the distance from its start. Hits are added per geom, so an
        // object with several geoms can appear more than once.
        server->m_ptr_query_result->Append(Hit{getGeomObject(target), float(contact.depth)});
        return;
    }
    // equal depths keep the earlier hit
    dContactGeom& best = server->m_arr_contacts[0].geom;
    // A null g2 means no hit so far. With depths 7, 3 and 3, the second replaces the first and the
    // third changes nothing.
    if (!best.g2 || contact.depth < best.depth)
        best = contact;
}

ZRV_GO_GameObject* ZRV_PHY_Server::getLineCollision(ZRV_PHY_Space* space, const line3& line, vector3& position,
                                                    vector3* normal, int mode)
{
    dContactGeom& best = m_arr_contacts[0].geom;
    // The first entry of the step's contact buffer doubles as the best hit and may still hold an
    // old contact. Without this reset a miss would report that one. For the same reason no ray may
    // be cast while nearCallback is using the buffer.
    best.g2 = nullptr;
    // Collecting is masked out because it would append through m_ptr_query_result, which is null
    // outside getLineCollisions.
    m_i_query_mode = mode & ~COLLECT_ALL;
    castRay(space, line);
    if (!best.g2)
        return nullptr;
    // Position and normal are written only on a hit; after a miss they keep the caller's values.
    position = n_odeToVector3(best.pos);
    if (normal)
        *normal = n_odeToVector3(best.normal);
    return getGeomObject(best.g2);
}

ZRV_GO_GameObject* ZRV_PHY_Server::getRayCollision(ZRV_PHY_Space* space, const vector3& origin,
                                                   const vector3& direction, vector3& position, vector3* normal,
                                                   int mode)
{
    // The reach is 100 units whatever the length of the direction: (0, 0, 2) ends 100 along z. A
    // zero direction isn't normalised, gives a line of no length and so meets nothing.
    vector3 reach = direction;
    if (reach.len() >= 1e-7f)
        reach.norm();
    return getLineCollision(space, line3(origin, origin + reach * 100.0f), position, normal, mode);
}

ZRV_GO_GameObject* ZRV_PHY_Server::getMouseRayCollision(ZRV_PHY_Space* space, const vector2& mouse,
                                                        vector3& position, int mode)
{
    line3 line;
    getMouseRay(mouse.x, mouse.y, line);
    return getLineCollision(space, line, position, nullptr, mode);
}

// Hits come in the order ODE finds them, not by distance. The result is the size of the whole
// array: with 2 entries before and 3 new ones it is 5.
int ZRV_PHY_Server::getLineCollisions(ZRV_PHY_Space* space, const line3& line, HitArray& hits, int mode)
{
    m_ptr_query_result = &hits;
    m_i_query_mode = mode | COLLECT_ALL;
    castRay(space, line);
    // The array belongs to the caller, so the pointer is not kept after the cast.
    m_ptr_query_result = nullptr;
    return hits.Size();
}

void ZRV_PHY_Server::getMouseRay(float x, float y, line3& line)
{
    nOpendePickServer::GetMouseRay(x, y, line);
}

// ---- shapes ----

void ZRV_PHY_Server::shapeCallback(void* data, dGeomID o1, dGeomID o2)
{
    ShapeQuery* query = static_cast<ShapeQuery*>(data);
    // A pair that doesn't include the probe is no part of the query.
    if (o1 != query->geom && o2 != query->geom)
        return;
    dGeomID target = o1 == query->geom ? o2 : o1;
    // A local buffer leaves the contacts and best hit held by the server alone.
    dContactGeom contacts[MAX_CONTACTS];
    const int n = dCollide(o1, o2, dGeomGetClass(target) == dTriMeshClass ? MAX_CONTACTS : 4, contacts,
                           sizeof(dContactGeom));
    if (n < 1)
        return;
    // Starts above any expected distance, so the first contact replaces it. Contacts at 1.5 and
    // 0.8 from the centre give 0.8.
    float distance = 9999999.0f;
    for (int i = 0; i < n; i++)
        distance = n_min(distance, (n_odeToVector3(contacts[i].pos) - query->centre).len());
    query->hits->Append(Hit{getGeomObject(target), distance});
}

// Collides the probe, which it then destroys, with both spaces.
int ZRV_PHY_Server::collideShape(ZRV_PHY_Space* space, dGeomID geom, const vector3& centre, HitArray& hits)
{
    m_ptr_world = space->getWorld();
    // Unlike getLineCollisions, shape queries start with an empty array.
    hits.Clear();
    ShapeQuery query{geom, centre, &hits};
    dSpaceCollide2(geom, spaceGeom(space->getDynamicSpace()), &query, shapeCallback);
    dSpaceCollide2(geom, spaceGeom(space->getStaticSpace()), &query, shapeCallback);
    // The probe was created without a space and nothing else owns it. Callers must not use it
    // after this call.
    dGeomDestroy(geom);
    return hits.Size();
}

// ODE aborts on a probe of negative size; such a shape meets nothing.
static bool validShape(float a, float b, float c)
{
    // Zero is allowed, which lets callers pass 0 for sizes their shape lacks. NaN fails the
    // comparisons and is refused.
    if (a >= 0.0f && b >= 0.0f && c >= 0.0f)
        return true;
    n_printf("ZRV_PHY_Server: refused a shape query of negative size.\n");
    return false;
}

static void placeProbe(dGeomID geom, const matrix44& transform)
{
    const vector3 position = transform.pos_component();
    dGeomSetPosition(geom, position.x, position.y, position.z);
    dQuaternion q;
    n_quaternionToOde(transform.get_matrix33().get_quaternion(), q);
    dGeomSetQuaternion(geom, q);
}

int ZRV_PHY_Server::getSphereCollisions(ZRV_PHY_Space* space, const vector3& centre, float radius, HitArray& hits)
{
    if (!validShape(radius, 0.0f, 0.0f)) {
        // A refused query empties the array as a completed one would, so hits of an earlier query
        // can't be taken for its result.
        hits.Clear();
        return 0;
    }
    dGeomID geom = dCreateSphere(nullptr, radius);
    dGeomSetPosition(geom, centre.x, centre.y, centre.z);
    return collideShape(space, geom, centre, hits);
}

int ZRV_PHY_Server::getBoxCollisions(ZRV_PHY_Space* space, const matrix44& transform, const vector3& lengths,
                                     HitArray& hits)
{
    if (!validShape(lengths.x, lengths.y, lengths.z)) {
        hits.Clear();
        return 0;
    }
    dGeomID geom = dCreateBox(nullptr, lengths.x, lengths.y, lengths.z);
    placeProbe(geom, transform);
    return collideShape(space, geom, transform.pos_component(), hits);
}

int ZRV_PHY_Server::getCapsuleCollisions(ZRV_PHY_Space* space, const matrix44& transform, float radius, float length,
                                         HitArray& hits)
{
    if (!validShape(radius, length, 0.0f)) {
        hits.Clear();
        return 0;
    }
    // The caps add a radius at each end: length 2 with radius 0.5 spans 3 along local z.
    dGeomID geom = dCreateCCylinder(nullptr, radius, length);
    placeProbe(geom, transform);
    return collideShape(space, geom, transform.pos_component(), hits);
}

// ---- explosions ----

void ZRV_PHY_Server::applyExplosion(ZRV_PHY_Space* space, const vector3& centre, float radius, float impulse,
                                    HitArray& hits)
{
    if (getSphereCollisions(space, centre, radius, hits) == 0)
        return;
    for (const Hit& hit : hits) {
        ZRV_PHY_Agent* agent = static_cast<ZRV_PHY_Agent*>(hit.object->getPhysicalAgent());
        if (!agent || !agent->hasBody())
            continue;
        // The push falls off linearly from the centre to the rim. With radius 10, a nearest
        // contact at 2.5 and impulse 200, f is 0.75 and the magnitude 150.
        const float f = 1.0f - n_clamp(hit.distance / radius, 0.0f, 1.0f);
        // The push points from the centre to the agent's stored position, not to the contact
        // point. An agent exactly at the centre has no direction and gets no push.
        vector3 direction = agent->getTranslation() - centre;
        if (direction.len() >= 1e-7f)
            direction.norm();
        float magnitude = impulse * f;
        if (agent->testFlags(ZRV_PHY_Agent::SCALED_EXPLOSION))
            magnitude *= agent->getBodyParams()->getScale();
        agent->addForce(direction * magnitude);
        // ODE doesn't move a disabled body, so a sleeping one has to be woken for the force to
        // take effect in the next step.
        agent->enableBody();
    }
}

// The agent's locomotion: the walk, wander and turn steps, path planning, the
// steering target running ahead along the path, and the avoidance of
// obstacles, agents and the mesh's walls. Everything in x and z unless a 3D
// length is named.
#include "ailib/AI_Agent.h"
#include "ailib/AI_Geometry.h"
#include "ailib/AI_World.h"
#include <cmath>
#include <cstdlib>

using namespace AI_Geometry;

namespace {

// The turn rate of wandering, used in place of the agent's turn speed.
constexpr float QUARTER_PI = 0.7853982f;

}  // namespace

void AI_Agent::aimAlong(const vector3& direction) { m_f_wantedAngle = angleOf(direction); }

// Angles are compared as they are, without wrapping.
void AI_Agent::chooseTurnDirection()
{
    const float w = m_f_wantedAngle, y = getRotation().y;
    if (w > y)
        m_f_turnDirection = w - y < float(M_PI) ? 1.0f : -1.0f;
    else
        m_f_turnDirection = y - w < float(M_PI) ? -1.0f : 1.0f;
}

bool AI_Agent::isTurnDone(double dt) const
{
    return dt * m_f_turnSpeed >= std::fabs(m_f_wantedAngle - getRotation().y);
}

void AI_Agent::turnHeading(float angle)
{
    m_v_heading = rotateY(m_v_heading, angle);
}

float AI_Agent::pathLength()
{
    // Zero means not measured yet; planPath resets it for each new path, so the sum is built once.
    if (m_f_pathLength == 0.0f)
        for (int i = 1; i < m_arr_waypoints.Size(); ++i)
            m_f_pathLength += (m_arr_waypoints[i] - m_arr_waypoints[i - 1]).len();
    return m_f_pathLength;
}

// Finds a path and sets up the steering state for its first leg. On failure the replan request
// stays set; the callers then stop, which clears it.
bool AI_Agent::planPath()
{
    AI_World* world = getWorld();
    if (!world)
        return false;
    m_pathFollower.setStart(getPosition());
    m_pathFollower.setGoal(m_v_targetPoint);
    if (!world->getNavigationMesh().findPath(m_pathFollower))
        return false;
    m_pathFollower.getWaypoints(m_arr_waypoints);
    m_f_pathLength = 0.0f;
    // The length limit applies to chases only; a walk to a point may be of any length.
    if (m_ref_chaseTarget.isValid() && m_f_maxPathLength < INFINITE && pathLength() > m_f_maxPathLength)
        return false;
    // A found path must have at least two points, its start and the end of its first leg.
    const vector3& first = m_arr_waypoints[0];
    const vector3& second = m_arr_waypoints[1];
    m_v_segmentDirection = (second - first).normalized();
    m_v_heading = m_v_segmentDirection;
    // The steering target starts the near distance along the first leg, or at its end if the leg
    // is shorter. With a near distance of 1.5, a leg of 4 gives a point 1.5 along and a leg of 1
    // gives the second waypoint.
    m_v_steeringTarget = (second - first).len() > m_f_nearDistance ? first + m_v_segmentDirection * m_f_nearDistance : second;
    m_b_onTrack = m_b_aimed = true;
    m_b_replan = false;
    m_i_currentWaypoint = 1;
    // The look point must be current before the search for blockers, which tests the way towards
    // it.
    updateLookAhead();
    float distance = 0.0f;
    const AI_Entity* blocker = findBlockingEntity(0.0, distance);
    // A barrier right ahead makes the plan fail, just as it later ends a walk.
    if (blocker && static_cast<const AI_Obstacle*>(blocker)->getAIType() == TYPE_BARRIER)
        return false;
    m_f_turnDirection = 0.0f;
    m_f_avoidanceSide = 0.0f;
    // One decision period per leg: five waypoints and a period of 0.2 give 0.8 before the target
    // is checked again.
    m_d_replanInterval = double(m_arr_waypoints.Size() - 1) * m_d_decisionPeriod;
    m_d_replanTimer = 0.0;
    return true;
}

// Chooses the point that findBlockingEntity and probeWalls look towards, so it must run before
// them whenever the heading or steering target has changed. An agent following its path looks at
// the steering target, a deflected one along its heading.
void AI_Agent::updateLookAhead()
{
    const vector3& pos = getPosition();
    if (m_b_onTrack || (m_b_aimed && (m_v_steeringTarget - pos).len() < m_f_nearDistance)) {
        m_f_lookX = m_v_steeringTarget.x;
        m_f_lookZ = m_v_steeringTarget.z;
        return;
    }
    const vector3 ahead = pos + normalizedXZ(m_v_heading) * m_f_nearDistance;
    m_f_lookX = ahead.x;
    m_f_lookZ = ahead.z;
}

// Moves the steering target along the path ahead of the agent, by one step at most until it
// reaches a corner. It waits while it is farther away than the reach, which is wider for an agent
// that has left its track.
void AI_Agent::advanceSteeringTarget(float step)
{
    const vector3& pos = getPosition();
    const float reach = m_b_onTrack ? m_f_nearDistance : m_f_farDistance;
    if (distanceXZ(m_v_steeringTarget, pos) > reach)
        return;
    const vector3& waypoint = m_arr_waypoints[m_i_currentWaypoint];
    if (distanceXZ(waypoint, m_v_steeringTarget) > step) {
        m_v_steeringTarget += m_v_segmentDirection * step;
        return;
    }
    m_v_steeringTarget = waypoint;
    // The last waypoint holds the target, which also keeps the index inside the array.
    if (m_i_currentWaypoint == m_arr_waypoints.Size() - 1)
        return;
    const bool following = m_b_onTrack || m_b_aimed;
    // A following agent has to come within one step of the corner before the next leg begins. A
    // deflected agent moves on to the next leg without going back to the corner.
    if (following && distanceXZ(pos, waypoint) > step)
        return;
    const vector3 previous = waypoint;
    ++m_i_currentWaypoint;
    const vector3& next = m_arr_waypoints[m_i_currentWaypoint];
    m_v_segmentDirection = (next - previous).normalized();
    if (following) {
        m_v_steeringTarget =
            distanceXZ(next, previous) <= m_f_nearDistance ? next : previous + m_v_segmentDirection * m_f_nearDistance;
        m_b_onTrack = true;
    }
}

// Returns the nearest blocking obstacle on the way to the look point, or null with the distance at
// INFINITE. The distance is measured between centres in 3D, so callers subtract the radii
// themselves.
AI_Entity* AI_Agent::findBlockingEntity(double dt, float& distance)
{
    distance = INFINITE;
    const vector3& pos = getPosition();
    const vector3 look(m_f_lookX, pos.y, m_f_lookZ);
    const float wayLength = distanceXZ(pos, look);
    const float step = float(dt) * m_f_walkSpeed;
    // The share of the way covered in this frame: a step of 0.1 on a way of 2 gives 0.05. When the
    // step covers the whole way, nothing is reported as blocking.
    const float t0 = wayLength > EPSILON ? step / wayLength : (step > 0.0f ? 1.0f : 0.0f);
    if (t0 >= 0.99999f)
        return nullptr;
    AI_Entity* blocker = nullptr;
    for (AI_Entity* e : getNeighbourObstacles(m_f_nearDistance)) {
        const auto* obstacle = static_cast<const AI_Obstacle*>(e);
        if (!obstacle->isBlocking())
            continue;
        if (distanceToSegmentXZ(e->getPosition(), pos, look, t0) >= getRadius() + obstacle->getRadius())
            continue;
        const float centres = (e->getPosition() - pos).len();
        if (centres < distance) {
            distance = centres;
            blocker = e;
        }
    }
    return blocker;
}

// Casts two rays, one radius to either side of the way, so the full width of the agent is tested.
// Returns 1 when the first side is nearer to a wall, -1 for the second and 0 for none; callers use
// it as the sign of the turn. With d1 = 2 and d2 = 1 the result is -1 at distance 1.
int AI_Agent::probeWalls(float& distance)
{
    distance = INFINITE;
    AI_World* world = getWorld();
    const vector3& pos = getPosition();
    const vector3 look(m_f_lookX, pos.y, m_f_lookZ);
    const vector3 way = normalizedXZ(look - pos);
    if (!world || lengthXZ(way) == 0.0f)
        return 0;
    const AI_NavigationMesh& mesh = world->getNavigationMesh();
    const vector3 side1 = vector3(-way.z, 0.0f, way.x) * getRadius();
    const vector3 side2 = -side1;
    float d1 = 0.0f, d2 = 0.0f;
    const bool hit1 = mesh.raycastToBorder(pos + side1, look + side1, d1);
    const bool hit2 = mesh.raycastToBorder(pos + side2, look + side2, d2);
    // A miss at distance 0 means the ray starts off the mesh.
    if (!hit1 && d1 == 0.0f) {
        distance = 0.0f;
        return 1;
    }
    if (!hit2 && d2 == 0.0f) {
        distance = 0.0f;
        return -1;
    }
    if (!hit1 && !hit2)
        return 0;
    if (d1 < d2) {
        distance = d1;
        return 1;
    }
    distance = d2;
    return -1;
}

void AI_Agent::avoidEntity(const AI_Entity* entity, double dt)
{
    // A side chosen earlier is kept, so the agent does not swing to and fro in front of one
    // obstacle.
    float sign = m_f_avoidanceSide;
    if (sign == 0.0f) {
        const vector3& pos = getPosition();
        const vector3& e = entity->getPosition();
        // The sign tells on which side of the line to the look point the entity lies. With the
        // agent at (0, 0), the look point at (2, 0) and the entity at (1, 0.5) in x and z, c is 1
        // and the sign is 1; at (1, -0.5) both are -1. An entity exactly on the line gives 1.
        const float c = (pos.z - m_f_lookZ) * (e.x - m_f_lookX) - (e.z - m_f_lookZ) * (pos.x - m_f_lookX);
        sign = c < 0.0f ? -1.0f : 1.0f;
    }
    turnHeading(sign * float(dt) * m_f_turnSpeed);
    m_b_onTrack = m_b_aimed = false;
}

void AI_Agent::steerAside(float side, double dt)
{
    turnHeading(float(dt) * m_f_turnSpeed * side);
    // Without these flags the agent no longer heads for the steering target directly;
    // steerToTarget has to turn it back.
    m_b_onTrack = m_b_aimed = false;
}

// Away from the blocker, or along the wall when the wall is nearer.
void AI_Agent::steerAroundBlocker(const AI_Entity* blocker, float blockerDistance, int side, float wallDistance,
                                  double dt)
{
    if (side == 0) {
        avoidEntity(blocker, dt);
        return;
    }
    // avoidEntity prefers a stored side to its own choice, so the wall decides the direction of
    // the turn in both branches.
    m_f_avoidanceSide = float(side);
    if (wallDistance < blockerDistance)
        steerAside(float(side), dt);
    else
        avoidEntity(blocker, dt);
}

// Turns a deflected agent back by one turn step per frame until it points at the steering target.
// The heading may get any length here, so code that needs a unit vector normalises it.
void AI_Agent::steerToTarget(double dt)
{
    const vector3& pos = getPosition();
    if (m_b_aimed) {
        m_v_heading = m_v_steeringTarget - pos;
        return;
    }
    const float tx = m_v_steeringTarget.x, tz = m_v_steeringTarget.z;
    // The sign shows on which side of the target the heading passes. With the agent at (0, 0) and
    // the target at (2, 0), a heading with z 0.1 gives 0.2 and one with z -0.05 gives -0.1; that
    // change of sign means the turn went past the target.
    const auto sideOf = [&](const vector3& h) {
        return (pos.z - tz) * (pos.x + h.x - tx) - (pos.z + h.z - tz) * (pos.x - tx);
    };
    const float s1 = sideOf(m_v_heading);
    const float turn = float(dt) * m_f_turnSpeed;
    turnHeading(s1 < 0.0f ? -turn : turn);
    const float s2 = sideOf(m_v_heading);
    // Swept past the target: head straight at it.
    if ((s1 < 0.0f) != (s2 < 0.0f)) {
        m_v_heading = m_v_steeringTarget - pos;
        m_b_aimed = true;
    }
}

// Only an agent in the WALK act is moved ahead; anything else is taken at its present position, as
// is everyone when dt is 0.
vector3 AI_Agent::predictedPosition(const AI_Entity* entity, double dt) const
{
    if (entity->getKind() != AI_Entity::AGENT || dt == 0.0)
        return entity->getPosition();
    const auto* agent = static_cast<const AI_Agent*>(entity);
    if (agent->getAct() != WALK)
        return entity->getPosition();
    return entity->getPosition() + agent->getHeading().normalized() * (agent->getWalkSpeed() * float(dt));
}

bool AI_Agent::willOverlap(const AI_Obstacle* other, double dt) const
{
    const float reach = getRadius() + other->getRadius();
    return distanceSqXZ(predictedPosition(this, dt), predictedPosition(other, dt)) <= reach * reach;
}

// Plain obstacles do not count, as the agent keeps steering around them. For the others, the
// centres must already be within 90 percent of the summed radii: 0.9 for two radii of 0.5.
bool AI_Agent::isStuck(const AI_Obstacle* blocker, float blockerDistance, double dt) const
{
    return blocker && blocker->getAIType() != TYPE_OBSTACLE && willOverlap(blocker, dt) &&
           (getRadius() + blocker->getRadius()) * 0.9f >= blockerDistance;
}

bool AI_Agent::isOffPath() const
{
    if (m_b_aimed)
        return false;
    // planPath starts the index at 1, so there is a waypoint before the current one.
    const vector3& from = m_arr_waypoints[m_i_currentWaypoint - 1];
    const vector3& to = m_arr_waypoints[m_i_currentWaypoint];
    return distanceToSegmentXZ(getPosition(), from, to, 0.0f) > m_f_farDistance;
}

void AI_Agent::waitStuck(int pendingAct)
{
    // Waits 0.25 to 3 in steps of 0.25, so two agents stuck on each other mostly start again at
    // different times. The pending act is set afterwards because waitFor clears it.
    waitFor(double(std::rand() % 12 + 1) * 0.25);
    m_i_pendingAct = pendingAct;
}

// Serves walks to a point as well, since walkTo may have changed the target point. A moved target
// only requests a plan, which the next updateWalk makes.
void AI_Agent::refreshChaseTarget(double dt)
{
    m_d_replanTimer += dt;
    if (m_d_replanTimer < m_d_replanInterval)
        return;
    if (const AI_Entity* target = getChaseTarget())
        m_v_targetPoint = target->getPosition();
    if (!m_v_targetPoint.isequal(m_v_lastPlannedTarget, EPSILON)) {
        m_d_replanTimer = 0.0;
        m_v_lastPlannedTarget = m_v_targetPoint;
        m_b_replan = true;
    } else {
        // The interval shrinks with the way left: of five waypoints with the third index current
        // and a period of 0.2, two remain and give 0.4.
        m_d_replanInterval = double(m_arr_waypoints.Size() - m_i_currentWaypoint) * m_d_decisionPeriod;
    }
}

// Only publishes the turn direction for the game side.
void AI_Agent::face(double dt)
{
    aimAlong(m_v_heading);
    if (isTurnDone(dt))
        m_f_turnDirection = 0.0f;
    else
        chooseTurnDirection();
}

// Runs one frame of a walk: plan if asked, move the steering target, look for blockers and walls,
// set the heading, then test for arrival. Only an agent that neither arrives, replans nor gets
// stuck goes on to refresh its target and face its heading.
void AI_Agent::updateWalk(double dt)
{
    // An act set from outside without a path to follow has nowhere to go.
    if ((m_b_replan && !planPath()) || m_arr_waypoints.Size() < 2) {
        stop();
        return;
    }
    const float step = float(dt) * m_f_walkSpeed;
    advanceSteeringTarget(step);
    updateLookAhead();

    const vector3& pos = getPosition();
    const vector3& goal = m_arr_waypoints.Back();
    const bool atLast = m_i_currentWaypoint == m_arr_waypoints.Size() - 1;
    float blockerDistance = 0.0f;
    AI_Entity* blockerEntity = findBlockingEntity(dt, blockerDistance);
    auto* blocker = static_cast<AI_Obstacle*>(blockerEntity);
    bool touching = false;
    if (blocker && atLast) {
        // The gap left between the two bodies. With centres 3 apart and radii of 0.5 it is 2, so a
        // goal 1.5 away is reached before the blocker and the blocker is ignored. The chase target
        // is ignored too, as the agent wants to reach it.
        const float beyond = blockerDistance - getRadius() - blocker->getRadius();
        if (blockerEntity == getChaseTarget() || distanceSqXZ(pos, goal) <= beyond * beyond)
            blocker = nullptr;
        else
            touching = distanceXZ(goal, blocker->getPosition()) <= blocker->getRadius();
    }
    if (blocker && blocker->getAIType() == TYPE_BARRIER) {
        stop();
        return;
    }

    float wallDistance = INFINITE;
    // No walls are probed on track; the distance then stays INFINITE and the wall test further
    // down cannot fire.
    const int side = m_b_onTrack ? 0 : probeWalls(wallDistance);
    if (blocker && !touching) {
        steerAroundBlocker(blocker, blockerDistance, side, wallDistance, dt);
    } else {
        if (m_b_onTrack)
            m_v_heading = m_v_steeringTarget - pos;
        else if (side == 0)
            steerToTarget(dt);
        else
            steerAside(m_f_avoidanceSide, dt);
        m_f_avoidanceSide = float(side);
    }

    if (atLast) {
        const bool arrived = (touching && willOverlap(blocker, dt)) ||
                             distanceXZ(pos, goal) <= (m_b_aimed ? step : step + getRadius());
        if (arrived) {
            stop();
            return;
        }
    }
    if ((side != 0 && wallDistance <= getRadius()) || isOffPath())
        m_b_replan = true;
    else if (isStuck(blocker, blockerDistance, dt))
        waitStuck(WALK);
    else {
        refreshChaseTarget(dt);
        face(dt);
    }
}

// Tries the current heading and then up to five others, leaving the first free one in the heading.
// After a failure the heading stays at the last one tried.
bool AI_Agent::findFreeHeading()
{
    AI_World* world = getWorld();
    if (!world)
        return false;
    const nArray<AI_Entity*>& near = getNeighbourObstacles(3.0f * getRadius());
    const AI_Entity* chased = getChaseTarget();
    const vector3& pos = getPosition();
    // Each entry turns on from the previous attempt in units of 60 degrees, so the headings tried
    // are 0, -60, 60, -120, 120 and -180 degrees from the first.
    static const int turns[] = {-1, 2, -3, 4, -5};
    for (int attempt = 0;; ++attempt) {
        const vector3 direction = normalizedXZ(m_v_heading);
        const vector3 probe = pos + direction * (2.0f * getRadius());
        bool blocked = false;
        for (const AI_Entity* e : near) {
            // For two radii of 0.5 the probe point lies 1.0 ahead and must be more than 0.95 from
            // the other's centre.
            const float reach = 0.9f * getRadius() + radiusOf(*e);
            if (e != chased && distanceSqXZ(e->getPosition(), probe) <= reach * reach) {
                blocked = true;
                break;
            }
        }
        if (!blocked) {
            float wall = 0.0f;
            const bool hit = world->getNavigationMesh().raycastToBorder(pos, pos + direction * (3.0f * getRadius()), wall);
            // A miss at distance 0 means the agent stands off the mesh, so it does not count as
            // free.
            if (!hit && wall != 0.0f)
                return true;
        }
        if (attempt == 5)
            return false;
        turnHeading(float(turns[attempt]) * 1.0472f);
        // The heading has left the planned leg, so the agent must steer back to its path later.
        m_b_onTrack = m_b_aimed = false;
    }
}

void AI_Agent::turnTowardWanderPoint(const vector3& wanderPoint, double dt)
{
    const float h = angleOf(m_v_heading);
    const float n = angleOf(wanderPoint - getPosition());
    const float turn = float(dt) * QUARTER_PI;
    if (turn >= std::fabs(n - h)) {
        m_v_heading = normalizedXZ(wanderPoint - getPosition());
        return;
    }
    // Takes the shorter way round: from -3 to 3 the difference of 6 exceeds pi, so the heading
    // turns by the negative step.
    const bool up = (n > h && n - h < float(M_PI)) || (n <= h && h - n >= float(M_PI));
    turnHeading(up ? turn : -turn);
}

// Runs one frame of wandering. There is no path, so the look point always lies the near distance
// ahead, and a requested plan only means finding a free heading.
void AI_Agent::updateWander(double dt)
{
    if (m_b_replan) {
        if (!findFreeHeading()) {
            stop();
            return;
        }
        m_b_replan = false;
        m_f_wanderAngle = 0.0f;
    }
    const vector3& pos = getPosition();
    // The point lies on a circle of radius 1 whose centre is 1.414 ahead, so on level ground it is
    // at most 45 degrees off the heading.
    const vector3 wanderPoint =
        pos + m_v_heading.normalized() * 1.4142135f + rotateY(vector3(1.0f, 0.0f, 0.0f), m_f_wanderAngle + getRotation().y);
    // The random factor is -1, 0 or 1, so the point drifts along the circle instead of jumping.
    // The new angle counts from the next frame.
    m_f_wanderAngle += float(1 - std::rand() % 3) * float(dt) * QUARTER_PI;
    const vector3 ahead = pos + normalizedXZ(m_v_heading) * m_f_nearDistance;
    m_f_lookX = ahead.x;
    m_f_lookZ = ahead.z;

    float blockerDistance = 0.0f, wallDistance = 0.0f;
    auto* blocker = static_cast<AI_Obstacle*>(findBlockingEntity(dt, blockerDistance));
    const int side = probeWalls(wallDistance);
    if (blocker) {
        steerAroundBlocker(blocker, blockerDistance, side, wallDistance, dt);
    } else {
        if (side == 0)
            turnTowardWanderPoint(wanderPoint, dt);
        else
            steerAside(m_f_avoidanceSide, dt);
        m_f_avoidanceSide = float(side);
    }

    if (side != 0 && wallDistance <= getRadius())
        m_b_replan = true;
    else if (isStuck(blocker, blockerDistance, dt))
        waitStuck(WANDER);
    else
        face(dt);
}

// Turns on the spot before another act. A pending walk or wander is planned first, because the
// plan supplies the heading to turn to.
void AI_Agent::updateTurn(double dt)
{
    if (m_b_replan) {
        if (m_i_pendingAct == WALK) {
            if (!planPath() || !findFreeHeading()) {
                stop();
                return;
            }
            aimAlong(m_v_heading);
            chooseTurnDirection();
            // findFreeHeading may have turned the heading away from the path, so the look point
            // set by planPath can be out of date.
            updateLookAhead();
        } else if (m_i_pendingAct == WANDER) {
            if (!findFreeHeading()) {
                stop();
                return;
            }
            // planPath clears this request for a walk; findFreeHeading does not, so it is done
            // here.
            m_b_replan = false;
            m_f_wanderAngle = 0.0f;
            aimAlong(m_v_heading);
            chooseTurnDirection();
        }
    }
    if (!isTurnDone(dt))
        return;
    // The pending walk, wander or attack takes over and runs from the next update; a plain turn
    // ends in a wait.
    if (m_i_pendingAct != 0) {
        m_i_act = m_i_pendingAct;
        m_i_pendingAct = 0;
        m_f_turnDirection = 0.0f;
    } else {
        stop();
    }
}

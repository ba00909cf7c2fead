// Walking through the actor's body and turning its heading.
#include "ZRV_GO_Actor.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Rotation.h"
#include <algorithm>
#include <cmath>

static const float FULL_TURN = 6.2831855f;
static const float WALK_FORCE_GAIN = 200000.0f;
static const float AIRBORNE_PULL = -20000.0f;
static const int AIRBORNE_LIMIT = 20;

void ZRV_GO_Actor::updateMovement(float dt)
{
    const float speed = m_f_walk_speed;
    if (speed > 0.0f) {
        ZRV_PHY_Agent* agent = physicalAgent();
        n_assert2(agent, "ptr_physical_agent");
        const float current = agent->getLinearVelocity().len();
        // a body at rest starts like the first step, where re-aiming has no length to keep
        if (testActorFlag(A_STANDING) || current <= 0.0f) {
            agent->setLinearVelocity(m_v_walk_direction * speed);
            setActorFlag(A_STANDING, false);
        } else {
            reAim(agent, speed, std::min(speed, current), dt);
            pullDown(agent, dt);
        }
        agent->enableBody();
    } else {
        setActorFlag(A_STANDING, true);
    }
    if (m_f_turn_speed > 0.0f) {
        setRotation(m_v_turn_direction * (m_f_turn_speed * dt) + getRotation());
        wrapHeading();
        if (ZRV_PHY_Agent* agent = physicalAgent()) {
            agent->setQuaternionRotation(ZRV_Rotation::matrixToQuaternion(getTransformation().get_matrix33()));
            takeTransformFromAgent(PHYSICAL);
        }
    }
}

// The velocity turns along the walk direction, capped at the walk speed; a
// force makes up what is missing.
void ZRV_GO_Actor::reAim(ZRV_PHY_Agent* agent, float speed, float capped, float dt) const
{
    const vector3 velocity = agent->getLinearVelocity();
    vector3 aimed(m_v_walk_direction.x, velocity.y / capped, m_v_walk_direction.z);
    aimed.norm();
    agent->setLinearVelocity(aimed * capped);
    agent->addForce(m_v_walk_direction * ((speed - capped) * dt * WALK_FORCE_GAIN));
}

// Off the ground the actor is pulled down harder each frame, up to a limit.
void ZRV_GO_Actor::pullDown(ZRV_PHY_Agent* agent, float dt)
{
    if (agent->testFlags(ZRV_PHY_Agent::COLLIDED)) {
        m_i_airborne = 0;
        return;
    }
    if (m_i_airborne != 0)
        agent->addForce(vector3(0.0f, dt * float(m_i_airborne) * AIRBORNE_PULL, 0.0f));
    if (m_i_airborne < AIRBORNE_LIMIT)
        m_i_airborne++;
}

void ZRV_GO_Actor::wrapHeading()
{
    vector3 rotation = getRotation();
    while (rotation.y < 0.0f)
        rotation.y += FULL_TURN;
    while (rotation.y > FULL_TURN)
        rotation.y -= FULL_TURN;
    setRotation(rotation);
}

bool ZRV_GO_Actor::isFalling() const
{
    const vector3 v = physicalAgent()->getLinearVelocity();
    return v.y < 0.0f && std::fabs(v.y) > std::fabs(v.x) && std::fabs(v.y) > std::fabs(v.z);
}

bool ZRV_GO_Actor::isTouchingActor() const
{
    for (const nRef<ZRV_PHY_Agent>& partner : physicalAgent()->getContacts()) {
        if (!partner.isvalid())
            continue;
        ZRV_GO_GameObject* other = partner->getGameObject();
        if (other && other->getPrototype() && other->getPrototype()->getActorParams())
            return true;
    }
    return false;
}

void ZRV_GO_Actor::pushTransformToAgents()
{
    wrapHeading();
    ZRV_GO_GameObject::pushTransformToAgents();
}

// Standing actors on the ground stop dead unless another actor pushes them
// or they fall; physics never turns an actor.
void ZRV_GO_Actor::takeTransformFromAgent(int kind)
{
    wrapHeading();
    ZRV_PHY_Agent* agent = kind == PHYSICAL ? physicalAgent() : nullptr;
    if (agent) {
        const bool pushed = agent->testFlags(ZRV_PHY_Agent::COLLIDED_BODY) && isTouchingActor();
        if (!isWalking() && agent->testFlags(ZRV_PHY_Agent::COLLIDED) && !pushed && !isFalling())
            agent->setLinearVelocity(vector3(0.0f, 0.0f, 0.0f));
        agent->setAngularVelocity(vector3(0.0f, 0.0f, 0.0f));
        agent->setQuaternionRotation(ZRV_Rotation::matrixToQuaternion(getTransformation().get_matrix33()));
    }
    ZRV_GO_GameObject::takeTransformFromAgent(kind);
}

/*
 * Runs the hero camera from three values the player steers: height blend, look blend and heading.
 * A change marks them dirty, and recomputeOffsets turns them into the camera offset, the look-at
 * offset and the aim point. place then moves and turns the camera, and aim casts its ray
 * afterwards, because it measures from the camera's new position. For a dead hero, orbit writes
 * the two offsets itself and no aim is taken.
 */
#include "ZRV_AI_CameramanZorvan.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Agent.h"
#include "ZRV_PHY_Server.h"
#include "gameClassPackage.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include <algorithm>
#include <cmath>

static const float FULL_TURN = 2.0f * N_PI;
// A hundredth of a turn, per slider unit in readInput and per unit of frame time in orbit, so a
// full circle takes 100 units.
static const float TURN_STEP = FULL_TURN * 0.01f;
static const float LOOK_STEP = 0.05f;
static const float AIM_HEIGHT = 0.475f;
static const float PULL_MARGIN = 1.05f;
static const float PULL_FACTOR = 0.95f;
// Below this the offset has no heading to swing to.
static const float MIN_HORIZONTAL = 1e-5f;
// From here the view drops by 45 degrees, which lies inside the pitch limits.
static const vector3 ORBIT_OFFSET(-3.0f, 3.0f, 0.0f);

static float horizontalLength(const vector3& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Brings an angle into the range from zero to one full turn: a quarter turn below zero becomes
// three quarters.
static float wrapTurn(float angle)
{
    while (angle > FULL_TURN)
        angle -= FULL_TURN;
    while (angle < 0.0f)
        angle += FULL_TURN;
    return angle;
}

ZRV_AI_CameramanZorvan::ZRV_AI_CameramanZorvan()
{
    m_b_pitch_clamp = true;
    // The limits run from about 90 to 36 degrees below the horizontal, so this camera always looks
    // down.
    m_f_min_pitch = -1.57f;
    m_f_max_pitch = -0.62f;
}

ZRV_GO_GameObject* ZRV_AI_CameramanZorvan::getTarget()
{
    if (resolveTarget()) {
        // The casts to ZRV_GO_Hero here and in update rest on this type check.
        n_assert2(m_ref_target->getType() == ZRV_GO_GameObject::HERO,
                  "m_ref_target->getType()==ZRV_GO_GameObject::HERO");
        startHeading(m_ref_target->getPosition());
        static_cast<ZRV_GO_Hero*>(m_ref_target.get())->setCamera(getGameObject());
    }
    return m_ref_target.get_unsafe();
}

// The heading at which the camera already looks at the hero.
void ZRV_AI_CameramanZorvan::startHeading(const vector3& hero_position)
{
    vector3 d = hero_position - getGameObject()->getPosition();
    d.y = 0.0f;
    // A camera right above or below the hero has no heading to take, so the former one stays.
    if (d.len() < MIN_HORIZONTAL)
        return;
    d.norm();
    // Heading 0 looks along +x and grows towards -z: a hero on the -z side gives a quarter turn,
    // one on the +z side three quarters.
    m_f_heading = std::acos(std::clamp(d.x, -1.0f, 1.0f));
    if (d.z > 0.0f)
        m_f_heading = FULL_TURN - m_f_heading;
    m_b_dirty = true;
}

void ZRV_AI_CameramanZorvan::update(float frame_time)
{
    ZRV_GO_GameObject* target = getTarget();
    if (!target || !getGameObject())
        return;
    auto* hero = static_cast<ZRV_GO_Hero*>(target);
    if (hero->isAlive()) {
        readInput();
        if (m_b_dirty)
            recomputeOffsets();
        place(hero, frame_time);
        aim(hero);
    } else {
        orbit(frame_time);
        place(hero, frame_time);
    }
}

void ZRV_AI_CameramanZorvan::readInput()
{
    if (readHeightInput())
        m_b_dirty = true;
    nInputServer* input = nInputServer::Instance();
    if (!input || !isGameInputActive())
        return;
    const float s = input->GetSlider("camfar") - input->GetSlider("camnear");
    if (s != 0.0f) {
        m_f_look_blend = std::clamp(m_f_look_blend + s * LOOK_STEP, 0.0f, 1.0f);
        m_b_dirty = true;
    }
    const float r = input->GetSlider("camleft") - input->GetSlider("camright");
    if (r != 0.0f) {
        m_f_heading = wrapTurn(m_f_heading + r * TURN_STEP);
        m_b_dirty = true;
    }
}

void ZRV_AI_CameramanZorvan::recomputeOffsets()
{
    m_v_lookat_offset = rotateAboutY(m_v_lookat1 + (m_v_lookat2 - m_v_lookat1) * m_f_look_blend, m_f_heading);
    m_v_camera_offset =
        rotateAboutY(m_v_distance1 + (m_v_distance2 - m_v_distance1) * m_f_height_blend, m_f_heading);
    // The ray moves with the look blend: 0 gives 0.475, the initial 0.3 gives 0.3325 and 1 gives
    // 0.
    m_v_aim_point.set(0.5f, (1.0f - m_f_look_blend) * AIM_HEIGHT);
    m_b_dirty = false;
}

// The camera swings at once to the offset's heading at its present distance
// and height, and comes nearer than a wall between it and the hero, at the
// offset's height above the hero.
void ZRV_AI_CameramanZorvan::place(ZRV_GO_Hero* hero, float frame_time)
{
    ZRV_GO_Camera* camera = getGameObject();
    const vector3 t = hero->getPosition();
    const vector3 p = camera->getPosition();
    const vector3& o = m_v_camera_offset;
    vector3 wanted = t + o;
    vector3 look = m_v_lookat_offset;

    const float offset_length = horizontalLength(o);
    // With a ground offset of 4 and the camera 6 away, the swing is 1.5, so the camera keeps its 6
    // on the new heading. approach then closes the gap over the following frames.
    const float swing = offset_length < MIN_HORIZONTAL ? 1.0f : horizontalLength(p - t) / offset_length;
    vector3 point = t + o * swing;
    point.y = p.y;

    ZRV_Level* level = dynamic_cast<ZRV_Level*>(camera->getLevel());
    ZRV_PHY_Server* physics = ZRV_PHY_Server::getInstance();
    const vector3 ray = point - t;
    if (level && physics && level->getPhysicalSpace() && ray.len() > MIN_HORIZONTAL) {
        vector3 contact;
        if (physics->getRayCollision(level->getPhysicalSpace(), t, ray, contact, nullptr, 0)) {
            const float hit = (contact - t).len();
            // Hits farther off than 1.05 times the offset's length are ignored: an offset of
            // length 5 reacts up to 5.25.
            if (o.len() * PULL_MARGIN >= hit && offset_length >= MIN_HORIZONTAL) {
                // in along the ground only, to short of the wall: lowered as well, a near wall
                // put the camera inside the hero
                const float k = horizontalLength(contact - t) / offset_length * PULL_FACTOR;
                point = t + o * k;
                point.y = t.y + o.y;
                // With both points equal, approach has no distance left to cover and stops the
                // camera, where the full offset would drive it on into the wall.
                wanted = point;
                look = m_v_lookat_offset * k;
            }
        }
    }
    // Has to come before approach, which measures from the camera's position.
    camera->setTranslation(point);
    approach(wanted, frame_time);
    orient(camera->getPosition(), t + look);
}

// Rays pass through transparent objects to what lies behind them; the
// hero itself and the sky give a point ahead of the hero at its height.
void ZRV_AI_CameramanZorvan::aim(ZRV_GO_Hero* hero)
{
    ZRV_GO_Camera* camera = getGameObject();
    ZRV_Level* level = dynamic_cast<ZRV_Level*>(camera->getLevel());
    ZRV_PHY_Server* physics = ZRV_PHY_Server::getInstance();
    if (!level || !physics || !level->getPhysicalSpace())
        return;
    ZRV_PHY_Space* space = level->getPhysicalSpace();
    const vector3 t = hero->getPosition();
    vector3 ahead = t - camera->getPosition();
    ahead.y = 0.0f;
    // As far beyond the hero as the camera stands before it along the ground: with the camera at 3
    // along -x, the point lies 3 along +x.
    const vector3 fallback = t + ahead;

    vector3 contact;
    ZRV_GO_GameObject* object = physics->getMouseRayCollision(space, m_v_aim_point, contact, 1);
    if (!object || object == hero) {
        hero->setTarget(nullptr, fallback);
        return;
    }
    auto* agent = static_cast<ZRV_PHY_Agent*>(object->getPhysicalAgent());
    if (agent && agent->testFlags(ZRV_PHY_Agent::RAY_TRANSPARENT)) {
        vector3 behind;
        const bool hit = physics->getMouseRayCollision(space, m_v_aim_point, behind, 0) != nullptr;
        // The transparent object stays the target, while the aim point is taken from what lies
        // behind it.
        hero->setTarget(object, hit ? behind : fallback);
        return;
    }
    hero->setTarget(object, contact);
}

void ZRV_AI_CameramanZorvan::orbit(float frame_time)
{
    m_f_heading += frame_time * TURN_STEP;
    while (m_f_heading > FULL_TURN)
        m_f_heading -= FULL_TURN;
    // Without a look-at offset the camera faces the hero's own position while it circles.
    m_v_lookat_offset = vector3(0.0f, 0.0f, 0.0f);
    m_v_camera_offset = rotateAboutY(ORBIT_OFFSET, m_f_heading);
}

bool zrvaicameramanzorvan_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_CameramanZorvan");
    cl->SetInstanceSize(sizeof(ZRV_AI_CameramanZorvan));
    ks->AddClass("zrvaicameramanthirdperson", cl);
    initEmptyCommands(cl);
    return true;
}

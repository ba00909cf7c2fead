/*
 * Keeps a camera at an offset from a named object and turned towards it. Each update finds the
 * target, reads the height keys, blends the offset and rotates it by the target's yaw. approach
 * then sets the speed and direction towards that point, and orient sets the rotation. setParams
 * has to supply the name and the distances before this can work.
 */
#include "ZRV_AI_CameramanThirdPerson.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Camera.h"
#include "ZRV_Settings.h"
#include "gameClassPackage.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include <algorithm>
#include <cmath>

static const float MIN_LENGTH = 0.00001f;
// Applied per call and not per second, so about ten calls cross the whole range.
static const float BLEND_STEP = 0.1f;

ZRV_AI_CameramanThirdPerson::ZRV_AI_CameramanThirdPerson()
{
    m_b_active = false;
}

void ZRV_AI_CameramanThirdPerson::setParams(const ZRV_PRM_Camera* params)
{
    ZRV_AI_Cameraman::setParams(params);
    m_v_distance1 = params->getDistance1();
    m_v_distance2 = params->getDistance2();
    m_v_lookat1 = params->getLookAt1();
    m_v_lookat2 = params->getLookAt2();
    // A new name takes effect only when the present target is gone, since resolveTarget keeps a
    // valid one.
    m_str_target_name = params->getGameObject();
}

vector3 ZRV_AI_CameramanThirdPerson::rotateAboutY(const vector3& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // A quarter turn takes (0, 0, 1) to (1, 0, 0) and (1, 0, 0) to (0, 0, -1).
    return vector3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

bool ZRV_AI_CameramanThirdPerson::isGameInputActive()
{
    ZRV_Game* game = ZRV_Game::getInstance();
    ZRV_Settings* settings = game ? game->getSettings() : nullptr;
    return settings && settings->isGameInputActive();
}

bool ZRV_AI_CameramanThirdPerson::resolveTarget()
{
    if (m_ref_target.isvalid())
        return false;
    ZRV_GO_Camera* camera = getGameObject();
    ZRV_Level* level = camera ? dynamic_cast<ZRV_Level*>(camera->getLevel()) : nullptr;
    ZRV_GO_GameObject* target = level ? level->findGameObject(m_str_target_name) : nullptr;
    if (!target)
        return false;
    m_ref_target = target;
    return true;
}

ZRV_GO_GameObject* ZRV_AI_CameramanThirdPerson::getTarget()
{
    resolveTarget();
    return m_ref_target.get_unsafe();
}

bool ZRV_AI_CameramanThirdPerson::readHeightInput()
{
    nInputServer* input = nInputServer::Instance();
    if (!input || !isGameInputActive())
        return false;
    const bool up = input->GetButton("camup");
    const bool down = input->GetButton("camdown");
    // With both keys held, the step up is cut at 1 before the step down: 0.7 stays 0.7, but 1.0
    // falls to 0.9.
    if (up)
        m_f_height_blend = std::min(m_f_height_blend + BLEND_STEP, 1.0f);
    if (down)
        m_f_height_blend = std::max(m_f_height_blend - BLEND_STEP, 0.0f);
    return up || down;
}

void ZRV_AI_CameramanThirdPerson::update(float frame_time)
{
    ZRV_GO_GameObject* target = getTarget();
    ZRV_GO_Camera* camera = getGameObject();
    if (!target || !camera)
        return;
    readHeightInput();
    vector3 offset = m_v_distance1 + (m_v_distance2 - m_v_distance1) * m_f_height_blend;
    offset = rotateAboutY(offset, target->getRotation().y);
    approach(target->getPosition() + offset, frame_time);
    // The camera's position is read again here because approach may have snapped it to the wanted
    // point.
    orient(camera->getPosition(), target->getPosition());
}

// Speeds up while farther than the braking distance, brakes within it, and
// snaps to the point once one step would reach it.
void ZRV_AI_CameramanThirdPerson::approach(const vector3& wanted, float frame_time)
{
    ZRV_GO_Camera* camera = getGameObject();
    vector3 d = wanted - camera->getPosition();
    const float dist = d.len();
    float v = camera->getSpeed();
    if (dist <= v * frame_time) {
        camera->setTranslation(wanted);
        camera->setSpeed(0.0f);
        return;
    }
    // The distance needed to stop: at speed 4 and acceleration 5 it is 1.6, so the camera still
    // speeds up at 2 away and brakes at 1.
    const float braking = v * v / m_f_linear_acceleration * 0.5f;
    if (dist > braking)
        v = std::min(v + m_f_linear_acceleration * frame_time, m_f_linear_velocity);
    else
        v = std::max(v - m_f_linear_acceleration * frame_time, 0.0f);
    d.norm();
    camera->setSpeed(v);
    camera->setDirection(d);
}

static float clampedAcos(float x)
{
    // Rounding can push a ratio just past 1, where acos would give NaN.
    return std::acos(std::clamp(x, -1.0f, 1.0f));
}

void ZRV_AI_CameramanThirdPerson::orient(const vector3& from, const vector3& to)
{
    ZRV_GO_Camera* camera = getGameObject();
    vector3 rotation = camera->getRotation();
    const vector3 d = to - from;
    float h = std::sqrt(d.x * d.x + d.z * d.z);
    // Keeps the division below defined when the target is straight above or below.
    if (h <= MIN_LENGTH)
        h = MIN_LENGTH;
    // Yaw 0 looks along -z. A target towards +x gives minus a quarter turn; one towards -x gives
    // the mirrored quarter turn plus a full turn, which is the same heading.
    float yaw = clampedAcos(d.z / h) - N_PI;
    if (d.x < 0.0f)
        yaw = 2.0f * N_PI - yaw;
    float l = std::sqrt(d.y * d.y + h * h);
    if (l <= MIN_LENGTH)
        l = MIN_LENGTH;
    float pitch = clampedAcos(h / l);
    // Looking down is negative: a target 3 below and 3 away on the ground gives about -0.785.
    if (d.y < 0.0f)
        pitch = -pitch;
    rotation.x = clampPitch(pitch);
    rotation.y = yaw;
    camera->setRotation(rotation);
}

// Outside the limits the pitch takes the nearer one, measured the short way
// round; the maximum wins a tie.
float ZRV_AI_CameramanThirdPerson::clampPitch(float pitch) const
{
    if (!m_b_pitch_clamp || (pitch >= m_f_min_pitch && pitch <= m_f_max_pitch))
        return pitch;
    auto distance = [pitch](float bound) {
        float a = std::fabs(bound - pitch);
        return a > N_PI ? a - N_PI : a;
    };
    return distance(m_f_max_pitch) <= distance(m_f_min_pitch) ? m_f_max_pitch : m_f_min_pitch;
}

bool zrvaicameramanthirdperson_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_CameramanThirdPerson");
    cl->SetInstanceSize(sizeof(ZRV_AI_CameramanThirdPerson));
    ks->AddClass("zrvaicameraman", cl);
    initEmptyCommands(cl);
    return true;
}

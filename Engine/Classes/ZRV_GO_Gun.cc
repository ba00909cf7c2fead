/*
 * Carries a weapon behaviour through the level: it passes on the trigger, gives the behaviour time
 * and the muzzle's matrix, draws the aiming beam and runs the sounds. fire and update work
 * together through G_FIRE_REQUESTED and m_d_firing_time. fire raises the flag, updateSounds takes
 * it down and adds up how long the trigger has been held, and fire compares that time with the
 * start delay. A held trigger therefore means a call of fire in each frame. init must run before
 * either, as it sets the parameters and creates the behaviour.
 */
#include "ZRV_GO_Gun.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GUN_Gun.h"
#include "ZRV_Level.h"
#include "ZRV_PHY_Server.h"
#include "ZRV_PRM_Gun.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_SND_Agent.h"
#include "ZRV_VIS_Agent.h"
#include "gameClassPackage.h"
#include "gfx/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nscenenode.h"
#include "scene/nsceneserver.h"
#include <cfloat>

ZRV_GO_Gun::ZRV_GO_Gun() = default;

ZRV_GO_Gun::~ZRV_GO_Gun()
{
    // The gun owns the behaviour that createGun returned in init.
    delete m_ptr_behaviour;
    // Counterpart of RenderContextCreated in setupBeam. Without a trail model the context has no
    // root node and there is nothing to undo.
    if (nSceneNode* beam = m_beam_context.GetRootNode())
        beam->RenderContextDestroyed(&m_beam_context);
}

ZRV_Level* ZRV_GO_Gun::level() const
{
    nRoot* my_level = getLevel();
    return my_level && my_level->IsA("zrvlevel") ? static_cast<ZRV_Level*>(my_level) : nullptr;
}

ZRV_SND_Agent* ZRV_GO_Gun::soundAgent() const
{
    return static_cast<ZRV_SND_Agent*>(getSoundAgent());
}

ZRV_PRM_Gun* ZRV_GO_Gun::getGunParams() const
{
    return m_ref_gun_params.get_unsafe();
}

// What the beam's ray met last. It is refreshed only when the beam is drawn and the gun's visual
// is rendering; otherwise the earlier target stays.
ZRV_GO_GameObject* ZRV_GO_Gun::getBeamTarget() const
{
    return m_ref_beam_target.get_unsafe();
}

void ZRV_GO_Gun::init(ZRV_PRM_Creator* creator)
{
    ZRV_GO_GameObject::init(creator);
    ZRV_PRM_Parameters* block = getPrototype()->getGunParams();
    m_ref_gun_params = block ? static_cast<ZRV_PRM_Gun*>(block) : nullptr;
    n_assert2(m_ref_gun_params.isvalid(), "m_ref_gun_params.isvalid()");
    m_ptr_behaviour = m_ref_gun_params->createGun(level());
    setupBeam();
}

void ZRV_GO_Gun::setupBeam()
{
    nSceneNode* beam = m_ref_gun_params->getTrailModel();
    // The context then keeps no root node, and isAimBeamShown stays false whatever setAimBeam is
    // told.
    if (!beam)
        return;
    m_beam_context.SetRootNode(beam);
    nGfxServer2* gfx = nGfxServer2::Instance();
    // The type of the argument differs along with its value: an integer below DX9, a float
    // otherwise and also without a graphics server.
    if (gfx && gfx->GetFeatureSet() < nGfxServer2::DX9)
        m_beam_context.GetShaderOverrides().SetArg(nShaderState::MatTransparency, nShaderArg(-1));
    else
        m_beam_context.GetShaderOverrides().SetArg(nShaderState::MatTransparency, nShaderArg(1.0f));
    // Comes last, when the context already has its root node and overrides.
    beam->RenderContextCreated(&m_beam_context);
}

void ZRV_GO_Gun::setAimBeam(bool shown)
{
    m_u_gun_flags = shown ? uint8_t(m_u_gun_flags | G_AIM_BEAM) : uint8_t(m_u_gun_flags & ~G_AIM_BEAM);
}

bool ZRV_GO_Gun::isAimBeamShown() const
{
    return m_beam_context.GetRootNode() && (m_u_gun_flags & G_AIM_BEAM);
}

// The gun's axes with the muzzle as translation.
matrix44 ZRV_GO_Gun::aimMatrix() const
{
    matrix44 aim;
    aim.set_translation(m_ref_gun_params->getMuzzlePosition());
    // The offset stands on the left, so it is turned with the gun before the gun's position is
    // added. With the muzzle at (1, 0, 0), the gun at (10, 0, 0) and its x axis along (0, 1, 0),
    // the muzzle lies at (10, 1, 0).
    return aim * getTransformation();
}

void ZRV_GO_Gun::update(double time, double frame_time, int frame_number)
{
    // For a locked gun the fire period and the sounds stand still as well.
    if (isLocked())
        return;
    ZRV_GO_GameObject::update(time, frame_time, frame_number);
    if (m_ptr_behaviour->isAiming() || isAimBeamShown()) {
        const matrix44 aim = aimMatrix();
        // Set before the behaviour's update, so that it works with this frame's position.
        if (m_ptr_behaviour->isAiming())
            m_ptr_behaviour->setAimMatrix(aim);
        m_ptr_behaviour->update(time, frame_time, frame_number);
        if (isAimBeamShown())
            renderBeam(aim);
    } else {
        // without its own update the fire period would never pass again
        m_ptr_behaviour->addTimeSinceShot(frame_time);
    }
    // The sound indices must be known before updateSounds uses them.
    resolveSounds();
    updateSounds(frame_time);
}

// 0.01 while the gun is not drawn, else to what the gun points at, 50 without hit.
float ZRV_GO_Gun::beamDistance(const matrix44& aim)
{
    ZRV_VIS_Agent* visual = static_cast<ZRV_VIS_Agent*>(getVisualAgent());
    if (!visual || !visual->isRendering())
        return 0.01f;
    ZRV_PHY_Server* physics = ZRV_PHY_Server::getInstance();
    ZRV_Level* my_level = level();
    ZRV_GO_GameObject* hit = nullptr;
    vector3 contact(FLT_MAX, FLT_MAX, FLT_MAX);
    // The ray starts at the muzzle and follows the gun's x axis.
    if (physics && my_level && my_level->getPhysicalSpace())
        hit = physics->getRayCollision(my_level->getPhysicalSpace(), aim.pos_component(),
                                       getTransformation().x_component(), contact, nullptr,
                                       ZRV_PHY_Server::INCLUDE_TRANSPARENT);
    m_ref_beam_target = hit;
    // The contact point holds a position only after a hit. A muzzle at x = 1 and a contact at x =
    // 6 give 5.
    return hit ? (contact - aim.pos_component()).len() : 50.0f;
}

// Stretched along the gun's x axis to the hit and turned toward the camera.
void ZRV_GO_Gun::renderBeam(const matrix44& aim)
{
    // Measured before the camera is looked for, so the beam target is kept up to date even if
    // nothing can be drawn.
    const float distance = beamDistance(aim);
    ZRV_Level* my_level = level();
    ZRV_GO_Camera* camera = my_level ? my_level->getActiveCamera() : nullptr;
    if (!camera)
        return;
    const vector3 x = getTransformation().x_component();
    const vector3 p = aim.pos_component();
    vector3 z = cross(p - camera->getPosition(), x);
    // The product vanishes when the camera lies on the line of the beam. There is no direction to
    // turn to then, and normalising would divide by almost nothing.
    if (z.len() < 1e-6f)
        return;
    z.norm();
    // Points to the camera's side: with x = (1, 0, 0), the muzzle at the origin and the camera at
    // (0, 0, 5), z is (0, -1, 0) and y is (0, 0, 1).
    const vector3 y = cross(z, x);
    matrix44 beam;
    beam.m[0][0] = x.x, beam.m[0][1] = x.y, beam.m[0][2] = x.z;
    beam.m[1][0] = y.x, beam.m[1][1] = y.y, beam.m[1][2] = y.z;
    beam.m[2][0] = z.x, beam.m[2][1] = z.y, beam.m[2][2] = z.z;
    beam.set_translation(p);
    matrix44 stretch;
    // Applied before the rotation, so it acts along the model's own x axis. A distance of 10 and a
    // trail width of 0.5 give a factor of 20; the width must not be zero.
    stretch.scale(vector3(distance / m_ref_gun_params->getTrailWidth(), 1.0f, 1.0f));
    m_beam_context.SetTransform(stretch * beam);
    if (nSceneServer* scene = nSceneServer::Instance())
        scene->Attach(&m_beam_context);
}

// A gun of one sound uses it for its shots.
void ZRV_GO_Gun::resolveSounds()
{
    if (m_u_gun_flags & G_SOUNDS_RESOLVED)
        return;
    if (ZRV_SND_Agent* sound = soundAgent()) {
        if (sound->getSoundsNumber() > 1) {
            m_i_sound_start = sound->getSoundIndexByName(ZRV_DT_String("start"));
            m_i_sound_shot = sound->getSoundIndexByName(ZRV_DT_String("shot"));
            m_i_sound_finish = sound->getSoundIndexByName(ZRV_DT_String("finish"));
        } else if (sound->getSoundsNumber() == 1) {
            m_i_sound_shot = 0;
        }
        sound->stop(-1);
    }
    // Set even without a sound agent, so the search is made once per gun.
    m_u_gun_flags |= G_SOUNDS_RESOLVED;
}

bool ZRV_GO_Gun::isAmbientShot() const
{
    // The order of the tests matters: agent and index are known to be valid before isAmbient is
    // asked.
    return soundAgent() && m_i_sound_shot >= 0 && soundAgent()->isAmbient(m_i_sound_shot);
}

void ZRV_GO_Gun::play(int index) const
{
    // A negative index stands for a sound the gun does not have and is passed over.
    if (soundAgent() && index >= 0)
        soundAgent()->play(index);
}

// An ambient shot sound loops while shots come; a frame without trigger ends the burst.
void ZRV_GO_Gun::updateSounds(double frame_time)
{
    if (m_u_gun_flags & G_FIRE_REQUESTED) {
        // Starts the loop once the delay has been served, and again only if it is no longer
        // playing.
        if (m_ref_gun_params->getShotSoundDelay() <= m_d_firing_time && isAmbientShot() &&
            !soundAgent()->isPlaying(m_i_sound_shot))
            play(m_i_sound_shot);
        m_d_firing_time += frame_time;
        // The request holds for one update; the next frame needs a new call of fire.
        m_u_gun_flags &= uint8_t(~G_FIRE_REQUESTED);
        return;
    }
    // A positive time means that the trigger was held until now, so the finishing sound comes
    // once, in the first frame without a request.
    if (m_d_firing_time > 0.0 && soundAgent()) {
        play(m_i_sound_finish);
        if (isAmbientShot())
            soundAgent()->stop(m_i_sound_shot);
    }
    // The next pull of the trigger has to serve the whole delay again.
    m_d_firing_time = 0.0;
}

// With a start delay the trigger is held that long, playing "start" once,
// before the first shot.
bool ZRV_GO_Gun::fire(ZRV_GO_GameObject* target)
{
    m_u_gun_flags |= G_FIRE_REQUESTED;
    // The held time grows in update, not here. With a delay of 0.5 and frames of 0.25 seconds,
    // successive calls find 0, 0.25 and 0.5, so the third one shoots. Without a delay the first
    // call does.
    if (m_ref_gun_params->getShotSoundDelay() <= m_d_firing_time) {
        const bool shot = m_ptr_behaviour->fire(target);
        // An ambient shot sound is left to updateSounds; any other is played for each shot that
        // really came off.
        if (shot && soundAgent() && m_i_sound_shot >= 0 && !isAmbientShot())
            play(m_i_sound_shot);
        return shot;
    }
    // Exactly zero only until the first update after the trigger was pulled, since updateSounds
    // resets the time by assignment.
    if (m_d_firing_time == 0.0)
        play(m_i_sound_start);
    return false;
}

bool zrvgogun_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Gun");
    cl->SetInstanceSize(sizeof(ZRV_GO_Gun));
    ks->AddClass("zrvgogameobject", cl);
    initEmptyCommands(cl);
    return true;
}

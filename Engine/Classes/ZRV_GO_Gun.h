#ifndef ZRV_GO_GUN_H
#define ZRV_GO_GUN_H
// A gun in the world: a model that an actor or a hand picks up and holds.
// It owns the behaviour of its kind, gives it the aim at the muzzle and its
// update, shows an optional aim beam to what it points at, and plays its
// start, shot and finish sounds while the trigger is held.
#include "ZRV_GO_GameObject.h"
#include "scene/nrendercontext.h"
#include <cstdint>

class ZRV_GUN_Gun;
class ZRV_Level;
class ZRV_PRM_Gun;
class ZRV_SND_Agent;

class ZRV_GO_Gun : public ZRV_GO_GameObject
{
public:
    ZRV_GO_Gun();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    int getType() const override { return GUN; }

    // Called once per frame while the trigger is held; true when a shot was recorded.
    bool fire(ZRV_GO_GameObject* target);
    ZRV_GUN_Gun* getBehaviour() const { return m_ptr_behaviour; }
    ZRV_PRM_Gun* getGunParams() const;
    void setAimBeam(bool shown);
    bool isAimBeamShown() const;
    // What the aim beam last touched; null when nothing or it died.
    ZRV_GO_GameObject* getBeamTarget() const;
    double getFiringTime() const { return m_d_firing_time; }

protected:
    ~ZRV_GO_Gun() override;

private:
    enum GUN_FLAG : uint8_t
    {
        G_AIM_BEAM = 1,
        G_FIRE_REQUESTED = 2,
        G_SOUNDS_RESOLVED = 4,
    };

    ZRV_Level* level() const;
    ZRV_SND_Agent* soundAgent() const;
    matrix44 aimMatrix() const;
    void setupBeam();
    float beamDistance(const matrix44& aim);
    void renderBeam(const matrix44& aim);
    void resolveSounds();
    void updateSounds(double frame_time);
    bool isAmbientShot() const;
    void play(int index) const;

    ZRV_GUN_Gun* m_ptr_behaviour = nullptr;
    nRef<ZRV_PRM_Gun> m_ref_gun_params;
    nRenderContext m_beam_context;
    nRef<ZRV_GO_GameObject> m_ref_beam_target;
    double m_d_firing_time = 0.0;
    int m_i_sound_start = -1;
    int m_i_sound_shot = -1;
    int m_i_sound_finish = -1;
    uint8_t m_u_gun_flags = 0;
};

bool zrvgogun_init(nClass* cl, nKernelServer* ks);

#endif

#ifndef ZRV_GO_EXPLOSION_H
#define ZRV_GO_EXPLOSION_H
// A short-lived blast: when it detonates it pushes every body within its
// radius away from its centre and hits every object there with a role that
// is no friend of its owner, then shows its particle effect and plays its
// sounds, and removes itself once both are over.
#include "ZRV_GO_GameObject.h"
#include "ZRV_GO_ModelContext.h"

class nParticleShapeNode;
class ZRV_Level;
class ZRV_PRM_Explosion;

class ZRV_GO_Explosion : public ZRV_GO_GameObject
{
public:
    ZRV_GO_Explosion();

    void update(double time, double frame_time, int frame_number) override;
    void init(ZRV_PRM_Creator* creator) override;
    // Null once detonated: a blast that happened is not saved.
    ZRV_PRM_Creator* createCreator() override;
    int getType() const override { return EXPLOSION; }

    // The blast, once; called by whoever made the explosion right after.
    void detonate();
    bool isDetonated() const { return m_b_detonated; }
    // Seconds since the detonation.
    double getAge() const { return m_d_age; }
    ZRV_PRM_Explosion* getParams() const;
    nParticleShapeNode* getParticleNode() const;
    const nRenderContext& getRenderContext() const { return m_model.getRenderContext(); }

protected:
    ~ZRV_GO_Explosion() override;

private:
    ZRV_Level* level() const;
    void findParticleNode(nSceneNode* model);
    void playSoundsOnce();
    bool effectRuns() const;

    nRef<ZRV_PRM_Explosion> m_ref_explosion_params;
    double m_d_age = 0.0;
    ZRV_GO_ModelContext m_model;
    nRef<nParticleShapeNode> m_ref_particle_node;
    bool m_b_removed = false;
    bool m_b_detonated = false;
    bool m_b_sounds_played = false;
};

bool zrvgoexplosion_init(nClass* cl, nKernelServer* ks);

#endif

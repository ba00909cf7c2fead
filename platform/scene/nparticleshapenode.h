#ifndef N_PARTICLESHAPENODE_H
#define N_PARTICLESHAPENODE_H
// A particle node: a particle emitter (misc/nparticleemitter.h), advanced
// by the particle server, drawn as camera-facing quads of one size and
// colour that fade with age. The emitter belongs to the node, so every
// instance of a model shares one emitter state.
#include "scene/nshapenode.h"
#include "misc/nparticleemitter.h"

class nParticleShapeNode : public nShapeNode
{
public:
    nParticleShapeNode();

    // Emission settings, kept by the node for saving and handed to the emitter.
    void SetEmissionDuration(float s) { emitter.SetEmissionDuration(s); }
    void SetLooping(bool b) { emitter.SetLooping(b); }
    void SetFollowNode(bool b) { emitter.SetFollowNode(b); }
    void SetParticleLifetime(float s) { emitter.SetParticleLifetime(s); }
    float GetParticleLifetime() const { return emitter.GetParticleLifetime(); }
    void SetEmissionRate(float r) { emissionRate = r; emitter.SetEmissionRate(r); }
    float GetEmissionRate() const { return emissionRate; }
    void SetStartSpeed(float s) { startSpeed = s; emitter.SetStartSpeed(s); }
    float GetStartSpeed() const { return startSpeed; }
    void SetSpread(float radians) { spread = radians; emitter.SetSpread(radians); }
    float GetSpread() const { return spread; }
    const nParticleEmitter& GetEmitter() const { return emitter; }
    bool IsLooping() const { return emitter.IsLooping(); }
    bool IsFollowingNode() const { return emitter.IsFollowingNode(); }
    void SetEffectActive(bool b) { emitter.SetActive(b); }
    void Reset() { emitter.Reset(); }
    bool HasLivingParticles() const { return emitter.HasLivingParticles(); }
    float GetEmissionDuration() const { return emitter.GetEmissionDuration(); }

    void SetParticleSize(float s) { particleSize = s; }
    float GetParticleSize() const { return particleSize; }
    void SetParticleColor(const vector4& c) { particleColor = c; }
    const vector4& GetParticleColor() const { return particleColor; }

    bool SaveCmds(nPersistServer* ps) override;
    void Attach(nSceneServer* sceneServer, nRenderContext* rc) override;
    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& parentMatrix) override;
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* rc) override;
    bool IsAlphaBlended(const nRenderContext* rc) const override;

protected:
    ~nParticleShapeNode() override;

private:
    // Joins the particle server once there is one.
    void JoinServer();
    bool BuildQuads(const matrix44& model);

    nParticleEmitter emitter;
    bool joined = false;
    float emissionRate = 10.0f;
    float startSpeed = 1.0f;
    float spread = 0.3f;
    float particleSize = 0.2f;
    vector4 particleColor{1.0f, 0.8f, 0.4f, 1.0f};
    nRef<nMesh2> quadMesh;
};

#endif

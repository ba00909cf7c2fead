#ifndef N_PARTICLESHAPENODE_H
#define N_PARTICLESHAPENODE_H
// A small CPU particle emitter drawn as camera-facing quads. Its state
// belongs to the node, so every instance of a model shares one emitter.
// While active it emits `emission rate` particles per second for the
// emission duration (for ever when looping) along +y of the node, spread in
// a cone; particles live for their lifetime and move in the node's space
// when they follow the node, else in the world. The particle server
// advances every emitter once per frame (AdvanceAll).
#include "scene/nshapenode.h"
#include <vector>

class nParticleShapeNode : public nShapeNode
{
public:
    nParticleShapeNode();
    ~nParticleShapeNode() override;

    void SetEmissionDuration(float s) { emissionDuration = s; }
    float GetEmissionDuration() const { return emissionDuration; }
    void SetLooping(bool b) { looping = b; }
    bool IsLooping() const { return looping; }
    void SetFollowNode(bool b) { followNode = b; }
    bool IsFollowingNode() const { return followNode; }
    void SetParticleLifetime(float s) { lifetime = s; }
    float GetParticleLifetime() const { return lifetime; }
    void SetEmissionRate(float perSecond) { emissionRate = perSecond; }
    float GetEmissionRate() const { return emissionRate; }
    void SetStartSpeed(float s) { startSpeed = s; }
    float GetStartSpeed() const { return startSpeed; }
    // Half angle of the emission cone in radians.
    void SetSpread(float radians) { spread = radians; }
    float GetSpread() const { return spread; }
    void SetParticleSize(float s) { particleSize = s; }
    float GetParticleSize() const { return particleSize; }
    void SetParticleColor(const vector4& c) { particleColor = c; }
    const vector4& GetParticleColor() const { return particleColor; }

    void SetEffectActive(bool b) { active = b; }
    bool IsEffectActive() const { return active; }
    // Kills every particle and starts the emission again.
    void Reset();
    bool HasLivingParticles() const { return !particles.empty(); }
    int GetNumParticles() const { return int(particles.size()); }
    // Emission time passed so far.
    float GetEmissionTime() const { return emissionTime; }

    // Advances this emitter by dt seconds.
    void Advance(float dt);
    // Advances every emitter of the process.
    static void AdvanceAll(float dt);

    bool RenderTransform(nSceneServer* sceneServer, nRenderContext* rc, const matrix44& parentMatrix) override;
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* rc) override;
    bool IsAlphaBlended(const nRenderContext* rc) const override;

private:
    struct Particle
    {
        vector3 position;
        vector3 velocity;
        float age;
    };

    void Emit();
    float Random();
    bool BuildQuads(const matrix44& model);

    float emissionDuration = 1.0f;
    bool looping = false;
    bool followNode = false;
    float lifetime = 1.0f;
    float emissionRate = 20.0f;
    float startSpeed = 1.0f;
    float spread = 0.3f;
    float particleSize = 0.2f;
    vector4 particleColor{1.0f, 0.8f, 0.4f, 1.0f};

    bool active = true;
    float emissionTime = 0.0f;
    float emitAccumulator = 0.0f;
    std::vector<Particle> particles;
    matrix44 worldMatrix;
    unsigned int seed = 12345;
    nRef<nMesh2> quadMesh;
};

#endif

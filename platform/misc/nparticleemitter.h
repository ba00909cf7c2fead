#ifndef N_PARTICLEEMITTER_H
#define N_PARTICLEEMITTER_H
// The particle simulation of one particle node, advanced by the particle
// server. While active it emits for its emission duration (for ever when
// looping) along the node's y axis, spread in a cone; each particle lives
// for the particle lifetime. Particles that follow the node are kept in the
// node's space, the others in world space from where they were emitted.
#include "kernel/nref.h"
#include "math/matrix44.h"
#include "math/vector3.h"
#include <cstdint>
#include <vector>

class nParticleServer;

class nParticleEmitter
{
public:
    struct Particle
    {
        vector3 pos;
        vector3 vel;
        float age;
    };

    nParticleEmitter() = default;
    nParticleEmitter(const nParticleEmitter&) = delete;
    nParticleEmitter& operator=(const nParticleEmitter&) = delete;
    ~nParticleEmitter();

    void SetEmissionDuration(float seconds) { emissionDuration = seconds; }
    float GetEmissionDuration() const { return emissionDuration; }
    void SetLooping(bool b) { looping = b; }
    bool IsLooping() const { return looping; }
    void SetFollowNode(bool b) { followNode = b; }
    bool IsFollowingNode() const { return followNode; }
    void SetParticleLifetime(float seconds) { lifetime = seconds; }
    float GetParticleLifetime() const { return lifetime; }
    // Particles per second.
    void SetEmissionRate(float rate) { emissionRate = rate; }
    void SetStartSpeed(float speed) { startSpeed = speed; }
    // Half the opening angle of the emission cone, in radians.
    void SetSpread(float radians) { spread = radians; }
    // The node's world transform, given by the node as it is drawn.
    void SetTransform(const matrix44& m) { transform = m; }

    void SetActive(bool b) { active = b; }
    bool IsActive() const { return active; }
    // Starts the emission again from its beginning; living particles go on.
    void Reset();
    bool HasLivingParticles() const { return !particles.empty(); }
    const std::vector<Particle>& GetParticles() const { return particles; }

    void Advance(float dt);

    // Registered emitters are advanced by the server's trigger; an emitter
    // leaves its server when it dies.
    void SetServer(nParticleServer* server);

private:
    void Age(float dt);
    void Emit(float dt);
    vector3 RandomDirection();
    float Random01();

    float emissionDuration = 1.0f;
    bool looping = false;
    bool followNode = false;
    float lifetime = 1.0f;
    float emissionRate = 10.0f;
    float startSpeed = 1.0f;
    float spread = 0.3f;
    matrix44 transform;

    bool active = true;
    float emissionTime = 0.0f;
    float pending = 0.0f;  // particles owed to the rate, below one
    uint32_t seed = 0x9e3779b9u;
    std::vector<Particle> particles;
    nRef<nParticleServer> server;
};

#endif

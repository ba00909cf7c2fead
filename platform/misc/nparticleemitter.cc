/*
 * Simulates one emitter's particles: a step ages and moves the living ones, drops the expired,
 * then emits new ones at the set rate.
 */
#include "misc/nparticleemitter.h"
#include "misc/nparticleserver.h"
#include <algorithm>
#include <cmath>

nParticleEmitter::~nParticleEmitter()
{
    SetServer(nullptr);
}

void nParticleEmitter::SetServer(nParticleServer* s)
{
    if (server.isvalid())
        server->RemoveEmitter(this);
    server = s;
    if (s)
        s->AddEmitter(this);
}

void nParticleEmitter::Reset()
{
    emissionTime = 0.0f;
    pending = 0.0f;
}

void nParticleEmitter::Advance(float dt)
{
    if (dt <= 0.0f)
        return;
    // Ageing comes first, so particles born in this step start at the emission point with age
    // zero.
    Age(dt);
    Emit(dt);
}

void nParticleEmitter::Age(float dt)
{
    for (Particle& p : particles) {
        p.age += dt;
        p.pos += vector3(p.vel.x * dt, p.vel.y * dt, p.vel.z * dt);
    }
    std::erase_if(particles, [this](const Particle& p) { return p.age >= lifetime; });
}

// Only the part of the step inside the emission duration emits.
void nParticleEmitter::Emit(float dt)
{
    if (!active)
        return;
    // With a duration of 1 s, 0.9 s gone and a step of 0.25 s, only the last 0.1 s emits.
    float emitting = looping ? dt : std::min(dt, emissionDuration - emissionTime);
    emissionTime += dt;
    if (emitting <= 0.0f)
        return;
    pending += emissionRate * emitting;
    // Rate 10 over 0.25 s owes 2.5 particles: two are emitted and 0.5 carries over to the next
    // step.
    for (; pending >= 1.0f; pending -= 1.0f) {
        vector3 dir = RandomDirection();
        Particle p;
        p.pos = followNode ? vector3() : transform.pos_component();
        p.vel = followNode ? dir : transform.transform_norm(dir);
        p.vel *= startSpeed;
        p.age = 0.0f;
        particles.push_back(p);
    }
}

// A direction in the cone around +y.
vector3 nParticleEmitter::RandomDirection()
{
    float tilt = spread * Random01();
    float turn = 2.0f * float(M_PI) * Random01();
    return vector3(std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn));
}

// Each emitter has its own generator, so runs repeat and the game's rand()
// sequence is left alone.
float nParticleEmitter::Random01()
{
    // The seed must not be zero, since these shifts and xors would keep it there.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(seed >> 8) / float(1u << 24);
}

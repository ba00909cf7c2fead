/*
 * Turns the frame clock into steps for the registered emitters. The list holds plain pointers it
 * doesn't own; an emitter takes itself out when destroyed.
 */
#include "misc/nparticleserver.h"
#include "misc/nparticleemitter.h"
#include "kernel/ntimeserver.h"
#include <algorithm>

nParticleServer* nParticleServer::instance = nullptr;

nParticleServer::nParticleServer()
{
    instance = this;
}

nParticleServer::~nParticleServer()
{
    if (instance == this)
        instance = nullptr;
}

// The first trigger only takes the time.
void nParticleServer::Trigger()
{
    nTimeServer* timeServer = nTimeServer::Instance();
    double now = timeServer ? timeServer->GetFrameTime() : 0.0;
    if (lastTime >= 0.0)
        Advance(std::clamp(float(now - lastTime), 0.0f, MaxStep));
    // Taken even after a cut step, so time beyond MaxStep is dropped, not caught up on later.
    lastTime = now;
}

void nParticleServer::Advance(float dt)
{
    for (nParticleEmitter* emitter : emitters)
        emitter->Advance(dt);
}

void nParticleServer::AddEmitter(nParticleEmitter* emitter)
{
    // An emitter listed twice would advance twice per step.
    if (std::find(emitters.begin(), emitters.end(), emitter) == emitters.end())
        emitters.push_back(emitter);
}

void nParticleServer::RemoveEmitter(nParticleEmitter* emitter)
{
    std::erase(emitters, emitter);
}

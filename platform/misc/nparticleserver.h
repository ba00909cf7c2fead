#ifndef N_PARTICLESERVER_H
#define N_PARTICLESERVER_H
// The particle server at "/sys/servers/particle": advances every registered
// particle emitter once per frame by the time server's frame time.
#include "kernel/nroot.h"
#include <vector>

class nParticleEmitter;

class nParticleServer : public nRoot
{
public:
    nParticleServer();
    static nParticleServer* Instance() { return instance; }

    void Trigger();
    // Advances every emitter by dt seconds.
    void Advance(float dt);

    void AddEmitter(nParticleEmitter* emitter);
    void RemoveEmitter(nParticleEmitter* emitter);
    int GetNumEmitters() const { return int(emitters.size()); }

    // Longer steps (a level that took seconds to load) are cut to this, as
    // the game's main loop cuts its frame time.
    static constexpr float MaxStep = 0.25f;

protected:
    ~nParticleServer() override;

private:
    static nParticleServer* instance;
    std::vector<nParticleEmitter*> emitters;
    double lastTime = -1.0;
};

#endif

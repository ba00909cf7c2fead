#ifndef ZRV_AGENT_H
#define ZRV_AGENT_H
// Base of the per-object agents: binds an agent to its game object and
// declares what the game object calls on all of its agents.
#include "kernel/nroot.h"
#include "math/quaternion.h"
#include "math/vector3.h"

class nKernelServer;
class ZRV_GO_GameObject;

class ZRV_Agent : public nRoot
{
public:
    ZRV_Agent() = default;

    void setGameObject(ZRV_GO_GameObject* game_object);
    // Null when the object is unset or gone.
    ZRV_GO_GameObject* getGameObject() const;

    // Takes over the game object's current pose.
    virtual void synchronize() {}
    // Writes the agent's changed state into the creator that is the current
    // object; false abandons the creator.
    virtual bool storeState() { return true; }
    // The pose; the base reports the game object's own.
    virtual vector3 getTranslation() const;
    virtual vector3 getRotation() const;
    virtual quaternion getQuaternionRotation() const;
    virtual bool isQuaternionRotation() const;
    // Contact sounds: after the object took its pose from its physics agent,
    // the sound agent is told whether that agent reports a collision.
    virtual bool hasCollided() const { return false; }
    virtual void triggerContactSound(bool collided) { (void)collided; }

protected:
    ~ZRV_Agent() override = default;
    // The game object; fatal when unset or gone.
    ZRV_GO_GameObject* gameObject() const;

private:
    nRef<ZRV_GO_GameObject> m_ref_game_object;
};

bool zrvagent_init(nClass* cl, nKernelServer* ks);

#endif

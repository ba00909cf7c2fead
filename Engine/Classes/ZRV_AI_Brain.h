#ifndef ZRV_AI_BRAIN_H
#define ZRV_AI_BRAIN_H
// Under an actor: turns its AI agent's act into the actor's walking, turning
// and attacking, reports finished attacks to the agent and queues the
// actor's death in the AI space.
#include "ailib/AI_Ref.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "math/vector3.h"

class nKernelServer;
class AI_Agent;
class ZRV_GO_Actor;
class ZRV_GO_GameObject;

class ZRV_AI_Brain : public nRoot
{
public:
    ZRV_AI_Brain() = default;

    // Binds the actor and the AI agent behind its ZRV_AI_Agent.
    void setActor(ZRV_GO_Actor* actor);
    // Null when the actor's agent is gone (a dead actor has none).
    AI_Agent* getAgent() const;
    // The game object of the agent's current enemy, or null.
    ZRV_GO_GameObject* getEnemy() const;

    // The per-frame step of the actor's update.
    void trigger();
    // The agent waits and the actor halts at once; its plan stays.
    void stop();

    // Script steering of the agent.
    void setEnable(bool enable);
    void turnTo(float angle);
    void walkTo(const vector3& point);
    // An object without an AI entity makes the agent chase nobody.
    void chase(ZRV_GO_GameObject* object);
    void setAIEnable(bool enable);

protected:
    ~ZRV_AI_Brain() override = default;

private:
    static bool isWalkingAct(int act);
    void stopWalking();
    void syncFirstFrame(int act);
    void followTurnRate(const AI_Agent* agent);
    void leaveAct(int act);
    void perform(AI_Agent* agent, int act);
    void walkAlongHeading(const AI_Agent* agent);
    void stepAttack(AI_Agent* agent);
    void queueDeath();

    nRef<ZRV_GO_Actor> m_ref_actor;
    AI_Ref m_ref_agent;
    int m_i_previous_act = 0;
    bool m_b_attack_started = false;
    bool m_b_first_frame = true;
};

bool zrvaibrain_init(nClass* cl, nKernelServer* ks);

#endif

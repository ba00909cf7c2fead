#ifndef ZRV_AI_STATEMACHINE_H
#define ZRV_AI_STATEMACHINE_H
// An actor kind's behaviour: a state graph built entry by entry by the
// commands of an authored object file, shared by every agent of the kind.
#include "ailib/AI_StateGraph.h"
#include "kernel/nroot.h"

class nKernelServer;

class ZRV_AI_StateMachine : public nRoot
{
public:
    ZRV_AI_StateMachine() = default;

    AI_StateGraph& getStateGraph() { return m_graph; }
    // Sizes the table to n empty entries.
    void beginStates(int n) { m_graph.init(n); }
    // Takes ownership; bad indices and refilled entries warn (see AI_StateGraph).
    void setState(int index, AI_State* state) { m_graph.setState(index, state); }

    // Codes of the authored names; an unknown name stops the program.
    static int actOfStateAct(const char* name);
    static int actOfIsAct(const char* name);
    static int actorCode(const char* name);
    static int feedbackCode(const char* name);

protected:
    ~ZRV_AI_StateMachine() override = default;

private:
    AI_StateGraph m_graph;
};

bool zrvaistatemachine_init(nClass* cl, nKernelServer* ks);

#endif

#ifndef AI_STATEGRAPH_H
#define AI_STATEGRAPH_H
// A fixed-size table of owned decision states, walked from a context's
// current index until a final state. One graph serves many walkers.
#include "ailib/AI_State.h"
#include "kernel/narray.h"

class AI_StateGraph
{
public:
    AI_StateGraph() = default;
    ~AI_StateGraph() { clear(); }
    AI_StateGraph(const AI_StateGraph&) = delete;
    AI_StateGraph& operator=(const AI_StateGraph&) = delete;

    // Exactly n empty entries; states held before are destroyed.
    void init(int n);
    // Takes ownership. An index outside the table discards the state; a
    // filled entry is replaced. Both warn and return false.
    bool setState(int index, AI_State* state);
    AI_State* getState(int index) const { return m_arr_states[index]; }
    int getSize() const { return m_arr_states.Size(); }
    // Destroys every state; the entries stay, empty.
    void clear();

    // Walks to the next final state and stores its next index in the context.
    // A walk that meets an empty entry or runs through more states than the
    // table holds warns once per graph, resets the context to index 0 and
    // returns false: the walker then stops as it would in a stop state.
    bool evaluate(AI_StateGraphContext& context);

private:
    nArray<AI_State*> m_arr_states;
    bool m_b_warned = false;
};

#endif

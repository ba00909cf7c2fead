/*
 * Stores owned states by index and walks them for a context. Each state returns the next index,
 * but only a final state's answer is written to the context, so the steps between leave no trace
 * in the cursor.
 */
#include "ailib/AI_StateGraph.h"
#include "kernel/nlog.h"

void AI_StateGraph::init(int n)
{
    // The states must be deleted before the table drops its pointers to them.
    clear();
    m_arr_states.Reset();
    m_arr_states.SetFixedSize(n < 0 ? 0 : n);
    m_b_warned = false;
}

bool AI_StateGraph::setState(int index, AI_State* state)
{
    if (index < 0 || index >= getSize()) {
        n_warningbox("AI Message", "Too high state index.");
        delete state;
        return false;
    }
    AI_State*& slot = m_arr_states[index];
    const bool wasEmpty = slot == nullptr;
    if (!wasEmpty) {
        n_warningbox("AI Message", "The item of this index allready filled.");
        delete slot;
    }
    slot = state;
    return wasEmpty;
}

void AI_StateGraph::clear()
{
    for (AI_State*& state : m_arr_states) {
        delete state;
        state = nullptr;
    }
}

bool AI_StateGraph::evaluate(AI_StateGraphContext& context)
{
    int index = context.currentIndex;
    // The table size bounds the walk and so breaks cycles: with 3 entries, two conditions that
    // name each other stop after 3 evaluations.
    for (int visited = 0; visited < getSize(); ++visited) {
        AI_State* state = index < getSize() ? m_arr_states[index] : nullptr;
        if (!state)
            break;
        index = state->evaluate(context);
        if (state->isFinal()) {
            context.currentIndex = std::uint16_t(index);
            return true;
        }
    }
    if (!m_b_warned) {
        n_warningbox("AI Message", "Invalid state graph.");
        m_b_warned = true;
    }
    context.currentIndex = 0;
    return false;
}

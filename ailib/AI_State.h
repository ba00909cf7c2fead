#ifndef AI_STATE_H
#define AI_STATE_H
// A state of a state graph: conditions choose the next index, final states
// act and name the index where the next walk starts.
#include "ailib/AI_StateGraphContext.h"
#include <cstdint>

class AI_State
{
public:
    virtual ~AI_State() = default;
    virtual std::uint16_t evaluate(AI_StateGraphContext& context) = 0;
    virtual bool isFinal() const { return false; }
};

#endif

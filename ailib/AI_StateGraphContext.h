#ifndef AI_STATEGRAPHCONTEXT_H
#define AI_STATEGRAPHCONTEXT_H
// The cursor of one walker through a state graph. Users of the graph derive
// their own context from it to reach their owner from their states.
#include <cstdint>

struct AI_StateGraphContext
{
    std::uint16_t startIndex = 0;
    std::uint16_t currentIndex = 0;
};

#endif

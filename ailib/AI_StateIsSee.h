#ifndef AI_STATEISSEE_H
#define AI_STATEISSEE_H
// Yes when the agent sees its current enemy, or makes the nearest enemy it sees its current one.
#include "ailib/AI_StateCondition.h"

class AI_StateIsSee : public AI_StateCondition
{
public:
    AI_StateIsSee(std::uint16_t yes, std::uint16_t no, bool seesInvisible) : AI_StateCondition(yes, no), m_b_seesInvisible(seesInvisible) {}
    std::uint16_t evaluate(AI_StateGraphContext& context) override;

private:
    bool m_b_seesInvisible;
};

#endif

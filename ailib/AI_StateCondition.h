#ifndef AI_STATECONDITION_H
#define AI_STATECONDITION_H
// Base of the condition states: a test that chooses the yes or the no index.
#include "ailib/AI_State.h"

class AI_StateCondition : public AI_State
{
public:
    AI_StateCondition(std::uint16_t yes, std::uint16_t no) : m_i_yes(yes), m_i_no(no) {}
    std::uint16_t getYes() const { return m_i_yes; }
    std::uint16_t getNo() const { return m_i_no; }

protected:
    std::uint16_t answer(bool yes) const { return yes ? m_i_yes : m_i_no; }

    std::uint16_t m_i_yes;
    std::uint16_t m_i_no;
};

#endif

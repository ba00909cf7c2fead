#ifndef AI_STATEFINAL_H
#define AI_STATEFINAL_H
// Base of the final states: they act and name where the next walk starts.
#include "ailib/AI_State.h"

class AI_StateFinal : public AI_State
{
public:
    explicit AI_StateFinal(std::uint16_t next) : m_i_next(next) {}
    bool isFinal() const override { return true; }
    std::uint16_t getNext() const { return m_i_next; }

protected:
    std::uint16_t m_i_next;
};

#endif

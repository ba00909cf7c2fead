/*
 * Restarts the clock and draws a new duration; not being final, it lets the same walk go on.
 */
#include "ailib/AI_StateTimePlan.h"
#include "ailib/AI_Agent.h"
#include "ailib/AI_StateContext.h"
#include <cstdlib>

std::uint16_t AI_StateTimePlan::evaluate(AI_StateGraphContext& context)
{
    AI_StateContext& c = agentContext(context);
    c.elapsedTime = 0.0f;
    // The draw has 101 even steps, both ends included: between 2 and 4, a draw of 25 gives 2.5.
    c.plannedDuration = m_f_minimum == m_f_maximum
                            ? m_f_minimum
                            : m_f_minimum + float(std::rand() % 101) * 0.01f * (m_f_maximum - m_f_minimum);
    return m_i_next;
}

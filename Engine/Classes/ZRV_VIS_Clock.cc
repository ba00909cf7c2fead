/*
 * Derives the shown time from one stored game time rather than by summing frame steps; a stopped
 * clock keeps returning its last value.
 */
#include "ZRV_VIS_Clock.h"

void ZRV_VIS_Clock::start(bool run, float duration, bool forward, double now)
{
    m_b_running = run;
    if (!run)
        return;
    m_b_forward = forward;
    m_f_duration = duration;
    // Backward from now 10 with duration 4 stores 14, so an update at 11 shows 3.
    m_d_start = forward ? now : now + duration;
}

float ZRV_VIS_Clock::update(double now)
{
    if (m_b_running) {
        if (m_b_forward)
            updateForward(now);
        else
            updateBackward(now);
    }
    return m_f_local_time;
}

void ZRV_VIS_Clock::updateForward(double now)
{
    m_f_local_time = float(now - m_d_start);
    // A game time earlier than the start would show a negative time, so the count begins again at
    // now.
    if (m_f_local_time < 0.0f) {
        m_f_local_time = 0.0f;
        m_d_start = now;
    }
    if (m_f_duration > 0.0f && m_f_local_time >= m_f_duration) {
        m_f_local_time = m_f_duration;
        m_b_running = false;
    }
}

void ZRV_VIS_Clock::updateBackward(double now)
{
    m_f_local_time = float(m_d_start - now);
    if (m_f_local_time > m_f_duration) {
        m_f_local_time = m_f_duration;
        m_d_start = now + m_f_duration;
    }
    if (m_f_duration > 0.0f && m_f_local_time <= 0.0f) {
        m_f_local_time = 0.0f;
        m_b_running = false;
    }
}

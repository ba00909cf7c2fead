#ifndef ZRV_VIS_CLOCK_H
#define ZRV_VIS_CLOCK_H
// The local clock of a visual agent, for animations that play over a given
// time (a gate opening, a trigger fading): counts the game time up from its
// start, or down to 0, and stops at the end of its duration. A duration of 0
// or less never ends it.
class ZRV_VIS_Clock
{
public:
    // With run false the clock only stops, showing the time it has reached.
    void start(bool run, float duration, bool forward, double now);
    // Advances to the game time now; returns the time shown.
    float update(double now);

    bool isRunning() const { return m_b_running; }
    void setRunning(bool running) { m_b_running = running; }
    float getLocalTime() const { return m_f_local_time; }

private:
    void updateForward(double now);
    void updateBackward(double now);

    // The start (forward) or the moment the clock reaches 0 (backward).
    double m_d_start = 0.0;
    float m_f_duration = -1.0f;
    float m_f_local_time = 0.0f;
    bool m_b_running = false;
    bool m_b_forward = false;
};

#endif

#ifndef N_TIMESERVER_H
#define N_TIMESERVER_H
// The kernel's clock: seconds since the kernel started. With a fixed step
// (ZRV_TIMESTEP) the clock advances only at Trigger, by exactly the step, so
// that runs are reproducible.
#include "kernel/nroot.h"

class nTimeServer : public nRoot
{
public:
    nTimeServer();
    static nTimeServer* Instance() { return instance; }

    // The live clock.
    double GetTime() const;
    // The wall clock, in seconds from an arbitrary start, whatever the step.
    static double GetRealTime() { return RealNow(); }
    // Marks a frame: stores the time of the call.
    void Trigger();
    double GetFrameTime() const { return frameTime; }

    // 0 switches back to the real clock.
    void SetFixedStep(double step);
    double GetFixedStep() const { return fixedStep; }
    bool IsFixed() const { return fixedStep > 0.0; }

protected:
    ~nTimeServer() override;

private:
    static double RealNow();
    static nTimeServer* instance;
    double startTime;
    double frameTime = 0.0;
    double fixedStep = 0.0;
    double fakeTime = 0.0;
};

// Sleeps in whole milliseconds: less than one only yields the processor, and
// so does any sleep under a fixed clock, which a sleep never advances.
void n_sleep(double seconds);

#endif

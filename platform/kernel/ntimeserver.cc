/*
 * Supplies the kernel's clock from one of two sources, chosen by fixedStep: the monotonic system
 * clock less the time of construction, or a counter that Trigger moves. A static pointer to the
 * server lets n_sleep see which is in use.
 */
#include "kernel/ntimeserver.h"
#include "kernel/nrootcmds.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"
#include <cstdlib>
#include <ctime>
#include <sched.h>

nTimeServer* nTimeServer::instance = nullptr;

nTimeServer::nTimeServer() : startTime(RealNow())
{
    instance = this;
    if (const char* step = getenv("ZRV_TIMESTEP"))
        fixedStep = atof(step);
}

nTimeServer::~nTimeServer()
{
    if (instance == this)
        instance = nullptr;
}

double nTimeServer::RealNow()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double nTimeServer::GetTime() const
{
    return fixedStep > 0.0 ? fakeTime : RealNow() - startTime;
}

void nTimeServer::Trigger()
{
    if (fixedStep > 0.0)
        fakeTime += fixedStep;
    frameTime = GetTime();
}

void nTimeServer::SetFixedStep(double step)
{
    // Starts the counter at the current real time so the clock doesn't jump; going from one
    // positive step to another keeps the count.
    if (step > 0.0 && fixedStep <= 0.0)
        fakeTime = GetTime();
    fixedStep = step;
}

void n_sleep(double seconds)
{
    nTimeServer* ts = nTimeServer::Instance();
    long ms = long(seconds * 1000.0);
    if (ms <= 0 || (ts && ts->IsFixed())) {
        sched_yield();
        return;
    }
    // 1.25 seconds is 1250 ms, split into 1 s and 250000000 ns, since tv_nsec must stay below a
    // full second.
    timespec req{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&req, nullptr);
}

static void n_gettime(void* slf, nCmd* cmd)
{
    cmd->Out()->SetF(float(static_cast<nTimeServer*>(slf)->GetTime()));
}

bool ntimeserver_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nTimeServer");
    cl->SetInstanceSize(sizeof(nTimeServer));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->AddCmd("f_gettime_v", MAKE_FOURCC('G', 'T', 'I', 'M'), n_gettime);
    cl->EndCmds();
    return true;
}

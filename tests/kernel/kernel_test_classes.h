/*
 * Provides a counter object whose value is changed and read through kernel commands.
 * testcounter_init is handed to AddModule and describes the class, and the command functions take
 * their arguments from the nCmd and put results back into it.
 */
#ifndef KERNEL_TEST_CLASSES_H
#define KERNEL_TEST_CLASSES_H
// Small classes registered by the kernel tests.
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

class TestCounter : public nRoot
{
public:
    int value = 0;
    // Shared by all objects, so reset it before counting.
    static int destroyed;

protected:
    ~TestCounter() override { destroyed++; }
};

inline void n_add(void* slf, nCmd* cmd)
{
    static_cast<TestCounter*>(slf)->value += cmd->In()->GetI();
}

inline void n_get(void* slf, nCmd* cmd)
{
    cmd->Out()->SetI(static_cast<TestCounter*>(slf)->value);
}

inline bool testcounter_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("TestCounter");
    cl->SetInstanceSize(sizeof(TestCounter));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The name carries the prototype: result type, command, argument types, with v for none.
    cl->AddCmd("v_add_i", MAKE_FOURCC('A', 'D', 'D', '_'), n_add);
    cl->AddCmd("i_get_v", MAKE_FOURCC('G', 'E', 'T', '_'), n_get);
    cl->EndCmds();
    return true;
}

#endif

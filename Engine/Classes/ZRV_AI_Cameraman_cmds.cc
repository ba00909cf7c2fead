/*
 * Registers the free-flying cameraman below nroot and offers its two speed steps to scripts as
 * commands.
 */
#include "ZRV_AI_Cameraman.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static void n_speedup(void* slf, nCmd*) { static_cast<ZRV_AI_Cameraman*>(slf)->speedUp(); }
static void n_speeddown(void* slf, nCmd*) { static_cast<ZRV_AI_Cameraman*>(slf)->speedDown(); }

bool zrvaicameraman_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_Cameraman");
    cl->SetInstanceSize(sizeof(ZRV_AI_Cameraman));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The v at either end of the name means no result and no arguments, so the handlers leave
    // their nCmd unread.
    cl->AddCmd("v_speedup_v", MAKE_FOURCC('S', 'P', 'U', 'P'), n_speedup);
    cl->AddCmd("v_speeddown_v", MAKE_FOURCC('S', 'P', 'D', 'N'), n_speeddown);
    cl->EndCmds();
    return true;
}

// Registration and script commands of ZRV_AI_Space.
#include "ZRV_AI_Space.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// The kernel hands the object over as an untyped pointer. The cast is right because these handlers
// are registered for this class alone.
static ZRV_AI_Space* space(void* slf)
{
    return static_cast<ZRV_AI_Space*>(slf);
}

static AI_World& world(void* slf)
{
    return space(slf)->getWorld();
}

// Only stores the name. The mesh is loaded in open(), so the name has to be set before that to
// take effect.
static void n_setnavigationmesh(void* slf, nCmd* cmd) { space(slf)->setNavigationMesh(cmd->In()->GetS()); }
static void n_getnavigationmesh(void* slf, nCmd* cmd) { cmd->Out()->SetS(space(slf)->getNavigationMesh().Get()); }
// The name is compared when an object is added, so objects already in the space are not considered
// again.
static void n_setpivotname(void* slf, nCmd* cmd) { space(slf)->setPivotName(cmd->In()->GetS()); }
static void n_getpivotname(void* slf, nCmd* cmd) { cmd->Out()->SetS(space(slf)->getPivotName().Get()); }
// The auto enable and disable settings live in the world, not in the space; SaveCmds() reads them
// back from there.
static void n_setautoenable(void* slf, nCmd* cmd) { world(slf).setAutoEnable(cmd->In()->GetB()); }
static void n_isautoenable(void* slf, nCmd* cmd) { cmd->Out()->SetB(world(slf).isAutoEnable()); }
static void n_setautodisable(void* slf, nCmd* cmd) { world(slf).setAutoDisable(cmd->In()->GetB()); }
static void n_isautodisable(void* slf, nCmd* cmd) { cmd->Out()->SetB(world(slf).isAutoDisable()); }
static void n_setautoenabledistance(void* slf, nCmd* cmd) { world(slf).setAutoEnableDistance(cmd->In()->GetF()); }
static void n_getautoenabledistance(void* slf, nCmd* cmd) { cmd->Out()->SetF(world(slf).getAutoEnableDistance()); }
static void n_setautodisabledistance(void* slf, nCmd* cmd) { world(slf).setAutoDisableDistance(cmd->In()->GetF()); }
static void n_getautodisabledistance(void* slf, nCmd* cmd) { cmd->Out()->SetF(world(slf).getAutoDisableDistance()); }
// Goes straight to the mesh inside the world and replaces the value set by the space's
// constructor.
static void n_setwideagents(void* slf, nCmd* cmd) { world(slf).getNavigationMesh().setWideAgents(cmd->In()->GetB()); }
static void n_iswideagents(void* slf, nCmd* cmd) { cmd->Out()->SetB(world(slf).getNavigationMesh().isWideAgents()); }
// Takes no argument and returns nothing, so a script cannot learn the new state from the call.
static void n_toggledebug(void* slf, nCmd*) { space(slf)->toggleDebug(); }

bool zrvaispace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_AI_Space");
    cl->SetInstanceSize(sizeof(ZRV_AI_Space));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    // The letter before the name gives the result type and the one after it the argument type:
    // v_..._s returns nothing and takes a string. The codes of this setter and the next five are
    // also written out by SaveCmds(), so a change here must be made there as well.
    cl->AddCmd("v_setnavigationmesh_s", MAKE_FOURCC('S', 'N', 'M', '_'), n_setnavigationmesh);
    cl->AddCmd("v_setautoenabledisablepivotname_s", MAKE_FOURCC('S', 'E', 'D', 'P'), n_setpivotname);
    cl->AddCmd("v_setautoenable_b", MAKE_FOURCC('S', 'A', 'E', '_'), n_setautoenable);
    cl->AddCmd("v_setautodisable_b", MAKE_FOURCC('S', 'A', 'D', '_'), n_setautodisable);
    cl->AddCmd("v_setautoenabledistance_f", MAKE_FOURCC('S', 'A', 'E', 'D'), n_setautoenabledistance);
    cl->AddCmd("v_setautodisabledistance_f", MAKE_FOURCC('S', 'A', 'D', 'D'), n_setautodisabledistance);
    // Getters have codes of their own, since a code identifies one command within the class: SEDP
    // sets the pivot name and GEDP reads it.
    cl->AddCmd("s_getautoenabledisablepivotname_v", MAKE_FOURCC('G', 'E', 'D', 'P'), n_getpivotname);
    cl->AddCmd("b_isautoenable_v", MAKE_FOURCC('I', 'A', 'E', '_'), n_isautoenable);
    cl->AddCmd("b_isautodisable_v", MAKE_FOURCC('I', 'A', 'D', '_'), n_isautodisable);
    cl->AddCmd("f_getautoenabledistance_v", MAKE_FOURCC('G', 'A', 'E', 'D'), n_getautoenabledistance);
    cl->AddCmd("f_getautodisabledistance_v", MAKE_FOURCC('G', 'A', 'D', 'D'), n_getautodisabledistance);
    cl->AddCmd("v_setwideagents_b", MAKE_FOURCC('S', 'W', 'A', '_'), n_setwideagents);
    cl->AddCmd("b_iswideagents_v", MAKE_FOURCC('I', 'W', 'A', '_'), n_iswideagents);
    cl->AddCmd("s_getnavigationmesh_v", MAKE_FOURCC('G', 'N', 'M', '_'), n_getnavigationmesh);
    cl->AddCmd("v_toggledebug_v", MAKE_FOURCC('T', 'D', 'B', 'G'), n_toggledebug);
    cl->EndCmds();
    return true;
}

// Registration and script commands of the trigger: its action list, each
// action as its word, the target's name and the argument.
#include "ZRV_GO_Trigger.h"
#include "ZRV_PRM_Trigger.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

static ZRV_GO_Trigger* trigger(void* slf)
{
    return static_cast<ZRV_GO_Trigger*>(slf);
}

static void n_beginactions(void* slf, nCmd* cmd)
{
    trigger(slf)->beginActions(cmd->In()->GetI());
}

// The arguments are read into named values one by one because each read advances the command's
// input. Reading them inside the call would leave their order to the compiler and could swap the
// strings.
static void n_setaction(void* slf, nCmd* cmd)
{
    const int i = cmd->In()->GetI();
    const ZRV_DT_String word(cmd->In()->GetS());
    const ZRV_DT_String target(cmd->In()->GetS());
    const ZRV_DT_String argument(cmd->In()->GetS());
    trigger(slf)->setAction(i, word, target, argument);
}

// Nothing is left to finish: setAction writes straight into the list that beginactions sized. The
// command merely closes the sequence in a script.
static void n_endactions(void*, nCmd*)
{
}

static void n_getactionsnumber(void* slf, nCmd* cmd)
{
    cmd->Out()->SetI(trigger(slf)->getActionsNumber());
}

// The three results come out in the order setaction takes them after its index, so a script can
// pass them back unchanged.
static void n_getaction(void* slf, nCmd* cmd)
{
    const ZRV_GO_Trigger::Action& action = trigger(slf)->getAction(cmd->In()->GetI());
    cmd->Out()->SetS(ZRV_PRM_Trigger::actionToString(action.action));
    cmd->Out()->SetS(action.target_name.Get());
    cmd->Out()->SetS(action.argument.Get());
}

bool zrvgotrigger_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Trigger");
    cl->SetInstanceSize(sizeof(ZRV_GO_Trigger));
    ks->AddClass("zrvgogameobject", cl);
    cl->BeginCmds();
    // In each signature the letters before the name are the results and those after it the
    // arguments. They must match the reads and writes of the handler.
    cl->AddCmd("v_beginactions_i", MAKE_FOURCC('B', 'A', 'C', 'T'), n_beginactions);
    cl->AddCmd("v_setaction_isss", MAKE_FOURCC('S', 'A', 'C', 'T'), n_setaction);
    cl->AddCmd("v_endactions_v", MAKE_FOURCC('E', 'A', 'C', 'T'), n_endactions);
    cl->AddCmd("i_getactionsnumber_v", MAKE_FOURCC('G', 'A', 'N', 'U'), n_getactionsnumber);
    cl->AddCmd("sss_getaction_i", MAKE_FOURCC('G', 'A', 'C', 'T'), n_getaction);
    cl->EndCmds();
    return true;
}

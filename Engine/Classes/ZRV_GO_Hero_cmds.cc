// Registration and script commands of the hero.
#include "ZRV_GO_Hero.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// The cast is unchecked: it holds because these handlers are registered only on the hero's class,
// whose objects the kernel passes as slf.
static ZRV_GO_Hero* hero(void* slf)
{
    return static_cast<ZRV_GO_Hero*>(slf);
}

// Each call consumes the next input argument, so the order of calls has to follow the command's
// signature.
static ZRV_DT_String str(nCmd* cmd)
{
    return ZRV_DT_String(cmd->In()->GetS());
}

static void n_settarget(void* slf, nCmd* cmd)
{
    // Arguments are taken in signature order, "offf": the object, then x, y and z, each in its own
    // statement to fix that order.
    nRoot* object = static_cast<nRoot*>(cmd->In()->GetO());
    const float x = cmd->In()->GetF();
    const float y = cmd->In()->GetF();
    const float z = cmd->In()->GetF();
    // A null object or one that is not a game object becomes a null target, and the aim point is
    // still set.
    auto* target = object && object->IsA("zrvgogameobject") ? static_cast<ZRV_GO_GameObject*>(object) : nullptr;
    hero(slf)->setTarget(target, vector3(x, y, z));
}

static void n_getspecialaction(void* slf, nCmd* cmd)
{
    cmd->Out()->SetS(ZRV_GO_Hero::specialActionName(hero(slf)->getSpecialAction()));
}

// True starts the work and false ends it.
static void n_work(void* slf, nCmd* cmd) { hero(slf)->work(cmd->In()->GetB()); }
static void n_workdown(void* slf, nCmd* cmd) { hero(slf)->workDown(cmd->In()->GetB()); }
static void n_isitem(void* slf, nCmd* cmd) { cmd->Out()->SetB(hero(slf)->hasItem(str(cmd))); }
static void n_removeitem(void* slf, nCmd* cmd) { hero(slf)->removeItem(str(cmd)); }
static void n_sethealth(void* slf, nCmd* cmd) { hero(slf)->setHealth(cmd->In()->GetI()); }
static void n_gethealth(void* slf, nCmd* cmd) { cmd->Out()->SetI(hero(slf)->getHealth()); }

static void n_setammo(void* slf, nCmd* cmd)
{
    // The string is read into a local first. C++ does not fix the order in which call arguments
    // are evaluated, so reading both inside the call could take the integer before the string.
    const ZRV_DT_String type = str(cmd);
    hero(slf)->setAmmo(type, cmd->In()->GetI());
}

// With a single input the read can sit inside the call: it has to finish before the result is
// written.
static void n_getammo(void* slf, nCmd* cmd) { cmd->Out()->SetI(hero(slf)->getAmmo(str(cmd))); }

static void n_setpowerlevel(void* slf, nCmd* cmd)
{
    // Read on its own line for the same reason as in n_setammo: the name has to leave the argument
    // list before the level.
    const ZRV_DT_String power = str(cmd);
    hero(slf)->setPowerLevel(power, cmd->In()->GetI());
}

static void n_getpowerlevel(void* slf, nCmd* cmd) { cmd->Out()->SetI(hero(slf)->getPowerLevel(str(cmd))); }
static void n_setattackbonuslevel(void* slf, nCmd* cmd) { hero(slf)->setAttackBonusLevel(cmd->In()->GetI()); }
static void n_getattackbonuslevel(void* slf, nCmd* cmd) { cmd->Out()->SetI(hero(slf)->getAttackBonusLevel()); }
static void n_setenergylevel(void* slf, nCmd* cmd) { hero(slf)->setEnergyLevel(cmd->In()->GetI()); }
static void n_getenergylevel(void* slf, nCmd* cmd) { cmd->Out()->SetI(hero(slf)->getEnergyLevel()); }
static void n_setcapsules(void* slf, nCmd* cmd) { hero(slf)->setCapsules(cmd->In()->GetI()); }
static void n_getcapsules(void* slf, nCmd* cmd) { cmd->Out()->SetI(hero(slf)->getCapsules()); }

static void n_setgadgets(void* slf, nCmd* cmd)
{
    // The class name comes first in "si", so it is read before the count.
    const ZRV_DT_String gadget_class = str(cmd);
    hero(slf)->setGadgets(gadget_class, cmd->In()->GetI());
}

static void n_getgadgets(void* slf, nCmd* cmd) { cmd->Out()->SetI(hero(slf)->getGadgets(str(cmd))); }

// Tells the kernel the class's size, its parent and its script commands. A new command needs a
// handler above and an entry here whose signature matches what the handler reads and writes.
bool zrvgohero_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Hero");
    cl->SetInstanceSize(sizeof(ZRV_GO_Hero));
    // Naming zrvgoactor as the parent makes the actor's commands work on a hero too and lets IsA
    // recognise a hero as an actor.
    ks->AddClass("zrvgoactor", cl);
    // Commands can be added only between BeginCmds and EndCmds.
    cl->BeginCmds();
    // The signature reads result, name, inputs: "v_settarget_offf" returns nothing and takes an
    // object and three floats. The four-character code identifies the command, so each one here is
    // different and a new one must be too.
    cl->AddCmd("v_settarget_offf", MAKE_FOURCC('S', 'T', 'A', 'R'), n_settarget);
    cl->AddCmd("s_getspecialaction_v", MAKE_FOURCC('G', 'S', 'A', '_'), n_getspecialaction);
    cl->AddCmd("v_work_b", MAKE_FOURCC('W', 'O', 'R', 'K'), n_work);
    cl->AddCmd("v_workdown_b", MAKE_FOURCC('W', 'K', 'D', 'N'), n_workdown);
    cl->AddCmd("b_isitem_s", MAKE_FOURCC('I', 'S', 'I', 'T'), n_isitem);
    cl->AddCmd("v_removeitem_s", MAKE_FOURCC('R', 'M', 'I', 'T'), n_removeitem);
    cl->AddCmd("v_sethealth_i", MAKE_FOURCC('S', 'H', 'L', 'T'), n_sethealth);
    cl->AddCmd("i_gethealth_v", MAKE_FOURCC('G', 'H', 'L', 'T'), n_gethealth);
    // "si" means a string followed by an integer, the order in which n_setammo reads them.
    cl->AddCmd("v_setammo_si", MAKE_FOURCC('S', 'A', 'M', 'O'), n_setammo);
    cl->AddCmd("i_getammo_s", MAKE_FOURCC('G', 'A', 'M', 'O'), n_getammo);
    cl->AddCmd("v_setpowerlevel_si", MAKE_FOURCC('S', 'P', 'W', 'R'), n_setpowerlevel);
    cl->AddCmd("i_getpowerlevel_s", MAKE_FOURCC('G', 'P', 'W', 'R'), n_getpowerlevel);
    cl->AddCmd("v_setattackbonuslevel_i", MAKE_FOURCC('S', 'A', 'T', 'K'), n_setattackbonuslevel);
    cl->AddCmd("i_getattackbonuslevel_v", MAKE_FOURCC('G', 'A', 'T', 'K'), n_getattackbonuslevel);
    cl->AddCmd("v_setenergylevel_i", MAKE_FOURCC('S', 'E', 'N', 'E'), n_setenergylevel);
    cl->AddCmd("i_getenergylevel_v", MAKE_FOURCC('G', 'E', 'N', 'E'), n_getenergylevel);
    cl->AddCmd("v_setcapsules_i", MAKE_FOURCC('S', 'C', 'A', 'P'), n_setcapsules);
    cl->AddCmd("i_getcapsules_v", MAKE_FOURCC('G', 'C', 'A', 'P'), n_getcapsules);
    cl->AddCmd("v_setgadgets_si", MAKE_FOURCC('S', 'G', 'D', 'G'), n_setgadgets);
    cl->AddCmd("i_getgadgets_s", MAKE_FOURCC('G', 'G', 'D', 'G'), n_getgadgets);
    cl->EndCmds();
    return true;
}

// Registration and script commands of the actor.
#include "ZRV_GO_Actor.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

// Lets scripts drive an actor. A handler takes the arguments it needs from the nCmd, casts the
// kernel's untyped pointer back to the actor and calls one of its methods; zrvgoactor_init ties
// the handlers to command names and ids.
static ZRV_GO_Actor* actor(void* slf)
{
    return static_cast<ZRV_GO_Actor*>(slf);
}

// "walk" and "turn" only refresh the tracks from the current speeds.
static void n_walk(void* slf, nCmd*)
{
    actor(slf)->walk();
}

static void n_turn(void* slf, nCmd*)
{
    actor(slf)->turn();
}

static void n_attack(void* slf, nCmd*)
{
    actor(slf)->attack();
}

static void n_hit(void* slf, nCmd* cmd)
{
    // A script may pass no object or one of another class: the class test guards the downcast, and
    // hit() then gets a null attacker.
    nRoot* object = static_cast<nRoot*>(cmd->In()->GetO());
    actor(slf)->hit(object && object->IsA("zrvgogameobject") ? static_cast<ZRV_GO_GameObject*>(object) : nullptr);
}

static void n_die(void* slf, nCmd*)
{
    actor(slf)->die();
}

static void n_playanimation(void* slf, nCmd* cmd)
{
    actor(slf)->playAnimation(cmd->In()->GetS());
}

static void n_pickgameobject(void* slf, nCmd* cmd)
{
    // Each GetS takes the next argument, so separate statements fix the order, holder first;
    // within one call C++ leaves the evaluation order open.
    const char* holder = cmd->In()->GetS();
    const char* object = cmd->In()->GetS();
    actor(slf)->pickGameObject(ZRV_DT_String(holder), ZRV_DT_String(object));
}

static void n_dropgameobject(void* slf, nCmd* cmd)
{
    actor(slf)->dropGameObject(ZRV_DT_String(cmd->In()->GetS()));
}

// True makes the next placement of held objects run resetHolders(), which looks up missing objects
// by name.
static void n_setdirtyholders(void* slf, nCmd* cmd)
{
    actor(slf)->setDirtyHolders(cmd->In()->GetB());
}

static void n_resetholders(void* slf, nCmd*)
{
    actor(slf)->resetHolders();
}

bool zrvgoactor_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GO_Actor");
    cl->SetInstanceSize(sizeof(ZRV_GO_Actor));
    // The parent named here must match the C++ base class, whose commands the actor inherits.
    ks->AddClass("zrvgogameobject", cl);
    cl->BeginCmds();
    cl->AddCmd("v_walk_b", MAKE_FOURCC('W', 'L', 'K', '_'), n_walk);
    cl->AddCmd("v_turn_b", MAKE_FOURCC('T', 'R', 'N', '_'), n_turn);
    cl->AddCmd("v_attack_v", MAKE_FOURCC('A', 'T', 'C', 'K'), n_attack);
    cl->AddCmd("v_hit_o", MAKE_FOURCC('H', 'I', 'T', '_'), n_hit);
    cl->AddCmd("v_die_v", MAKE_FOURCC('D', 'I', 'E', '_'), n_die);
    cl->AddCmd("v_playanimation_s", MAKE_FOURCC('P', 'A', 'N', 'I'), n_playanimation);
    cl->AddCmd("v_pickgameobject_ss", MAKE_FOURCC('P', 'K', 'G', 'O'), n_pickgameobject);
    cl->AddCmd("v_dropgameobject_s", MAKE_FOURCC('D', 'R', 'G', 'O'), n_dropgameobject);
    cl->AddCmd("v_setdirtyholders_b", MAKE_FOURCC('S', 'D', 'H', '_'), n_setdirtyholders);
    cl->AddCmd("v_resetholders_v", MAKE_FOURCC('R', 'H', 'L', 'D'), n_resetholders);
    cl->EndCmds();
    return true;
}

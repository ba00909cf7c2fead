// Registration and script commands of ZRV_PCK_Space.
#include "ZRV_PCK_Space.h"
#include "ZRV_GO_GameObject.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

static ZRV_PCK_Space* space(void* slf)
{
    // The kernel hands commands their object as a plain pointer; this cast is right because the
    // commands are registered for this class alone.
    return static_cast<ZRV_PCK_Space*>(slf);
}

static void n_clear(void* slf, nCmd*)
{
    space(slf)->clear();
}

static void n_addgameobject(void* slf, nCmd* cmd)
{
    nRoot* obj = static_cast<nRoot*>(cmd->In()->GetO());
    // The type test guards the cast below. A wrong or nil argument is reported and changes
    // nothing; a closed space is reported by addGameObject itself.
    if (!obj || !obj->IsA("zrvgogameobject")) {
        n_printf("ZRV_PCK_Space: '%s' is not a game object and can't be picked\n",
                 obj ? obj->GetFullName().Get() : "nil");
        return;
    }
    space(slf)->addGameObject(static_cast<ZRV_GO_GameObject*>(obj));
}

static void n_toggledebug(void* slf, nCmd*)
{
    // Flips the same flag as the "pickvis" button, so two flips cancel out.
    space(slf)->toggleDebug();
}

bool zrvpckspace_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PCK_Space");
    cl->SetInstanceSize(sizeof(ZRV_PCK_Space));
    ks->AddClass("nroot", cl);
    // Commands can be added only between BeginCmds and EndCmds. In a signature "v" means nothing
    // is passed or returned, and "o" an object.
    cl->BeginCmds();
    cl->AddCmd("v_clear_v", MAKE_FOURCC('C', 'L', 'R', '_'), n_clear);
    cl->AddCmd("v_addgameobject_o", MAKE_FOURCC('A', 'G', 'O', '_'), n_addgameobject);
    cl->AddCmd("v_toggledebug_v", MAKE_FOURCC('T', 'D', 'B', 'G'), n_toggledebug);
    cl->EndCmds();
    return true;
}

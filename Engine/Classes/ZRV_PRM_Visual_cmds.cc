// Registration and script commands of ZRV_PRM_Visual.
#include "ZRV_PRM_Visual.h"
#include "kernel/nkernelserver.h"
#include "scene/nscenenode.h"
#include "kernel/ncmd.h"

static ZRV_PRM_Visual* visual(void* slf) { return static_cast<ZRV_PRM_Visual*>(slf); }

static void n_ismultiobject(void* slf, nCmd* cmd) { cmd->Out()->SetB(visual(slf)->isMultiObject()); }
// The block must be loaded and visible, since getRootSceneNode() is fatal without a model.
static void n_getrootscenenode(void* slf, nCmd* cmd) { cmd->Out()->SetO(static_cast<nRoot*>(visual(slf)->getRootSceneNode())); }

bool zrvprmvisual_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Visual");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Visual));
    ks->AddClass("zrvprmparameters", cl);
    cl->BeginCmds();
    // The prefix of a command name gives its result and the suffix its arguments: b is a boolean,
    // o an object, v nothing.
    cl->AddCmd("b_ismultiobject_v", MAKE_FOURCC('I', 'M', 'O', '_'), n_ismultiobject);
    cl->AddCmd("o_getrootscenenode_v", MAKE_FOURCC('G', 'R', 'S', 'N'), n_getrootscenenode);
    cl->EndCmds();
    return true;
}

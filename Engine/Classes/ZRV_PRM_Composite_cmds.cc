// Registration and script commands of ZRV_PRM_Composite (inherited by
// prototypes and creators): the component blocks by slot.
#include "ZRV_PRM_Composite.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

// One function is generated for each slot, because AddCmd() is given a plain function and the slot
// has to be part of it. The lookup goes through getComponent(), so a script also receives a block
// that only the original has, and null when neither has one.
template <int SLOT> static void n_getcomponent(void* slf, nCmd* cmd)
{
    nRoot* block = static_cast<ZRV_PRM_Composite*>(slf)->getComponent(SLOT);
    cmd->Out()->SetO(block);
}

bool zrvprmcomposite_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_PRM_Composite");
    cl->SetInstanceSize(sizeof(ZRV_PRM_Composite));
    ks->AddClass("zrvprmparameters", cl);
    cl->BeginCmds();
    // In a command's signature the letter before the name is the result, an object, and the one
    // after it the arguments, here none. The four-character code identifies the command and must
    // differ from the others. Script, projectile, explosion, gate and trigger blocks have no
    // command here.
    cl->AddCmd("o_getvisualparams_v", MAKE_FOURCC('G', 'V', 'I', 'P'), n_getcomponent<ZRV_PRM_Composite::C_VISUAL>);
    cl->AddCmd("o_getcollisionparams_v", MAKE_FOURCC('G', 'C', 'O', 'P'), n_getcomponent<ZRV_PRM_Composite::C_COLLISION>);
    cl->AddCmd("o_getbodyparams_v", MAKE_FOURCC('G', 'B', 'O', 'P'), n_getcomponent<ZRV_PRM_Composite::C_BODY>);
    cl->AddCmd("o_getsoundparams_v", MAKE_FOURCC('G', 'S', 'O', 'P'), n_getcomponent<ZRV_PRM_Composite::C_SOUND>);
    cl->AddCmd("o_getactorparams_v", MAKE_FOURCC('G', 'A', 'C', 'P'), n_getcomponent<ZRV_PRM_Composite::C_ACTOR>);
    cl->AddCmd("o_getroleparams_v", MAKE_FOURCC('G', 'R', 'O', 'P'), n_getcomponent<ZRV_PRM_Composite::C_ROLE>);
    cl->AddCmd("o_getaiparams_v", MAKE_FOURCC('G', 'A', 'I', 'P'), n_getcomponent<ZRV_PRM_Composite::C_INTELLIGENCE>);
    cl->AddCmd("o_getcameraparams_v", MAKE_FOURCC('G', 'C', 'A', 'P'), n_getcomponent<ZRV_PRM_Composite::C_CAMERA>);
    cl->AddCmd("o_getgunparams_v", MAKE_FOURCC('G', 'G', 'U', 'P'), n_getcomponent<ZRV_PRM_Composite::C_GUN>);
    cl->AddCmd("o_getlightparams_v", MAKE_FOURCC('G', 'L', 'I', 'P'), n_getcomponent<ZRV_PRM_Composite::C_LIGHT>);
    cl->EndCmds();
    return true;
}

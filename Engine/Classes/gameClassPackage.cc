#include "gameClassPackage.h"
#include "ZRV_Agent.h"
#include "ZRV_GO_GameObject.h"
#include "ZRV_PRM_Composite.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_PRM_Parameters.h"
#include "ZRV_PRM_Prototype.h"
#include "ZRV_Space.h"
#include "kernel/nkernelserver.h"

void initEmptyCommands(nClass* cl)
{
    cl->BeginCmds();
    cl->EndCmds();
}

// In the order of the game's class table; superclasses come first.
void gameClassPackage()
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("zrvspace", zrvspace_init, n_new_object<ZRV_Space>);
    ks->AddModule("zrvprmparameters", zrvprmparameters_init, n_new_object<ZRV_PRM_Parameters>);
    ks->AddModule("zrvprmcomposite", zrvprmcomposite_init, n_new_object<ZRV_PRM_Composite>);
    ks->AddModule("zrvprmprototype", zrvprmprototype_init, n_new_object<ZRV_PRM_Prototype>);
    ks->AddModule("zrvprmcreator", zrvprmcreator_init, n_new_object<ZRV_PRM_Creator>);
    ks->AddModule("zrvgogameobject", zrvgogameobject_init, n_new_object<ZRV_GO_GameObject>);
    ks->AddModule("zrvagent", zrvagent_init, n_new_object<ZRV_Agent>);
}

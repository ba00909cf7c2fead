/*
 * Makes the mesh class known to the kernel server and gives scripts commands for its usage flags
 * and counts. The module is added with an init function and a function that creates the object;
 * the init function names the parent class and adds the commands. Each handler gets the object as
 * an untyped pointer and passes one integer in or out through the command.
 */
#include "mesh/nmeshpackage.h"
#include "mesh/nmesh2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ncmd.h"

namespace {

// The cast is unchecked; it holds because the handlers are added to the nMesh2 class alone.
nMesh2* mesh(void* slf) { return static_cast<nMesh2*>(slf); }

void n_setusage(void* slf, nCmd* cmd) { mesh(slf)->SetUsage(cmd->In()->GetI()); }
void n_getusage(void* slf, nCmd* cmd) { cmd->Out()->SetI(mesh(slf)->GetUsage()); }
void n_getnumgroups(void* slf, nCmd* cmd) { cmd->Out()->SetI(mesh(slf)->GetNumGroups()); }
void n_getnumvertices(void* slf, nCmd* cmd) { cmd->Out()->SetI(mesh(slf)->GetNumVertices()); }
void n_getnumindices(void* slf, nCmd* cmd) { cmd->Out()->SetI(mesh(slf)->GetNumIndices()); }
void n_getnumedges(void* slf, nCmd* cmd) { cmd->Out()->SetI(mesh(slf)->GetNumEdges()); }
void n_getvertexcomponents(void* slf, nCmd* cmd) { cmd->Out()->SetI(mesh(slf)->GetVertexComponents()); }

bool nd3d9mesh_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nMesh2");
    cl->SetInstanceSize(sizeof(nMesh2));
    ks->AddClass("nresource", cl);
    cl->BeginCmds();
    // The letters around a name must agree with its handler: v_setusage_i takes an integer and
    // returns nothing, i_getusage_v the reverse.
    cl->AddCmd("v_setusage_i", MAKE_FOURCC('M', 'S', 'U', 'S'), n_setusage);
    cl->AddCmd("i_getusage_v", MAKE_FOURCC('M', 'G', 'U', 'S'), n_getusage);
    cl->AddCmd("i_getnumgroups_v", MAKE_FOURCC('M', 'G', 'N', 'G'), n_getnumgroups);
    cl->AddCmd("i_getnumvertices_v", MAKE_FOURCC('M', 'G', 'N', 'V'), n_getnumvertices);
    cl->AddCmd("i_getnumindices_v", MAKE_FOURCC('M', 'G', 'N', 'I'), n_getnumindices);
    cl->AddCmd("i_getnumedges_v", MAKE_FOURCC('M', 'G', 'N', 'E'), n_getnumedges);
    cl->AddCmd("i_getvertexcomponents_v", MAKE_FOURCC('M', 'G', 'V', 'C'), n_getvertexcomponents);
    cl->EndCmds();
    return true;
}

}

void nmeshpackage()
{
    nKernelServer::Instance()->AddModule("nd3d9mesh", nd3d9mesh_init, n_new_object<nMesh2>);
}

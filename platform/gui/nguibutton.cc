/*
 * Registers the button under nguilabel with no script commands of its own.
 */
#include "gui/nguibutton.h"
#include "kernel/nkernelserver.h"

bool nguibutton_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiButton");
    cl->SetInstanceSize(sizeof(nGuiButton));
    ks->AddClass("nguilabel", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

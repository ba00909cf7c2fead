/*
 * Registers the label under nguiwidget with no script commands of its own.
 */
#include "gui/nguilabel.h"
#include "kernel/nkernelserver.h"

bool nguilabel_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiLabel");
    cl->SetInstanceSize(sizeof(nGuiLabel));
    ks->AddClass("nguiwidget", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

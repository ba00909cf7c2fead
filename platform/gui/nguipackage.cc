#include "gui/nguipackage.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

bool nguiserver_init(nClass* cl, nKernelServer* ks);

namespace {

bool nguiwidget_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiWidget");
    cl->SetInstanceSize(sizeof(nGuiWidget));
    ks->AddClass("nroot", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

bool nguiwindow_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiWindow");
    cl->SetInstanceSize(sizeof(nGuiWindow));
    ks->AddClass("nguiwidget", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

}  // namespace

void nguipackage()
{
    nKernelServer* ks = nKernelServer::Instance();
    ks->AddModule("nguiserver", nguiserver_init, n_new_object<nGuiServer>);
    ks->AddModule("nguiwidget", nguiwidget_init, n_new_object<nGuiWidget>);
    ks->AddModule("nguiwindow", nguiwindow_init, n_new_object<nGuiWindow>);
}

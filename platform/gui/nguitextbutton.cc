/*
 * Makes a text label clickable by giving it a click event, and centres its text.
 */
#include "gui/nguitextbutton.h"
#include "kernel/nkernelserver.h"

nGuiTextButton::nGuiTextButton()
{
    SetClickEvent(nGuiEvent::ButtonUp);
    SetAlignment(Center);
}

bool nguitextbutton_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiTextButton");
    cl->SetInstanceSize(sizeof(nGuiTextButton));
    ks->AddClass("nguitextlabel", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

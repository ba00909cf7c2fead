/*
 * Exposes the attachments to scripts. The helpers read and check one argument each and log a bad
 * one; a handler attaches only when all its arguments are good, so a faulty call leaves the layout
 * unchanged.
 */
#include "gui/nguiformlayout.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"

static nGuiFormLayout* self(void* slf) { return static_cast<nGuiFormLayout*>(slf); }

// The widget argument, or null (logged) when it is missing or no widget.
static nGuiWidget* widgetArg(nCmd* cmd)
{
    // The class is checked by name before the cast to nGuiWidget, since a script can pass an
    // object of another class.
    auto* obj = static_cast<nRoot*>(cmd->In()->GetO());
    if (obj && obj->IsA("nguiwidget"))
        return static_cast<nGuiWidget*>(obj);
    n_printf("nGuiFormLayout: '%s' is not a widget\n", obj ? obj->GetFullName().Get() : "nil");
    return nullptr;
}

static bool edgeArg(nCmd* cmd, nGuiFormLayout::Edge& edge)
{
    const char* name = cmd->In()->GetS();
    if (nGuiFormLayout::EdgeFromName(name, edge))
        return true;
    n_printf("nGuiFormLayout: unknown edge '%s' (top, bottom, left or right)\n", name);
    return false;
}

static void n_attachform(void* slf, nCmd* cmd)
{
    // Each read of In() takes the next argument, so the order must follow the signature. A bad
    // widget does not stop the later reads, which lets one call report a wrong edge too.
    nGuiWidget* widget = widgetArg(cmd);
    nGuiFormLayout::Edge edge;
    bool edgeOk = edgeArg(cmd, edge);
    float offset = cmd->In()->GetF();
    // The edge has a value only when edgeOk is true, so this test must precede its use.
    if (widget && edgeOk)
        self(slf)->AttachForm(widget, edge, offset);
}

static void n_attachwidget(void* slf, nCmd* cmd)
{
    nGuiWidget* widget = widgetArg(cmd);
    nGuiFormLayout::Edge edge;
    bool edgeOk = edgeArg(cmd, edge);
    // The second widget comes after the edge, as in "osof": object, string, object, float.
    nGuiWidget* other = widgetArg(cmd);
    float offset = cmd->In()->GetF();
    if (widget && edgeOk && other)
        self(slf)->AttachWidget(widget, edge, other, offset);
}

static void n_clearattachments(void* slf, nCmd*) { self(slf)->ClearAttachments(); }

bool nguiformlayout_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiFormLayout");
    cl->SetInstanceSize(sizeof(nGuiFormLayout));
    ks->AddClass("nguiwidget", cl);
    cl->BeginCmds();
    cl->AddCmd("v_attachform_osf", MAKE_FOURCC('A', 'T', 'F', 'M'), n_attachform);
    cl->AddCmd("v_attachwidget_osof", MAKE_FOURCC('A', 'T', 'W', 'G'), n_attachwidget);
    cl->AddCmd("v_clearattachments_v", MAKE_FOURCC('C', 'L', 'A', 'T'), n_clearattachments);
    cl->EndCmds();
    return true;
}

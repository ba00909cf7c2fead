/*
 * Registers the GUI classes with the kernel server, giving for each its class name, the function
 * that sets up its class object and the function that creates an instance. It needs a running
 * kernel server and must be called before any of these classes is created by name.
 */
#include "gui/nguipackage.h"
#include "gui/nguibar.h"
#include "gui/nguibutton.h"
#include "gui/nguiclientwindow.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguiserver.h"
#include "gui/nguitabbedlayout.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextview.h"
#include "kernel/nkernelserver.h"

// Declared by hand, so a name or signature must be changed here together with its definition; a
// mismatch shows up only when linking.
bool nguiserver_init(nClass* cl, nKernelServer* ks);
bool nguiskin_init(nClass* cl, nKernelServer* ks);
bool nguiwidget_init(nClass* cl, nKernelServer* ks);
bool nguiwindow_init(nClass* cl, nKernelServer* ks);
bool nguiclientwindow_init(nClass* cl, nKernelServer* ks);
bool nguilabel_init(nClass* cl, nKernelServer* ks);
bool nguitextlabel_init(nClass* cl, nKernelServer* ks);
bool nguibutton_init(nClass* cl, nKernelServer* ks);
bool nguitextbutton_init(nClass* cl, nKernelServer* ks);
bool nguibar_init(nClass* cl, nKernelServer* ks);
bool nguiformlayout_init(nClass* cl, nKernelServer* ks);
bool nguitabbedlayout_init(nClass* cl, nKernelServer* ks);
bool nguitextview_init(nClass* cl, nKernelServer* ks);
bool nguitextentry_init(nClass* cl, nKernelServer* ks);
bool nguihorislidergroup_init(nClass* cl, nKernelServer* ks);

// Superclasses first, so each class finds its superclass registered.
void nguipackage()
{
    nKernelServer* ks = nKernelServer::Instance();
    // The three arguments must belong to the same class: the init function records the instance
    // size, while the template argument decides which type is made.
    ks->AddModule("nguiserver", nguiserver_init, n_new_object<nGuiServer>);
    ks->AddModule("nguiskin", nguiskin_init, n_new_object<nGuiSkin>);
    // Comes before nguilabel, nguiformlayout and nguihorislidergroup, which name it as their
    // superclass.
    ks->AddModule("nguiwidget", nguiwidget_init, n_new_object<nGuiWidget>);
    // Has to precede nguiclientwindow, which is added under it.
    ks->AddModule("nguiwindow", nguiwindow_init, n_new_object<nGuiWindow>);
    ks->AddModule("nguiclientwindow", nguiclientwindow_init, n_new_object<nGuiClientWindow>);
    // Has to precede nguibutton and nguibar, whose init functions name it.
    ks->AddModule("nguilabel", nguilabel_init, n_new_object<nGuiLabel>);
    ks->AddModule("nguitextlabel", nguitextlabel_init, n_new_object<nGuiTextLabel>);
    ks->AddModule("nguibutton", nguibutton_init, n_new_object<nGuiButton>);
    ks->AddModule("nguitextbutton", nguitextbutton_init, n_new_object<nGuiTextButton>);
    ks->AddModule("nguibar", nguibar_init, n_new_object<nGuiBar>);
    ks->AddModule("nguiformlayout", nguiformlayout_init, n_new_object<nGuiFormLayout>);
    ks->AddModule("nguitabbedlayout", nguitabbedlayout_init, n_new_object<nGuiTabbedLayout>);
    ks->AddModule("nguitextview", nguitextview_init, n_new_object<nGuiTextView>);
    ks->AddModule("nguitextentry", nguitextentry_init, n_new_object<nGuiTextEntry>);
    // A new widget class needs an init declaration above, a line here after its superclass and an
    // include that defines its type.
    ks->AddModule("nguihorislidergroup", nguihorislidergroup_init, n_new_object<nGuiHoriSliderGroup>);
}

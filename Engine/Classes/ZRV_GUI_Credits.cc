/*
 * Shows a scrolling list of locale texts above a back button. OnShow builds the controls inside
 * the base window's layout and registers for events, the first frame fills the list, and the
 * window closes on the button's release or the "back" input. OnHide undoes the registration and
 * releases the controls before the base releases the layout.
 */
#include "ZRV_GUI_Credits.h"
#include "ZRV_GUI_Tools.h"
#include "gameClassPackage.h"
#include "gui/nguiformlayout.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextview.h"
#include "kernel/nkernelserver.h"

void ZRV_GUI_Credits::OnShow()
{
    n_assert(!m_ref_text.isvalid());
    // Brush and title come before the base call, which sizes the frame from the one and creates
    // its label with the other.
    SetDefaultBrush("dialog_frame_2");
    setTitle(windowText("credits"));
    ZRV_GUI_ClientWindow::OnShow();

    nGuiFormLayout* form = getLayout();
    m_ref_back = newTextButton(form, "back", "cancel", "button");
    form->AttachForm(m_ref_back.get(), nGuiFormLayout::Right, 0.02f);
    form->AttachForm(m_ref_back.get(), nGuiFormLayout::Bottom, 0.01f);
    {
        nCwdGuard guard(form);
        m_ref_text = static_cast<nGuiTextView*>(nKernelServer::Instance()->NewNoFail("nguitextview", "TextView"));
    }
    nGuiTextView* view = m_ref_text.get();
    view->SetFont("dialog");
    form->AttachForm(view, nGuiFormLayout::Top, 0.005f);
    form->AttachForm(view, nGuiFormLayout::Left, 0.005f);
    form->AttachForm(view, nGuiFormLayout::Right, 0.005f);
    // The list ends just above the button, which is itself fixed to the form's lower right corner.
    form->AttachWidget(view, nGuiFormLayout::Bottom, m_ref_back.get(), 0.005f);

    form->Show();
    nGuiServer::Instance()->RegisterEventListener(this);
    updateLayout(GetRect());
}

void ZRV_GUI_Credits::OnHide()
{
    // Events stop before the button that OnEvent compares with is released.
    nGuiServer::Instance()->UnregisterEventListener(this);
    if (m_ref_text.isvalid())
        m_ref_text->Release();
    if (m_ref_back.isvalid())
        m_ref_back->Release();
    ZRV_GUI_ClientWindow::OnHide();
}

// The list ends at the first number without a text.
void ZRV_GUI_Credits::fill()
{
    nGuiTextView* view = m_ref_text.get();
    view->Clear();
    for (int n = 0;; n++) {
        nString id = nString::Printf("credits%d", n);
        if (!windowHasText(id.Get()))
            break;
        ZRV_DT_String text = windowText(id.Get());
        // An even number starts a new pair with an empty line before it. With "credits0" to
        // "credits4" the view gets five texts and three empty lines.
        if (n % 2 == 0) {
            view->AppendLine("");
            view->AppendColoredLine(text.Get(), vector4(1.0f, 1.0f, 1.0f, 1.0f));
        } else {
            view->AppendColoredLine(text.Get(), vector4(0.8f, 1.0f, 0.8f, 1.0f));
        }
    }
    view->UpdateScrollBar();
}

void ZRV_GUI_Credits::OnFrame()
{
    // Clearing the flag keeps later frames from emptying and rebuilding the list while the player
    // scrolls it.
    if (m_b_fill_pending && m_ref_text.isvalid()) {
        fill();
        m_b_fill_pending = false;
    }
    if (isBackRequested())
        Close();
    ZRV_GUI_ClientWindow::OnFrame();
}

void ZRV_GUI_Credits::OnEvent(const nGuiEvent& event)
{
    if (event.GetType() == nGuiEvent::ButtonUp && isFrom(event, m_ref_back.get_unsafe()))
        Close();
}

bool zrvguicredits_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Credits");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Credits));
    ks->AddClass("nguiclientwindow", cl);
    initEmptyCommands(cl);
    return true;
}

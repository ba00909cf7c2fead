/*
 * Builds a small dialog out of a text label and two buttons, and turns a click on either button
 * into a dialog event for whoever listens. OnShow creates the widgets and registers the window as
 * an event listener, OnEvent closes it and posts the answer, and OnHide undoes the registration
 * and releases the widgets. The message has to be set before the window is shown, because OnShow
 * copies it into the label.
 */
#include "ZRV_GUI_MessageBox.h"
#include "ZRV_GUI_Tools.h"
#include "gameClassPackage.h"
#include "gui/nguiformlayout.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "kernel/nkernelserver.h"

void ZRV_GUI_MessageBox::OnShow()
{
    // A second show without a hide in between would create the widgets twice, so the label must be
    // gone here.
    n_assert(!m_ref_text.isvalid());
    SetDefaultBrush("dialog_frame_1");
    ZRV_GUI_ClientWindow::OnShow();

    nGuiFormLayout* form = getLayout();
    m_ref_ok = newTextButton(form, "Ok", "ok", "button");
    form->AttachForm(m_ref_ok.get(), nGuiFormLayout::Right, 0.02f);
    form->AttachForm(m_ref_ok.get(), nGuiFormLayout::Bottom, 0.01f);
    m_ref_cancel = newTextButton(form, "Cancel", "cancel", "button");
    form->AttachForm(m_ref_cancel.get(), nGuiFormLayout::Left, 0.02f);
    form->AttachForm(m_ref_cancel.get(), nGuiFormLayout::Bottom, 0.01f);

    nGuiSkin* ptr_skin = nGuiServer::Instance()->GetSkin();
    n_assert(ptr_skin);
    {
        nCwdGuard guard(form);
        m_ref_text = static_cast<nGuiTextLabel*>(nKernelServer::Instance()->NewNoFail("nguitextlabel", "TextLabel"));
    }
    nGuiTextLabel* text = m_ref_text.get();
    text->SetText(m_str_message.Get());
    text->SetFont(ptr_skin->GetWindowFont());
    text->SetColor(ptr_skin->GetTextColor());
    text->SetClipping(false);
    text->SetAlignment(nGuiTextLabel::Center);
    text->SetWordBreak(true);
    text->SetVCenter(true);
    form->AttachForm(text, nGuiFormLayout::Top, 0.005f);
    form->AttachForm(text, nGuiFormLayout::Left, 0.005f);
    form->AttachForm(text, nGuiFormLayout::Right, 0.005f);
    // The label's bottom edge hangs on the OK button, so the button has to exist before the label
    // is attached.
    form->AttachWidget(text, nGuiFormLayout::Bottom, m_ref_ok.get(), 0.005f);

    form->Show();
    nGuiServer::Instance()->RegisterEventListener(this);
    updateLayout(GetRect());
}

void ZRV_GUI_MessageBox::OnEvent(const nGuiEvent& event)
{
    if (event.GetType() != nGuiEvent::ButtonUp)
        return;
    n_assert(event.GetWidget());
    if (isFrom(event, m_ref_ok.get_unsafe())) {
        Close();
        PutEvent(nGuiEvent::DialogOk);
    } else if (isFrom(event, m_ref_cancel.get_unsafe())) {
        Close();
        PutEvent(nGuiEvent::DialogCancel);
    }
}

void ZRV_GUI_MessageBox::OnHide()
{
    // Unregistering comes first, so no event reaches the window while its widgets are being
    // released.
    nGuiServer::Instance()->UnregisterEventListener(this);
    if (m_ref_text.isvalid())
        m_ref_text->Release();
    if (m_ref_ok.isvalid())
        m_ref_ok->Release();
    if (m_ref_cancel.isvalid())
        m_ref_cancel->Release();
    ZRV_GUI_ClientWindow::OnHide();
}

bool zrvguimessagebox_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_MessageBox");
    cl->SetInstanceSize(sizeof(ZRV_GUI_MessageBox));
    ks->AddClass("zrvguiclientwindow", cl);
    initEmptyCommands(cl);
    return true;
}

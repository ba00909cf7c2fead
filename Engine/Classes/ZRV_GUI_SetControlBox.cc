/*
 * Waits for one key press or mouse click and stores it as the binding of an action. The opener
 * names the action with setControl(), then the three input handlers each build a device and key
 * string and hand it to capture(). That writes the full binding to the game's settings and
 * requests the close. The settings file isn't written here.
 */
#include "ZRV_GUI_SetControlBox.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_Game.h"
#include "ZRV_Settings.h"
#include "gameClassPackage.h"
#include "gui/nguiformlayout.h"
#include "gui/nguiserver.h"
#include "gui/nguitextlabel.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"

ZRV_GUI_SetControlBox::ZRV_GUI_SetControlBox()
{
    nGuiWindow::SetRect(nRectangle(0.25f, 0.35f, 0.75f, 0.5f));
    SetModal(true);
}

// The values are only kept until capture() uses them, so this may follow the opening but must come
// before the first input.
void ZRV_GUI_SetControlBox::setControl(const ZRV_DT_String& action, const ZRV_DT_String& event)
{
    m_str_action = action;
    m_str_event = event;
}

void ZRV_GUI_SetControlBox::OnShow()
{
    n_assert(!m_ref_text.isvalid());
    SetDefaultBrush("dialog_frame_1");
    setTitle(windowText("setctltitle"));
    ZRV_GUI_ClientWindow::OnShow();

    nGuiFormLayout* form = getLayout();
    {
        nCwdGuard guard(form);
        m_ref_text = static_cast<nGuiTextLabel*>(nKernelServer::Instance()->NewNoFail("nguitextlabel", "TextLabel"));
    }
    nGuiTextLabel* text = m_ref_text.get();
    text->SetFont("dialog");
    text->SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    text->SetText(windowText("setctlmess").Get());
    text->SetAlignment(nGuiTextLabel::Center);
    text->SetVCenter(true);
    // Attached to all four edges without a gap, the label fills the form, and its centred text
    // stands in the middle of the window.
    for (nGuiFormLayout::Edge edge : {nGuiFormLayout::Top, nGuiFormLayout::Bottom, nGuiFormLayout::Left, nGuiFormLayout::Right})
        form->AttachForm(text, edge, 0.0f);

    form->Show();
    nGuiServer::Instance()->RegisterEventListener(this);
    updateLayout(GetRect());
}

void ZRV_GUI_SetControlBox::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    if (m_ref_text.isvalid())
        m_ref_text->Release();
    ZRV_GUI_ClientWindow::OnHide();
}

// Only the first input counts: the box stays shown while it fades out.
void ZRV_GUI_SetControlBox::capture(const nString& deviceAndKey)
{
    // Without this test a key pressed during the fade would overwrite the binding just made.
    if (IsCloseRequested())
        return;
    ZRV_Settings* settings = ZRV_Game::getInstance()->getSettings();
    // For the event "pressed" and the input "keyb0:space", the binding becomes
    // "keyb0:space.pressed".
    if (settings)
        settings->setBinding(m_str_action, ZRV_DT_String(deviceAndKey + "." + m_str_event.Get()));
    else
        n_printf("No settings object.\n");
    Close();
}

// For a key without a name capture() isn't called, so this handler leaves the action's binding as
// it is. The key goes on to the base class in either case.
bool ZRV_GUI_SetControlBox::OnKeyDown(int key)
{
    // a key the bindings have no word for can't be bound
    if (const char* name = nInputServer::Instance()->GetKeyName(key))
        capture(nString("keyb0:") + name);
    return ZRV_GUI_ClientWindow::OnKeyDown(key);
}

bool ZRV_GUI_SetControlBox::OnButtonDown(const vector2& mousePos)
{
    // The position doesn't matter: a click anywhere that reaches the window binds the button.
    capture("relmouse0:btn0");
    return ZRV_GUI_ClientWindow::OnButtonDown(mousePos);
}

bool ZRV_GUI_SetControlBox::OnRButtonDown(const vector2& mousePos)
{
    capture("relmouse0:btn1");
    return ZRV_GUI_ClientWindow::OnRButtonDown(mousePos);
}

bool zrvguisetcontrolbox_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_SetControlBox");
    cl->SetInstanceSize(sizeof(ZRV_GUI_SetControlBox));
    ks->AddClass("nguiclientwindow", cl);
    initEmptyCommands(cl);
    return true;
}

/*
 * Builds a dialog's title line and client layout when the window is shown and releases both when
 * it is hidden. The window takes its size from its frame brush, and updateLayout turns that size
 * into places for the children. Both references are valid just between showing and hiding, so the
 * code tests them before use.
 */
#include "ZRV_GUI_ClientWindow.h"
#include "gui/nguiformlayout.h"
#include "gui/nguiserver.h"
#include "gui/nguitextlabel.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"

ZRV_GUI_ClientWindow::ZRV_GUI_ClientWindow()
{
    nGuiWindow::SetRect(nRectangle(0.1f, 0.1f, 0.6f, 0.6f));
    SetFadeInTime(0.2);
    SetFadeOutTime(0.2);
    SetModal(true);
}

void ZRV_GUI_ClientWindow::setTitle(const ZRV_DT_String& title)
{
    // Kept even while there is no title line; OnShow copies it into the new label.
    m_str_title = title;
    if (m_ref_title.isvalid())
        m_ref_title->SetText(title.Get());
}

nGuiFormLayout* ZRV_GUI_ClientWindow::getLayout() const
{
    return m_ref_layout.get_unsafe();
}

void ZRV_GUI_ClientWindow::OnShow()
{
    n_assert(!m_ref_title.isvalid());
    nGuiServer* gui = nGuiServer::Instance();
    nGuiSkin* ptr_skin = gui->GetSkin();
    n_assert(ptr_skin);
    // A brush chosen before this call stays, and the size computed below depends on it.
    if (*GetDefaultBrush() == '\0')
        SetDefaultBrush("dialog_frame_1");

    nKernelServer* ks = nKernelServer::Instance();
    {
        nCwdGuard guard(this);
        auto* title = static_cast<nGuiTextLabel*>(ks->NewNoFail("nguitextlabel", "Title"));
        title->SetText(m_str_title.Get());
        title->SetFont("button");
        title->SetColor(ptr_skin->GetTitleTextColor());
        title->SetAlignment(nGuiTextLabel::Center);
        // the title line is lower than the font's descenders
        title->SetClipping(false);
        m_ref_title = title;
        if (m_b_client_area)
            m_ref_layout = static_cast<nGuiFormLayout*>(ks->NewNoFail("nguiformlayout", "Layout"));
    }

    // A brush of 0.6 by 0.4 gives halves of 0.3 and 0.2, so the window spans 0.2 to 0.8 across and
    // 0.3 to 0.7 down.
    vector2 half = gui->GetBrushSize(GetDefaultBrush()) * 0.5f;
    SetRect(nRectangle(0.5f - half.x, 0.5f - half.y, 0.5f + half.x, 0.5f + half.y));
    nGuiWindow::OnShow();
}

void ZRV_GUI_ClientWindow::OnHide()
{
    if (m_ref_title.isvalid())
        m_ref_title->Release();
    if (m_ref_layout.isvalid())
        m_ref_layout->Release();
    nGuiWindow::OnHide();
}

void ZRV_GUI_ClientWindow::SetRect(const nRectangle& r)
{
    if (IsShown())
        updateLayout(r);
    nGuiWindow::SetRect(r);
}

// Insets of the frame picture on the 1024 x 768 reference screen.
void ZRV_GUI_ClientWindow::updateLayout(const nRectangle& r)
{
    // Children are placed relative to the window, so just its width and height count. The layout
    // keeps 30 pixels free at the sides (30 / 1024), 48 above and 45 below.
    const float w = r.width();
    const float h = r.height();
    if (m_ref_title.isvalid())
        m_ref_title->SetRect(nRectangle(0.0f, 0.037760418f, w, 0.037760418f + 0.016927084f));
    if (m_ref_layout.isvalid())
        m_ref_layout->SetRect(nRectangle(0.029296875f, 0.0625f, w - 0.029296875f, h - 0.05859375f));
}

bool ZRV_GUI_ClientWindow::isBackRequested() const
{
    nInputServer* input = nInputServer::Instance();
    // False once closing has begun, so a held key does not ask again during the fade.
    return input && IsShown() && IsEnabled() && !IsCloseRequested() && input->GetButton("back");
}

/*
 * Shows and tears down the hero's statistics on demand. OnShow builds the widget beneath the
 * window, hands the mouse over and halts the hero; OnHide destroys the widget, and OnFrame polls
 * the closing buttons. The widget reference is valid just between showing and hiding, which OnShow
 * and OnHide assert.
 */
#include "ZRV_GUI_StatisticsWindow.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUI_Tools.h"
#include "gameClassPackage.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"

ZRV_GUI_StatisticsWindow::ZRV_GUI_StatisticsWindow()
{
    SetFadeInTime(0.2);
    SetFadeOutTime(0.2);
}

void ZRV_GUI_StatisticsWindow::OnShow()
{
    n_assert(!m_ref_stats.isvalid());
    {
        // Makes this window the current node, so that the relative name "stats" ends up beneath
        // it.
        nCwdGuard guard(this);
        m_ref_stats = static_cast<ZRV_GUI_Statistics*>(nKernelServer::Instance()->New("zrvguistatistics", "stats"));
        n_assert(m_ref_stats.isvalid());
        takeMouse("setStatsInput");
        boundHero()->stopMovement();
    }
    nGuiWindow::OnShow();
}

void ZRV_GUI_StatisticsWindow::OnHide()
{
    if (m_ref_stats.isvalid())
        m_ref_stats->Release();
    n_assert(!m_ref_stats.isvalid());
    nGuiWindow::OnHide();
}

void ZRV_GUI_StatisticsWindow::OnFrame()
{
    nInputServer* ptr_input_server = nInputServer::Instance();
    n_assert(ptr_input_server);
    if (ptr_input_server->GetButton("quit_stats") || ptr_input_server->GetButton("quit")) {
        releaseMouse();
        Close();
    }
    nGuiWindow::OnFrame();
}

void ZRV_GUI_StatisticsWindow::SetRect(const nRectangle& r)
{
    if (IsShown())
        updateLayout(r);
    nGuiWindow::SetRect(r);
}

// The shop puts its widget in the same place, so the hover boxes, given in
// absolute screen fractions, serve both.
void ZRV_GUI_StatisticsWindow::updateLayout(const nRectangle&)
{
    // 370 / 1024 and 480 / 768 put the right edge at about 0.361 and the bottom at 0.625 of the
    // screen.
    if (m_ref_stats.isvalid())
        m_ref_stats->SetRect(pixelRect(0, 0, 370, 480));
}

bool zrvguistatisticswindow_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_StatisticsWindow");
    cl->SetInstanceSize(sizeof(ZRV_GUI_StatisticsWindow));
    ks->AddClass("nguiwindow", cl);
    initEmptyCommands(cl);
    return true;
}

/*
 * Times a window's fades from the GUI server's clock. Showing and closing each stamp a time, and
 * the alpha is worked out from those stamps when asked for, so no per-frame update is needed.
 * Close just sets a flag and a time; IsFadedOut then tells when the fade-out is over.
 */
#include "gui/nguiwindow.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include <algorithm>

namespace {

double Now()
{
    return nGuiServer::Instance() ? nGuiServer::Instance()->GetTime() : 0.0;
}

// The share of a fade that has passed; a time that went backwards counts as none.
float FadeShare(double elapsed, double duration)
{
    // Also keeps the division below from a zero duration; with the default fade times a shown
    // window is opaque at once.
    if (duration <= 0.0)
        return 1.0f;
    return float(std::clamp(elapsed / duration, 0.0, 1.0));
}

}  // namespace

nGuiWindow::~nGuiWindow()
{
    if (nGuiServer::Instance())
        nGuiServer::Instance()->WindowDestroyed(this);
}

void nGuiWindow::OnShow()
{
    showTime = Now();
}

void nGuiWindow::Close()
{
    // A second call must not move closeTime, which would restart the fade-out.
    if (closeRequested)
        return;
    closeRequested = true;
    closeTime = Now();
}

bool nGuiWindow::IsFadedOut(double time) const
{
    return closeRequested && time >= closeTime && time - closeTime >= fadeOutTime;
}

float nGuiWindow::GetOwnAlpha() const
{
    const double now = Now();
    if (closeRequested)
        return 1.0f - (now < closeTime ? 0.0f : FadeShare(now - closeTime, fadeOutTime));
    // With fadeInTime 0.5, a time 0.2 after the show gives 0.4; a clock behind showTime gives full
    // alpha.
    return now < showTime ? 1.0f : FadeShare(now - showTime, fadeInTime);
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

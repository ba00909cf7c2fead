#include "gui/nguiwindow.h"
#include "gui/nguiserver.h"

void nGuiWindow::Close()
{
    if (closeRequested)
        return;
    closeRequested = true;
    closeTime = nGuiServer::Instance() ? nGuiServer::Instance()->GetTime() : 0.0;
}

bool nGuiWindow::IsFadedOut(double time) const
{
    return closeRequested && time >= closeTime && time - closeTime >= fadeOutTime;
}

#ifndef N_GUIWINDOW_H
#define N_GUIWINDOW_H
// Base of the GUI windows. A window asked to close stays shown for its
// fade-out time; then the GUI server's trigger destroys it.
#include "gui/nguiwidget.h"

class nGuiWindow : public nGuiWidget
{
public:
    // Marks the window as closing at the GUI server's time.
    void Close();
    bool IsCloseRequested() const { return closeRequested; }
    // Whether the fade-out after Close has passed at that time. A time
    // before the close (the loading step's fixed time) never has.
    bool IsFadedOut(double time) const;

    void SetFadeInTime(double t) { fadeInTime = t; }
    double GetFadeInTime() const { return fadeInTime; }
    void SetFadeOutTime(double t) { fadeOutTime = t; }
    double GetFadeOutTime() const { return fadeOutTime; }
    void SetModal(bool m) { modal = m; }
    bool IsModal() const { return modal; }

private:
    bool closeRequested = false;
    double closeTime = 0.0;
    double fadeInTime = 0.0;
    double fadeOutTime = 0.0;
    bool modal = false;
};

#endif

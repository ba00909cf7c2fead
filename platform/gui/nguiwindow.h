#ifndef N_GUIWINDOW_H
#define N_GUIWINDOW_H
// Base of the GUI windows. A window fades in when shown; one asked to close
// stays shown for its fade-out time, then the GUI server's trigger destroys
// it. Windows made by the GUI server's NewWindow take turns as the front
// window: the others are disabled and get Enable when they are front again.
#include "gui/nguiwidget.h"

class nGuiWindow : public nGuiWidget
{
public:
    // Records the show time for the fade-in; overrides chain to it.
    void OnShow() override;
    // Marks the window as closing at the GUI server's time.
    void Close();
    bool IsCloseRequested() const { return closeRequested; }
    // Whether the fade-out after Close has passed at that time. A time
    // before the close (the loading step's fixed time) never has.
    bool IsFadedOut(double time) const;
    // The fade at the GUI server's time: rising over the fade-in time after
    // the show, falling over the fade-out time after Close.
    float GetOwnAlpha() const override;

    void SetFadeInTime(double t) { fadeInTime = t; }
    double GetFadeInTime() const { return fadeInTime; }
    void SetFadeOutTime(double t) { fadeOutTime = t; }
    double GetFadeOutTime() const { return fadeOutTime; }
    // A modal front window keeps mouse clicks from the windows behind it.
    void SetModal(bool m) { modal = m; }
    bool IsModal() const { return modal; }

protected:
    ~nGuiWindow() override;

private:
    bool closeRequested = false;
    double closeTime = 0.0;
    double showTime = 0.0;
    double fadeInTime = 0.0;
    double fadeOutTime = 0.0;
    bool modal = false;
};

#endif

#ifndef N_GUIWIDGET_H
#define N_GUIWIDGET_H
// Base of every GUI widget: a rectangle relative to the parent widget's
// minimum corner, shown and enabled flags, and the overridable handlers. The
// base handlers pass input, frames and drawing on to the child widgets.
// A widget is drawn when it and all its ancestors are shown; new widgets
// start shown. OnShow runs when Show is called on a widget whose OnShow has
// not run yet, OnHide when it is hidden or dies after its OnShow.
#include "gfx/nrectangle.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include <cstdint>
#include <vector>

class nGuiEvent;

class nGuiWidget : public nRoot
{
public:
    nGuiWidget();
    bool Release() override;

    // Input handlers: true when the widget or a child used the input.
    // Button input goes to the children under the mouse, movement to all.
    virtual bool OnMouseMoved(const vector2& mousePos);
    virtual bool OnButtonDown(const vector2& mousePos);
    virtual bool OnRButtonDown(const vector2& mousePos);
    virtual bool OnKeyDown(int key);
    virtual void OnShow() {}
    virtual void OnHide() {}
    // Once per frame while shown; runs the shown children's.
    virtual void OnFrame();
    virtual void SetRect(const nRectangle& r) { rect = r; }
    virtual void OnEvent(const nGuiEvent&) {}
    virtual void Enable() { enabled = true; }
    virtual bool OnButtonUp(const vector2& mousePos);
    virtual void OnChar(const char* text);
    // Draws the widget, then its shown children.
    virtual void Render();

    const nRectangle& GetRect() const { return rect; }
    // The nRectangle in screen fractions.
    nRectangle GetScreenRect() const;
    // Whether a screen position lies on the widget, edges included.
    bool Inside(const vector2& mousePos) const;
    void Show();
    void Hide();
    bool IsShown() const { return shown; }
    void Disable() { enabled = false; }
    bool IsEnabled() const { return enabled; }

    // Widgets are numbered as they are made, so input can go only to the
    // widgets that existed when it arrived.
    uint64_t GetSerial() const { return serial; }
    static uint64_t GetNextSerial() { return nextSerial; }

protected:
    ~nGuiWidget() override;
    // The child widgets that take input now: shown, enabled and older than
    // the input the GUI server routes.
    std::vector<nRef<nGuiWidget>> InputChildren() const;
    std::vector<nRef<nGuiWidget>> ShownChildren() const;

private:
    typedef bool (nGuiWidget::*MouseHandler)(const vector2&);
    // Hands a button event to the input children under the mouse.
    bool ForwardButton(MouseHandler handler, const vector2& mousePos);

    static uint64_t nextSerial;
    uint64_t serial;
    nRectangle rect;
    bool shown = true;
    bool showRun = false;
    bool enabled = true;
};

#endif

#ifndef N_GUIWIDGET_H
#define N_GUIWIDGET_H
// Base of every GUI widget: a rectangle relative to the parent widget's
// minimum corner, minimum and maximum sizes for layouts, shown and enabled
// flags, the skin brushes it draws and the overridable handlers. The base
// handlers pass input, frames and drawing on to the child widgets.
// A widget is drawn when it and all its ancestors are shown; new widgets
// start shown. OnShow runs when Show is called on a widget whose OnShow has
// not run yet, OnHide when it is hidden or dies after its OnShow.
#include "gfx/nrectangle.h"
#include "gui/nguievent.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include <cstdint>
#include <vector>

class nGuiWidget : public nRoot
{
public:
    nGuiWidget();
    bool Release() override;

    // Input handlers: true when the widget or a child used the input.
    // Button presses go to the children under the mouse; movement and
    // releases to all, so a widget the mouse left can tell.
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
    // Wheel notches, positive away from the player; to the children under the mouse.
    virtual bool OnMouseWheel(const vector2& mousePos, float notches);
    // Draws the widget's brush, then its shown children.
    virtual void Render();

    const nRectangle& GetRect() const { return rect; }
    // The rectangle in screen fractions.
    nRectangle GetScreenRect() const;
    // Whether a screen position lies on the widget, edges included.
    bool Inside(const vector2& mousePos) const;
    void Show();
    void Hide();
    bool IsShown() const { return shown; }
    void Disable() { enabled = false; }
    bool IsEnabled() const { return enabled; }

    // Sizes a layout gives the widget; (0, 0) and (1, 1) by default.
    void SetMinSize(const vector2& s) { minSize = s; }
    const vector2& GetMinSize() const { return minSize; }
    void SetMaxSize(const vector2& s) { maxSize = s; }
    const vector2& GetMaxSize() const { return maxSize; }

    // Skin brushes by name. The disabled brush is drawn while the widget is
    // disabled, the pressed one while the left button is held on it, the
    // highlight one while the mouse is over it; each falls back to the
    // default brush when unset.
    void SetDefaultBrush(const char* name) { defaultBrush = name; }
    const char* GetDefaultBrush() const { return defaultBrush.Get(); }
    void SetDisabledBrush(const char* name) { disabledBrush = name; }
    const char* GetDisabledBrush() const { return disabledBrush.Get(); }
    void SetHighlightBrush(const char* name) { highlightBrush = name; }
    const char* GetHighlightBrush() const { return highlightBrush.Get(); }
    void SetPressedBrush(const char* name) { pressedBrush = name; }
    const char* GetPressedBrush() const { return pressedBrush.Get(); }
    // The brush to draw now; empty for none.
    virtual const char* GetCurrentBrush() const;

    bool IsMouseOver() const { return mouseOver; }
    bool IsPressed() const { return pressed; }
    // A press and release of the left button on the widget puts this event
    // with the widget as sender; Unknown (the default) puts none.
    void SetClickEvent(nGuiEvent::Type type) { clickEvent = type; }

    // The product of the fades of the windows it lies in.
    float GetDrawAlpha() const;
    // This widget's own fade; windows fade, plain widgets do not.
    virtual float GetOwnAlpha() const { return 1.0f; }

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
    // Draws the current brush over the whole rectangle.
    void RenderBrush();
    void RenderChildren();
    // Puts an event with this widget as sender.
    void PutEvent(nGuiEvent::Type type);

private:
    typedef bool (nGuiWidget::*MouseHandler)(const vector2&);
    // Hands a button event to the input children under the mouse.
    bool ForwardButton(MouseHandler handler, const vector2& mousePos);

    static uint64_t nextSerial;
    uint64_t serial;
    nRectangle rect;
    vector2 minSize{0.0f, 0.0f};
    vector2 maxSize{1.0f, 1.0f};
    nString defaultBrush;
    nString disabledBrush;
    nString highlightBrush;
    nString pressedBrush;
    nGuiEvent::Type clickEvent = nGuiEvent::Unknown;
    bool shown = true;
    bool showRun = false;
    bool enabled = true;
    bool mouseOver = false;
    bool pressed = false;
};

#endif

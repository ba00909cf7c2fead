/*
 * Implements the widget tree's common behaviour: showing and hiding, placing, choosing a brush,
 * and passing input, frames and drawing down to the children. Handlers walk a list of references
 * taken beforehand, so the tree may change while they run. Input reaches a narrower set of
 * children than frames and drawing do. The mouse handlers keep the hover and press flags, from
 * which the brush and the click event follow.
 */
#include "gui/nguiwidget.h"
#include "gui/nguiserver.h"

uint64_t nGuiWidget::nextSerial = 0;

nGuiWidget::nGuiWidget() : serial(nextSerial++)
{
}

nGuiWidget::~nGuiWidget() = default;

// OnHide runs while the whole object still exists, so a window's override
// can release its children there.
bool nGuiWidget::Release()
{
    // A count of 1 means that this call gives up the last reference.
    if (GetRefCount() == 1 && showRun) {
        showRun = false;
        OnHide();
    }
    return nRoot::Release();
}

void nGuiWidget::Show()
{
    shown = true;
    if (!showRun) {
        // Set before the call, so a Show from within OnShow does not run it a second time.
        showRun = true;
        OnShow();
    }
}

void nGuiWidget::Hide()
{
    shown = false;
    // A hidden child is sent no movement or release by its parent, so flags left set would still
    // show as hover or press when it is shown again.
    mouseOver = pressed = false;
    if (showRun) {
        showRun = false;
        OnHide();
    }
}

nRectangle nGuiWidget::GetScreenRect() const
{
    nRectangle screen = rect;
    // Adds the minimum corner of each widget above, up to the first parent that is no widget. A
    // rectangle from (0.1, 0.1) to (0.3, 0.2) in a parent at (0.2, 0.5) gives (0.3, 0.6) to (0.5,
    // 0.7).
    for (nRoot* node = GetParent(); node; node = node->GetParent()) {
        if (!node->IsA("nguiwidget"))
            break;
        const vector2& origin = static_cast<nGuiWidget*>(node)->rect.v0;
        screen.v0 = vector2(screen.v0.x + origin.x, screen.v0.y + origin.y);
        screen.v1 = vector2(screen.v1.x + origin.x, screen.v1.y + origin.y);
    }
    return screen;
}

bool nGuiWidget::Inside(const vector2& mousePos) const
{
    return GetScreenRect().inside(mousePos);
}

const char* nGuiWidget::GetCurrentBrush() const
{
    // The order of the tests ranks the states: disabled before pressed, pressed before hover.
    const nString* brush = &defaultBrush;
    if (!enabled)
        brush = &disabledBrush;
    else if (pressed)
        brush = &pressedBrush;
    else if (mouseOver)
        brush = &highlightBrush;
    return brush->IsEmpty() ? defaultBrush.Get() : brush->Get();
}

float nGuiWidget::GetDrawAlpha() const
{
    float alpha = GetOwnAlpha();
    // Fades multiply: a widget in a window at 0.5 that lies in another at 0.5 is drawn at 0.25.
    for (nRoot* node = GetParent(); node && node->IsA("nguiwidget"); node = node->GetParent())
        alpha *= static_cast<nGuiWidget*>(node)->GetOwnAlpha();
    return alpha;
}

std::vector<nRef<nGuiWidget>> nGuiWidget::ShownChildren() const
{
    std::vector<nRef<nGuiWidget>> children;
    for (nRoot* child = GetHead(); child; child = child->GetSucc())
        if (child->IsA("nguiwidget") && static_cast<nGuiWidget*>(child)->IsShown())
            children.emplace_back(static_cast<nGuiWidget*>(child));
    return children;
}

std::vector<nRef<nGuiWidget>> nGuiWidget::InputChildren() const
{
    // With a limit of 40, the child numbered 39 gets the input and the one numbered 40 does not.
    // Without a server the limit excludes no real serial.
    uint64_t limit = nGuiServer::Instance() ? nGuiServer::Instance()->GetInputSerialLimit() : UINT64_MAX;
    std::vector<nRef<nGuiWidget>> children = ShownChildren();
    std::erase_if(children, [limit](const nRef<nGuiWidget>& child) {
        return !child->IsEnabled() || child->GetSerial() >= limit;
    });
    return children;
}

void nGuiWidget::PutEvent(nGuiEvent::Type type)
{
    if (nGuiServer::Instance())
        nGuiServer::Instance()->PutEvent(nGuiEvent(this, type));
}

// Children may die while others handle the input; their references then
// read invalid and are skipped.
bool nGuiWidget::ForwardButton(MouseHandler handler, const vector2& mousePos)
{
    bool used = false;
    for (const nRef<nGuiWidget>& child : InputChildren())
        if (child.isvalid() && child->Inside(mousePos))
            used |= (child.get()->*handler)(mousePos);
    return used;
}

bool nGuiWidget::OnMouseMoved(const vector2& mousePos)
{
    mouseOver = Inside(mousePos);
    bool used = false;
    for (const nRef<nGuiWidget>& child : InputChildren())
        if (child.isvalid())
            used |= child->OnMouseMoved(mousePos);
    return used;
}

bool nGuiWidget::OnButtonDown(const vector2& mousePos)
{
    pressed = Inside(mousePos);
    // The children come first in the expression, so they get the press whatever this widget does
    // with it. Its own press counts as used only when a click event is set.
    return ForwardButton(&nGuiWidget::OnButtonDown, mousePos) || (pressed && clickEvent != nGuiEvent::Unknown);
}

bool nGuiWidget::OnButtonUp(const vector2& mousePos)
{
    bool used = false;
    for (const nRef<nGuiWidget>& child : InputChildren())
        if (child.isvalid())
            used |= child->OnButtonUp(mousePos);
    // Read after the children have run, so a child that hides this widget also cancels the click.
    // A press released outside gives no event.
    const bool clicked = pressed && Inside(mousePos);
    pressed = false;
    if (clicked && clickEvent != nGuiEvent::Unknown) {
        PutEvent(clickEvent);
        return true;
    }
    return used;
}

bool nGuiWidget::OnRButtonDown(const vector2& mousePos)
{
    return ForwardButton(&nGuiWidget::OnRButtonDown, mousePos);
}

bool nGuiWidget::OnMouseWheel(const vector2& mousePos, float notches)
{
    bool used = false;
    for (const nRef<nGuiWidget>& child : InputChildren())
        if (child.isvalid() && child->Inside(mousePos))
            used |= child->OnMouseWheel(mousePos, notches);
    return used;
}

bool nGuiWidget::OnKeyDown(int key)
{
    bool used = false;
    for (const nRef<nGuiWidget>& child : InputChildren())
        if (child.isvalid())
            used |= child->OnKeyDown(key);
    return used;
}

void nGuiWidget::OnChar(const char* text)
{
    for (const nRef<nGuiWidget>& child : InputChildren())
        if (child.isvalid())
            child->OnChar(text);
}

void nGuiWidget::OnFrame()
{
    // Goes by shown, not by input, so disabled children still get their frames.
    for (const nRef<nGuiWidget>& child : ShownChildren())
        if (child.isvalid())
            child->OnFrame();
}

void nGuiWidget::Render()
{
    RenderBrush();
    RenderChildren();
}

void nGuiWidget::RenderBrush()
{
    if (nGuiServer::Instance())
        nGuiServer::Instance()->DrawBrush(GetCurrentBrush(), GetScreenRect(), GetDrawAlpha());
}

void nGuiWidget::RenderChildren()
{
    // Children are drawn in list order, so a later one covers an earlier one where they overlap.
    for (const nRef<nGuiWidget>& child : ShownChildren())
        if (child.isvalid())
            child->Render();
}

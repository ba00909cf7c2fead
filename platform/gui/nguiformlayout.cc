/*
 * Resolves edge attachments into child rectangles. Layout starts from each attached widget, and
 * Place first recurses into the widgets it depends on, so the order in which attachments were
 * added does not matter between widgets. EdgeValue turns one attachment into a coordinate and
 * PlaceAxis combines the two edges of an axis with the size limits.
 */
#include "gui/nguiformlayout.h"
#include "kernel/nlog.h"
#include <algorithm>
#include <cstring>

namespace {

// One axis of a child: its two edges, the pins on them, its sizes.
void PlaceAxis(float& lo, float& hi, bool pinLo, bool pinHi, float valueLo, float valueHi, float minSize,
               float maxSize)
{
    float size = hi - lo;
    if (pinLo && pinHi) {
        // If the limits stop the span, the low edge holds and the high one gives way: pins at 0.1
        // and 0.5 with a maximum of 0.3 give 0.1 to 0.4. Raising the maximum to at least the
        // minimum keeps clamp's bounds in order.
        size = std::clamp(valueHi - valueLo, minSize, std::max(minSize, maxSize));
        lo = valueLo;
        hi = lo + size;
        return;
    }
    if (minSize > 0.0f)
        size = minSize;
    size = std::min(size, std::max(minSize, maxSize));
    if (pinHi) {
        hi = valueHi;
        lo = hi - size;
    } else {
        // Without any pin the child stays at its old position, but its size is still adjusted.
        if (pinLo)
            lo = valueLo;
        hi = lo + size;
    }
}

}  // namespace

int nGuiFormLayout::AttachForm(nGuiWidget* widget, Edge edge, float offset)
{
    n_assert(widget);
    attachments.push_back(Attachment{nRef<nGuiWidget>(widget), edge, nRef<nGuiWidget>(), offset});
    return int(attachments.size()) - 1;
}

int nGuiFormLayout::AttachWidget(nGuiWidget* widget, Edge edge, nGuiWidget* other, float offset)
{
    n_assert(widget && other);
    attachments.push_back(Attachment{nRef<nGuiWidget>(widget), edge, nRef<nGuiWidget>(other), offset});
    return int(attachments.size()) - 1;
}

bool nGuiFormLayout::EdgeFromName(const char* name, Edge& out)
{
    static const char* const names[] = {"top", "bottom", "left", "right"};
    for (int i = 0; i < 4; i++)
        if (std::strcmp(name, names[i]) == 0) {
            // Edge values start at 1, so "top" at index 0 becomes Top.
            out = Edge(i + 1);
            return true;
        }
    return false;
}

void nGuiFormLayout::SetRect(const nRectangle& r)
{
    // Must come first, as EdgeValue reads the new rectangle through GetRect.
    nGuiWidget::SetRect(r);
    Layout();
}

void nGuiFormLayout::Layout()
{
    std::vector<nGuiWidget*> placing, placed;
    for (const Attachment& a : attachments)
        if (a.widget.isvalid())
            Place(a.widget.get(), placing, placed);
}

float nGuiFormLayout::EdgeValue(const Attachment& a) const
{
    // Only the layout's width and height count here, not its position, because child rectangles
    // are relative to the layout.
    if (!a.other.isvalid()) {
        const nRectangle& own = GetRect();
        switch (a.edge) {
        case Top: return a.offset;
        case Bottom: return own.height() - a.offset;
        case Left: return a.offset;
        default: return own.width() - a.offset;
        }
    }
    // The facing edge is used: Left takes the other's right side plus the offset, so 0.4 with
    // offset 0.02 gives 0.42.
    const nRectangle& o = a.other->GetRect();
    switch (a.edge) {
    case Top: return o.v1.y + a.offset;
    case Bottom: return o.v0.y - a.offset;
    case Left: return o.v1.x + a.offset;
    default: return o.v0.x - a.offset;
    }
}

bool nGuiFormLayout::Place(nGuiWidget* widget, std::vector<nGuiWidget*>& placing, std::vector<nGuiWidget*>& placed)
{
    // Each widget is placed once per pass, however many attachments name it.
    if (std::find(placed.begin(), placed.end(), widget) != placed.end())
        return true;
    // Meeting a widget that is still being placed means a cycle.
    if (std::find(placing.begin(), placing.end(), widget) != placing.end()) {
        n_printf("nGuiFormLayout: '%s' has attachments that go round in a circle\n", widget->GetName());
        return false;
    }
    placing.push_back(widget);
    Edges edges;
    for (const Attachment& a : attachments) {
        if (a.widget != widget)
            continue;
        // Only the attachment that closes the circle is dropped. If A hangs on B and B on A,
        // starting from A places B without that edge, then A against B.
        if (a.other.isvalid() && !Place(a.other.get(), placing, placed))
            continue;
        // When the same edge is attached twice, the later attachment wins.
        edges.value[a.edge] = EdgeValue(a);
        edges.set[a.edge] = true;
    }
    placing.pop_back();
    placed.push_back(widget);
    // Starts from the current rectangle, since an axis with fewer than two pins may keep its old
    // position or size.
    nRectangle r = widget->GetRect();
    PlaceAxis(r.v0.x, r.v1.x, edges.set[Left], edges.set[Right], edges.value[Left], edges.value[Right],
              widget->GetMinSize().x, widget->GetMaxSize().x);
    PlaceAxis(r.v0.y, r.v1.y, edges.set[Top], edges.set[Bottom], edges.value[Top], edges.value[Bottom],
              widget->GetMinSize().y, widget->GetMaxSize().y);
    // SetRect is virtual, so a nested form layout places its own children now.
    widget->SetRect(r);
    return true;
}

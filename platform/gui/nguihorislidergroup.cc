/*
 * Splits its rectangle into label, track and value text, and maps the value to a knob position and
 * back. A press on the track starts a drag; each move then runs through Drag, which rounds, clamps
 * and reports changes, until the button is released. Rendering and mouse handling share
 * GetTrackRect and KnobWidth, so the drawn knob and the one being dragged agree.
 */
#include "gui/nguihorislidergroup.h"
#include "gfx/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int TextFlags(nGuiTextLabel::Alignment a)
{
    // Left needs no flag of its own.
    int flags = nGfxServer2::TextVCenter | nGfxServer2::TextClip;
    if (a == nGuiTextLabel::Center)
        flags |= nGfxServer2::TextCenter;
    else if (a == nGuiTextLabel::Right)
        flags |= nGfxServer2::TextRight;
    return flags;
}

}  // namespace

// The value text goes through snprintf, so the format may hold only one
// conversion, of an int: anything else would read arguments that are not there.
bool nGuiHoriSliderGroup::IsIntegerFormat(const char* format)
{
    int conversions = 0;
    for (const char* c = format; *c; c++) {
        if (*c != '%')
            continue;
        // "%%" prints a percent sign and takes no argument, so "%d%%" passes with one conversion.
        if (*++c == '%')
            continue;
        // The test of *c is needed because strchr also finds the terminating zero, which would
        // carry the loop past the end.
        while (*c && std::strchr("-+ #0", *c))
            c++;
        while (std::isdigit(static_cast<unsigned char>(*c)))
            c++;
        // Precision, "*" and length modifiers such as "%ld" end up here and are refused. So does a
        // lone "%" at the end, before the outer loop can step past the terminator.
        if (*c != 'd' && *c != 'i')
            return false;
        conversions++;
    }
    return conversions == 1;
}

void nGuiHoriSliderGroup::SetValueFormat(const char* format)
{
    if (!IsIntegerFormat(format)) {
        n_printf("nGuiHoriSliderGroup: bad value format '%s' (one %%d wanted)\n", format);
        return;
    }
    valueFormat = format;
}

nString nGuiHoriSliderGroup::GetValueText() const
{
    // A wide field such as "%200d" is cut to 127 characters by snprintf.
    char text[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof(text), valueFormat.Get(), int(std::lround(value)));
#pragma GCC diagnostic pop
    return nString(text);
}

void nGuiHoriSliderGroup::SetValue(float v)
{
    // The bounds are sorted because the minimum and maximum are set one at a time and may cross
    // for a while; clamp needs them in order.
    value = std::clamp(v, float(std::min(minValue, maxValue)), float(std::max(minValue, maxValue)));
}

nRectangle nGuiHoriSliderGroup::GetTrackRect() const
{
    nRectangle r = GetScreenRect();
    r.v0.x += labelWidth;
    // If label and value leave no room, the track shrinks to zero width instead of turning inside
    // out.
    r.v1.x = std::max(r.v0.x, r.v1.x - valueWidth);
    return r;
}

float nGuiHoriSliderGroup::KnobWidth() const
{
    const float range = float(std::max(0, maxValue - minValue));
    // The knob takes its share of range plus knob: with 0 to 100 and size 10 it covers 10/110 of
    // the track. The floor of 1 prevents a division by zero.
    return GetTrackRect().width() * float(knobSize) / std::max(1.0f, range + float(knobSize));
}

nRectangle nGuiHoriSliderGroup::GetKnobRect() const
{
    const nRectangle track = GetTrackRect();
    const float range = float(maxValue - minValue);
    // An empty or reversed range puts the knob at the left end.
    const float share = range > 0.0f ? (value - float(minValue)) / range : 0.0f;
    const float x = track.v0.x + share * (track.width() - KnobWidth());
    return nRectangle(x, track.v0.y, x + KnobWidth(), track.v1.y);
}

void nGuiHoriSliderGroup::Drag(const vector2& mousePos)
{
    const nRectangle track = GetTrackRect();
    const float free = track.width() - KnobWidth();
    // Half a knob is taken off so that its centre follows the mouse. On a track 0.55 wide with a
    // knob of 0.05, a mouse 0.275 from the left gives 0.25 / 0.5, a share of 0.5 and so 50 on a 0
    // to 100 scale.
    const float share = free > 0.0f ? (mousePos.x - track.v0.x - KnobWidth() * 0.5f) / free : 0.0f;
    const float old = value;
    SetValue(std::round(float(minValue) + std::clamp(share, 0.0f, 1.0f) * float(maxValue - minValue)));
    // Compared after rounding and clamping, so moves within one step put no event.
    if (value != old)
        PutEvent(nGuiEvent::SliderChanged);
}

bool nGuiHoriSliderGroup::OnButtonDown(const vector2& mousePos)
{
    nGuiWidget::OnButtonDown(mousePos);
    // A press on the label or value text starts no drag.
    if (!GetTrackRect().inside(mousePos))
        return false;
    // From here the mouse may leave the track: OnMouseMoved tests only this flag, and Drag clamps
    // the position.
    dragging = true;
    Drag(mousePos);
    return true;
}

bool nGuiHoriSliderGroup::OnMouseMoved(const vector2& mousePos)
{
    bool used = nGuiWidget::OnMouseMoved(mousePos);
    if (!dragging)
        return used;
    Drag(mousePos);
    return true;
}

bool nGuiHoriSliderGroup::OnButtonUp(const vector2& mousePos)
{
    bool used = nGuiWidget::OnButtonUp(mousePos);
    // Ending a drag uses the release wherever the mouse is.
    used |= dragging;
    dragging = false;
    return used;
}

void nGuiHoriSliderGroup::Render()
{
    RenderBrush();
    nGuiServer* gui = nGuiServer::Instance();
    if (gui) {
        const float alpha = GetDrawAlpha();
        const nRectangle r = GetScreenRect();
        const nRectangle track = GetTrackRect();
        vector4 label = labelColor, shown = valueColor;
        label.w *= alpha;
        shown.w *= alpha;
        gui->DrawText(labelText.Get(), font.Get(), nRectangle(r.v0.x, r.v0.y, track.v0.x, r.v1.y), label,
                      TextFlags(labelAlignment));
        // The groove is centred and takes 30% of the track's height, 15% to each side; the knob,
        // drawn after it, takes the full height.
        const float mid = (track.v0.y + track.v1.y) * 0.5f, half = track.height() * 0.15f;
        gui->DrawQuad(nRectangle(track.v0.x, mid - half, track.v1.x, mid + half), vector4(0.3f, 0.3f, 0.3f, 0.8f * alpha));
        gui->DrawQuad(GetKnobRect(), vector4(0.85f, 0.85f, 0.85f, alpha));
        gui->DrawText(GetValueText().Get(), font.Get(), nRectangle(track.v1.x, r.v0.y, r.v1.x, r.v1.y), shown,
                      TextFlags(valueAlignment));
    }
    RenderChildren();
}

bool nguihorislidergroup_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiHoriSliderGroup");
    cl->SetInstanceSize(sizeof(nGuiHoriSliderGroup));
    ks->AddClass("nguiwidget", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

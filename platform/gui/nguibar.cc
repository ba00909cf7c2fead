/*
 * Turns a fill state into a part of the unit square and draws the current brush cut to it, with
 * the children on top.
 */
#include "gui/nguibar.h"
#include "gui/nguiserver.h"
#include "kernel/nlog.h"
#include <algorithm>
#include <cmath>

void nGuiBar::SetFillMode(int mode)
{
    if (mode < LeftToRight || mode > BottomToTop) {
        n_printf("nGuiBar: unknown fill mode %d (0 to 3)\n", mode);
        return;
    }
    fillMode = FillMode(mode);
}

void nGuiBar::SetFillState(float state)
{
    // NaN is caught first because clamp would let it through.
    fillState = std::isnan(state) ? 0.0f : std::clamp(state, 0.0f, 1.0f);
}

nRectangle nGuiBar::GetFilledPart() const
{
    // At 0.25, RightToLeft gives x from 0.75 to 1 and TopToBottom gives y from 0 to 0.25.
    const float f = fillState;
    switch (fillMode) {
    case RightToLeft: return nRectangle(1.0f - f, 0.0f, 1.0f, 1.0f);
    case TopToBottom: return nRectangle(0.0f, 0.0f, 1.0f, f);
    case BottomToTop: return nRectangle(0.0f, 1.0f - f, 1.0f, 1.0f);
    default: return nRectangle(0.0f, 0.0f, f, 1.0f);
    }
}

void nGuiBar::Render()
{
    if (nGuiServer::Instance() && fillState > 0.0f)
        nGuiServer::Instance()->DrawBrush(GetCurrentBrush(), GetScreenRect(), GetDrawAlpha(), GetFilledPart());
    RenderChildren();
}

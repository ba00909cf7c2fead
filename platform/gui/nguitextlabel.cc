/*
 * Draws a text over the label's brush and under its child widgets. The settings kept in the class
 * meet at drawing time: the border shrinks the screen rectangle, the fades scale the colour, and
 * the layout choices become one set of flag bits.
 */
#include "gui/nguitextlabel.h"
#include "gfx/ngfxserver2.h"
#include "gui/nguiserver.h"
#include <cstring>

bool nGuiTextLabel::AlignmentFromName(const char* name, Alignment& out)
{
    // In the order of the Alignment enum, because the index is cast to it: "right" is at 2, which
    // is Right.
    static const char* const names[] = {"left", "center", "right"};
    for (int i = 0; i < 3; i++)
        if (std::strcmp(name, names[i]) == 0) {
            out = Alignment(i);
            return true;
        }
    return false;
}

int nGuiTextLabel::GetTextFlags() const
{
    int flags = alignment == Center ? nGfxServer2::TextCenter : alignment == Right ? nGfxServer2::TextRight : 0;
    if (clipping)
        flags |= nGfxServer2::TextClip;
    if (wordBreak)
        flags |= nGfxServer2::TextWordBreak;
    if (vCenter)
        flags |= nGfxServer2::TextVCenter;
    return flags;
}

void nGuiTextLabel::Render()
{
    RenderBrush();
    RenderText();
    RenderChildren();
}

void nGuiTextLabel::RenderText()
{
    nGuiServer* gui = nGuiServer::Instance();
    if (!gui || text.IsEmpty())
        return;
    nRectangle r = GetScreenRect();
    r.v0 = vector2(r.v0.x + border.x, r.v0.y + border.y);
    r.v1 = vector2(r.v1.x - border.x, r.v1.y - border.y);
    // Fades a copy, so the label's own alpha is not scaled down again each frame.
    vector4 c = color;
    c.w *= GetDrawAlpha();
    gui->DrawText(text.Get(), font.Get(), r, c, GetTextFlags());
}

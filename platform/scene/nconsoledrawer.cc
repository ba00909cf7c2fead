/*
 * Draws the console's text in screen coordinates from 0 to 1, with the watched variables moved
 * below the panel while it is open.
 */
#include "scene/nconsoledrawer.h"
#include "gfx/ngfxserver2.h"

namespace {

const char* const ConsoleFont = "console";

}

void nConsoleDrawer::Draw(const std::vector<nString>& watched, const std::vector<nString>& log, const char* commandLine,
                          bool open)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx || !gfx->IsDisplayOpen())
        return;
    // Added at the first draw, and again if the server has lost the font.
    if (!gfx->HasFont(ConsoleFont))
        gfx->AddFont(ConsoleFont, "DejaVu Sans Mono", 14, false, false);
    const float line = gfx->GetTextHeight(ConsoleFont);
    const vector4 white(1, 1, 1, 1);
    float y = 0.01f;
    if (open) {
        gfx->DrawQuad(nRectangle(0, 0, 1, 0.5f), nRectangle(0, 0, 1, 1), nullptr, vector4(0, 0, 0, 0.7f));
        for (const nString& text : log) {
            gfx->DrawText(text.Get(), ConsoleFont, vector2(0.01f, y), vector4(0.8f, 0.8f, 0.8f, 1));
            y += line;
        }
        // The prompt sits 1.2 lines above the panel's lower edge: a line height of 0.02 puts it at
        // 0.476.
        gfx->DrawText((nString("> ") + commandLine + "_").Get(), ConsoleFont, vector2(0.01f, 0.5f - line * 1.2f), white);
    }
    float wy = open ? 0.52f : 0.01f;
    for (const nString& text : watched) {
        gfx->DrawText(text.Get(), ConsoleFont, vector2(0.01f, wy), vector4(1, 1, 0.4f, 1));
        wy += line;
    }
}

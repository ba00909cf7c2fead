#include "misc/ngfxcondrawer.h"
#include "gfx/ngfxserver2.h"

void nGfxConDrawer::Draw(const std::vector<nString>& watched, const std::vector<nString>& log,
                         const char* commandLine, bool open)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx || !gfx->IsDisplayOpen())
        return;
    const char* font = "default";
    float lineHeight = gfx->GetTextExtent(font, "Ag").y;
    if (lineHeight <= 0.0f)
        lineHeight = 0.03f;
    const vector4 watchColour(1.0f, 1.0f, 0.4f, 1.0f);
    const vector4 logColour(0.85f, 0.85f, 0.85f, 1.0f);
    float y = 0.01f;
    for (const nString& line : watched) {
        gfx->DrawText(line.Get(), font, vector2(0.01f, y), watchColour);
        y += lineHeight;
    }
    if (!open)
        return;
    for (const nString& line : log) {
        gfx->DrawText(line.Get(), font, vector2(0.01f, y), logColour);
        y += lineHeight;
    }
    nString prompt("> ");
    prompt += commandLine;
    gfx->DrawText(prompt.Get(), font, vector2(0.01f, y), watchColour);
}

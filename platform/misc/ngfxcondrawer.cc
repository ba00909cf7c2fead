/*
 * Lays the console out in screen fractions, one text line below the other. Closed, only the
 * watched lines appear, from the watch position; open, a panel is drawn first and the watched
 * lines, log and prompt follow on it from a fixed margin.
 */
#include "misc/ngfxcondrawer.h"
#include "gfx/ngfxserver2.h"

void nGfxConDrawer::Draw(const std::vector<nString>& watched, const vector2& watchPos,
                         const std::vector<nString>& log, const char* commandLine, bool open)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    if (!gfx || !gfx->IsDisplayOpen())
        return;
    const char* font = "default";
    float lineHeight = gfx->GetTextExtent(font, "Ag").y;
    // Without a usable text height the lines would all land on one another.
    if (lineHeight <= 0.0f)
        lineHeight = 0.03f;
    const vector4 watchColour(1.0f, 1.0f, 0.4f, 1.0f);
    const vector4 logColour(0.85f, 0.85f, 0.85f, 1.0f);
    const float margin = 0.01f;
    if (!open) {
        float y = watchPos.y;
        for (const nString& line : watched) {
            gfx->DrawText(line.Get(), font, vector2(watchPos.x, y), watchColour);
            y += lineHeight;
        }
        return;
    }
    // a dark panel under the lines, so they read over any scene
    const float lines = float(watched.size() + log.size() + 1);
    // The extra line counted is the prompt: 3 watched and 16 log lines make 20, at 0.03 each a
    // panel 0.62 high with both margins.
    gfx->DrawQuad(nRectangle(0.0f, 0.0f, 1.0f, 2.0f * margin + lines * lineHeight), nRectangle(0.0f, 0.0f, 1.0f, 1.0f),
                  nullptr, vector4(0.0f, 0.0f, 0.0f, 0.7f));
    float y = margin;
    for (const nString& line : watched) {
        gfx->DrawText(line.Get(), font, vector2(margin, y), watchColour);
        y += lineHeight;
    }
    for (const nString& line : log) {
        gfx->DrawText(line.Get(), font, vector2(margin, y), logColour);
        y += lineHeight;
    }
    nString prompt("> ");
    prompt += commandLine;
    gfx->DrawText(prompt.Get(), font, vector2(margin, y), watchColour);
}

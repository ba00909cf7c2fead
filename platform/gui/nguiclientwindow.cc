/*
 * Draws a window in layers: its own brush, the title brush, the title text and last the children,
 * so that children cover the title line. The title line is measured anew at each draw, so a
 * changed skin, font or brush takes effect without a separate update.
 */
#include "gui/nguiclientwindow.h"
#include "gfx/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"

nRectangle nGuiClientWindow::GetTitleRect()
{
    nGuiServer* gui = nGuiServer::Instance();
    nGuiSkin* skin = gui->GetSkin();
    const char* font = skin ? skin->GetWindowFont() : "default";
    // The height comes from the brush if one is named, even when the title text is taller;
    // TextClip then cuts the text to the line.
    float height = titleBrush.IsEmpty() ? gui->GetTextHeight(font) : gui->GetBrushSize(titleBrush.Get()).y;
    nRectangle r = GetScreenRect();
    r.v1.y = r.v0.y + height;
    return r;
}

void nGuiClientWindow::Render()
{
    RenderBrush();
    nGuiServer* gui = nGuiServer::Instance();
    if (gui && (!titleBrush.IsEmpty() || !title.IsEmpty())) {
        const nRectangle line = GetTitleRect();
        const float alpha = GetDrawAlpha();
        gui->DrawBrush(titleBrush.Get(), line, alpha);
        nGuiSkin* skin = gui->GetSkin();
        vector4 color = skin ? skin->GetTitleTextColor() : vector4(1.0f, 1.0f, 1.0f, 1.0f);
        // The colour is a local copy, so fading the window does not change the skin's colour.
        color.w *= alpha;
        gui->DrawText(title.Get(), skin ? skin->GetWindowFont() : "default", line, color,
                      nGfxServer2::TextCenter | nGfxServer2::TextVCenter | nGfxServer2::TextClip);
    }
    RenderChildren();
}

bool nguiclientwindow_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiClientWindow");
    cl->SetInstanceSize(sizeof(nGuiClientWindow));
    ks->AddClass("nguiwindow", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

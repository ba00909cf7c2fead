/*
 * Keeps a skin's brushes by name and owns them.
 */
#include "gui/nguiskin.h"

nGuiBrush* nGuiSkin::AddBrush(const char* name, const char* texture, int x, int y, int w, int h, const vector4& color)
{
    std::unique_ptr<nGuiBrush>& brush = brushes[name];
    if (!brush)
        brush = std::make_unique<nGuiBrush>(name);
    // A known name is redefined in place, so pointers handed out earlier stay valid.
    brush->Define(texture, x, y, w, h, color);
    return brush.get();
}

nGuiBrush* nGuiSkin::FindBrush(const char* name) const
{
    auto it = brushes.find(name ? name : "");
    return it == brushes.end() ? nullptr : it->second.get();
}

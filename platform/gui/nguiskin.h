#ifndef N_GUISKIN_H
#define N_GUISKIN_H
// A GUI skin: brushes by name, the title text and text colours and the
// window font.
#include "gui/nguibrush.h"
#include "kernel/nroot.h"
#include "kernel/nstring.h"
#include "math/vector4.h"
#include <map>
#include <memory>
#include <string>

class nGuiSkin : public nRoot
{
public:
    // x, y, w, h: the brush's rectangle in texels of the texture.
    nGuiBrush* AddBrush(const char* name, const char* texture, int x, int y, int w, int h, const vector4& color);
    // Null when the skin has no brush of that name.
    nGuiBrush* FindBrush(const char* name) const;

    void SetTitleTextColor(const vector4& c) { titleTextColor = c; }
    const vector4& GetTitleTextColor() const { return titleTextColor; }
    void SetTextColor(const vector4& c) { textColor = c; }
    const vector4& GetTextColor() const { return textColor; }
    void SetWindowFont(const char* font) { windowFont = font; }
    const char* GetWindowFont() const { return windowFont.Get(); }

private:
    std::map<std::string, std::unique_ptr<nGuiBrush>> brushes;
    vector4 titleTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
    nString windowFont{"default"};
};

#endif

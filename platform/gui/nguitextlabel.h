#ifndef N_GUITEXTLABEL_H
#define N_GUITEXTLABEL_H
// A label with a text drawn over its brush in a named font and colour.
#include "gui/nguilabel.h"
#include "math/vector4.h"

class nGuiTextLabel : public nGuiLabel
{
public:
    enum Alignment { Left, Center, Right };

    virtual void SetText(const char* t) { text = t; }
    const char* GetText() const { return text.Get(); }
    void SetFont(const char* f) { font = f; }
    const char* GetFont() const { return font.Get(); }
    void SetColor(const vector4& c) { color = c; }
    const vector4& GetColor() const { return color; }
    void SetAlignment(Alignment a) { alignment = a; }
    Alignment GetAlignment() const { return alignment; }
    // Cut the text at the widget's rectangle.
    void SetClipping(bool b) { clipping = b; }
    bool GetClipping() const { return clipping; }
    // Break long lines at spaces to the widget's width.
    void SetWordBreak(bool b) { wordBreak = b; }
    bool GetWordBreak() const { return wordBreak; }
    void SetVCenter(bool b) { vCenter = b; }
    bool GetVCenter() const { return vCenter; }
    // The text's inset from the rectangle's edges, in screen fractions.
    void SetBorder(const vector2& b) { border = b; }
    const vector2& GetBorder() const { return border; }

    // Reads "left", "center" or "right"; false for another word.
    static bool AlignmentFromName(const char* name, Alignment& out);
    // The graphics server's text flags of these settings.
    int GetTextFlags() const;

    void Render() override;

protected:
    void RenderText();

private:
    nString text;
    nString font{"default"};
    vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Alignment alignment = Left;
    bool clipping = true;
    bool wordBreak = false;
    bool vCenter = false;
    vector2 border{0.0f, 0.0f};
};

#endif

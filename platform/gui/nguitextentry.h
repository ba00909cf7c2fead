#ifndef N_GUITEXTENTRY_H
#define N_GUITEXTENTRY_H
// A one-line text field. While active it takes typed characters at its
// cursor and the editing keys (backspace, delete, left, right, home, end),
// draws its pressed brush and the cursor brush; a click on it activates it.
#include "gui/nguitextlabel.h"
#include <string>

class nGuiTextEntry : public nGuiTextLabel
{
public:
    nGuiTextEntry();

    // Sets the text and puts the cursor at its end.
    void SetText(const char* t) override;
    void SetCursorBrush(const char* name) { cursorBrush = name; }
    const char* GetCursorBrush() const { return cursorBrush.Get(); }
    // Activating puts the cursor at the end of the text.
    void SetActive(bool b);
    bool IsActive() const { return active; }
    // The cursor as a byte offset into the text, always between characters.
    int GetCursor() const { return int(cursor); }
    // Typing stops at this many bytes of text; 0: no limit.
    void SetMaxLength(int n) { maxLength = n; }
    // Shown dimmed while the text is empty; it is never part of the text.
    void SetPlaceholder(const char* t) { placeholder = t ? t : ""; }
    const char* GetPlaceholder() const { return placeholder.Get(); }

    const char* GetCurrentBrush() const override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnKeyDown(int key) override;
    void OnChar(const char* text) override;
    void Render() override;

private:
    // Byte offsets of the neighbouring characters in UTF-8.
    size_t PrevChar(size_t pos) const;
    size_t NextChar(size_t pos) const;
    void Store(const std::string& t);
    void RenderCursor();
    void RenderPlaceholder();

    std::string edit;
    size_t cursor = 0;
    bool active = false;
    int maxLength = 0;
    nString cursorBrush;
    nString placeholder;
};

#endif

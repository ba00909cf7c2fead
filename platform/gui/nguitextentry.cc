/*
 * Edits one line of UTF-8 text at a byte cursor. Keys and typed characters change a copy of the
 * text, set the cursor and hand the copy to Store, which updates both the edit buffer and the
 * label that draws it. The cursor must stay on a character boundary within the text, which
 * PrevChar and NextChar see to. Editing happens just while the entry is active.
 */
#include "gui/nguitextentry.h"
#include "gui/nguiserver.h"
#include "input/nkeynames.h"
#include "kernel/nkernelserver.h"

namespace {

bool IsContinuation(unsigned char c)
{
    // UTF-8 bytes after the first of a character have the form 10xxxxxx.
    return (c & 0xC0) == 0x80;
}

}  // namespace

nGuiTextEntry::nGuiTextEntry()
{
    SetVCenter(true);
    SetBorder(vector2(0.005f, 0.0f));
}

void nGuiTextEntry::Store(const std::string& t)
{
    edit = t;
    // Names the base class, because this class's SetText calls Store and would recurse.
    nGuiTextLabel::SetText(edit.c_str());
}

void nGuiTextEntry::SetText(const char* t)
{
    Store(t ? t : "");
    // The old position may lie beyond the new text or inside a character.
    cursor = edit.size();
}

void nGuiTextEntry::SetActive(bool b)
{
    // Activating an entry that is already active, as a second click does, leaves the cursor where
    // it is.
    if (b && !active)
        cursor = edit.size();
    active = b;
}

size_t nGuiTextEntry::PrevChar(size_t pos) const
{
    // In "aé", bytes 61 C3 A9, position 3 steps over A9 and stops at C3, position 1.
    while (pos > 0 && IsContinuation(static_cast<unsigned char>(edit[--pos])))
        ;
    return pos;
}

size_t nGuiTextEntry::NextChar(size_t pos) const
{
    // At the end this reads edit[size()], which std::string defines as a zero character; that is
    // no continuation byte, so the loop stops.
    while (pos < edit.size() && IsContinuation(static_cast<unsigned char>(edit[++pos])))
        ;
    return std::min(pos, edit.size());
}

const char* nGuiTextEntry::GetCurrentBrush() const
{
    // The pressed brush marks the entry that is being edited.
    if (active && IsEnabled() && *GetPressedBrush())
        return GetPressedBrush();
    return nGuiTextLabel::GetCurrentBrush();
}

bool nGuiTextEntry::OnButtonDown(const vector2& mousePos)
{
    nGuiTextLabel::OnButtonDown(mousePos);
    SetActive(true);
    return true;
}

bool nGuiTextEntry::OnKeyDown(int key)
{
    bool used = nGuiTextLabel::OnKeyDown(key);
    if (!active)
        return used;
    static const int backspace = nKeyNames::GetKey("backspace"), del = nKeyNames::GetKey("delete"),
                     left = nKeyNames::GetKey("left"), right = nKeyNames::GetKey("right"),
                     home = nKeyNames::GetKey("home"), end = nKeyNames::GetKey("end");
    std::string t = edit;
    // Backspace at the start and delete at the end match no branch and count as unused, like other
    // keys.
    if (key == backspace && cursor > 0) {
        size_t from = PrevChar(cursor);
        t.erase(from, cursor - from);
        cursor = from;
    } else if (key == del && cursor < edit.size()) {
        t.erase(cursor, NextChar(cursor) - cursor);
    } else if (key == left) {
        cursor = PrevChar(cursor);
    } else if (key == right) {
        cursor = NextChar(cursor);
    } else if (key == home) {
        cursor = 0;
    } else if (key == end) {
        cursor = edit.size();
    } else {
        return used;
    }
    // Store and not SetText, which would move the cursor to the end.
    Store(t);
    return true;
}

// Control characters are dropped: a description must not carry line ends.
void nGuiTextEntry::OnChar(const char* text)
{
    nGuiTextLabel::OnChar(text);
    if (!active || !text)
        return;
    std::string typed;
    // The cast matters: where char is signed, UTF-8 bytes from 0x80 up are negative and would be
    // dropped as control characters.
    for (const char* c = text; *c; c++)
        if (static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7f)
            typed += *c;
    // The limit counts bytes, and input that does not fit is dropped whole: with a limit of 10 and
    // 9 bytes present, a two-byte "é" is refused. Zero or less means no limit.
    if (maxLength > 0 && edit.size() + typed.size() > size_t(maxLength))
        return;
    std::string t = edit;
    t.insert(cursor, typed);
    cursor += typed.size();
    Store(t);
}

void nGuiTextEntry::Render()
{
    RenderBrush();
    if (edit.empty())
        RenderPlaceholder();
    else
        RenderText();
    // After the text, so the caret lies on top of it.
    if (active)
        RenderCursor();
    RenderChildren();
}

void nGuiTextEntry::RenderPlaceholder()
{
    nGuiServer* gui = nGuiServer::Instance();
    if (!gui || placeholder.IsEmpty())
        return;
    nRectangle r = GetScreenRect();
    r.v0 = vector2(r.v0.x + GetBorder().x, r.v0.y + GetBorder().y);
    r.v1 = vector2(r.v1.x - GetBorder().x, r.v1.y - GetBorder().y);
    vector4 c = GetColor();
    // Half the text's opacity sets the placeholder apart from real input.
    c.w *= GetDrawAlpha() * 0.5f;
    gui->DrawText(placeholder.Get(), GetFont(), r, c, GetTextFlags());
}

void nGuiTextEntry::RenderCursor()
{
    nGuiServer* gui = nGuiServer::Instance();
    if (!gui)
        return;
    const nRectangle r = GetScreenRect();
    const float textWidth = gui->GetTextExtent(GetFont(), edit.c_str()).x;
    // Measuring the text before the cursor gives the caret's offset from the start of the text.
    const float before = gui->GetTextExtent(GetFont(), edit.substr(0, cursor).c_str()).x;
    const float inner = r.width() - 2.0f * GetBorder().x;
    float x = r.v0.x + GetBorder().x;
    // The shift follows the label's alignment: with 0.3 of inner width and text 0.1 wide, centring
    // moves the start by 0.1.
    if (GetAlignment() == Center)
        x += (inner - textWidth) * 0.5f;
    else if (GetAlignment() == Right)
        x += inner - textWidth;
    x += before;
    const float height = gui->GetTextHeight(GetFont());
    const float y = r.v0.y + (r.height() - height) * 0.5f;
    const float width = *cursorBrush.Get() ? gui->GetBrushSize(cursorBrush.Get()).x : 0.002f;
    // The minimum width keeps the caret visible when the brush is unknown and its size comes back
    // as zero.
    const nRectangle caret(x, y, x + std::max(width, 0.002f), y + height);
    vector4 color = GetColor();
    color.w *= GetDrawAlpha();
    if (*cursorBrush.Get())
        gui->DrawBrush(cursorBrush.Get(), caret, GetDrawAlpha());
    else
        gui->DrawQuad(caret, color);
}

bool nguitextentry_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiTextEntry");
    cl->SetInstanceSize(sizeof(nGuiTextEntry));
    ks->AddClass("nguitextlabel", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

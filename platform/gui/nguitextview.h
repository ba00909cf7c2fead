#ifndef N_GUITEXTVIEW_H
#define N_GUITEXTVIEW_H
// A list of coloured text lines. Long lines break at spaces to the view's
// width less a scroll strip, as if a scroll bar were always shown, so the
// breaks do not move when the list grows; the view draws no scroll bar of
// its own and scrolls by the wheel or by its owner. Line numbers, the first
// visible line and the selection count appended lines, not broken rows.
// With selection on, a click selects a line and a double click puts
// SelectionDblClicked with the view as sender.
#include "gui/nguiwidget.h"
#include "math/vector4.h"
#include <vector>

class nGuiTextView : public nGuiWidget
{
public:
    // The width kept free for a scroll bar, in screen fractions.
    static constexpr float ScrollStripWidth = 0.02f;
    // Two clicks on one line within this many seconds are a double click.
    static constexpr double DoubleClickTime = 0.5;

    void SetFont(const char* f) { font = f; rowsValid = false; }
    const char* GetFont() const { return font.Get(); }
    void SetTextColor(const vector4& c) { textColor = c; }
    const vector4& GetTextColor() const { return textColor; }

    // Empties the list; the first line becomes the first visible and selected one.
    void Clear();
    // In the text colour.
    void AppendLine(const char* text);
    void AppendColoredLine(const char* text, const vector4& color);
    int GetNumLines() const { return int(lines.size()); }
    const char* GetLine(int i) const { return lines[size_t(i)].text.Get(); }

    // Brings the first visible line into the range the list allows now.
    void UpdateScrollBar();
    void ScrollDown(int n) { SetFirstVisibleLine(firstVisible + n); }
    void ScrollUp(int n) { SetFirstVisibleLine(firstVisible - n); }
    // Clamped so that the view is as full as the lines allow.
    void SetFirstVisibleLine(int line);
    int GetFirstVisibleLine() const { return firstVisible; }
    // The largest first visible line: the one from which the last line just fits.
    int GetMaxFirstVisibleLine();

    void SetSelectionEnabled(bool b) { selectionEnabled = b; }
    bool GetSelectionEnabled() const { return selectionEnabled; }
    void SetSelectionBrush(const char* name) { selectionBrush = name; }
    const char* GetSelectionBrush() const { return selectionBrush.Get(); }
    // Clamped to the lines; 0 while the list is empty.
    void SetSelectionIndex(int i);
    int GetSelectionIndex() const { return selection; }
    // The line at a screen position, or -1.
    int LineAt(const vector2& mousePos);

    void SetRect(const nRectangle& r) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnMouseWheel(const vector2& mousePos, float notches) override;
    void Render() override;

private:
    struct Line
    {
        nString text;
        vector4 color;
        std::vector<nString> rows;
    };

    // Breaks every line to the current width when that or the font changed.
    void BreakRows();
    std::vector<nString> BreakLine(const char* text, float width);
    int VisibleRows();

    nString font{"default"};
    vector4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Line> lines;
    bool rowsValid = false;
    int firstVisible = 0;
    bool selectionEnabled = false;
    nString selectionBrush;
    int selection = 0;
    int lastClickLine = -1;
    double lastClickTime = 0.0;
};

#endif

/*
 * Keeps appended lines together with the rows they break into, and scrolls, selects and draws by
 * line. Changes to the text, width or font only mark the rows as stale; the methods that need rows
 * call BreakRows first, which measures them again. Scrolling goes through SetFirstVisibleLine,
 * which holds the first line within the range the rows allow.
 */
#include "gui/nguitextview.h"
#include "gfx/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include <algorithm>
#include <cmath>
#include <string>

void nGuiTextView::Clear()
{
    lines.clear();
    firstVisible = 0;
    selection = 0;
    // Forgotten so that a click before the clearing and one after it cannot make a double click.
    lastClickLine = -1;
}

void nGuiTextView::AppendLine(const char* text)
{
    AppendColoredLine(text, textColor);
}

void nGuiTextView::AppendColoredLine(const char* text, const vector4& color)
{
    lines.push_back(Line{nString(text), color, {}});
    rowsValid = false;
}

void nGuiTextView::SetRect(const nRectangle& r)
{
    // Compared before the base stores the new rectangle. Moving the view or changing its height
    // leaves the breaks valid, as they depend on the width alone.
    if (r.width() != GetRect().width())
        rowsValid = false;
    nGuiWidget::SetRect(r);
}

std::vector<nString> nGuiTextView::BreakLine(const char* text, float width)
{
    nGuiServer* gui = nGuiServer::Instance();
    std::vector<nString> rows;
    std::string row, word;
    const std::string all = text;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(' ', start);
        word = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = row.empty() ? word : row + " " + word;
        // A word that would make the row too wide starts the next one. An empty row takes its word
        // unmeasured, so a word wider than the view gets a row of its own and is clipped when
        // drawn. Without a GUI server nothing is measured and the text stays one row.
        if (!row.empty() && gui && gui->GetTextExtent(font.Get(), candidate.c_str()).x > width) {
            rows.emplace_back(row.c_str());
            row = word;
        } else {
            row = candidate;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Runs for an empty text too, so each broken line has at least one row and an empty line still
    // takes up height.
    rows.emplace_back(row.c_str());
    return rows;
}

void nGuiTextView::BreakRows()
{
    if (rowsValid)
        return;
    const float width = GetRect().width() - ScrollStripWidth;
    for (Line& line : lines)
        line.rows = BreakLine(line.text.Get(), width);
    rowsValid = true;
}

int nGuiTextView::VisibleRows()
{
    nGuiServer* gui = nGuiServer::Instance();
    const float lineHeight = gui ? gui->GetTextHeight(font.Get()) : 0.0f;
    if (lineHeight <= 0.0f)
        return 1;
    // The small addition keeps a quotient rounded to just under a whole number from losing a row:
    // 2.99995 counts as 3. A view lower than one text line still counts one row.
    return std::max(1, int(std::floor(GetRect().height() / lineHeight + 1e-4f)));
}

int nGuiTextView::GetMaxFirstVisibleLine()
{
    BreakRows();
    int rows = 0;
    const int visible = VisibleRows();
    // Adds up rows from the last line backwards until they exceed the view. With 5 visible rows
    // and lines of 1, 1, 3 and 2 rows, the sums are 2, 5 and 6; the line at index 1 is too much,
    // so the result is 2.
    for (int i = GetNumLines() - 1; i >= 0; i--) {
        rows += int(lines[size_t(i)].rows.size());
        // When the last line alone is taller than the view, i + 1 would lie past the end, so the
        // last line is returned.
        if (rows > visible)
            return std::min(i + 1, GetNumLines() - 1);
    }
    return 0;
}

void nGuiTextView::SetFirstVisibleLine(int line)
{
    firstVisible = std::clamp(line, 0, GetMaxFirstVisibleLine());
}

// Fonts may have been made again (after the display reopened), so the
// breaks are measured anew.
void nGuiTextView::UpdateScrollBar()
{
    rowsValid = false;
    SetFirstVisibleLine(firstVisible);
}

void nGuiTextView::SetSelectionIndex(int i)
{
    selection = lines.empty() ? 0 : std::clamp(i, 0, GetNumLines() - 1);
}

int nGuiTextView::LineAt(const vector2& mousePos)
{
    nGuiServer* gui = nGuiServer::Instance();
    const nRectangle r = GetScreenRect();
    if (!gui || !r.inside(mousePos))
        return -1;
    BreakRows();
    const float lineHeight = gui->GetTextHeight(font.Get());
    float y = r.v0.y;
    for (int i = firstVisible; i < GetNumLines(); i++) {
        // y becomes the bottom edge of line i, all its rows included, so a click on any row of a
        // broken line finds that line.
        y += lineHeight * float(lines[size_t(i)].rows.size());
        if (mousePos.y < y)
            return i;
    }
    return -1;
}

bool nGuiTextView::OnButtonDown(const vector2& mousePos)
{
    bool used = nGuiWidget::OnButtonDown(mousePos);
    const int line = selectionEnabled ? LineAt(mousePos) : -1;
    if (line < 0)
        return used;
    // The server needs no check here, since LineAt gives -1 without one.
    const double now = nGuiServer::Instance()->GetTime();
    // The last test matters if the clock was set back: the difference is then negative and would
    // pass as a short interval.
    const bool doubleClick = line == lastClickLine && now - lastClickTime <= DoubleClickTime && now >= lastClickTime;
    selection = line;
    // A double click uses up both clicks. Clicks on one line at 10.0, 10.3 and 10.5 seconds give
    // one double click, and the third starts a new pair.
    lastClickLine = doubleClick ? -1 : line;
    lastClickTime = now;
    if (doubleClick)
        PutEvent(nGuiEvent::SelectionDblClicked);
    return true;
}

bool nGuiTextView::OnMouseWheel(const vector2& mousePos, float notches)
{
    nGuiWidget::OnMouseWheel(mousePos, notches);
    ScrollUp(int(std::lround(notches)));
    return true;
}

void nGuiTextView::Render()
{
    RenderBrush();
    nGuiServer* gui = nGuiServer::Instance();
    if (gui) {
        BreakRows();
        const nRectangle r = GetScreenRect();
        const float lineHeight = gui->GetTextHeight(font.Get());
        const float alpha = GetDrawAlpha();
        float y = r.v0.y;
        for (int i = firstVisible; i < GetNumLines() && y + lineHeight <= r.v1.y + 1e-4f; i++) {
            const Line& line = lines[size_t(i)];
            // The selection covers all rows of its line but is cut at the view's bottom, where the
            // line may be shown in part.
            const float height = std::min(lineHeight * float(line.rows.size()), r.v1.y - y);
            if (selectionEnabled && i == selection)
                gui->DrawBrush(selectionBrush.Get(), nRectangle(r.v0.x, y, r.v1.x, y + height), alpha);
            vector4 color = line.color;
            color.w *= alpha;
            for (const nString& row : line.rows) {
                // Leaves y where it is, so the outer loop's test, which is the same, fails as well
                // and drawing ends.
                if (y + lineHeight > r.v1.y + 1e-4f)
                    break;
                gui->DrawText(row.Get(), font.Get(), nRectangle(r.v0.x, y, r.v1.x - ScrollStripWidth, y + lineHeight),
                              color, nGfxServer2::TextClip);
                y += lineHeight;
            }
        }
    }
    RenderChildren();
}

bool nguitextview_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiTextView");
    cl->SetInstanceSize(sizeof(nGuiTextView));
    ks->AddClass("nguiwidget", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

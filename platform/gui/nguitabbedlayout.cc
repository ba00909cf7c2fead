/*
 * Keeps a row of tab buttons and their pages in step. Changes to the number of tabs, the font, the
 * brushes or the rectangle end in Arrange, which places buttons and pages; SetActiveTab restyles
 * the buttons and shows one page. A click is caught in OnButtonUp before the buttons themselves
 * handle it.
 */
#include "gui/nguitabbedlayout.h"
#include "gui/nguiserver.h"
#include "kernel/nkernelserver.h"
#include <algorithm>

void nGuiTabbedLayout::SetNumTabs(int n)
{
    n = std::max(0, n);
    nKernelServer* ks = nKernelServer::Instance();
    while (GetNumTabs() > n) {
        // Tabs go from the end, so the remaining names "tab0", "page0" and so on still match their
        // indexes. A button or page that died by other means is skipped.
        Tab& last = tabs.back();
        if (last.button.isvalid())
            last.button->Release();
        if (last.page.isvalid())
            last.page->Release();
        tabs.pop_back();
    }
    while (GetNumTabs() < n) {
        const int i = GetNumTabs();
        nString base = GetFullName();
        auto* button = static_cast<nGuiTextButton*>(ks->New("nguitextbutton", (base + nString::Printf("/tab%d", i)).Get()));
        auto* page = static_cast<nGuiFormLayout*>(ks->New("nguiformlayout", (base + nString::Printf("/page%d", i)).Get()));
        // Replaces the ButtonUp event that the text button's constructor sets.
        button->SetClickEvent(nGuiEvent::Action);
        tabs.push_back(Tab{nRef<nGuiTextButton>(button), nRef<nGuiFormLayout>(page)});
    }
    // Brings the active index back into range, and styles the new buttons and hides the new pages.
    // Going from three tabs to two with tab 2 active makes tab 1 active.
    SetActiveTab(activeTab);
    Arrange();
}

void nGuiTabbedLayout::SetActiveTab(int i)
{
    // An index out of range is clamped, not refused: with three tabs, 7 selects tab 2 and -1
    // selects tab 0.
    activeTab = tabs.empty() ? 0 : std::clamp(i, 0, GetNumTabs() - 1);
    for (int t = 0; t < GetNumTabs(); t++) {
        StyleButton(t);
        if (!tabs[size_t(t)].page.isvalid())
            continue;
        if (t == activeTab)
            tabs[size_t(t)].page->Show();
        else
            tabs[size_t(t)].page->Hide();
    }
}

nGuiTextButton* nGuiTabbedLayout::GetTabButton(int i) const
{
    return i >= 0 && i < GetNumTabs() ? tabs[size_t(i)].button.get_unsafe() : nullptr;
}

nGuiFormLayout* nGuiTabbedLayout::GetPage(int i) const
{
    return i >= 0 && i < GetNumTabs() ? tabs[size_t(i)].page.get_unsafe() : nullptr;
}

void nGuiTabbedLayout::SetTabText(int i, const char* text)
{
    if (nGuiTextButton* button = GetTabButton(i))
        button->SetText(text);
}

void nGuiTabbedLayout::SetTabFont(const char* font)
{
    tabFont = font;
    for (int t = 0; t < GetNumTabs(); t++)
        StyleButton(t);
    Arrange();
}

void nGuiTabbedLayout::SetTabBrushes(const char* normal, const char* highlight, const char* pressed)
{
    normalBrush = normal;
    highlightBrush = highlight;
    pressedBrush = pressed;
    for (int t = 0; t < GetNumTabs(); t++)
        StyleButton(t);
    Arrange();
}

void nGuiTabbedLayout::StyleButton(int i)
{
    nGuiTextButton* button = GetTabButton(i);
    if (!button)
        return;
    button->SetFont(tabFont.Get());
    button->SetVCenter(true);
    // The active tab looks pressed at rest, provided there is a pressed brush; otherwise it draws
    // the normal one.
    button->SetDefaultBrush(i == activeTab && !pressedBrush.IsEmpty() ? pressedBrush.Get() : normalBrush.Get());
    button->SetHighlightBrush(highlightBrush.Get());
    button->SetPressedBrush(pressedBrush.Get());
    // without a pressed brush the open tab is the one whose title is not dimmed
    if (pressedBrush.IsEmpty())
        button->SetColor(vector4(1.0f, 1.0f, 1.0f, i == activeTab ? 1.0f : 0.5f));
}

void nGuiTabbedLayout::SetRect(const nRectangle& r)
{
    nGuiWidget::SetRect(r);
    Arrange();
}

// The buttons share the top row evenly; the row is a line and a half of the
// tab font high, or the normal brush's height when that is more.
void nGuiTabbedLayout::Arrange()
{
    nGuiServer* gui = nGuiServer::Instance();
    if (!gui || tabs.empty())
        return;
    const float w = GetRect().width(), h = GetRect().height();
    // A text height of 0.02 gives a row of 0.03; a normal brush 24 texels high measures 24 / 768 =
    // 0.03125 and would win.
    float row = gui->GetTextHeight(tabFont.Get()) * 1.5f;
    if (!normalBrush.IsEmpty())
        row = std::max(row, gui->GetBrushSize(normalBrush.Get()).y);
    // In a layout lower than the row, the buttons take all the height and the pages get none.
    row = std::min(row, h);
    // A width of 0.8 with four tabs gives steps of 0.2, so tab 1 spans 0.2 to 0.4.
    const float step = w / float(GetNumTabs());
    for (int t = 0; t < GetNumTabs(); t++) {
        if (nGuiTextButton* button = GetTabButton(t))
            button->SetRect(nRectangle(step * float(t), 0.0f, step * float(t + 1), row));
        if (nGuiFormLayout* page = GetPage(t))
            page->SetRect(nRectangle(0.0f, row, w, h));
    }
}

// The tab switches before the buttons put their events, so listeners see
// the new tab active.
bool nGuiTabbedLayout::OnButtonUp(const vector2& mousePos)
{
    for (int t = 0; t < GetNumTabs(); t++) {
        nGuiTextButton* button = GetTabButton(t);
        // Both tests are needed: a press begun elsewhere, or one released outside the button, must
        // not switch tabs.
        if (button && button->IsPressed() && button->Inside(mousePos))
            SetActiveTab(t);
    }
    return nGuiWidget::OnButtonUp(mousePos);
}

bool nguitabbedlayout_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nGuiTabbedLayout");
    cl->SetInstanceSize(sizeof(nGuiTabbedLayout));
    ks->AddClass("nguiwidget", cl);
    cl->BeginCmds();
    cl->EndCmds();
    return true;
}

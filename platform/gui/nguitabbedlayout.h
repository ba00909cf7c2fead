#ifndef N_GUITABBEDLAYOUT_H
#define N_GUITABBEDLAYOUT_H
// Tabs: a row of tab buttons ("tab0", "tab1", ...) across the top and one
// form layout page ("page0", ...) per tab below them, of which only the
// active tab's is shown. A click on a tab button makes its tab active and
// puts Action with the tab button as sender.
#include "gui/nguiformlayout.h"
#include "gui/nguitextbutton.h"
#include <vector>

class nGuiTabbedLayout : public nGuiWidget
{
public:
    // Makes or removes tabs at the end; the active tab stays in range.
    void SetNumTabs(int n);
    int GetNumTabs() const { return int(tabs.size()); }
    void SetActiveTab(int i);
    int GetActiveTab() const { return activeTab; }
    nGuiTextButton* GetTabButton(int i) const;
    nGuiFormLayout* GetPage(int i) const;
    void SetTabText(int i, const char* text);
    // For every tab button, those made later too.
    void SetTabFont(const char* font);
    // The active tab's button draws the pressed brush as its normal one.
    void SetTabBrushes(const char* normal, const char* highlight, const char* pressed);

    void SetRect(const nRectangle& r) override;
    bool OnButtonUp(const vector2& mousePos) override;

private:
    struct Tab
    {
        nRef<nGuiTextButton> button;
        nRef<nGuiFormLayout> page;
    };
    void Arrange();
    void StyleButton(int i);

    std::vector<Tab> tabs;
    int activeTab = 0;
    nString tabFont{"default"};
    nString normalBrush, highlightBrush, pressedBrush;
};

#endif

#ifndef ZRV_GUI_MENU_H
#define ZRV_GUI_MENU_H
// The full-screen start menu: new game, load, settings, credits and quit
// stacked along the right edge. The label of the entry under the mouse
// slides 31 pixels to the left with a sound.
#include "gui/nguiwindow.h"

class nGuiButton;
class nGuiFormLayout;
class nGuiLabel;
class nGuiTextLabel;

class ZRV_GUI_Menu : public nGuiWindow
{
public:
    ZRV_GUI_Menu();

    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const nGuiEvent& event) override;
    void Enable() override;

    // The label that has slid left; null when the mouse is over no entry.
    nGuiTextLabel* getHoveredLabel() const;

private:
    enum Entry { NEW, LOAD, SETTINGS, CREDITS, QUIT, ENTRIES };
    struct HoverEntry
    {
        nRef<nGuiButton> button;
        nRef<nGuiTextLabel> label;
    };

    nGuiLabel* newPicture(const char* name, const char* brush, const vector2& size);
    // The entry's button and label below the widget above.
    void newEntry(int entry, nGuiWidget* above);
    void fixLogoSizes();
    void updateHover();
    void click(int entry);
    // Game input again and the menu closing.
    void leave();

    nRef<nGuiFormLayout> m_ref_layout;
    nRef<nGuiLabel> m_ref_top;
    nRef<nGuiLabel> m_ref_bottom;
    nRef<nGuiLabel> m_ref_logo;
    HoverEntry m_entries[ENTRIES];
    nRef<nGuiTextLabel> m_ref_hovered;
    nRef<nGuiWindow> m_ref_child;
    bool m_b_hover_dirty = true;
};

bool zrvguimenu_init(nClass* cl, nKernelServer* ks);

#endif

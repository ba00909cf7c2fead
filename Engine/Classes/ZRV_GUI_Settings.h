#ifndef ZRV_GUI_SETTINGS_H
#define ZRV_GUI_SETTINGS_H
// Edits the game's settings in three tabs: graphics (resolution, depth and
// shadows stepped by arrows), audio (volume sliders that take effect at
// once) and controls (localized actions with their keys; a double click
// rebinds one). OK applies and writes the settings, Cancel reloads them
// from the settings file, Reset loads the template.
#include "ZRV_GUI_ClientWindow.h"
#include "ZRV_DT_StringPair.h"
#include "math/vector4.h"
#include <utility>
#include <vector>

class nGuiButton;
class nGuiHoriSliderGroup;
class nGuiTabbedLayout;
class nGuiTextButton;
class nGuiTextView;
class ZRV_GUI_SetControlBox;
class ZRV_Settings;

class ZRV_GUI_Settings : public ZRV_GUI_ClientWindow
{
public:
    ZRV_GUI_Settings();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const nGuiEvent& event) override;

    // Width and height of each resolution the display offers, once each.
    const std::vector<std::pair<int, int>>& getDisplayModes() const { return m_arr_modes; }

private:
    void cancel();
    enum Row { RESOLUTION, DEPTH, SHADOWS, ROWS };
    enum Tab { GRAPHICS, AUDIO, CONTROLS, TABS };
    enum { SLIDERS = 3 };
    struct GraphicsRow
    {
        nRef<nGuiTextLabel> name;
        nRef<nGuiButton> prev;
        nRef<nGuiTextLabel> value;
        nRef<nGuiButton> next;
    };

    void buildButtons();
    void buildTabs();
    void buildGraphicsPage();
    void buildAudioPage();
    void buildControlsPage();
    nGuiTextLabel* newLabel(nRoot* parent, const char* name, const char* textId, float width, float height);
    nGuiButton* newArrow(nRoot* parent, const char* name, const char* brushes);
    nGuiTextView* newList(nRoot* parent, const char* name, const vector4& color);

    void layOutTab(int tab);
    void collectDisplayModes();
    void updateGraphicsTab();
    void updateAudioTab();
    void fillControls();
    void setModeText();

    void onButton(const nGuiEvent& event);
    void onArrow(int row, int step);
    void openControlBox();
    void ok();

    nRef<nGuiTabbedLayout> m_ref_tabbed_layout;
    nRef<nGuiTextButton> m_ref_ok;
    nRef<nGuiTextButton> m_ref_cancel;
    nRef<nGuiTextButton> m_ref_reset;
    GraphicsRow m_rows[ROWS];
    nRef<nGuiHoriSliderGroup> m_ref_sliders[SLIDERS];
    nRef<nGuiTextView> m_ref_names;
    nRef<nGuiTextView> m_ref_states;
    nRef<ZRV_GUI_SetControlBox> m_ref_control_box;
    // the shown controls: action name and the event part of its binding
    std::vector<ZRV_DT_StringPair> m_arr_controls;
    std::vector<std::pair<int, int>> m_arr_modes;
    int m_i_tab_to_lay_out = -1;
    bool m_b_refill_controls = false;
    int m_i_mode = 0;
};

bool zrvguisettings_init(nClass* cl, nKernelServer* ks);

#endif

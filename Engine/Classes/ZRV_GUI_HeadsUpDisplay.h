#ifndef ZRV_GUI_HEADSUPDISPLAY_H
#define ZRV_GUI_HEADSUPDISPLAY_H
// The heads-up display over the running level: health, capsule holders and
// capsules, ammunition, the hero's four hands with their guns, the powers'
// running times, inventory items and the crosshair at the camera's aim. "createHUD" builds its children on the first frame; it then
// polls the hero's role-playing record and redraws only what changed.
#include "gui/nguibar.h"
#include "gui/nguiwindow.h"
#include "kernel/nref.h"

class nGuiBrush;
class nGuiSkin;
class nGuiTextLabel;
class RPG_Zorvan;
class ZRV_GO_GameObject;
class ZRV_GO_Hero;
class ZRV_ZorvanHand;

class ZRV_GUI_HeadsUpDisplay : public nGuiWindow
{
public:
    void OnHide() override;
    void OnFrame() override;
    bool isCreated() const { return m_b_created; }

    // A ratio for a bar: 0 for a divisor that is not positive, clamped to
    // 0..1 with NaN as 0.
    static float ratio(float value, float divisor);

protected:
    ~ZRV_GUI_HeadsUpDisplay() override;

private:
    bool create();
    bool bindChildren();
    template <class T> bool bind(nRef<T>& ref, const char* name);
    void releaseChildren();
    void drawRecord(RPG_Zorvan* record, bool alive);
    void updateHealth(RPG_Zorvan* record, bool alive);
    void updateCapsuleBar(nGuiBrush* brush, nGuiWidget* widget, float ratio);
    void updateItems(RPG_Zorvan* record);
    void updatePower(RPG_Zorvan* record, int index);
    void updateHands(ZRV_GO_Hero* hero);
    void updateHand(const ZRV_ZorvanHand& hand);
    // The field of the hero's selected power is the enabled one.
    void updateSelectedPower(int selected);
    void updateCross();

    bool m_b_created = false;
    // A new display draws the record and every hand once, changed or not:
    // an earlier display may have taken their changed flags.
    bool m_b_drawn = false;
    nRef<nGuiSkin> m_ref_skin;
    nGuiBrush* m_ptr_brush_zorvan = nullptr;
    nGuiBrush* m_ptr_brush_holders = nullptr;
    nGuiBrush* m_ptr_brush_capsules = nullptr;
    float m_f_zorvan_height = 0.0f;
    float m_f_capsules_height = 0.0f;
    vector2 m_v_cross_half;
    int m_i_health = -1;
    int m_i_capsules = -1;
    int m_i_energy = -1;
    int m_i_items = 0;
    int m_i_selected_power = 10;
    int m_arr_ammo[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int m_arr_hand_ammo[4] = {-1, -1, -1, -1};
    nRef<ZRV_GO_GameObject> m_ref_shown_guns[4];

    nRef<nGuiWidget> m_ref_zorvan, m_ref_holders, m_ref_capsules;
    nRef<nGuiWidget> m_ref_gun_fields[4], m_ref_guns[4];
    nRef<nGuiTextLabel> m_ref_gun_texts[4], m_ref_ammo_texts[8];
    nRef<nGuiWidget> m_ref_power_fields[9];
    nRef<nGuiBar> m_ref_power_bars[9];
    nRef<nGuiWidget> m_ref_cross;
    nRef<nGuiWidget> m_ref_items[3];
};

bool zrvguiheadsupdisplay_init(nClass* cl, nKernelServer* ks);

#endif

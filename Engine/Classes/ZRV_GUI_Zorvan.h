#ifndef ZRV_GUI_ZORVAN_H
#define ZRV_GUI_ZORVAN_H
// The game's user interface proper: the in-game windows and the mask of
// those requested, the bound hero and camera, the cursor, the GUI sounds,
// the actors and items lists, the load screen and the power brushes.
#include "ZRV_GUI_Interface.h"
#include "ZRV_GO_GameObject.h"
#include "audio/nsound3.h"
#include "gui/nguibar.h"
#include "gui/nguiserver.h"
#include "input/ninputserver.h"
#include "kernel/nref.h"
#include "math/vector4.h"
#include <map>
#include <string>

class RPG_Zorvan;

class ZRV_GUI_Zorvan : public ZRV_GUI_Interface
{
public:
    // Request bits of the mask and of the GUI state string.
    enum WINDOW
    {
        HUD = 1,
        START_MENU = 2,
        MENU_IN_GAME = 4,
        DIALOG = 16,
        SHOP = 32,
        STATISTICS = 64,
        BRIEFING_PASSED = 128,
        CLOSE_ALL = 256,
    };
    enum SOUND { MENU_OVER = 0, MENU_CLICK, SELL_DRAG, SELL_DONE, SELL_CANCEL, SOUNDS };

    struct ActorEntry
    {
        ZRV_DT_String brush;
        vector4 color{0.0f, 0.0f, 0.0f, 0.0f};
    };
    struct ItemEntry
    {
        ZRV_DT_String brush, brushOff, brushOn, brushHL;
    };

    bool open() override;
    void trigger() override;
    void close() override;
    void restoreState(const ZRV_DT_String& state) override;
    void storeState(ZRV_DT_String& state) override;
    void deactivate() override;
    void beginProgress(uint32_t steps) override;
    void stepProgress(uint32_t steps) override;
    void endProgress() override;

    void setHeroName(const ZRV_DT_String& name) { m_str_hero = name; }
    void setCameraName(const ZRV_DT_String& name) { m_str_camera = name; }
    ZRV_GO_GameObject* getHero() const { return m_ref_hero.get_unsafe(); }
    ZRV_GO_GameObject* getCamera() const { return m_ref_camera.get_unsafe(); }
    // The bound hero's role-playing record, or null.
    RPG_Zorvan* getHeroRecord() const;

    void setActorsFile(const ZRV_DT_String& file);
    void setItemsFile(const ZRV_DT_String& file);
    // An ID not in the list adds an empty entry.
    const ActorEntry& getActorEntry(const ZRV_DT_String& id) { return m_actors[id.Get()]; }
    const ItemEntry& getItemEntry(const ZRV_DT_String& id) { return m_items[id.Get()]; }

    void showHUD() { showWindow(W_HUD); }
    void hideHUD() { hideWindow(W_HUD); }
    void showStartMenu() { showWindow(W_START_MENU); }
    void hideStartMenu() { hideWindow(W_START_MENU); }
    void showBriefing(const ZRV_DT_String& dialog, const ZRV_DT_String& background, const float area[8]);
    void hideBriefing();
    nGuiWindow* getBriefingWindow() const { return m_ref_windows[W_BRIEFING].get_unsafe(); }
    // The window of that request bit, or null when it is not open.
    nGuiWindow* getWindow(int bit) const;

    int getMask() const { return m_i_mask; }
    bool isBriefingPassed() const { return m_b_briefing_passed; }
    void setBriefingPassed(bool passed) { m_b_briefing_passed = passed; }
    bool isSaving() const { return m_b_saving; }
    void setSaving(bool saving) { m_b_saving = saving; }

    void playSound(int index);

private:
    enum SLOT { W_HUD, W_DIALOG, W_SHOP, W_START_MENU, W_STATISTICS, W_MENU_IN_GAME, W_BRIEFING, W_SLOTS };
    struct WindowKind
    {
        int bit;
        const char* module;
        bool fullScreen;
    };
    static const WindowKind windowKinds[W_SLOTS];

    void applyRequests();
    bool rebind();
    bool bind(nRef<ZRV_GO_GameObject>& ref, const ZRV_DT_String& name, int type);
    void showWindow(SLOT slot);
    void hideWindow(SLOT slot);
    // False when it was not open.
    bool releaseWindow(SLOT slot);
    void setWindow(SLOT slot, bool shown);
    // Creates it only when its class is registered.
    nGuiWindow* newWindow(const char* module);
    void closeAll();
    void updatePowerBrushes();
    // The in-game menu opens by itself once the bound hero has lain dead a moment.
    void watchHeroDeath();
    bool fired(const char* mapping) const;
    void loadSound(int index, const char* name);
    void findLoadWindow();

    int m_i_mask = 0;
    ZRV_DT_String m_str_hero;
    nRef<ZRV_GO_GameObject> m_ref_hero;
    ZRV_DT_String m_str_camera;
    nRef<ZRV_GO_GameObject> m_ref_camera;
    nRef<nInputServer> m_ref_input;
    nRef<nGuiServer> m_ref_gui;
    std::map<std::string, ActorEntry> m_actors;
    std::map<std::string, ItemEntry> m_items;
    int m_arr_power_levels[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool m_b_briefing_passed = false;
    bool m_b_saving = false;
    int m_i_cursor_visibility = 0;
    nRef<nGuiWindow> m_ref_windows[W_SLOTS];
    nRef<nGuiWindow> m_ref_load_window;
    nRef<nGuiBar> m_ref_load_bar;
    nRef<nGuiWindow> m_ref_previous_root;
    nRef<nSound3> m_ref_sounds[SOUNDS];
    nRef<ZRV_GO_GameObject> m_ref_dead_hero;
    double m_d_dead_since = 0.0;
    bool m_b_death_offered = false;
};

bool zrvguizorvan_init(nClass* cl, nKernelServer* ks);

#endif

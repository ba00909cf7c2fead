/*
 * Runs the in-game windows from a frame-by-frame trigger. Each window has a slot holding the open
 * window and, except for the briefing, a request bit in the mask; requests made while the GUI is
 * hidden wait there until a trigger applies them. Most in-game windows also need a hero and camera
 * bound by name in the active level, so binding comes before them and is repeated when the level
 * changes. Deactivating turns open windows back into requests, and the state string carries the
 * mask through a save. The progress calls swap the load screen in and out as root window.
 */
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_GUI_Briefing.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_RPG_Agent.h"
#include "audio/naudioserver3.h"
#include "file/nfileserver2.h"
#include "gfx/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"
#include "script/nscriptserver.h"
#include <cstdlib>

// In the order in which "close all" releases them; the briefing is not among them.
const ZRV_GUI_Zorvan::WindowKind ZRV_GUI_Zorvan::windowKinds[W_SLOTS] = {
    {HUD, "zrvguiheadsupdisplay", false}, {DIALOG, "zrvguidialog", true},
    {SHOP, "zrvguishopping", true},       {START_MENU, "zrvguimenu", true},
    {STATISTICS, "zrvguistatisticswindow", true}, {MENU_IN_GAME, "zrvguimenuingame", false},
    {0, "zrvguibriefing", true},
};

// Indexed by the SOUND values, so both lists must keep the same order.
static const char* const soundNames[ZRV_GUI_Zorvan::SOUNDS] = {"menu_over", "menu_click", "sell_drag", "sell_done",
                                                               "sell_cancel"};

// Without a script server this does nothing.
static void runLuaFunction(const char* name)
{
    nString result;
    if (auto* script = static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script")))
        script->RunFunction(name, result);
}

bool ZRV_GUI_Zorvan::open()
{
    ZRV_GUI_Interface::open();
    if (nGfxServer2* gfx = nGfxServer2::Instance()) {
        gfx->SetMouseCursor(nMouseCursor("textures:UserInterface/cursor.dds", 0, 0));
        gfx->SetCursorVisibility(nGfxServer2::None);
    }
    // Sounds are made in the file order of the table, which playSound indexes.
    static const int order[SOUNDS] = {SELL_DRAG, SELL_DONE, SELL_CANCEL, MENU_OVER, MENU_CLICK};
    for (int index : order)
        loadSound(index, soundNames[index]);
    m_ref_gui = nGuiServer::Instance();
    m_ref_input = nInputServer::Instance();
    // Order matters: the load window is looked up under the GUI server's root, so m_ref_gui must
    // be set and the Lua function must have run before findLoadWindow.
    runLuaFunction("createLoadProgress");
    findLoadWindow();
    setOpened();
    return true;
}

// Without an audio server the slot stays empty, and with neither file present the sound stays
// unloaded; playSound ignores both cases.
void ZRV_GUI_Zorvan::loadSound(int index, const char* name)
{
    nAudioServer3* audio = nAudioServer3::Instance();
    if (!audio)
        return;
    nSound3* sound = audio->NewSound();
    m_ref_sounds[index] = sound;
    sound->SetAmbient(true);
    sound->SetCategory(nAudioServer3::Effect);
    sound->SetStreaming(false);
    sound->SetLooping(false);
    sound->SetVolume(1.0f);
    // The first file found wins, so an .ogg is preferred to a .wav of the same name.
    for (const char* extension : {".ogg", ".wav"}) {
        nString file = nString::Printf("sounds:gui/%s%s", name, extension);
        if (nFileServer2::Instance()->FileExists(file.Get())) {
            sound->SetFilename(file.Get());
            sound->Load();
            return;
        }
    }
}

// Either reference may stay empty when the node is missing or of another class; the progress
// methods test them before use.
void ZRV_GUI_Zorvan::findLoadWindow()
{
    if (!m_ref_gui.isvalid())
        return;
    nString path = nString(m_ref_gui->GetRootPath()) + "/load";
    nRoot* window = nKernelServer::Instance()->Lookup(path.Get());
    if (!window || !window->IsA("nguiwindow"))
        return;
    m_ref_load_window = static_cast<nGuiWindow*>(window);
    nRoot* bar = window->Find("progress");
    if (bar && bar->IsA("nguibar")) {
        m_ref_load_bar = static_cast<nGuiBar*>(bar);
        m_ref_load_bar->SetFillMode(nGuiBar::LeftToRight);
    }
}

void ZRV_GUI_Zorvan::close()
{
    ZRV_GUI_Interface::close();
    for (nRef<nSound3>& sound : m_ref_sounds) {
        if (sound.isvalid())
            sound->Release();
        sound = nullptr;
    }
}

void ZRV_GUI_Zorvan::trigger()
{
    ZRV_GUI_Interface::trigger();
    if (!isShown())
        return;
    if (m_i_mask != 0)
        applyRequests();
    if (fired("menu"))
        showWindow(W_MENU_IN_GAME);
    // With the hero or camera gone, a rebind is tried here only while the display is open;
    // otherwise binding is left to the requests, and nothing below runs. The references are tested
    // again after rebind because it also succeeds for an empty name.
    if (!m_ref_hero.isvalid() || !m_ref_camera.isvalid()) {
        bool hudOpen = m_ref_windows[W_HUD].isvalid();
        // Releases the display but keeps its request, which waits for the hero.
        if (!hudOpen || !rebind() || !m_ref_hero.isvalid() || !m_ref_camera.isvalid()) {
            releaseWindow(W_HUD);
            return;
        }
    }
    int action = m_ref_hero->IsA("zrvgohero") ? static_cast<ZRV_GO_Hero*>(m_ref_hero.get())->getSpecialAction()
                                              : ZRV_GO_Hero::S_NONE;
    // At most one of these opens per frame, with talking before shopping before the key. The
    // action can last many frames; showWindow ignores a window that is already open.
    if (action == ZRV_GO_Hero::S_TALKING)
        showWindow(W_DIALOG);
    else if (action == ZRV_GO_Hero::S_SHOPPING)
        showWindow(W_SHOP);
    else if (fired("stats"))
        showWindow(W_STATISTICS);
    updatePowerBrushes();
    watchHeroDeath();
}

// The wait counts from the first frame that sees the hero dead: seen at 10.0, the menu opens on
// the first frame at or after 12.5. The offered flag keeps it from reopening every frame once the
// player closes it.
void ZRV_GUI_Zorvan::watchHeroDeath()
{
    const double FallTime = 2.5;
    ZRV_GO_GameObject* hero = m_ref_hero.get();
    if (!hero->IsA("zrvgoactor") || static_cast<ZRV_GO_Actor*>(hero)->isAlive() || !m_ref_gui.isvalid())
        return;
    const double now = m_ref_gui->GetTime();
    // A different dead hero restarts the clock and may be offered the menu again.
    if (m_ref_dead_hero.get_unsafe() != hero) {
        m_ref_dead_hero = hero;
        m_d_dead_since = now;
        m_b_death_offered = false;
    }
    if (m_b_death_offered || now - m_d_dead_since < FallTime)
        return;
    m_b_death_offered = true;
    showWindow(W_MENU_IN_GAME);
}

bool ZRV_GUI_Zorvan::fired(const char* mapping) const
{
    return m_ref_input.isvalid() && m_ref_input->GetButton(mapping);
}

void ZRV_GUI_Zorvan::applyRequests()
{
    if (m_i_mask & CLOSE_ALL) {
        closeAll();
        return;
    }
    // The two menus need no hero, so they are applied before binding. With a mask of 5 (HUD and
    // MENU_IN_GAME) the in-game menu opens at once and the display follows when hero and camera
    // are bound.
    setWindow(W_MENU_IN_GAME, m_i_mask & MENU_IN_GAME);
    setWindow(W_START_MENU, m_i_mask & START_MENU);
    // Returning with the mask intact makes the next trigger try again.
    if (!rebind() || !m_ref_hero.isvalid() || !m_ref_camera.isvalid())
        return;
    setWindow(W_HUD, m_i_mask & HUD);
    setWindow(W_SHOP, m_i_mask & SHOP);
    setWindow(W_DIALOG, m_i_mask & DIALOG);
    setWindow(W_STATISTICS, m_i_mask & STATISTICS);
    // This also drops BRIEFING_PASSED, which restoreState has already copied into its own flag.
    m_i_mask = 0;
}

bool ZRV_GUI_Zorvan::rebind()
{
    // Both calls run before the results are combined, so a missing hero does not keep the camera
    // from being bound.
    bool hero = bind(m_ref_hero, m_str_hero, ZRV_GO_GameObject::HERO);
    bool camera = bind(m_ref_camera, m_str_camera, ZRV_GO_GameObject::CAMERA);
    return hero && camera;
}

// True means that nothing failed, not that something is bound: an empty name leaves the reference
// as it is. A reference is kept while its object belongs to the active level; otherwise the name
// is looked up there and the type checked.
bool ZRV_GUI_Zorvan::bind(nRef<ZRV_GO_GameObject>& ref, const ZRV_DT_String& name, int type)
{
    ZRV_Game* game = ZRV_Game::getInstance();
    ZRV_Level* active = game ? game->getActiveLevel() : nullptr;
    if (ref.isvalid() && ref->getLevel() == active)
        return true;
    if (name.IsEmpty())
        return true;
    // Cleared before the lookup, so a failure leaves no object of another level bound.
    ref = nullptr;
    ZRV_GO_GameObject* object = active ? active->findGameObject(name) : nullptr;
    if (!object || object->getType() != type)
        return false;
    ref = object;
    return true;
}

void ZRV_GUI_Zorvan::setWindow(SLOT slot, bool shown)
{
    if (shown)
        showWindow(slot);
    else
        hideWindow(slot);
}

void ZRV_GUI_Zorvan::showWindow(SLOT slot)
{
    const WindowKind& kind = windowKinds[slot];
    // While the GUI is hidden only the request is noted. The briefing's bit is 0, so it leaves
    // none.
    if (!isShown()) {
        m_i_mask |= kind.bit;
        return;
    }
    if (m_ref_windows[slot].isvalid())
        return;
    if (slot == W_HUD && (!rebind() || !m_ref_hero.isvalid() || !m_ref_camera.isvalid()))
        return;
    nGuiWindow* window = newWindow(kind.module);
    if (!window)
        return;
    m_ref_windows[slot] = window;
    // The display starts with an empty rectangle, the full-screen kinds cover the screen, and the
    // in-game menu keeps the rectangle it was created with.
    if (slot == W_HUD)
        window->SetRect(nRectangle(0.0f, 0.0f, 0.0f, 0.0f));
    else if (kind.fullScreen)
        window->SetRect(nRectangle(0.0f, 0.0f, 1.0f, 1.0f));
}

nGuiWindow* ZRV_GUI_Zorvan::newWindow(const char* module)
{
    if (!m_ref_gui.isvalid() || !nKernelServer::Instance()->FindClass(module))
        return nullptr;
    return m_ref_gui->NewWindow(module, true);
}

// An open window is released; when none is open, the pending request is withdrawn instead.
void ZRV_GUI_Zorvan::hideWindow(SLOT slot)
{
    if (!releaseWindow(slot))
        m_i_mask &= ~windowKinds[slot].bit;
}

bool ZRV_GUI_Zorvan::releaseWindow(SLOT slot)
{
    if (!m_ref_windows[slot].isvalid())
        return false;
    m_ref_windows[slot]->Release();
    m_ref_windows[slot] = nullptr;
    return true;
}

nGuiWindow* ZRV_GUI_Zorvan::getWindow(int bit) const
{
    // Stops before the briefing, so a bit of 0 yields null rather than that window. The match is
    // exact: a combination of bits finds nothing.
    for (int slot = 0; slot < W_BRIEFING; slot++)
        if (windowKinds[slot].bit == bit)
            return m_ref_windows[slot].get_unsafe();
    return nullptr;
}

void ZRV_GUI_Zorvan::closeAll()
{
    for (int slot = 0; slot < W_BRIEFING; slot++)
        releaseWindow(SLOT(slot));
}

void ZRV_GUI_Zorvan::deactivate()
{
    static const SLOT recorded[] = {W_HUD, W_START_MENU, W_DIALOG, W_SHOP, W_STATISTICS, W_MENU_IN_GAME};
    // The mask is rebuilt from the windows actually open, and before closeAll empties the slots.
    // With the display and the shop open it becomes 1 | 32 = 33, which a later trigger turns back
    // into those two windows.
    m_i_mask = 0;
    for (SLOT slot : recorded)
        if (m_ref_windows[slot].isvalid())
            m_i_mask |= windowKinds[slot].bit;
    closeAll();
    ZRV_GUI_Interface::deactivate();
}

// Shows a briefing once: the passed flag is set as soon as the window exists and blocks later
// calls until it is reset. If no window can be made, the flag stays clear. The area holds four
// title values, then four text values.
void ZRV_GUI_Zorvan::showBriefing(const ZRV_DT_String& dialog, const ZRV_DT_String& background, const float area[8])
{
    if (!isShown() || m_b_briefing_passed)
        return;
    hideBriefing();
    nGuiWindow* window = newWindow(windowKinds[W_BRIEFING].module);
    if (!window)
        return;
    m_ref_windows[W_BRIEFING] = window;
    auto* briefing = static_cast<ZRV_GUI_Briefing*>(window);
    briefing->setDialog(dialog);
    briefing->setBackground(background);
    briefing->setTitleArea(area[0], area[1], area[2], area[3]);
    briefing->setTextArea(area[4], area[5], area[6], area[7]);
    window->SetRect(nRectangle(0.0f, 0.0f, 1.0f, 1.0f));
    m_b_briefing_passed = true;
}

// A briefing released while it holds the level gives it back first, or the
// level would stay frozen under the briefing's input and cursor.
void ZRV_GUI_Zorvan::hideBriefing()
{
    nGuiWindow* window = m_ref_windows[W_BRIEFING].get_unsafe();
    if (window && static_cast<ZRV_GUI_Briefing*>(window)->isHoldingLevel())
        static_cast<ZRV_GUI_Briefing*>(window)->resumeLevel();
    releaseWindow(W_BRIEFING);
}

void ZRV_GUI_Zorvan::storeState(ZRV_DT_String& state)
{
    state = "";
    // 128 | 1 gives "129", from which restoreState regains both the passed flag and the request
    // for the display. Outside saving the state stays empty.
    if (m_b_saving && m_b_briefing_passed)
        state = nString::Printf("%d", BRIEFING_PASSED | HUD);
}

void ZRV_GUI_Zorvan::restoreState(const ZRV_DT_String& state)
{
    // An empty state asks for the display alone and counts the briefing as not yet passed.
    m_i_mask = state.IsEmpty() ? HUD : std::atoi(state.Get());
    m_b_briefing_passed = (m_i_mask & BRIEFING_PASSED) != 0;
}

void ZRV_GUI_Zorvan::beginProgress(uint32_t steps)
{
    if (m_ref_load_window.isvalid() && m_ref_gui.isvalid()) {
        // The root window and the cursor visibility are remembered here for endProgress to put
        // back.
        m_ref_previous_root = m_ref_gui->GetRootWindow();
        m_ref_gui->SetRootWindow(m_ref_load_window.get());
        if (nGfxServer2* gfx = nGfxServer2::Instance()) {
            m_i_cursor_visibility = gfx->GetCursorVisibility();
            gfx->SetCursorVisibility(nGfxServer2::None);
        }
    }
    ZRV_GUI_Interface::beginProgress(steps);
}

void ZRV_GUI_Zorvan::stepProgress(uint32_t steps)
{
    ZRV_GUI_Interface::stepProgress(steps);
    // The casts keep the fraction: 3 of 4 steps fill 0.75 of the bar, where integer division would
    // give 0.
    if (m_ref_load_bar.isvalid())
        m_ref_load_bar->SetFillState(float(getProgressDone()) / float(getProgressSteps()));
}

void ZRV_GUI_Zorvan::endProgress()
{
    ZRV_GUI_Interface::endProgress();
    if (!m_ref_load_window.isvalid() || !m_ref_gui.isvalid())
        return;
    if (nGfxServer2* gfx = nGfxServer2::Instance())
        gfx->SetCursorVisibility(nGfxServer2::CursorVisibility(m_i_cursor_visibility));
    m_ref_gui->SetRootWindow(m_ref_previous_root.get_unsafe());
    m_ref_previous_root = nullptr;
}

RPG_Zorvan* ZRV_GUI_Zorvan::getHeroRecord() const
{
    ZRV_GO_GameObject* hero = getHero();
    auto* agent = hero ? static_cast<ZRV_RPG_Agent*>(hero->getRoleAgent()) : nullptr;
    RPG_Agent* record = agent ? agent->getAgent() : nullptr;
    // The type test guards the downcast; a hero without an agent or record also yields null.
    return record && record->getType() == RPG_Agent::ZORVAN ? static_cast<RPG_Zorvan*>(record) : nullptr;
}

void ZRV_GUI_Zorvan::updatePowerBrushes()
{
    RPG_Zorvan* record = getHeroRecord();
    if (!record || !m_ref_gui.isvalid())
        return;
    for (int i = 0; i < 9; i++) {
        // The cache starts at -1, so a power already at that level leaves its brush untouched.
        // Power 0 rising from -1 to 0 sets the brush "power_1" to full opacity; any negative level
        // dims it to 0.3.
        int level = record->getPower(i)->getLevel();
        if (level == m_arr_power_levels[i])
            continue;
        nGuiSkin* skin = m_ref_gui->GetSkin();
        nGuiBrush* ptr_brush = skin ? skin->FindBrush(nString::Printf("power_%d", i + 1).Get()) : nullptr;
        n_assert(ptr_brush);
        vector4 color = ptr_brush->GetColor();
        color.w = level < 0 ? 0.3f : 1.0f;
        ptr_brush->SetColor(color);
        m_arr_power_levels[i] = level;
    }
}

void ZRV_GUI_Zorvan::playSound(int index)
{
    // An index out of range or a sound that never loaded is skipped silently, so callers need no
    // check.
    if (index < 0 || index >= SOUNDS || !m_ref_sounds[index].isvalid() || !m_ref_sounds[index]->IsLoaded())
        return;
    if (nAudioServer3* audio = nAudioServer3::Instance())
        audio->StartSound(m_ref_sounds[index].get());
}

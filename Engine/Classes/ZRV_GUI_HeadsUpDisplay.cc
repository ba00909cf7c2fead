/*
 * Draws the hero's health, capsules, ammunition, items, powers, guns and aiming cross on widgets
 * that the script function "createHUD" makes. The first frame creates and binds them by name;
 * later frames compare the hero's record and hands with the values last drawn and touch mainly
 * what differs. The health and capsule pictures are shortened by changing the skin's brushes
 * themselves, so create measures the full heights first and the destructor restores them. A frame
 * without a shown GUI or a hero's record leaves the display as it was.
 */
#include "ZRV_GUI_HeadsUpDisplay.h"
#include "ZRV_AI_CameramanZorvan.h"
#include "ZRV_GO_Camera.h"
#include "ZRV_GO_Gun.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUN_Gun.h"
#include "ZRV_RPG_Agent.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_Game.h"
#include "ZRV_GUI_Zorvan.h"
#include "gui/nguiserver.h"
#include "gui/nguitextlabel.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "rpgcore/RPG_Gun.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"
#include "script/nscriptserver.h"
#include <cmath>

// The position is the hand's index, and the name is part of widget names such as "gun_lu_text", so
// order and spelling must match the script.
static const char* const handNames[4] = {"lu", "ru", "lb", "rb"};
// The position is the index given to the record's getAmmo.
static const char* const ammoNames[8] = {"uzi", "sg", "mgl", "mng", "rpg", "ft", "hammer", "f2b"};

// The hero camera's aim point until its cameraman tells another.

static ZRV_GUI_Zorvan* gameGUI()
{
    ZRV_Game* game = ZRV_Game::getInstance();
    nRoot* gui = game ? game->getGUI() : nullptr;
    // Null when there is no game or its GUI is of another class, so callers test the result.
    return gui && gui->IsA("zrvguizorvan") ? static_cast<ZRV_GUI_Zorvan*>(gui) : nullptr;
}

float ZRV_GUI_HeadsUpDisplay::ratio(float value, float divisor)
{
    // Written as a negation so that a divisor that is not a number fails too, along with zero and
    // negative ones. 30 of 120 gives 0.25, 150 of 100 gives 1 and 5 of 0 gives 0.
    if (!(divisor > 0.0f))
        return 0.0f;
    float r = value / divisor;
    if (std::isnan(r) || r < 0.0f)
        return 0.0f;
    return r > 1.0f ? 1.0f : r;
}

ZRV_GUI_HeadsUpDisplay::~ZRV_GUI_HeadsUpDisplay()
{
    // The skin's brushes are shared: give them back their full height.
    if (!m_b_created || !m_ref_skin.isvalid())
        return;
    n_assert(m_ptr_brush_zorvan);
    // Health is cut at its lower edge and the capsules at their upper edge, so each is restored
    // from the edge that stayed fixed. A display made later measures these brushes again and would
    // take a shortened one for full.
    nRectangle uv = m_ptr_brush_zorvan->GetUvRect();
    uv.v1.y = uv.v0.y + m_f_zorvan_height;
    m_ptr_brush_zorvan->SetUvRect(uv);
    for (nGuiBrush* brush : {m_ptr_brush_capsules, m_ptr_brush_holders}) {
        nRectangle r = brush->GetUvRect();
        r.v0.y = r.v1.y - m_f_capsules_height;
        brush->SetUvRect(r);
    }
}

// The widgets are kept, so showing the display again does not create them anew.
void ZRV_GUI_HeadsUpDisplay::OnHide()
{
    if (nGuiServer* gui = nGuiServer::Instance())
        gui->UnregisterEventListener(this);
    nGuiWindow::OnHide();
}

bool ZRV_GUI_HeadsUpDisplay::create()
{
    // After a failure releaseChildren empties the window, which keeps this true when OnFrame tries
    // again in the next frame.
    n_assert(!GetHead());
    nGuiServer* gui = nGuiServer::Instance();
    nGuiSkin* skin = gui->GetSkin();
    m_ref_skin = skin;
    m_ptr_brush_zorvan = skin ? skin->FindBrush("zorvan") : nullptr;
    m_ptr_brush_holders = skin ? skin->FindBrush("capsules_holders") : nullptr;
    m_ptr_brush_capsules = skin ? skin->FindBrush("capsules") : nullptr;
    if (!m_ptr_brush_zorvan || !m_ptr_brush_holders || !m_ptr_brush_capsules) {
        n_printf("ZRV_GUI_HeadsUpDisplay: Couldn't create heads up display!\n");
        return false;
    }
    // Read before the first update, which shortens these brushes.
    m_f_zorvan_height = m_ptr_brush_zorvan->GetUvRect().height();
    m_f_capsules_height = m_ptr_brush_capsules->GetUvRect().height();
    m_v_cross_half = gui->GetBrushSize("cross") * 0.5f;

    nCwdGuard guard(this);
    nString result;
    // The script creates its widgets in the current directory, which the guard has set to this
    // window. A missing script server or a failed script shows up below, when the names are not
    // found.
    if (auto* script = static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script")))
        script->RunFunction("createHUD", result);
    if (!bindChildren()) {
        n_printf("ZRV_GUI_HeadsUpDisplay: Couldn't create heads up display!\n");
        releaseChildren();
        return false;
    }
    m_b_created = true;
    return true;
}

template <class T> bool ZRV_GUI_HeadsUpDisplay::bind(nRef<T>& ref, const char* name)
{
    nRoot* child = Find(name);
    // Just the common widget class is tested, so the script has to give each name the class its
    // reference expects, such as a bar for "power_progress_1".
    if (!child || !child->IsA("nguiwidget"))
        return false;
    ref = static_cast<T*>(child);
    return true;
}

bool ZRV_GUI_HeadsUpDisplay::bindChildren()
{
    if (!bind(m_ref_zorvan, "zorvan") || !bind(m_ref_holders, "capsules_holders") || !bind(m_ref_capsules, "capsules"))
        return false;
    for (int h = 0; h < 4; h++)
        if (!bind(m_ref_gun_fields[h], nString::Printf("gun_field_%s", handNames[h]).Get()))
            return false;
    for (int h = 0; h < 4; h++)
        if (!bind(m_ref_guns[h], nString::Printf("gun_%s", handNames[h]).Get()))
            return false;
    for (int h = 0; h < 4; h++)
        if (!bind(m_ref_gun_texts[h], nString::Printf("gun_%s_text", handNames[h]).Get()))
            return false;
    for (int a = 0; a < 8; a++)
        if (!bind(m_ref_ammo_texts[a], nString::Printf("ammo_%s_text", ammoNames[a]).Get()))
            return false;
    for (int p = 0; p < 9; p++) {
        // Names count from 1 and indexes from 0, so power 0 belongs to "power_field_1". The fields
        // start disabled, and updateSelectedPower enables the selected one.
        if (!bind(m_ref_power_fields[p], nString::Printf("power_field_%d", p + 1).Get()))
            return false;
        m_ref_power_fields[p]->Disable();
    }
    for (int p = 0; p < 9; p++) {
        if (!bind(m_ref_power_bars[p], nString::Printf("power_progress_%d", p + 1).Get()))
            return false;
        m_ref_power_bars[p]->SetFillMode(nGuiBar::RightToLeft);
    }
    if (!bind(m_ref_cross, "cross"))
        return false;
    for (int i = 0; i < 3; i++)
        if (!bind(m_ref_items[i], nString::Printf("item_%d", i + 1).Get()))
            return false;
    return true;
}

void ZRV_GUI_HeadsUpDisplay::releaseChildren()
{
    // Releasing a child takes it out of the list, so the head is a new one each time and the loop
    // ends with an empty window.
    while (nRoot* child = GetHead())
        child->Release();
}

void ZRV_GUI_HeadsUpDisplay::OnFrame()
{
    if (m_b_created || create()) {
        ZRV_GUI_Zorvan* gui = gameGUI();
        RPG_Zorvan* record = gui && gui->isShown() ? gui->getHeroRecord() : nullptr;
        if (record) {
            ZRV_GO_GameObject* hero = gui->getHero();
            // An actor is asked itself; for another kind of object health above zero counts as
            // alive.
            bool alive = hero->IsA("zrvgoactor") ? static_cast<ZRV_GO_Actor*>(hero)->isAlive() : record->getHealth() > 0;
            drawRecord(record, alive);
            if (hero->IsA("zrvgohero"))
                updateSelectedPower(static_cast<ZRV_GO_Hero*>(hero)->getSelectedPower());
            for (int p = 0; p < 9; p++)
                updatePower(record, p);
            if (hero->IsA("zrvgohero"))
                updateHands(static_cast<ZRV_GO_Hero*>(hero));
            updateCross();
            // Set after all parts have drawn once. Until then drawRecord and updateHands ignore
            // the changed flags, as nothing is on the screen yet.
            m_b_drawn = true;
        }
    }
    nGuiWindow::OnFrame();
}

void ZRV_GUI_HeadsUpDisplay::drawRecord(RPG_Zorvan* record, bool alive)
{
    if (!record->isChanged() && m_b_drawn)
        return;
    if (record->getHealth() != m_i_health)
        updateHealth(record, alive);
    for (int a = 0; a < 8; a++) {
        int ammo = record->getAmmo(a);
        if (ammo != m_arr_ammo[a]) {
            m_arr_ammo[a] = ammo;
            m_ref_ammo_texts[a]->SetText(nString::Printf("%d", ammo).Get());
        }
    }
    // The holders at energy 3 are the common scale of both bars. If that were 12, an energy level
    // with 6 holders would fill the holder bar to 0.5, and 3 capsules the other to 0.25.
    float full = float(record->getCapsuleHolders(3));
    if (record->getEnergy() != m_i_energy) {
        m_i_energy = record->getEnergy();
        updateCapsuleBar(m_ptr_brush_holders, m_ref_holders.get(), ratio(float(record->getCapsuleHolders(m_i_energy)), full));
    }
    if (record->getCapsules() != m_i_capsules) {
        m_i_capsules = record->getCapsules();
        updateCapsuleBar(m_ptr_brush_capsules, m_ref_capsules.get(), ratio(float(m_i_capsules), full));
    }
    if (record->getItemsNumber() != m_i_items)
        updateItems(record);
    // Cleared last, after the values are taken over; the method then returns at its first test
    // until the record changes again.
    record->setChanged(false);
}

void ZRV_GUI_HeadsUpDisplay::updateHealth(RPG_Zorvan* record, bool alive)
{
    m_i_health = record->getHealth();
    nRectangle uv = m_ptr_brush_zorvan->GetUvRect();
    // The upper edge stays and the lower one moves: 50 of 200 health with a full height of 0.4
    // leaves 0.1 below the top.
    uv.v1.y = uv.v0.y + ratio(float(m_i_health), float(record->getMaxHealth())) * m_f_zorvan_height;
    m_ptr_brush_zorvan->SetUvRect(uv);
    nRectangle rect = m_ref_zorvan->GetRect();
    // The size is asked after the brush has been cut, so that the widget's height fits the
    // remaining part and the picture is not stretched.
    rect.v1.y = rect.v0.y + nGuiServer::Instance()->GetBrushSize("zorvan").y;
    m_ref_zorvan->SetRect(rect);
    if (alive)
        m_ref_cross->Show();
    else
        m_ref_cross->Hide();
}

// Both capsule bars fill upwards from a fixed bottom, on the height of the
// full "capsules" brush.
void ZRV_GUI_HeadsUpDisplay::updateCapsuleBar(nGuiBrush* brush, nGuiWidget* widget, float r)
{
    nRectangle uv = brush->GetUvRect();
    // With a bottom of 0.9, a full height of 0.4 and r at 0.25, the upper edge lands at 0.8.
    uv.v0.y = uv.v1.y - r * m_f_capsules_height;
    brush->SetUvRect(uv);
    nRectangle rect = widget->GetRect();
    rect.v0.y = rect.v1.y - nGuiServer::Instance()->GetBrushSize(brush->GetName()).y;
    widget->SetRect(rect);
}

void ZRV_GUI_HeadsUpDisplay::updateItems(RPG_Zorvan* record)
{
    m_i_items = record->getItemsNumber();
    for (int i = 0; i < 3; i++) {
        nGuiWidget* widget = m_ref_items[i].get();
        // There are three places: with two items the third is hidden, and items beyond the third
        // are not drawn.
        if (i >= m_i_items) {
            widget->Hide();
            continue;
        }
        nString brush = nString("item_") + record->getItem(i);
        if (m_ref_skin.isvalid() && m_ref_skin->FindBrush(brush.Get())) {
            widget->SetDefaultBrush(brush.Get());
            widget->Show();
        }
    }
}

void ZRV_GUI_HeadsUpDisplay::updateSelectedPower(int selected)
{
    if (selected == m_i_selected_power)
        return;
    // The range tests let a value outside 0 to 8 stand for no field at all. Going from 2 to 5
    // disables field 2 and enables field 5, so one field at most is lit.
    if (m_i_selected_power >= 0 && m_i_selected_power < 9)
        m_ref_power_fields[m_i_selected_power]->Disable();
    if (selected >= 0 && selected < 9)
        m_ref_power_fields[selected]->Enable();
    m_i_selected_power = selected;
}

void ZRV_GUI_HeadsUpDisplay::updatePower(RPG_Zorvan* record, int index)
{
    RPG_Power* power = record->getPower(index);
    nGuiBar* bar = m_ref_power_bars[index].get();
    if (!power->isActive()) {
        if (bar->IsShown())
            bar->Hide();
        return;
    }
    if (!bar->IsShown())
        bar->Show();
    // The duration depends on the power's level, so the same time fills the bar differently after
    // an upgrade. A time of 3 with a duration of 12 gives 0.25.
    bar->SetFillState(ratio(float(power->getTime()), float(power->getDuration(power->getLevel()))));
}

void ZRV_GUI_HeadsUpDisplay::updateHands(ZRV_GO_Hero* hero)
{
    for (int h = 0; h < ZRV_ZorvanHand::HANDS; h++) {
        const ZRV_ZorvanHand& hand = hero->getHand(h);
        // The gun is compared as well as the flag, so a different gun is noticed even if the hand
        // was not marked as changed.
        if (!m_b_drawn || hand.isChanged() || hand.getGun() != m_ref_shown_guns[h].get_unsafe())
            updateHand(hand);
    }
}

// The field lights up while the hand is active; a blocked hand shows its
// gun's "_off" brush; close guns show no ammunition.
void ZRV_GUI_HeadsUpDisplay::updateHand(const ZRV_ZorvanHand& hand)
{
    static const char* const icons[8] = {"uzi", "sg", "mgl", "mng", "rpg", "ft", "hammer", "f2b"};
    const int h = hand.getIndex();
    hand.isActive() ? m_ref_gun_fields[h]->Enable() : m_ref_gun_fields[h]->Disable();
    nGuiWidget* icon = m_ref_guns[h].get();
    hand.isBlocked() ? icon->Disable() : icon->Enable();
    ZRV_GO_Gun* gun = hand.getGun();
    const RPG_Gun* rpg = nullptr;
    // A gun without a role has no record, so rpg stays null, its type becomes -1 and no ammunition
    // is shown. The agent's type is asserted before the cast to RPG_Gun.
    if (gun && gun->isRole()) {
        const RPG_Agent* agent = static_cast<ZRV_RPG_Agent*>(gun->getRoleAgent())->getAgent();
        n_assert2(agent->getType() == RPG_Agent::GUN, "ptr_rpg_gun->getType()==RPG_Agent::GUN");
        rpg = static_cast<const RPG_Gun*>(agent);
    }
    gun ? icon->Show() : icon->Hide();
    if (!gun) {
        // Forgetting the gun makes the same one count as new when it is taken up again.
        m_ref_shown_guns[h].invalidate();
    } else if (gun != m_ref_shown_guns[h].get_unsafe()) {
        const int type = rpg ? rpg->getGunType() : -1;
        if (type >= 0 && type < 8) {
            // A gun of type 0 gets "item_uzi" and, for the blocked hand, "item_uzi_off".
            icon->SetDefaultBrush(nString::Printf("item_%s", icons[type]).Get());
            icon->SetDisabledBrush(nString::Printf("item_%s_off", icons[type]).Get());
        } else {
            icon->Hide();
        }
        m_ref_shown_guns[h] = gun;
    }
    nGuiTextLabel* text = m_ref_gun_texts[h].get();
    if (gun && rpg && gun->getBehaviour()->getKind() != ZRV_GUN_Gun::CLOSE) {
        text->Show();
        // The number is remembered by hand, not by gun. This holds when guns are swapped, as an
        // equal number means an equal text.
        if (rpg->getAmmo() != m_arr_hand_ammo[h]) {
            m_arr_hand_ammo[h] = rpg->getAmmo();
            text->SetText(nString::Printf("%d", m_arr_hand_ammo[h]).Get());
        }
    } else {
        text->Hide();
    }
    // The hand comes in as const, yet its flag must be cleared, or it would be redrawn in every
    // frame.
    const_cast<ZRV_ZorvanHand&>(hand).setChanged(false);
}

// Centred where the hero camera casts its aiming ray, the screen's centre
// for other cameras.
void ZRV_GUI_HeadsUpDisplay::updateCross()
{
    vector2 aim(0.5f, 0.5f);
    ZRV_GUI_Zorvan* gui = gameGUI();
    ZRV_GO_GameObject* camera = gui ? gui->getCamera() : nullptr;
    // The camera's type and the cameraman's class are tested before the casts; when a test fails
    // the aim stays at the centre.
    ZRV_AI_Cameraman* cameraman = camera && camera->getType() == ZRV_GO_GameObject::CAMERA
                                      ? static_cast<ZRV_GO_Camera*>(camera)->getCameraman()
                                      : nullptr;
    if (cameraman && cameraman->IsA("zrvaicameramanzorvan"))
        aim = static_cast<ZRV_AI_CameramanZorvan*>(cameraman)->getAimPoint();
    // An aim of 0.5, 0.5 with halves of 0.02 and 0.03 gives 0.48 to 0.52 across and 0.47 to 0.53
    // down.
    m_ref_cross->SetRect(nRectangle(aim - m_v_cross_half, aim + m_v_cross_half));
}

/*
 * Runs the shop as a drag-and-drop trade between a grid of item icons and the statistics panel.
 * OnShow builds the child widgets and icons, takes the mouse and registers the window as a GUI
 * event listener, which OnHide undoes for the listener. OnEvent picks out drags of the shop's own
 * icons; a finished drag must pass canPay and then deliver before the price is taken. Mouse moves
 * go to hover, which fills in the description and price and previews upgrades on the panel. These
 * paths share the icon list and the reference to the dragged icon.
 */
#include "ZRV_GUI_Shopping.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_PRM_Creator.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_Resources.h"
#include "ZRV_TXT_Server.h"
#include "gameClassPackage.h"
#include "gui/nguiserver.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_PowerUp.h"
#include "rpgcore/RPG_Zorvan.h"

ZRV_GUI_Shopping::ZRV_GUI_Shopping()
{
    SetFadeInTime(0.2);
    SetFadeOutTime(0.2);
}

// Icons fill the grid row by row in steps of 56 pixels: 46 for the icon and 10 for the gap. For k
// = 10 the column is 10 % 8 = 2 and the row is 10 / 8 = 1, so the icon covers x 479 to 525 and y
// 71 to 117. The division has to stay an integer one, or the icons of a row would slant downwards.
nRectangle ZRV_GUI_Shopping::iconRect(int k)
{
    float x = 367.0f + 56.0f * float(k % COLUMNS), y = 15.0f + 56.0f * float(k / COLUMNS);
    return pixelRect(x, y, x + 46.0f, y + 46.0f);
}

// Creates the object in the kernel's current directory, so the caller must have made this window
// current. The cast is unchecked: module has to name T's class or one derived from it.
template <class T> T* ZRV_GUI_Shopping::newChild(const char* module, const char* name)
{
    return static_cast<T*>(nKernelServer::Instance()->New(module, name));
}

void ZRV_GUI_Shopping::OnShow()
{
    n_assert(!m_ref_background.isvalid());
    n_assert(!m_ref_frame.isvalid());
    n_assert(!m_ref_portrait_monk.isvalid());
    n_assert(!m_ref_name_monk.isvalid());
    // While the guard lives, objects created by name become children of this window; createIcons,
    // called below, depends on it as well.
    nCwdGuard guard(this);
    // Later children draw above earlier ones, so the background comes first, and the frame and the
    // icons follow.
    m_ref_background = newChild<nGuiLabel>("nguilabel", "background");
    n_assert(m_ref_background.isvalid());
    m_ref_background->SetDefaultBrush("shopping_bg");
    m_ref_portrait_monk = newChild<nGuiLabel>("nguilabel", "portrait_monk");
    n_assert(m_ref_portrait_monk.isvalid());
    m_ref_portrait_monk->SetDefaultBrush("image_monk");
    ZRV_TXT_Server* ptr_txt_server = ZRV_TXT_Server::getInstance();
    n_assert(ptr_txt_server);
    ZRV_GUI_Zorvan* ptr_gui = gameGUI();
    m_ref_name_monk = newChild<nGuiTextLabel>("nguitextlabel", "name_monk");
    n_assert(m_ref_name_monk.isvalid());
    m_ref_name_monk->SetFont("dialog");
    m_ref_name_monk->SetAlignment(nGuiTextLabel::Center);
    m_ref_name_monk->SetClipping(false);
    m_ref_name_monk->SetColor(ptr_gui->getActorEntry("technomonk").color);
    m_ref_name_monk->SetText(ptr_txt_server->getText("technomonk").Get());
    m_ref_desc = newChild<nGuiTextLabel>("nguitextlabel", "desc");
    n_assert(m_ref_desc.isvalid());
    m_ref_desc->SetFont("dialog");
    m_ref_desc->SetAlignment(nGuiTextLabel::Center);
    m_ref_desc->SetClipping(true);
    m_ref_desc->SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    // Description and price stay hidden until hover finds an icon under the mouse.
    m_ref_desc->Hide();
    m_ref_price = newChild<ZRV_GUI_Gadgets>("zrvguigadgets", "price");
    n_assert(m_ref_price.isvalid());
    m_ref_price->setFollowHero(false);
    m_ref_price->Hide();
    m_ref_frame = newChild<nGuiLabel>("nguilabel", "frame");
    n_assert(m_ref_frame.isvalid());
    m_ref_frame->SetDefaultBrush("shopping_frame");
    m_ref_stats = newChild<ZRV_GUI_Statistics>("zrvguistatistics", "stats");
    n_assert(m_ref_stats.isvalid());
    createIcons();
    takeMouse("setShoppingInput");
    boundHero()->stopMovement();
    nGuiServer::Instance()->RegisterEventListener(this);
    // Passing the window its own rectangle leaves its place unchanged but lets SetRect lay out the
    // children just created.
    SetRect(GetRect());
    // Walks the icon list, so it must come after createIcons.
    markUnaffordable();
    nGuiWindow::OnShow();
}

// Makes one icon per piece, not per pool entry: stocks of 3 and 2 give cells 0 to 2 with shop
// index 0 and cells 3 and 4 with shop index 1. An entry without stock gets no icon, and pieces
// beyond the 40 cells are left out. The current directory must already be this window.
void ZRV_GUI_Shopping::createIcons()
{
    ZRV_RPG_Space* ptr_rpg_space = activeRoleSpace();
    n_assert(ptr_rpg_space);
    int n = 1, k = 0;
    for (int i = 0; i < ptr_rpg_space->getShopItemsNumber(); i++) {
        const ZRV_RPG_ItemEntry& entry = ptr_rpg_space->getShopItem(i);
        for (int piece = 0; piece < entry.stock && k < COLUMNS * ROWS; piece++, k++) {
            auto* icon = newChild<ZRV_GUI_Item>("zrvguiitem", nString::Printf("name%i", n++).Get());
            n_assert(icon);
            icon->setItem(entry.id);
            // Pieces of one entry share its index, which dragFinished later uses to take a piece
            // out of the pool.
            icon->setShopIndex(i);
            icon->addPrices(entry.swing.x, entry.swing.y, entry.swing.z);
            icon->SetRect(iconRect(k));
            m_arr_icons.push_back(icon);
        }
    }
}

void ZRV_GUI_Shopping::OnHide()
{
    for (nRoot* child : {static_cast<nRoot*>(m_ref_stats.get_unsafe()), static_cast<nRoot*>(m_ref_frame.get_unsafe()),
                         static_cast<nRoot*>(m_ref_portrait_monk.get_unsafe()),
                         static_cast<nRoot*>(m_ref_background.get_unsafe())})
        if (child)
            child->Release();
    // An nRef turns invalid once its target is destroyed, so these asserts catch a child that
    // something else still keeps alive.
    n_assert(!m_ref_stats.isvalid());
    n_assert(!m_ref_frame.isvalid());
    n_assert(!m_ref_portrait_monk.isvalid());
    n_assert(!m_ref_background.isvalid());
    m_arr_icons.clear();
    nGuiServer::Instance()->UnregisterEventListener(this);
    nGuiWindow::OnHide();
}

void ZRV_GUI_Shopping::OnFrame()
{
    nInputServer* input = nInputServer::Instance();
    // Leaving by the quit button gives back the mouse taken in OnShow and ends the hero's special
    // action before the window closes.
    if (input && input->GetButton("quit")) {
        releaseMouse();
        boundHero()->setSpecialAction(ZRV_GO_Hero::S_NONE, nullptr);
        Close();
    }
    nGuiWindow::OnFrame();
}

void ZRV_GUI_Shopping::SetRect(const nRectangle& r)
{
    // The children are placed only while the window is shown; at other times they may not exist.
    if (IsShown())
        updateLayout(r);
    nGuiWindow::SetRect(r);
}

// Places are fixed, so the rectangle passed in is ignored. The statistics panel ends at x = 370,
// while the centre of an icon resting in the first column lies at 367 + 23 = 390, so an icon
// dropped back in its own cell doesn't count as dropped on the panel.
void ZRV_GUI_Shopping::updateLayout(const nRectangle&)
{
    const struct
    {
        nGuiWidget* widget;
        nRectangle rect;
    } places[] = {
        {m_ref_background.get_unsafe(), pixelRect(344, 0, 1024, 480)},
        {m_ref_portrait_monk.get_unsafe(), pixelRect(830, 50, 1015, 306)},
        {m_ref_name_monk.get_unsafe(), pixelRect(835, 10, 1015, 40)},
        {m_ref_desc.get_unsafe(), pixelRect(840, 330, 1015, 345)},
        {m_ref_price.get_unsafe(), pixelRect(827, 345, 1017, 380)},
        {m_ref_frame.get_unsafe(), pixelRect(344, 0, 1024, 480)},
        {m_ref_stats.get_unsafe(), pixelRect(0, 0, 370, 480)},
    };
    for (const auto& place : places)
        if (place.widget)
            place.widget->SetRect(place.rect);
}

// Only switches icons off. Paying lowers the hero's gadgets, so it runs again after each purchase
// to catch icons that have just become too dear.
void ZRV_GUI_Shopping::markUnaffordable()
{
    RPG_Zorvan* record = gameGUI()->getHeroRecord();
    n_assert(record);
    for (const nRef<ZRV_GUI_Item>& icon : m_arr_icons)
        if (icon.isvalid() && !canPay(icon.get(), record))
            icon->setAvailable(false);
}

// Each kind of gadget must cover its own price, with no exchange between kinds. Prices of 3, 0 and
// 1 against holdings of 10, 4 and 0 fail on the last kind, while a holding equal to the price is
// enough.
bool ZRV_GUI_Shopping::canPay(const ZRV_GUI_Item* icon, const RPG_Zorvan* record) const
{
    for (int kind = 0; kind < ZRV_GUI_Item::PRICES; kind++)
        if (icon->getPrice(kind) > record->getGadgets(kind))
            return false;
    return true;
}

bool ZRV_GUI_Shopping::OnMouseMoved(const vector2& mousePos)
{
    hover(mousePos);
    return nGuiWindow::OnMouseMoved(mousePos);
}

void ZRV_GUI_Shopping::hover(const vector2& mousePos)
{
    if (!m_ref_desc.isvalid() || !m_ref_price.isvalid())
        return;
    // During a drag the search is skipped but the texts count as shown, so the dragged icon's
    // description and price stay up wherever the mouse goes.
    bool shown = m_ref_dragged.isvalid();
    if (!shown && Inside(mousePos)) {
        for (const nRef<ZRV_GUI_Item>& icon : m_arr_icons) {
            // Bought icons stay in the list but are hidden, so they must be passed over here.
            if (!icon.isvalid() || !icon->IsShown() || !icon->Inside(mousePos))
                continue;
            m_ref_price->setValues(icon->getPriceTrash(), icon->getPriceCommon(), icon->getPriceRare());
            m_ref_desc->SetText(windowText(icon->getItem().Get()).Get());
            ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
            if (server->isUpgrade(icon->getItem()) && m_ref_stats.isvalid()) {
                const ZRV_RPG_UpgradeInfo& upgrade = server->getUpgradeInfo(icon->getItem());
                m_ref_stats->previewLevel(upgrade.upgrade_type, upgrade.level);
            }
            shown = true;
            break;
        }
    }
    if (shown) {
        m_ref_price->Show();
        m_ref_desc->Show();
        return;
    }
    m_ref_price->Hide();
    m_ref_desc->Hide();
    if (m_ref_stats.isvalid() && m_ref_stats->isPreviewShown())
        m_ref_stats->clearPreview();
}

// The window listens to the GUI server, so events of other widgets arrive too; null means the
// event isn't from one of the shop's icons.
ZRV_GUI_Item* ZRV_GUI_Shopping::ownIcon(const nGuiEvent& event) const
{
    for (const nRef<ZRV_GUI_Item>& icon : m_arr_icons)
        if (isFrom(event, icon.get_unsafe()))
            return icon.get();
    return nullptr;
}

void ZRV_GUI_Shopping::OnEvent(const nGuiEvent& event)
{
    ZRV_GUI_Item* icon = ownIcon(event);
    if (!icon)
        return;
    if (event.GetType() == nGuiEvent::DragBoxStarted)
        dragStarted(icon);
    else if (event.GetType() == nGuiEvent::DragBoxFinished)
        dragFinished(icon);
}

void ZRV_GUI_Shopping::dragStarted(ZRV_GUI_Item* icon)
{
    gameGUI()->playSound(ZRV_GUI_Zorvan::SELL_DRAG);
    // Freezes the hover texts until dragFinished clears the reference.
    m_ref_dragged = icon;
    // the last child draws above the others
    icon->Remove();
    AddTail(icon);
}

void ZRV_GUI_Shopping::dragFinished(ZRV_GUI_Item* icon)
{
    ZRV_GO_Hero* hero = boundHero();
    RPG_Zorvan* record = gameGUI()->getHeroRecord();
    n_assert(record);
    const nRectangle r = icon->GetScreenRect();
    // The icon's centre decides, not the mouse: an icon dropped at x 340 to 386 has its centre at
    // 363, left of the panel's edge at 370, and counts as on the panel.
    const vector2 centre((r.v0.x + r.v1.x) * 0.5f, (r.v0.y + r.v1.y) * 0.5f);
    // deliver changes the hero, so it has to come last, after the place and the price have been
    // checked.
    bool bought = m_ref_stats.isvalid() && m_ref_stats->Inside(centre) && canPay(icon, record) &&
                  deliver(icon, hero, record);
    if (!bought) {
        gameGUI()->playSound(ZRV_GUI_Zorvan::SELL_CANCEL);
        icon->resetPosition();
        m_ref_dragged = nullptr;
        return;
    }
    gameGUI()->playSound(ZRV_GUI_Zorvan::SELL_DONE);
    icon->Hide();
    // Payment follows delivery, so an item the hero can't take costs nothing.
    for (int kind = 0; kind < ZRV_GUI_Item::PRICES; kind++)
        record->addGadgets(kind, -icon->getPrice(kind));
    nRoot* heroLevel = hero->getLevel();
    // getLevel returns a plain nRoot, so the class is checked before the cast.
    ZRV_RPG_Space* ptr_space =
        heroLevel && heroLevel->IsA("zrvlevel") ? static_cast<ZRV_Level*>(heroLevel)->getRPGSpace() : nullptr;
    n_assert(ptr_space);
    ptr_space->takeShopItem(icon->getShopIndex());
    markUnaffordable();
    m_ref_dragged = nullptr;
}

// Tries the item as a gun, a power-up and an upgrade in that order. An id that is none of these
// returns false, and dragFinished then puts the icon back.
bool ZRV_GUI_Shopping::deliver(ZRV_GUI_Item* icon, ZRV_GO_Hero* hero, RPG_Zorvan* record)
{
    ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
    const ZRV_DT_String& item = icon->getItem();
    if (server->isGun(item))
        return deliverGun(item, hero);
    if (server->isPowerUp(item))
        return deliverPowerUp(item, record);
    if (server->isUpgrade(item)) {
        if (!deliverUpgrade(item, record))
            return false;
        // dragFinished has already checked that the panel is valid.
        m_ref_stats->updateLevels();
        return true;
    }
    return false;
}

// Into the first hand that holds nothing, which then aims with it (without
// the refresh an autonomous hand never takes the gun up).
bool ZRV_GUI_Shopping::deliverGun(const ZRV_DT_String& item, ZRV_GO_Hero* hero)
{
    ZRV_ZorvanHand* hand = nullptr;
    for (int i = 0; i < ZRV_ZorvanHand::HANDS && !hand; i++) {
        // A hand without a holder is passed over like a full one; the loop ends at the first free
        // hand.
        ZRV_GO_ActorHolder* holder = hero->getHand(i).getHolder();
        if (holder && !holder->object.isvalid())
            hand = &hero->getHand(i);
    }
    ZRV_Level* level = ZRV_Game::getInstance()->getActiveLevel();
    // Refusing here, before anything is created, leaves no stray gun in the level.
    if (!hand || !level)
        return false;
    nArray<nRef<ZRV_GO_GameObject>> created;
    {
        // The creator is a temporary object among the creators; it is released as soon as the
        // level has built the gun from its prototype.
        nCwdGuard guard(ZRV_Resources::getRoot(ZRV_Resources::ROOT_CREATORS));
        auto* creator = static_cast<ZRV_PRM_Creator*>(
            nKernelServer::Instance()->NewNoFail("zrvprmcreator", level->getSafeName(ZRV_DT_String("item")).Get()));
        creator->setParam(ZRV_PRM_Parameters::P_PROTOTYPE,
                          ZRV_DT_Parameter(ZRV_RPG_Server::getInstance()->getGunInfo(item).prototype.Get()));
        level->addGameObjects(creator, &created);
        creator->Release();
    }
    // a gun row whose prototype does not load sells nothing instead of stopping the game
    if (created.Size() != 1) {
        n_printf("ZRV_GUI_Shopping: Can't create gun '%s'!\n", item.Get());
        return false;
    }
    hero->holdObject(*hand->getHolder(), created[0].get());
    hand->refreshAim();
    return true;
}

// Refuses only when the hero is already full. With a maximum of 100, a medikit sells at health 99
// but not at 100, and its whole amount is passed to addHealth.
bool ZRV_GUI_Shopping::deliverPowerUp(const ZRV_DT_String& item, RPG_Zorvan* record)
{
    const ZRV_RPG_PowerUpInfo& powerUp = ZRV_RPG_Server::getInstance()->getPowerUpInfo(item);
    switch (powerUp.powerup_type) {
    case RPG_PowerUp::AMMO:
        if (record->getAmmo(powerUp.subtype) >= record->getMaxAmmo(powerUp.subtype))
            return false;
        record->addAmmo(powerUp.subtype, powerUp.amount);
        return true;
    case RPG_PowerUp::MEDIKIT:
        if (record->getHealth() >= record->getMaxHealth())
            return false;
        record->addHealth(powerUp.amount);
        return true;
    default: return false;
    }
}

// Only the very next level is sold.
bool ZRV_GUI_Shopping::deliverUpgrade(const ZRV_DT_String& item, RPG_Zorvan* record)
{
    const ZRV_RPG_UpgradeInfo& upgrade = ZRV_RPG_Server::getInstance()->getUpgradeInfo(item);
    int type = upgrade.upgrade_type;
    // With level 1 reached, 1 + 1 = 2, so an upgrade to 2 passes while 1 and 3 are refused. Types
    // from KINDS upwards are compared with energy, the value the last branch sets for them.
    if (ZRV_GUI_Statistics::kindLevel(record, type < ZRV_GUI_Statistics::KINDS ? type : ZRV_GUI_Statistics::ENERGY) + 1 !=
        upgrade.level)
        return false;
    // The setter's result is passed on, so a refused change also cancels the purchase.
    if (type >= 0 && type < ZRV_GUI_Statistics::ATTACK_BONUS)
        return record->getPower(type)->setLevel(upgrade.level);
    if (type == ZRV_GUI_Statistics::ATTACK_BONUS)
        return record->setAttackBonus(upgrade.level);
    return record->setEnergy(upgrade.level);
}

// The kernel allocates instances by the size given here and takes nguiwindow as the parent class.
bool zrvguishopping_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Shopping");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Shopping));
    ks->AddClass("nguiwindow", cl);
    initEmptyCommands(cl);
    return true;
}

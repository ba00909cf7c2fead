/*
 * Makes a label behave as a draggable shop item. setItem looks the ID up in the role-playing
 * tables and sets the brush and whole-number prices. A press inside the label stores the grab
 * point and the starting rectangle, moves place the label relative to both, and a release ends the
 * drag. resetPosition returns to the rectangle of the latest press, so it needs one to have
 * happened.
 */
#include "ZRV_GUI_Item.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "gameClassPackage.h"
#include "kernel/nkernelserver.h"
#include <algorithm>

void ZRV_GUI_Item::setItem(const ZRV_DT_String& item)
{
    // The ID goes in first because setAvailable finds the brushes by it.
    m_str_item = item;
    setAvailable(true);
    ZRV_RPG_Server* ptr_rpg_server = ZRV_RPG_Server::getInstance();
    n_assert(ptr_rpg_server);
    ZRV_RPG_Space* ptr_rpg_space = activeRoleSpace();
    n_assert(ptr_rpg_space);
    static const float free[PRICES] = {0.0f, 0.0f, 0.0f};
    if (ptr_rpg_server->isGun(item))
        setPrices(ptr_rpg_server->getGunInfo(item).prices);
    else if (ptr_rpg_server->isPowerUp(item))
        setPrices(ptr_rpg_server->getPowerUpInfo(item).prices);
    else if (ptr_rpg_server->isUpgrade(item))
        setPrices(ptr_rpg_server->getUpgradeInfo(item).prices);
    else
        setPrices(free);
}

void ZRV_GUI_Item::setPrices(const float prices[PRICES])
{
    // The cast drops the fraction: 2.9 costs 2, and a negative price costs 0.
    for (int k = 0; k < PRICES; k++)
        m_arr_prices[k] = std::max(0, int(prices[k]));
}

void ZRV_GUI_Item::setAvailable(bool available)
{
    const ZRV_GUI_Zorvan::ItemEntry& entry = gameGUI()->getItemEntry(m_str_item);
    // An unavailable item without an off brush falls back to the normal one; with neither, the
    // present brush stays.
    if (!available && !entry.brushOff.IsEmpty())
        SetDefaultBrush(entry.brushOff.Get());
    else if (!entry.brush.IsEmpty())
        SetDefaultBrush(entry.brush.Get());
}

void ZRV_GUI_Item::addPrices(float trash, float common, float rare)
{
    const float swings[PRICES] = {trash, common, rare};
    // Each swing is cut to a whole number before it is added: 5 with -1.7 gives 4. The floor
    // applies on each call, so 1 with -3 gives 0, and a later +3 gives 3, not 1.
    for (int k = 0; k < PRICES; k++)
        m_arr_prices[k] = std::max(0, m_arr_prices[k] + int(swings[k]));
}

void ZRV_GUI_Item::resetPosition()
{
    SetRect(m_r_start);
    m_b_dragging = false;
}

bool ZRV_GUI_Item::OnButtonDown(const vector2& mousePos)
{
    if (IsShown() && Inside(mousePos)) {
        m_b_dragging = true;
        PutEvent(nGuiEvent::DragBoxStarted);
        m_v_grab = mousePos;
        m_r_start = GetRect();
    }
    return nGuiLabel::OnButtonDown(mousePos);
}

bool ZRV_GUI_Item::OnMouseMoved(const vector2& mousePos)
{
    if (m_b_dragging) {
        // The offset is taken from the grab point, not from the previous move, so an item held at
        // the border follows the mouse again without drifting.
        vector2 d = mousePos - m_v_grab;
        nRectangle r(m_r_start.v0 + d, m_r_start.v1 + d);
        // With a width of 0.2, an item dragged to x -0.15..0.05 has its centre at -0.05 and is put
        // back to -0.1..0.1.
        float w = GetRect().width(), h = GetRect().height();
        // the centre stays on the screen
        if ((r.v0.x + r.v1.x) * 0.5f < 0.0f)
            r = nRectangle(-w * 0.5f, r.v0.y, w * 0.5f, r.v1.y);
        if ((r.v0.y + r.v1.y) * 0.5f < 0.0f)
            r = nRectangle(r.v0.x, -h * 0.5f, r.v1.x, h * 0.5f);
        if ((r.v0.x + r.v1.x) * 0.5f > 1.0f)
            r = nRectangle(1.0f - w * 0.5f, r.v0.y, 1.0f + w * 0.5f, r.v1.y);
        if ((r.v0.y + r.v1.y) * 0.5f > 1.0f)
            r = nRectangle(r.v0.x, 1.0f - h * 0.5f, r.v1.x, 1.0f + h * 0.5f);
        SetRect(r);
    }
    return nGuiLabel::OnMouseMoved(mousePos);
}

bool ZRV_GUI_Item::OnButtonUp(const vector2& mousePos)
{
    if (m_b_dragging) {
        PutEvent(nGuiEvent::DragBoxFinished);
        m_b_dragging = false;
    }
    return nGuiLabel::OnButtonUp(mousePos);
}

bool zrvguiitem_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Item");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Item));
    ks->AddClass("nguilabel", cl);
    initEmptyCommands(cl);
    return true;
}

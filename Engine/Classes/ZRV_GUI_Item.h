#ifndef ZRV_GUI_ITEM_H
#define ZRV_GUI_ITEM_H
// The draggable picture of one piece of merchandise in the shop: its item
// ID, its three gadget prices and the shop pool entry it stands for. A drag
// puts DragBoxStarted when it begins and DragBoxFinished when it ends.
#include "ZRV_DT_String.h"
#include "gui/nguilabel.h"

class ZRV_GUI_Item : public nGuiLabel
{
public:
    enum PRICE { TRASH = 0, COMMON = 1, RARE = 2, PRICES = 3 };

    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonDown(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;

    // Takes the prices from the first table that holds the ID: guns,
    // power-ups, upgrades; an ID in none costs nothing.
    void setItem(const ZRV_DT_String& item);
    const ZRV_DT_String& getItem() const { return m_str_item; }
    // The items list's "Brush", or its "BrushOff" when unavailable.
    void setAvailable(bool available);
    // Whole parts of the swings are added; a price never falls below 0.
    void addPrices(float trash, float common, float rare);
    void setShopIndex(int index) { m_i_shop_index = index; }
    int getShopIndex() const { return m_i_shop_index; }
    int getPrice(int kind) const { return m_arr_prices[kind]; }
    int getPriceTrash() const { return m_arr_prices[TRASH]; }
    int getPriceCommon() const { return m_arr_prices[COMMON]; }
    int getPriceRare() const { return m_arr_prices[RARE]; }
    bool isDragging() const { return m_b_dragging; }
    // Back where the drag began; the drag ends.
    void resetPosition();

private:
    void setPrices(const float prices[PRICES]);

    bool m_b_dragging = false;
    ZRV_DT_String m_str_item;
    int m_i_shop_index = 0;
    vector2 m_v_grab;
    nRectangle m_r_start;
    int m_arr_prices[PRICES] = {0, 0, 0};
};

bool zrvguiitem_init(nClass* cl, nKernelServer* ks);

#endif

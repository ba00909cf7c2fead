#ifndef ZRV_GUI_SHOPPING_H
#define ZRV_GUI_SHOPPING_H
// The merchant's shop: one draggable icon per piece in the level's shop
// pool. An icon dropped on the statistics panel, which stands for the hero,
// is bought when the hero can pay for it and use it.
#include "ZRV_GUI_Gadgets.h"
#include "ZRV_GUI_Item.h"
#include "ZRV_GUI_Statistics.h"
#include "gui/nguilabel.h"
#include "gui/nguitextlabel.h"
#include "gui/nguiwindow.h"
#include <vector>

class ZRV_GO_Hero;
class RPG_Zorvan;

class ZRV_GUI_Shopping : public nGuiWindow
{
public:
    static const int COLUMNS = 8, ROWS = 5;

    ZRV_GUI_Shopping();

    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void SetRect(const nRectangle& r) override;
    void OnEvent(const nGuiEvent& event) override;
    virtual void updateLayout(const nRectangle& r);

    int getIconsNumber() const { return int(m_arr_icons.size()); }
    ZRV_GUI_Item* getIcon(int i) const { return m_arr_icons[size_t(i)].get_unsafe(); }
    ZRV_GUI_Statistics* getStatistics() const { return m_ref_stats.get_unsafe(); }
    // The place of the k-th icon in the grid.
    static nRectangle iconRect(int k);

private:
    template <class T> T* newChild(const char* module, const char* name);
    void createIcons();
    void markUnaffordable();
    void hover(const vector2& mousePos);
    void dragStarted(ZRV_GUI_Item* icon);
    void dragFinished(ZRV_GUI_Item* icon);
    // Gives the hero what the icon stands for; false when it can't take it.
    bool deliver(ZRV_GUI_Item* icon, ZRV_GO_Hero* hero, RPG_Zorvan* record);
    bool deliverGun(const ZRV_DT_String& item, ZRV_GO_Hero* hero);
    bool deliverPowerUp(const ZRV_DT_String& item, RPG_Zorvan* record);
    bool deliverUpgrade(const ZRV_DT_String& item, RPG_Zorvan* record);
    bool canPay(const ZRV_GUI_Item* icon, const RPG_Zorvan* record) const;
    ZRV_GUI_Item* ownIcon(const nGuiEvent& event) const;

    nRef<nGuiLabel> m_ref_background;
    nRef<nGuiLabel> m_ref_frame;
    nRef<nGuiLabel> m_ref_portrait_monk;
    nRef<nGuiTextLabel> m_ref_name_monk;
    nRef<nGuiTextLabel> m_ref_desc;
    nRef<ZRV_GUI_Gadgets> m_ref_price;
    nRef<ZRV_GUI_Statistics> m_ref_stats;
    std::vector<nRef<ZRV_GUI_Item>> m_arr_icons;
    nRef<ZRV_GUI_Item> m_ref_dragged;
};

bool zrvguishopping_init(nClass* cl, nKernelServer* ks);

#endif

#ifndef ZRV_GUI_GADGETS_H
#define ZRV_GUI_GADGETS_H
// Three gadget icons with their counts: trash, common and rare. It follows
// the hero's counters every frame unless told otherwise (the shop's price).
#include "gui/nguilabel.h"
#include "gui/nguitextlabel.h"
#include "gui/nguiwidget.h"
#include "kernel/nref.h"

class ZRV_GUI_Gadgets : public nGuiWidget
{
public:
    void OnFrame() override;
    void setValues(int trash, int common, int rare);
    void setFollowHero(bool follow) { m_b_follow_hero = follow; }
    bool isFollowingHero() const { return m_b_follow_hero; }

private:
    void create();
    nGuiLabel* newIcon(const char* name, const char* brush, int column);
    nGuiTextLabel* newNumber(const char* name, int column);

    bool m_b_created = false;
    bool m_b_follow_hero = true;
    nRef<nGuiLabel> m_ref_ico_trash, m_ref_ico_common, m_ref_ico_rare;
    nRef<nGuiTextLabel> m_ref_num_trash, m_ref_num_common, m_ref_num_rare;
};

bool zrvguigadgets_init(nClass* cl, nKernelServer* ks);

#endif

/*
 * Creates three icons and three number labels when they are first needed, in the first frame or
 * the first setValues call, whichever comes first. While it follows the hero, OnFrame reads the
 * three counters from his record and sends them through setValues. With following off, the numbers
 * last given stay in place.
 */
#include "ZRV_GUI_Gadgets.h"
#include "ZRV_Game.h"
#include "ZRV_GUI_Zorvan.h"
#include "kernel/nkernelserver.h"
#include "kernel/nlog.h"
#include "rpgcore/RPG_Zorvan.h"

// Pixels of the 1024 x 768 reference screen to screen fractions.
static nRectangle pixels(float x0, float y0, float x1, float y1)
{
    // The screen's middle, 512 and 384, becomes 0.5 and 0.5.
    return nRectangle(x0 / 1024.0f, y0 / 768.0f, x1 / 1024.0f, y1 / 768.0f);
}

// Each column stands 60 pixels right of the one before.
static const float columnStep = 60.0f;

nGuiLabel* ZRV_GUI_Gadgets::newIcon(const char* name, const char* brush, int column)
{
    auto* icon = static_cast<nGuiLabel*>(nKernelServer::Instance()->NewNoFail("nguilabel", name));
    icon->SetDefaultBrush(brush);
    float x = column * columnStep;
    // Column 2 is shifted by 120 pixels, so its icon spans 135 to 171 and its number 165 to 200.
    // The number starts 6 pixels inside the icon's rectangle and sits 5 pixels lower.
    icon->SetRect(pixels(15 + x, 5, 51 + x, 33));
    return icon;
}

nGuiTextLabel* ZRV_GUI_Gadgets::newNumber(const char* name, int column)
{
    auto* number = static_cast<nGuiTextLabel*>(nKernelServer::Instance()->NewNoFail("nguitextlabel", name));
    number->SetFont("ammo");
    number->SetAlignment(nGuiTextLabel::Left);
    number->SetClipping(false);
    number->SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    float x = column * columnStep;
    number->SetRect(pixels(45 + x, 10, 80 + x, 38));
    return number;
}

void ZRV_GUI_Gadgets::create()
{
    // A second creation would make another set of children; m_b_created keeps both callers from
    // getting here twice.
    n_assert(!m_ref_ico_trash.isvalid());
    n_assert(!m_ref_ico_common.isvalid());
    n_assert(!m_ref_ico_rare.isvalid());
    n_assert(!m_ref_num_trash.isvalid());
    n_assert(!m_ref_num_common.isvalid());
    n_assert(!m_ref_num_rare.isvalid());
    {
        nCwdGuard guard(this);
        m_ref_ico_trash = newIcon("ico_trash", "gadget_trash", 0);
        m_ref_ico_common = newIcon("ico_common", "gadget_common", 1);
        m_ref_ico_rare = newIcon("ico_rare", "gadget_rare", 2);
        m_ref_num_trash = newNumber("num_trash", 0);
        m_ref_num_common = newNumber("num_common", 1);
        m_ref_num_rare = newNumber("num_rare", 2);
    }
    m_b_created = true;
    OnShow();
}

// Values given before the first frame (the shop's price) are kept.
void ZRV_GUI_Gadgets::setValues(int trash, int common, int rare)
{
    // The labels must exist before they get text, and this call may come before the first frame.
    if (!m_b_created)
        create();
    m_ref_num_trash->SetText(nString::Printf("%d", trash).Get());
    m_ref_num_common->SetText(nString::Printf("%d", common).Get());
    m_ref_num_rare->SetText(nString::Printf("%d", rare).Get());
}

void ZRV_GUI_Gadgets::OnFrame()
{
    if (!m_b_created)
        create();
    // Following needs the game's GUI, a hero and his record, and the assertions stop the program
    // without them. A user who has no hero, or wants numbers of its own, must turn following off
    // before the next frame, or its values are overwritten.
    if (m_b_follow_hero) {
        ZRV_Game* game = ZRV_Game::getInstance();
        nRoot* root = game ? game->getGUI() : nullptr;
        // The class is tested before the cast; a missing game or another kind of GUI ends as null
        // at the assertion.
        auto* ptr_gui = root && root->IsA("zrvguizorvan") ? static_cast<ZRV_GUI_Zorvan*>(root) : nullptr;
        n_assert(ptr_gui);
        ZRV_GO_GameObject* ptr_hero = ptr_gui->getHero();
        n_assert(ptr_hero);
        RPG_Zorvan* ptr_rpg_zorvan = ptr_gui->getHeroRecord();
        n_assert(ptr_rpg_zorvan);
        setValues(ptr_rpg_zorvan->getGadgets(0), ptr_rpg_zorvan->getGadgets(1), ptr_rpg_zorvan->getGadgets(2));
    }
    nGuiWidget::OnFrame();
}

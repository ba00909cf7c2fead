/*
 * Shows the hero's levels of powers, attack bonus and energy, explains the box under the mouse and
 * marks the levels an upgrade would add. The widgets come from a Lua function that create calls
 * once, on the first frame or mouse move, and are then found by name. Levels are read afresh from
 * the hero's record through kindLevel, while the hovered box is remembered so that its text is
 * rebuilt only on a change.
 */
#include "ZRV_GUI_Statistics.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_RPG_Server.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"

namespace {

// Powers whose text differs from the plain duration, numbered as getPower expects them. TELEPORT
// and ATTACK leave the duration out.
enum { SHIELD = 3, TELEPORT = 4, ATTACK = 5, STOP_TIME = 6 };

// Numbers of the hover text are whole: floats are cut toward zero.
nString whole(double value)
{
    return nString::Printf("%d", int(value));
}

nString text(const char* id)
{
    return windowText(id);
}

// " Name (value unit)"
nString value(const char* id, const nString& number, const char* unit)
{
    return " " + text(id) + " (" + number + unit + ")";
}

}  // namespace

RPG_Zorvan* ZRV_GUI_Statistics::heroRecord()
{
    ZRV_GUI_Zorvan* ptr_gui = gameGUI();
    ZRV_GO_GameObject* ptr_hero = ptr_gui->getHero();
    n_assert(ptr_hero);
    RPG_Zorvan* ptr_rpg_zorvan = ptr_gui->getHeroRecord();
    n_assert(ptr_rpg_zorvan);
    return ptr_rpg_zorvan;
}

// Attack bonus and energy sit on the record itself; other kinds are taken as an index for
// getPower.
int ZRV_GUI_Statistics::kindLevel(const RPG_Zorvan* record, int kind)
{
    if (kind == ATTACK_BONUS)
        return record->getAttackBonus();
    if (kind == ENERGY)
        return record->getEnergy();
    return record->getPower(kind)->getLevel();
}

// Builds the bracketed figures for one level, which need not be the hero's current one. Fractions
// become percentages, so an attack bonus of 0.25 reads 25%.
ZRV_DT_String ZRV_GUI_Statistics::kindValues(const RPG_Zorvan* record, int kind, int level)
{
    if (kind == ATTACK_BONUS)
        return value("damage", whole(record->getAttackBonusValue(level) * 100.0f), "%");
    if (kind == ENERGY)
        return value("capsules", whole(record->getCapsuleHolders(level)), "");
    const RPG_Power* power = record->getPower(kind);
    nString duration = value("duration", whole(power->getDuration(level)), "s");
    switch (kind) {
    case SHIELD: return duration + "," + value("absorbtion", whole(power->getShieldAbsorption(level)), "");
    case TELEPORT:
        return value("range", whole(power->getTeleportRange(level)), "m") + "," +
               value("minimum", whole(power->getTeleportMinimum(level) * 100.0f), "%");
    case ATTACK: {
        ZRV_RPG_Server* server = ZRV_RPG_Server::getInstance();
        n_assert(server);
        // The attack power holds only an explosion id for each level; radius and damage come from
        // the server's entry for it.
        const ZRV_RPG_ExplosionInfo& blast = server->getExplosionInfo(power->getAttackExplosionId(level));
        return value("range", whole(blast.radius), "m") + "," + value("damage", whole(blast.attack), "");
    }
    case STOP_TIME: return duration + "," + value("range", whole(power->getStopTimeRange(level)), "m");
    default: return duration;
    }
}

// The order of calls matters: describe uses a box's index as its kind while it is below KINDS.
void ZRV_GUI_Statistics::addInfoBox(const nRectangle& rect, const ZRV_DT_String& text_id)
{
    m_arr_boxes.push_back({rect, text_id});
}

void ZRV_GUI_Statistics::create()
{
    n_assert(!GetHead());
    {
        // Makes this widget current while the Lua function runs and the children are looked up.
        nCwdGuard guard(this);
        callLuaFunction("createStatistics");
        nRoot* desc = Find("desc");
        m_ref_desc = desc && desc->IsA("nguitextview") ? static_cast<nGuiTextView*>(desc) : nullptr;
        n_assert(m_ref_desc.isvalid());
        for (int i = 0; i < MARKERS; i++) {
            // Names count from 1 and the array from 0, so upgrade_1 lands in slot 0.
            nRoot* marker = Find(nString::Printf("upgrade_%d", i + 1).Get());
            if (marker && marker->IsA("nguilabel"))
                m_ref_markers[i] = static_cast<nGuiLabel*>(marker);
        }
        updateLevels();
    }
    SetRect(GetRect());
    m_b_created = true;
}

// Kinds count from 0 but names from 1: kind 0 at level 2 is level_1_2. A missing widget stops at
// the assert.
nGuiWidget* ZRV_GUI_Statistics::indicator(int kind, int level) const
{
    nRoot* child = Find(nString::Printf("level_%d_%d", kind + 1, level).Get());
    n_assert(child && child->IsA("nguiwidget"));
    return static_cast<nGuiWidget*>(child);
}

void ZRV_GUI_Statistics::updateLevels()
{
    RPG_Zorvan* record = heroRecord();
    // Level 3 shows indicators 1, 2 and 3; a level of zero or below shows none.
    for (int kind = 0; kind < KINDS; kind++)
        for (int level = 1; level <= kindLevel(record, kind); level++)
            indicator(kind, level)->Show();
    m_b_preview = false;
}

void ZRV_GUI_Statistics::clearPreview()
{
    for (nRef<nGuiLabel>& marker : m_ref_markers)
        if (marker.isvalid())
            marker->Hide();
    m_b_preview = false;
}

// Lays a marker over each indicator between the current level and the offered one. From level 1,
// an offer of 3 marks 2 and 3 as disabled, since only 2 could be bought now; an offer of 2 gives
// one enabled marker. Nothing is marked for a level already reached.
void ZRV_GUI_Statistics::previewLevel(int kind, int level)
{
    clearPreview();
    int current = kindLevel(heroRecord(), kind);
    if (current >= level)
        return;
    bool buyableNow = level == current + 1;
    // Indicators start at 1, even when the current level is below zero.
    for (int i = std::max(1, current + 1); i <= level; i++) {
        n_assert(i <= MARKERS && m_ref_markers[i - 1].isvalid());
        nGuiLabel* marker = m_ref_markers[i - 1].get();
        marker->SetRect(indicator(kind, i)->GetRect());
        if (buyableNow)
            marker->Enable();
        else
            marker->Disable();
        marker->Show();
    }
    m_b_preview = true;
}

void ZRV_GUI_Statistics::describe(int box)
{
    nString description;
    if (box >= 0) {
        description = text(m_arr_boxes[size_t(box)].text_id.Get());
        if (box < KINDS) {
            RPG_Zorvan* record = heroRecord();
            int level = kindLevel(record, box);
            bool power = box < ATTACK_BONUS;
            // A power below level 0 has no current figures, so only the next level is described.
            if (!power || level >= 0)
                description += " " + text("thislevel") + ": " + kindValues(record, box, level) + ".";
            // Level 3 is the last one described as next.
            if (level <= 2)
                description += " " + text("nextlevel") + ": " + kindValues(record, box, level + 1) + ". ";
        }
    }
    m_ref_desc->Clear();
    if (box >= 0)
        m_ref_desc->AppendLine(description.Get());
    m_ref_desc->UpdateScrollBar();
    m_i_hovered = box;
}

bool ZRV_GUI_Statistics::OnMouseMoved(const vector2& mousePos)
{
    if (!m_b_created)
        create();
    // Where boxes overlap, the one added first wins; -1 means none and empties the text.
    int under = -1;
    for (size_t i = 0; i < m_arr_boxes.size() && under < 0; i++)
        if (m_arr_boxes[i].rect.inside(mousePos))
            under = int(i);
    if (under != m_i_hovered)
        describe(under);
    return nGuiWidget::OnMouseMoved(mousePos);
}

void ZRV_GUI_Statistics::OnFrame()
{
    if (!m_b_created)
        create();
    nGuiWidget::OnFrame();
}

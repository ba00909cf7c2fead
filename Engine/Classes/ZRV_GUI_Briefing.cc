/*
 * Shows a dialogue as a page of text over a frozen level, with the first line as title, and
 * decides what follows when it ends. The setters just store values and mark a start as pending;
 * OnShow builds the widgets, and the next OnFrame starts the dialogue. Each frame then advances it
 * and passes a new sentence to handle, which adds text, grants a power or notes a level change or
 * game exit. Once the dialogue is over, the "quit" button calls leave, which carries out what was
 * noted or resumes the level.
 */
#include "ZRV_GUI_Briefing.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_Settings.h"
#include "ZRV_TXT_Server.h"
#include "gameClassPackage.h"
#include "gui/nguiserver.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"
#include <cstdlib>

namespace {

// The object is created in the current directory, so the caller chooses the parent with an
// nCwdGuard. The cast is unchecked: the class name must fit T.
template <class T> T* newChild(const char* module, const char* name)
{
    return static_cast<T*>(nKernelServer::Instance()->New(module, name));
}

ZRV_Level* activeLevel()
{
    return ZRV_Game::getInstance()->getActiveLevel();
}

}  // namespace

ZRV_GUI_Briefing::ZRV_GUI_Briefing()
{
    SetFadeInTime(0.0);
    // The window lives on for this second after Close, and OnFrame still runs meanwhile.
    SetFadeOutTime(1.0);
}

void ZRV_GUI_Briefing::setDialog(const ZRV_DT_String& name)
{
    m_str_dialog = name;
    // The start waits for OnFrame because the widgets may not exist yet. Several setters called
    // before that frame share one start.
    m_u_flags |= START_PENDING;
}

void ZRV_GUI_Briefing::setBackground(const ZRV_DT_String& brush)
{
    m_str_background = brush;
    // An existing label takes the new brush at once, without starting the dialogue again;
    // otherwise start() applies the stored name.
    if (m_ref_background.isvalid())
        m_ref_background->SetDefaultBrush(brush.Get());
    else
        m_u_flags |= START_PENDING;
}

// Turns corners on a 1024 by 768 screen into fractions, stored as left, top, right, bottom. The
// last two are margins from the far edges: the corners (256, 192) and (896, 672) give 0.25, 0.25,
// 0.125, 0.125.
void ZRV_GUI_Briefing::setArea(float area[4], float x0, float y0, float x1, float y1)
{
    area[0] = x0 / 1024.0f;
    area[1] = y0 / 768.0f;
    area[2] = 1.0f - x1 / 1024.0f;
    area[3] = 1.0f - y1 / 768.0f;
}

void ZRV_GUI_Briefing::setTitleArea(float x0, float y0, float x1, float y1)
{
    setArea(m_arr_title_area, x0, y0, x1, y1);
    m_u_flags |= START_PENDING;
}

void ZRV_GUI_Briefing::setTextArea(float x0, float y0, float x1, float y1)
{
    setArea(m_arr_text_area, x0, y0, x1, y1);
    m_u_flags |= START_PENDING;
}

void ZRV_GUI_Briefing::OnShow()
{
    // The references must be empty, so each OnShow needs an OnHide before the next one; otherwise
    // the old widgets would be lost from here.
    n_assert(!m_ref_background.isvalid());
    n_assert(!m_ref_text.isvalid());
    n_assert(!m_ref_layout.isvalid());
    {
        nCwdGuard guard(this);
        m_ref_layout = newChild<nGuiFormLayout>("nguiformlayout", "Layout");
    }
    n_assert(m_ref_layout.isvalid());
    {
        // The three widgets become children of the layout, not of the window, which matters for
        // the order of release in OnHide.
        nCwdGuard guard(m_ref_layout.get());
        m_ref_background = newChild<nGuiLabel>("nguilabel", "background");
        m_ref_title = newChild<nGuiTextLabel>("nguitextlabel", "Title");
        m_ref_text = newChild<nGuiTextView>("nguitextview", "Text");
    }
    n_assert(m_ref_background.isvalid() && m_ref_title.isvalid() && m_ref_text.isvalid());
    m_ref_title->SetFont("menu");
    m_ref_title->SetAlignment(nGuiTextLabel::Left);
    m_ref_text->SetFont("dialog");
    takeMouse("setDialogInput");
    gameGUI()->hideHUD();
    SetRect(GetRect());
    nGuiWindow::OnShow();
}

void ZRV_GUI_Briefing::SetRect(const nRectangle& r)
{
    // The layout exists just between OnShow and OnHide, so a hidden window merely passes the
    // rectangle to its base.
    if (IsShown())
        updateLayout(r);
    nGuiWindow::SetRect(r);
}

void ZRV_GUI_Briefing::updateLayout(const nRectangle& r)
{
    if (m_ref_layout.isvalid())
        m_ref_layout->SetRect(r);
}

void ZRV_GUI_Briefing::attach(nGuiWidget* widget, const float area[4])
{
    nGuiFormLayout* layout = m_ref_layout.get();
    // The array order is left, top, right, bottom, so the right edge takes index 2 and the top
    // edge index 1.
    layout->AttachForm(widget, nGuiFormLayout::Left, area[0]);
    layout->AttachForm(widget, nGuiFormLayout::Right, area[2]);
    layout->AttachForm(widget, nGuiFormLayout::Top, area[1]);
    layout->AttachForm(widget, nGuiFormLayout::Bottom, area[3]);
}

void ZRV_GUI_Briefing::start()
{
    if (ZRV_Level* level = activeLevel()) {
        level->freeze();
        // Records that this window froze the level and still has to give it back; resumeLevel or a
        // change of level clears it.
        m_b_holding_level = true;
    }
    // A repeated start would otherwise add a second set of attachments to the same widgets.
    m_ref_layout->ClearAttachments();
    m_ref_background->SetDefaultBrush(m_str_background.Get());
    const float whole[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    attach(m_ref_background.get(), whole);
    attach(m_ref_title.get(), m_arr_title_area);
    attach(m_ref_text.get(), m_arr_text_area);
    ZRV_TXT_Server* ptr_txt_server = ZRV_TXT_Server::getInstance();
    n_assert(ptr_txt_server);
    ptr_txt_server->playDialog(m_str_dialog);
    // The attachments are new, so the unchanged rectangle is set again to make the layout place
    // the widgets by them.
    SetRect(GetRect());
    // to the front: drawn above the other windows
    if (nRoot* parent = GetParent()) {
        // The parent was fetched before this, since Remove unlinks the window from it.
        Remove();
        parent->AddTail(this);
    }
    // Cleared last, so the setters can ask for another start from here on.
    m_u_flags &= ~START_PENDING;
}

void ZRV_GUI_Briefing::OnFrame()
{
    // Starting before the dialogue test below lets the first sentence be fetched in the same
    // frame. Without it, the dialogue would not be playing yet and "quit" could leave at once.
    if (m_u_flags & START_PENDING)
        start();
    nInputServer* ptr_input_server = nInputServer::Instance();
    n_assert(ptr_input_server);
    ZRV_TXT_Server* ptr_txt_server = ZRV_TXT_Server::getInstance();
    n_assert(ptr_txt_server);
    // a closing briefing, fading out, leaves later dialogues to their windows
    if (!IsCloseRequested()) {
        // The button is looked at just when the own dialogue is not playing, so "quit" cannot
        // leave in the middle of it through this path.
        if (playsOwnDialog(ptr_txt_server)) {
            if (const ZRV_TXT_Sentence* sentence = advancePlayingDialog())
                handle(*sentence);
        } else if (ptr_input_server->GetButton("quit")) {
            leave();
        }
    }
    nGuiWindow::OnFrame();
}

bool ZRV_GUI_Briefing::playsOwnDialog(const ZRV_TXT_Server* text) const
{
    // The text server is shared, so the name tells this briefing's dialogue from another one. The
    // playing test must come first, as there may be no dialogue to ask for its name.
    return text->isDialogPlaying() && text->getPlayingDialog()->getName() == m_str_dialog;
}

void ZRV_GUI_Briefing::resumeLevel()
{
    // a briefing released while it talks takes its words with it
    ZRV_TXT_Server* text = ZRV_TXT_Server::getInstance();
    // Another window's dialogue is left running.
    if (text && playsOwnDialog(text))
        text->stopDialog();
    if (ZRV_Settings* settings = ZRV_Game::getInstance()->getSettings())
        settings->activateGameInput();
    if (ZRV_Level* level = activeLevel())
        level->unfreeze();
    m_b_holding_level = false;
    gameGUI()->showHUD();
    releaseMouse();
}

void ZRV_GUI_Briefing::leave()
{
    ZRV_Game* game = ZRV_Game::getInstance();
    // An exit wins over a pending level if the dialogue asked for both. Without either, the frozen
    // level is resumed.
    if (m_u_flags & EXIT_REQUESTED) {
        game->quit();
        releaseMouse();
    } else if (m_str_pending_level.IsEmpty()) {
        resumeLevel();
    } else {
        // the next level starts running; this one stays frozen
        game->activateLevelCarryZorvan(m_str_pending_level);
        // The request is used up here, so it cannot trigger a second change later.
        m_str_pending_level = "";
        m_b_holding_level = false;
        releaseMouse();
    }
    // Close comes last on all three ways out; once closing is requested, OnFrame no longer gets
    // here during the fade.
    Close();
}

void ZRV_GUI_Briefing::handle(const ZRV_TXT_Sentence& sentence)
{
    if (sentence.getActionType() == ZRV_TXT_Sentence::A_SPEECH) {
        addLine(sentence.getActorName(), sentence.getText());
        return;
    }
    if (sentence.getActionType() != ZRV_TXT_Sentence::A_WINDOW)
        return;
    // A level change or exit is just noted here and carried out by leave, so the rest of the
    // dialogue can still be read. A later "changelevel" replaces an earlier one. Its value must be
    // a bare name, since the assign and extension are added without stripping.
    const ZRV_DT_String& action = sentence.getActionName();
    ZRV_Level* level = activeLevel();
    ZRV_RPG_Space* space = level ? level->getRPGSpace() : nullptr;
    const ZRV_DT_String& actor = sentence.getActorName();
    // The counts need the level's RPG space; without one these actions match no branch and add
    // nothing. Killed enemies are the total minus the living: 12 enemies with 5 alive show 7.
    if (action == "brief_enemies" && space)
        addLine(actor, windowText("brief_enemies") + nString::Printf("%d", space->getEnemiesNumber()));
    else if (action == "brief_killedenemies" && space)
        addLine(actor, windowText("brief_killedenemies") +
                           nString::Printf("%d", space->getEnemiesNumber() - space->getLivingEnemiesNumber()));
    else if (action == "brief_nonenemies" && space)
        addLine(actor, windowText("brief_nonenemies") + nString::Printf("%d", space->getNonEnemiesNumber()));
    else if (action == "brief_missingpower")
        grantMissingPower(sentence);
    else if (action == "changelevel" && hasValues(sentence, 1))
        m_str_pending_level = "levels:" + sentence.getValue(0) + ".n2";
    else if (action == "exitgame")
        m_u_flags |= EXIT_REQUESTED;
}

void ZRV_GUI_Briefing::grantMissingPower(const ZRV_TXT_Sentence& sentence)
{
    if (!hasValues(sentence, 2))
        return;
    int type = ZRV_RPG_Server::getPowerType(sentence.getValue(0));
    n_assert2(type < RPG_POWER_NUMBER, "int(type)<RPG_POWER_NUMBER");
    // Text without leading digits gives 0.
    int level = std::atoi(sentence.getValue(1).Get());
    RPG_Zorvan* ptr_rpg_zorvan = gameGUI()->getHeroRecord();
    n_assert(ptr_rpg_zorvan);
    RPG_Power* power = ptr_rpg_zorvan->getPower(type);
    // A power is raised but not lowered: at level 3, a request for 2 or 3 does nothing, while 5
    // calls setLevel(5). The line appears just when setLevel reports success, so the player is not
    // told of a gift that failed.
    if (power->getLevel() < level && power->setLevel(level))
        addLine(sentence.getActorName(), windowText("brief_missingpower"));
}

// The first line is the title; the text shows the others, each followed by
// an empty line.
void ZRV_GUI_Briefing::addLine(const ZRV_DT_String& actor, const ZRV_DT_String& text)
{
    // The colour is kept with the text because the whole view is rebuilt at each new line.
    m_arr_lines.push_back({text, gameGUI()->getActorEntry(actor).color});
    m_ref_title->SetText(m_arr_lines[0].text.Get());
    m_ref_title->SetColor(m_arr_lines[0].color);
    // Clearing first avoids doubled lines. With three stored lines, the first is the title and the
    // view gets four: two texts and two empty ones.
    m_ref_text->Clear();
    for (size_t i = 1; i < m_arr_lines.size(); i++) {
        m_ref_text->AppendColoredLine(m_arr_lines[i].text.Get(), m_arr_lines[i].color);
        m_ref_text->AppendLine("");
    }
    m_ref_text->UpdateScrollBar();
    // Scrolls toward the newest line. After the first sentence the view is still empty, as that
    // one went to the title, and nothing is scrolled.
    if (m_ref_text->GetNumLines() > 0)
        m_ref_text->ScrollDown(m_ref_text->GetNumLines());
}

void ZRV_GUI_Briefing::OnHide()
{
    // The layout comes last because it is the parent of the other three: released first, it would
    // take them along and leave the remaining pointers in this list dangling. A widget that is
    // already gone gives null and is skipped.
    for (nRoot* child : {static_cast<nRoot*>(m_ref_background.get_unsafe()),
                         static_cast<nRoot*>(m_ref_title.get_unsafe()), static_cast<nRoot*>(m_ref_text.get_unsafe()),
                         static_cast<nRoot*>(m_ref_layout.get_unsafe())})
        if (child)
            child->Release();
    // The references must have become invalid by now, which OnShow relies on when the window is
    // shown again.
    n_assert(!m_ref_background.isvalid());
    n_assert(!m_ref_title.isvalid());
    n_assert(!m_ref_text.isvalid());
    n_assert(!m_ref_layout.isvalid());
    // The next showing begins with a new title. The dialogue name, brush and areas are kept.
    m_arr_lines.clear();
    nGuiWindow::OnHide();
}

bool zrvguibriefing_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Briefing");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Briefing));
    // The parent class is named by its kernel name and must match the C++ base, nGuiWindow.
    ks->AddClass("nguiwindow", cl);
    initEmptyCommands(cl);
    return true;
}

/*
 * Shows a talk between Zorvan and one other actor and carries out what its sentences ask for. The
 * text server must already be playing a dialogue of exactly two actors when the window is shown,
 * because OnShow takes the other's portrait, name and colour from it. From then on OnFrame calls
 * play, which advances the dialogue and passes a new sentence to handle. When the dialogue is over
 * the text stays on the screen until the player quits, and then control goes to the game or to the
 * shop.
 */
#include "ZRV_GUI_Dialog.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_POW_ZorvanPower.h"
#include "ZRV_RPG_Server.h"
#include "ZRV_TXT_Server.h"
#include "gameClassPackage.h"
#include "gui/nguiserver.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "rpgcore/RPG_Power.h"
#include "rpgcore/RPG_Zorvan.h"
#include <cstdlib>

namespace {

template <class T> T* newChild(const char* module, const char* name)
{
    // The cast is unchecked, so T has to fit the class named by module. The result can be null,
    // which the callers test.
    return static_cast<T*>(nKernelServer::Instance()->New(module, name));
}

nGuiLabel* newPicture(const char* name, const char* brush)
{
    nGuiLabel* label = newChild<nGuiLabel>("nguilabel", name);
    // A null label is passed on, so the caller's assertion reports the failure.
    if (label)
        label->SetDefaultBrush(brush);
    return label;
}

// Across the top of the screen, as tall as the brush's proportions make it.
nRectangle strip(const char* brush)
{
    vector2 size = nGuiServer::Instance()->GetBrushSize(brush);
    return nRectangle(0.0f, 0.0f, 1.0f, size.x * size.y);
}

}  // namespace

ZRV_GUI_Dialog::ZRV_GUI_Dialog()
{
    SetFadeInTime(0.2);
    SetFadeOutTime(0.2);
}

void ZRV_GUI_Dialog::OnShow()
{
    n_assert(!m_ref_text.isvalid());
    n_assert(!m_ref_layout.isvalid());
    // The guard lasts for the whole method, so the widgets made here become children of this
    // window.
    nCwdGuard guard(this);
    m_ref_background = newPicture("background", "talking_bg");
    n_assert(m_ref_background.isvalid());
    m_ref_portrait_zorvan = newPicture("portrait_zorvan", "image_zorvan");
    n_assert(m_ref_portrait_zorvan.isvalid());
    m_ref_gadgets = newChild<nGuiWidget>("zrvguigadgets", "gadgets");
    n_assert(m_ref_gadgets.isvalid());
    m_ref_portrait_other = newChild<nGuiLabel>("nguilabel", "portrait_other");
    n_assert(m_ref_portrait_other.isvalid());

    ZRV_TXT_Server* ptr_txt_server = ZRV_TXT_Server::getInstance();
    n_assert(ptr_txt_server);
    n_assert(ptr_txt_server->isDialogPlaying());
    const ZRV_TXT_Dialog& dialog = *ptr_txt_server->getPlayingDialog();
    n_assert(dialog.getActorsNumber() == 2);
    ZRV_GUI_Zorvan* ptr_gui = gameGUI();
    // Picks the actor who is not "Zorvan": index 1 when Zorvan is actor 0, otherwise index 0.
    const ZRV_DT_String& other = dialog.getActor(dialog.getActor(0) == "Zorvan" ? 1 : 0);
    // The same table colours the spoken lines in addLine, so the name and its owner's lines match.
    const ZRV_GUI_Zorvan::ActorEntry& entry = ptr_gui->getActorEntry(other);
    m_ref_portrait_other->SetDefaultBrush(entry.brush.Get());

    m_ref_name_other = newChild<nGuiTextLabel>("nguitextlabel", "name_other");
    n_assert(m_ref_name_other.isvalid());
    m_ref_name_other->SetFont("dialog");
    m_ref_name_other->SetAlignment(nGuiTextLabel::Center);
    m_ref_name_other->SetClipping(false);
    m_ref_name_other->SetColor(entry.color);
    // The actor's name serves as a text key; the label shows the text found for it.
    m_ref_name_other->SetText(ptr_txt_server->getText(other).Get());

    m_ref_frame = newPicture("frame", "talking_frame");
    n_assert(m_ref_frame.isvalid());
    m_ref_layout = newChild<nGuiFormLayout>("nguiformlayout", "Layout");
    n_assert(m_ref_layout.isvalid());
    {
        // The view must be a child of the layout that places it, so the layout is made the current
        // directory for this one creation.
        nCwdGuard inLayout(m_ref_layout.get());
        m_ref_text = newChild<nGuiTextView>("nguitextview", "Text");
    }
    n_assert(m_ref_text.isvalid());
    m_ref_text->SetFont("dialog");
    nGuiFormLayout* layout = m_ref_layout.get();
    layout->AttachForm(m_ref_text.get(), nGuiFormLayout::Left, 0.0f);
    layout->AttachForm(m_ref_text.get(), nGuiFormLayout::Right, 0.0f);
    layout->AttachForm(m_ref_text.get(), nGuiFormLayout::Top, 0.0f);
    layout->AttachForm(m_ref_text.get(), nGuiFormLayout::Bottom, 0.005f);

    // Undone by releaseMouse in leave. When the shop follows, leave is not called and the mouse
    // stays taken.
    takeMouse("setDialogInput");
    boundHero()->stopMovement();
    SetRect(GetRect());
    nGuiWindow::OnShow();
}

void ZRV_GUI_Dialog::SetRect(const nRectangle& r)
{
    if (IsShown())
        updateLayout(r);
    nGuiWindow::SetRect(r);
}

// Fixed places on the screen, whatever the window's rectangle.
void ZRV_GUI_Dialog::updateLayout(const nRectangle&)
{
    if (m_ref_background.isvalid())
        m_ref_background->SetRect(strip("talking_bg"));
    if (m_ref_portrait_zorvan.isvalid())
        m_ref_portrait_zorvan->SetRect(pixelRect(10, 50, 195, 306));
    if (m_ref_portrait_other.isvalid())
        m_ref_portrait_other->SetRect(pixelRect(835, 50, 1020, 306));
    if (m_ref_name_other.isvalid())
        m_ref_name_other->SetRect(pixelRect(835, 10, 1015, 40));
    if (m_ref_frame.isvalid())
        m_ref_frame->SetRect(strip("talking_frame"));
    if (m_ref_layout.isvalid())
        m_ref_layout->SetRect(pixelRect(220, 20, 800, 290));
}

void ZRV_GUI_Dialog::OnHide()
{
    // The three pointers are read before the loop begins, so the text view must come before the
    // layout that owns it. Releasing the layout first would take the view with it and leave its
    // pointer dangling in the list.
    for (nRoot* child : {static_cast<nRoot*>(m_ref_background.get_unsafe()),
                         static_cast<nRoot*>(m_ref_text.get_unsafe()), static_cast<nRoot*>(m_ref_layout.get_unsafe())})
        if (child)
            child->Release();
    n_assert(!m_ref_background.isvalid());
    n_assert(!m_ref_text.isvalid());
    n_assert(!m_ref_layout.isvalid());
    // Without this the next talk would start with the lines of the last one, as addLine rebuilds
    // the view from this list.
    m_arr_lines.clear();
    nGuiWindow::OnHide();
}

void ZRV_GUI_Dialog::leave(ZRV_GO_Hero* hero)
{
    // Does not close the window; play calls Close itself after this.
    releaseMouse();
    hero->setSpecialAction(ZRV_GO_Hero::S_NONE, nullptr);
}

void ZRV_GUI_Dialog::OnFrame()
{
    n_assert(nInputServer::Instance());
    ZRV_TXT_Server* ptr_txt_server = ZRV_TXT_Server::getInstance();
    n_assert(ptr_txt_server);
    // a closing window leaves the next talk to the window that comes
    if (!IsCloseRequested())
        play(ptr_txt_server, boundHero());
    nGuiWindow::OnFrame();
}

void ZRV_GUI_Dialog::play(ZRV_TXT_Server* text, ZRV_GO_Hero* hero)
{
    if (text->isDialogPlaying()) {
        // A dead hero ends the talk at once. This path uses leave even if a sentence has already
        // asked for the shop.
        if (!hero->isAlive()) {
            text->stopDialog();
            leave(hero);
            // Null means there is no new sentence this frame, and the window stays as it is.
            Close();
        } else if (const ZRV_TXT_Sentence* sentence = advancePlayingDialog()) {
            handle(*sentence, hero);
        }
    } else if (nInputServer::Instance()->GetButton("quit")) {
        // the shop takes over the cursor and the input
        if (m_b_shopping)
            hero->setSpecialAction(ZRV_GO_Hero::S_SHOPPING, nullptr);
        else
            leave(hero);
        Close();
    }
}

void ZRV_GUI_Dialog::handle(const ZRV_TXT_Sentence& sentence, ZRV_GO_Hero* hero)
{
    // Speech becomes a line and window actions are matched by name; other kinds of sentence are
    // ignored. "shopping" merely sets a flag, which play reads when the player quits.
    if (sentence.getActionType() == ZRV_TXT_Sentence::A_SPEECH)
        addLine(sentence.getActorName(), sentence.getText());
    else if (sentence.getActionType() != ZRV_TXT_Sentence::A_WINDOW)
        return;
    else if (sentence.getActionName() == "upgrade")
        upgrade(sentence, hero);
    else if (sentence.getActionName() == "shopping")
        m_b_shopping = true;
}

void ZRV_GUI_Dialog::addLine(const ZRV_DT_String& actor, const ZRV_DT_String& text)
{
    ZRV_TXT_Server* server = ZRV_TXT_Server::getInstance();
    // A speaker shown as "Zorvan" who says "Hello" gives the line "Zorvan: Hello" in that actor's
    // colour.
    m_arr_lines.push_back({server->getText(actor) + ": " + text, gameGUI()->getActorEntry(actor).color});
    // The view is emptied and refilled from the kept lines, so the list and the screen hold the
    // same text in the same order.
    m_ref_text->Clear();
    for (const Line& line : m_arr_lines)
        m_ref_text->AppendColoredLine(line.text.Get(), line.color);
    m_ref_text->UpdateScrollBar();
    // Scrolling by the full number of lines is enough to reach the end from any position, which
    // brings the newest line into view.
    m_ref_text->ScrollDown(m_ref_text->GetNumLines());
}

// A power, the attack bonus ("Aiming") or the energy (any other name) is
// raised to the level the sentence gives.
void ZRV_GUI_Dialog::upgrade(const ZRV_TXT_Sentence& sentence, ZRV_GO_Hero* hero)
{
    // Value 0 is the name and value 1 the level. A sentence with fewer values changes nothing.
    if (!hasValues(sentence, 2))
        return;
    RPG_Zorvan* record = hero->getRpgRecord();
    if (!record)
        return;
    int type = ZRV_RPG_Server::getPowerType(sentence.getValue(0));
    // The number is a target, not an increase: "3" sets 3 whatever the level was. Text that does
    // not start with a number gives 0.
    int amount = std::atoi(sentence.getValue(1).Get());
    if (type == ZRV_RPG_Server::U_AIMING)
        record->setAttackBonus(amount);
    else if (type == ZRV_RPG_Server::U_ENERGY)
        record->setEnergy(amount);
    else if (record->getPower(type)->setLevel(amount) && hero->getSelectedPower() == ZRV_POW_ZorvanPower::NONE)
        hero->setSelectedPower(type);
}

bool zrvguidialog_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Dialog");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Dialog));
    ks->AddClass("nguiwindow", cl);
    initEmptyCommands(cl);
    return true;
}

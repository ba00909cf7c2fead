/*
 * Lists the saves and acts on the selected line, by a double click or the action button. In load
 * mode execute() requests a load, directly or after a confirmation, and OnEvent carries it out
 * through load(). In save mode execute() opens the entry window, whose DialogOk makes this window
 * report success and close too. The bits in m_u_flags hold the mode and the progress of a load,
 * and the list is filled on the first frame because its lines depend on the mode.
 */
#include "ZRV_GUI_SaveLoad.h"
#include "ZRV_GUI_MessageBox.h"
#include "ZRV_GUI_SaveGameEntry.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_Game.h"
#include "gameClassPackage.h"
#include "gui/nguiformlayout.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextview.h"
#include "kernel/nkernelserver.h"

ZRV_GUI_SaveLoad::ZRV_GUI_SaveLoad()
{
    nGuiWindow::SetRect(nRectangle(0.2f, 0.15f, 0.8f, 0.8f));
}

// OnShow gives the window the save title whatever the mode, so the mode has to be set after the
// opening for the title to fit. The button's text is changed here as well if the button already
// exists.
void ZRV_GUI_SaveLoad::setMode(bool load, bool inGame)
{
    if (load)
        m_u_flags |= LOAD_MODE;
    else
        m_u_flags &= ~LOAD_MODE;
    if (inGame)
        m_u_flags |= IN_GAME;
    else
        m_u_flags &= ~IN_GAME;
    setTitle(windowText(load ? "loadgame" : "savegame"));
    if (m_ref_action.isvalid())
        m_ref_action->SetText(windowText(load ? "load" : "save").Get());
}

void ZRV_GUI_SaveLoad::OnShow()
{
    n_assert(!m_ref_text.isvalid());
    setTitle(windowText("savegame"));
    SetDefaultBrush("dialog_frame_2");
    ZRV_GUI_ClientWindow::OnShow();

    nGuiFormLayout* form = getLayout();
    m_ref_action = newTextButton(form, "action", isLoadMode() ? "load" : "save", "button");
    form->AttachForm(m_ref_action.get(), nGuiFormLayout::Right, 0.02f);
    form->AttachForm(m_ref_action.get(), nGuiFormLayout::Bottom, 0.01f);
    m_ref_back = newTextButton(form, "back", "cancel", "button");
    // The buttons form a chain from the right edge: the action button, then back, with the list's
    // bottom edge resting on back. Each must exist before the next one is attached to it.
    form->AttachWidget(m_ref_back.get(), nGuiFormLayout::Right, m_ref_action.get(), 0.005f);
    form->AttachForm(m_ref_back.get(), nGuiFormLayout::Bottom, 0.01f);

    {
        nCwdGuard guard(form);
        m_ref_text = static_cast<nGuiTextView*>(nKernelServer::Instance()->NewNoFail("nguitextview", "TextView"));
    }
    nGuiTextView* list = m_ref_text.get();
    list->SetFont("dialog");
    list->SetTextColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    list->SetSelectionBrush("list_selection");
    list->SetSelectionEnabled(true);
    form->AttachForm(list, nGuiFormLayout::Top, 0.005f);
    form->AttachForm(list, nGuiFormLayout::Left, 0.005f);
    form->AttachForm(list, nGuiFormLayout::Right, 0.005f);
    form->AttachWidget(list, nGuiFormLayout::Bottom, m_ref_back.get(), 0.005f);

    form->Show();
    nGuiServer::Instance()->RegisterEventListener(this);
    updateLayout(GetRect());
}

void ZRV_GUI_SaveLoad::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    if (m_ref_text.isvalid())
        m_ref_text->Release();
    if (m_ref_back.isvalid())
        m_ref_back->Release();
    if (m_ref_action.isvalid())
        m_ref_action->Release();
    ZRV_GUI_ClientWindow::OnHide();
}

// The list shows the slots as they are at the first frame.
void ZRV_GUI_SaveLoad::fillList()
{
    nGuiTextView* list = m_ref_text.get();
    list->Clear();
    // This extra line moves every save down by one, which getSelectedSlot() takes back. The two
    // must change together.
    if (!isLoadMode())
        list->AppendLine(windowText("newpos").Get());
    ZRV_Game* game = ZRV_Game::getInstance();
    for (int i = 0; i < game->getSavesNumber(); i++) {
        ZRV_DT_String file, description;
        game->getSave(i, file, description);
        list->AppendLine(description.Get());
    }
    list->UpdateScrollBar();
}

void ZRV_GUI_SaveLoad::OnFrame()
{
    // Filling waits for the first frame so that setMode(), called after the opening, has settled
    // whether the line for a new save is needed. REFILL is set only at construction, so the list
    // is filled once per window.
    if ((m_u_flags & REFILL) && m_ref_text.isvalid()) {
        fillList();
        m_u_flags &= ~REFILL;
    }
    if (isBackRequested())
        Close();
    ZRV_GUI_ClientWindow::OnFrame();
}

int ZRV_GUI_SaveLoad::getSelectedSlot() const
{
    int line = m_ref_text.isvalid() ? m_ref_text->GetSelectionIndex() : 0;
    return isLoadMode() ? line : line - 1;
}

void ZRV_GUI_SaveLoad::execute()
{
    if (!isLoadMode()) {
        // While an entry window is open, another click or double click must not open a second one.
        if (m_ref_entry.isvalid())
            return;
        auto* entry = static_cast<ZRV_GUI_SaveGameEntry*>(openModal("zrvguisavegameentry"));
        m_ref_entry = entry;
        // setSlot() puts the old description into the field only if the field exists, so it
        // follows the opening.
        entry->setSlot(getSelectedSlot());
        return;
    }
    // In load mode an empty list means that there are no saves, so there is nothing to load.
    // LOAD_DONE keeps a click during closing from loading again.
    if ((m_u_flags & LOAD_DONE) || !m_ref_text.isvalid() || m_ref_text->GetNumLines() == 0)
        return;
    // With no game running nothing is lost, and the request is met at the end of the current
    // OnEvent. Otherwise the request waits for the box's DialogOk, and a box that is still open is
    // not doubled.
    if (!(m_u_flags & IN_GAME))
        m_u_flags |= LOAD_REQUESTED;
    else if (!m_ref_box.isvalid())
        m_ref_box = askConfirmation("loadpos", "loadgame");
}

void ZRV_GUI_SaveLoad::OnEvent(const nGuiEvent& event)
{
    switch (event.GetType()) {
    case nGuiEvent::SelectionDblClicked:
        if (isFrom(event, m_ref_text.get_unsafe()))
            execute();
        break;
    case nGuiEvent::DialogOk:
        // Both child windows answer with DialogOk, so the sender decides: the entry window has
        // already saved, while the box only permits the load.
        if (isFrom(event, m_ref_entry.get_unsafe())) {
            PutEvent(nGuiEvent::DialogOk);
            Close();
        } else if (isFrom(event, m_ref_box.get_unsafe()) && !(m_u_flags & LOAD_DONE)) {
            m_u_flags |= LOAD_REQUESTED;
        }
        break;
    case nGuiEvent::ButtonUp:
        if (isFrom(event, m_ref_back.get_unsafe()))
            Close();
        else if (isFrom(event, m_ref_action.get_unsafe()))
            execute();
        break;
    default: break;
    }
    if (m_u_flags & LOAD_REQUESTED)
        load();
}

void ZRV_GUI_SaveLoad::load()
{
    m_u_flags &= ~LOAD_REQUESTED;
    // Both flags change before the load starts, so an event arriving during or after it finds no
    // open request and can't make a new one.
    m_u_flags |= LOAD_DONE;
    loadSavedGame(getSelectedSlot());
    PutEvent(nGuiEvent::DialogOk);
    Close();
}

bool zrvguisaveload_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_SaveLoad");
    cl->SetInstanceSize(sizeof(ZRV_GUI_SaveLoad));
    ks->AddClass("nguiclientwindow", cl);
    initEmptyCommands(cl);
    return true;
}

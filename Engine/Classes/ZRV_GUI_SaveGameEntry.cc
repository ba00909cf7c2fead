/*
 * Shows a one-line text field with OK and Cancel and writes a save under the chosen slot. OK
 * either saves straight away or, for a slot that already holds a save, first asks, and the
 * DialogOk of that question then starts the saving. Both ways only set m_b_save_requested, which
 * OnEvent acts on at its end by calling save(). m_b_saved then blocks a second save. Cancel and
 * the back request share cancel(), which writes nothing.
 */
#include "ZRV_GUI_SaveGameEntry.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_Game.h"
#include "gameClassPackage.h"
#include "gui/nguiformlayout.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextentry.h"
#include "kernel/nkernelserver.h"

ZRV_GUI_SaveGameEntry::ZRV_GUI_SaveGameEntry()
{
    nGuiWindow::SetRect(nRectangle(0.25f, 0.35f, 0.75f, 0.5f));
}

static bool isExistingSlot(int slot)
{
    // With three saves, slots 0 to 2 exist, while -1 and 3 both stand for a new save.
    return slot >= 0 && slot < ZRV_Game::getInstance()->getSavesNumber();
}

void ZRV_GUI_SaveGameEntry::setSlot(int slot)
{
    // The slot is stored in every case, but the description only reaches the field once OnShow has
    // created it. An opener therefore calls this after opening the window. For a new save the
    // field stays empty and shows its placeholder.
    m_i_slot = slot;
    if (!m_ref_entry.isvalid() || !isExistingSlot(slot))
        return;
    ZRV_DT_String file, description;
    ZRV_Game::getInstance()->getSave(slot, file, description);
    m_ref_entry->SetActive(false);
    m_ref_entry->SetText(description.Get());
    m_ref_entry->SetActive(true);
}

void ZRV_GUI_SaveGameEntry::OnShow()
{
    n_assert(!m_ref_entry.isvalid());
    SetDefaultBrush("dialog_frame_1");
    setTitle(windowText("savegame"));
    ZRV_GUI_ClientWindow::OnShow();

    nGuiFormLayout* form = getLayout();
    {
        nCwdGuard guard(form);
        m_ref_entry = static_cast<nGuiTextEntry*>(nKernelServer::Instance()->NewNoFail("nguitextentry", "text_entry"));
    }
    nGuiTextEntry* entry = m_ref_entry.get();
    entry->SetPlaceholder(windowText("newpos").Get());
    entry->SetFont("dialog");
    entry->SetAlignment(nGuiTextLabel::Left);
    entry->SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    entry->SetDefaultBrush("textentry_n");
    entry->SetPressedBrush("textentry_p");
    entry->SetHighlightBrush("textentry_h");
    entry->SetCursorBrush("textcursor");
    entry->SetActive(true);
    // Equal minimum and maximum heights fix the field at one and a quarter text heights, while its
    // width may stretch between the left and right attachments. A text height of 0.04 gives a
    // field 0.05 high.
    const float height = 1.25f * nGuiServer::Instance()->GetTextHeight("dialog");
    entry->SetMinSize(vector2(0.0f, height));
    entry->SetMaxSize(vector2(1.0f, height));
    form->AttachForm(entry, nGuiFormLayout::Top, 0.02f);
    form->AttachForm(entry, nGuiFormLayout::Left, 0.005f);
    form->AttachForm(entry, nGuiFormLayout::Right, 0.005f);

    m_ref_ok = newTextButton(form, "ok", "ok", "button");
    form->AttachForm(m_ref_ok.get(), nGuiFormLayout::Right, 0.02f);
    form->AttachForm(m_ref_ok.get(), nGuiFormLayout::Bottom, 0.01f);
    m_ref_cancel = newTextButton(form, "cancel", "cancel", "button");
    // Cancel's right edge hangs on OK, so OK must be created and attached before it.
    form->AttachWidget(m_ref_cancel.get(), nGuiFormLayout::Right, m_ref_ok.get(), 0.005f);
    form->AttachForm(m_ref_cancel.get(), nGuiFormLayout::Bottom, 0.01f);

    form->Show();
    nGuiServer::Instance()->RegisterEventListener(this);
    updateLayout(GetRect());
}

// The buttons go with the layout.
void ZRV_GUI_SaveGameEntry::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    if (m_ref_entry.isvalid())
        m_ref_entry->Release();
    ZRV_GUI_ClientWindow::OnHide();
}

void ZRV_GUI_SaveGameEntry::OnEvent(const nGuiEvent& event)
{
    if (event.GetType() == nGuiEvent::ButtonUp && isFrom(event, m_ref_ok.get_unsafe()) && !m_b_saved) {
        if (isExistingSlot(m_i_slot))
            askConfirmation("rewritepos", "savegame");
        else
            m_b_save_requested = true;
    } else if (event.GetType() == nGuiEvent::ButtonUp && isFrom(event, m_ref_cancel.get_unsafe())) {
        cancel();
    } else if (event.GetType() == nGuiEvent::DialogOk && !m_b_saved) {
        // the overwrite confirmation
        m_b_save_requested = true;
    }
    // A direct save and a confirmed one meet here, within the same event that requested them.
    if (m_b_save_requested)
        save();
}

void ZRV_GUI_SaveGameEntry::OnFrame()
{
    // Once the save is written the window is already closing, and a back request must not send a
    // DialogCancel after the DialogOk.
    if (isBackRequested() && !m_b_saved)
        cancel();
    ZRV_GUI_ClientWindow::OnFrame();
}

void ZRV_GUI_SaveGameEntry::cancel()
{
    PutEvent(nGuiEvent::DialogCancel);
    Close();
}

void ZRV_GUI_SaveGameEntry::save()
{
    m_b_save_requested = false;
    // Set before the game writes anything, so a DialogOk that arrives from here on, even this
    // window's own, can't start another save.
    m_b_saved = true;
    guiSetSaving(true);
    // a name left empty is the one the field showed
    const char* typed = m_ref_entry->GetText();
    ZRV_Game::getInstance()->saveGame(m_i_slot, ZRV_DT_String(*typed ? typed : m_ref_entry->GetPlaceholder()));
    guiSetSaving(false);
    PutEvent(nGuiEvent::DialogOk);
    Close();
}

bool zrvguisavegameentry_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_SaveGameEntry");
    cl->SetInstanceSize(sizeof(ZRV_GUI_SaveGameEntry));
    ks->AddClass("nguiclientwindow", cl);
    initEmptyCommands(cl);
    return true;
}

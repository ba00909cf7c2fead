/*
 * Builds the start menu when it is shown, takes it apart when it is hidden and carries out its
 * entries. OnShow creates a form layout and hangs the pictures and entries in it, one below the
 * other. Mouse moves and Enable only mark the hover as stale; the next OnFrame works it out and
 * slides the labels. Button events arrive in OnEvent, which turns the sender into an entry number
 * for click.
 */
#include "ZRV_GUI_Menu.h"
#include "ZRV_GUI_SaveLoad.h"
#include "ZRV_GUI_Tools.h"
#include "gameClassPackage.h"
#include "gui/nguibutton.h"
#include "gui/nguiformlayout.h"
#include "gui/nguiserver.h"
#include "gui/nguitextlabel.h"
#include "kernel/nkernelserver.h"

namespace {

struct EntryRecipe
{
    const char* button;
    const char* label;
    const char* textId;
};

// The row number is the entry number: newEntry reads row i and click switches on the same i. Rows
// and the Entry enum have to keep one order, so that row 1, "btn_load", runs LOAD.
const EntryRecipe Entries[] = {
    {"btn_new", "label_new", "newgame"},
    {"btn_load", "label_load", "loadgame"},
    {"btn_settings", "label_settings", "settings"},
    {"btn_credits", "label_credits", "credits"},
    {"btn_quit", "label_quit", "quit"},
};

// 31 pixels of the reference screen.
const float HoverShift = 0.0302734375f;

enum Sound { SOUND_OVER = 0, SOUND_CLICK = 1 };

void shiftX(nGuiWidget* widget, float dx)
{
    nRectangle r = widget->GetRect();
    r.v0.x += dx;
    r.v1.x += dx;
    widget->SetRect(r);
}

}  // namespace

// Full screen from the start: OnShow runs inside NewWindow, before the
// opener sets the rectangle, and its layout takes the window's.
ZRV_GUI_Menu::ZRV_GUI_Menu()
{
    nGuiWindow::SetRect(nRectangle(0.0f, 0.0f, 1.0f, 1.0f));
    SetFadeInTime(0.2);
    SetFadeOutTime(0.2);
}

nGuiLabel* ZRV_GUI_Menu::newPicture(const char* name, const char* brush, const vector2& size)
{
    // New objects with a plain name are created under the current directory, so the guard makes
    // the layout the picture's parent.
    nCwdGuard guard(m_ref_layout.get());
    auto* picture = static_cast<nGuiLabel*>(nKernelServer::Instance()->NewNoFail("nguilabel", name));
    picture->SetDefaultBrush(brush);
    // Equal minimum and maximum sizes leave the layout no room to stretch or shrink the picture.
    picture->SetMinSize(size);
    picture->SetMaxSize(size);
    return picture;
}

void ZRV_GUI_Menu::newEntry(int entry, nGuiWidget* above)
{
    nGuiFormLayout* form = m_ref_layout.get();
    nKernelServer* ks = nKernelServer::Instance();
    nCwdGuard guard(form);

    auto* button = static_cast<nGuiButton*>(ks->NewNoFail("nguibutton", Entries[entry].button));
    button->SetDefaultBrush("menu_btn_n");
    button->SetHighlightBrush("menu_btn_h");
    button->SetPressedBrush("menu_btn_h");
    button->SetMinSize(vector2(0.4296875f, 0.10546875f));
    button->SetMaxSize(vector2(0.4296875f, 0.10546875f));
    form->AttachForm(button, nGuiFormLayout::Right, 0.0f);
    // The top edge hangs on the widget above with no gap, so the buttons form one unbroken column.
    form->AttachWidget(button, nGuiFormLayout::Top, above, 0.0f);
    button->Show();

    auto* label = static_cast<nGuiTextLabel*>(ks->NewNoFail("nguitextlabel", Entries[entry].label));
    label->SetFont("menu");
    label->SetText(windowText(Entries[entry].textId).Get());
    label->SetAlignment(nGuiTextLabel::Right);
    label->SetMinSize(vector2(0.21484375f, 0.05859375f));
    label->SetMaxSize(vector2(0.21484375f, 0.05859375f));
    label->SetVCenter(true);
    form->AttachForm(label, nGuiFormLayout::Right, 0.126953125f);
    // The label hangs on the same widget as the button, not on the button itself, and so lies over
    // it. On a screen 768 pixels high the button takes 81; the label starts 21 below the button's
    // top and is 45 high, ending at 66.
    form->AttachWidget(label, nGuiFormLayout::Top, above, 0.02734375f);
    label->Show();

    m_entries[entry].button = button;
    m_entries[entry].label = label;
}

void ZRV_GUI_Menu::OnShow()
{
    // The widgets of an earlier showing must be gone: each OnShow needs an OnHide before the next
    // one.
    n_assert(!m_ref_layout.isvalid());
    n_assert(!m_ref_top.isvalid());
    n_assert(!m_ref_bottom.isvalid());
    n_assert(!m_ref_logo.isvalid());
    for (const HoverEntry& entry : m_entries)
        n_assert(!entry.button.isvalid() && !entry.label.isvalid());

    {
        nCwdGuard guard(this);
        m_ref_layout = static_cast<nGuiFormLayout*>(nKernelServer::Instance()->NewNoFail("nguiformlayout", "layout"));
    }
    nGuiFormLayout* form = m_ref_layout.get();
    // sizes in pixels of the reference screen: 105 x 56, 65 x 82, 640 x 255
    m_ref_top = newPicture("top", "menu_top", vector2(0.1025390625f, 0.072916664f));
    form->AttachForm(m_ref_top.get(), nGuiFormLayout::Top, 0.0f);
    form->AttachForm(m_ref_top.get(), nGuiFormLayout::Right, 0.0f);
    m_ref_top->Show();
    // The anchor walks down the column: the top picture carries "btn_new", each button carries the
    // next, and "btn_quit" carries the bottom picture.
    nGuiWidget* above = m_ref_top.get();
    for (int i = 0; i < ENTRIES; i++) {
        newEntry(i, above);
        above = m_entries[i].button.get();
    }
    m_ref_bottom = newPicture("bottom", "menu_bottom", vector2(0.0634765625f, 0.10677084f));
    form->AttachForm(m_ref_bottom.get(), nGuiFormLayout::Right, 0.0f);
    form->AttachWidget(m_ref_bottom.get(), nGuiFormLayout::Top, above, 0.0f);
    m_ref_bottom->Show();
    m_ref_logo = newPicture("logo", "menu_logo", vector2(0.625f, 0.33203125f));
    form->AttachForm(m_ref_logo.get(), nGuiFormLayout::Left, 0.0f);
    form->AttachForm(m_ref_logo.get(), nGuiFormLayout::Top, 0.0f);
    m_ref_logo->Show();

    {
        // The Lua function runs with the layout as the current directory, so logos it creates by
        // plain name land where fixLogoSizes looks for them.
        nCwdGuard guard(form);
        callLuaFunction("createMenuLogos");
    }
    fixLogoSizes();

    takeMouse("setStartMenuInput");
    guiHideHUD();
    // The layout gets its rectangle once the children are attached and their sizes fixed.
    form->SetRect(GetRect());
    nGuiServer::Instance()->RegisterEventListener(this);
    m_b_hover_dirty = true;
    nGuiWindow::OnShow();
}

// The logos the Lua function added keep the size it gave them.
void ZRV_GUI_Menu::fixLogoSizes()
{
    // Names count up from 1 and the first gap ends the search: with logos 1, 2 and 4, number 4 is
    // not reached.
    for (int n = 1;; n++) {
        nRoot* child = m_ref_layout->Find(nString::Printf("logo_company_%d", n).Get());
        if (!child || !child->IsA("nguiwidget"))
            return;
        auto* logo = static_cast<nGuiWidget*>(child);
        vector2 size(logo->GetRect().width(), logo->GetRect().height());
        logo->SetMinSize(size);
        logo->SetMaxSize(size);
    }
}

void ZRV_GUI_Menu::OnHide()
{
    // Listening stops before the widgets go, so no event is matched against a half-released menu.
    nGuiServer::Instance()->UnregisterEventListener(this);
    for (nRef<nGuiLabel>* picture : {&m_ref_top, &m_ref_bottom, &m_ref_logo})
        if (picture->isvalid())
            (*picture)->Release();
    for (HoverEntry& entry : m_entries) {
        if (entry.button.isvalid())
            entry.button->Release();
        if (entry.label.isvalid())
            entry.label->Release();
    }
    // The Lua logos have no refs in this class; as children of the layout they go with it.
    if (m_ref_layout.isvalid())
        m_ref_layout->Release();
    nGuiWindow::OnHide();
}

bool ZRV_GUI_Menu::OnMouseMoved(const vector2& mousePos)
{
    m_b_hover_dirty = true;
    return nGuiWindow::OnMouseMoved(mousePos);
}

void ZRV_GUI_Menu::Enable()
{
    // updateHover picks nothing while the window is disabled, so the entry under the mouse has to
    // be looked up again.
    m_b_hover_dirty = true;
    nGuiWindow::Enable();
}

nGuiTextLabel* ZRV_GUI_Menu::getHoveredLabel() const
{
    return m_ref_hovered.get_unsafe();
}

void ZRV_GUI_Menu::updateHover()
{
    // The old label goes back before a new one is chosen, so a shift is never applied twice. If
    // the mouse is still on the same entry, the label moves right and left by the same amount,
    // ends where it was, and no sound plays.
    nGuiTextLabel* before = m_ref_hovered.get_unsafe();
    if (before)
        shiftX(before, HoverShift);
    m_ref_hovered.invalidate();
    if (IsEnabled()) {
        vector2 mouse = nGuiServer::Instance()->GetMousePos();
        // The loop does not stop at a match; if two buttons held the point, the later entry would
        // win.
        for (const HoverEntry& entry : m_entries)
            if (entry.button.isvalid() && entry.label.isvalid() && entry.button->Inside(mouse))
                m_ref_hovered = entry.label.get();
    }
    if (nGuiTextLabel* now = m_ref_hovered.get_unsafe()) {
        shiftX(now, -HoverShift);
        if (now != before)
            guiPlaySound(SOUND_OVER);
    }
}

void ZRV_GUI_Menu::OnFrame()
{
    // However many mouse moves arrive between two frames, the labels are shifted once.
    if (m_b_hover_dirty) {
        updateHover();
        m_b_hover_dirty = false;
    }
    nGuiWindow::OnFrame();
}

void ZRV_GUI_Menu::leave()
{
    releaseMouse();
    Close();
}

void ZRV_GUI_Menu::click(int entry)
{
    guiPlaySound(SOUND_CLICK);
    switch (entry) {
    case NEW:
        guiStartNewGame();
        leave();
        break;
    case LOAD: {
        auto* window = static_cast<ZRV_GUI_SaveLoad*>(openModal("zrvguisaveload"));
        window->setMode(true, false);
        // Remembered so that OnEvent can recognise this window's OK. The settings and credits
        // windows are not stored, so their events leave the menu open.
        m_ref_child = window;
        break;
    }
    case SETTINGS: openSettingsWindow(); break;
    case CREDITS: openModal("zrvguicredits"); break;
    case QUIT:
        leave();
        runLuaCommand("finishDemo()");
        break;
    }
}

void ZRV_GUI_Menu::OnEvent(const nGuiEvent& event)
{
    if (event.GetType() == nGuiEvent::ButtonUp) {
        for (int i = 0; i < ENTRIES; i++)
            if (isFrom(event, m_entries[i].button.get_unsafe()))
                click(i);
    } else if (event.GetType() == nGuiEvent::DialogOk && isFrom(event, m_ref_child.get_unsafe())) {
        // A confirmed load closes the menu. A cancel matches no branch, and the menu stays.
        leave();
    }
}

bool zrvguimenu_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_Menu");
    cl->SetInstanceSize(sizeof(ZRV_GUI_Menu));
    ks->AddClass("nguiwindow", cl);
    initEmptyCommands(cl);
    return true;
}

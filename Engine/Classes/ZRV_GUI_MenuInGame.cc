/*
 * Runs the menu shown over a level in play. OnShow builds the background and a column of buttons,
 * freezes the level and takes the mouse; leave gives both back and closes. Choices that need an
 * answer open a dialog, kept as the child, and set a pending flag. The dialog's OK comes to
 * OnEvent, which leaves the menu first and then acts on the flag. With a dead hero such a question
 * opens at once.
 */
#include "ZRV_GUI_MenuInGame.h"
#include "ZRV_GUI_MessageBox.h"
#include "ZRV_GUI_SaveLoad.h"
#include "ZRV_GUI_Tools.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "gameClassPackage.h"
#include "gui/nguiformlayout.h"
#include "gui/nguilabel.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"

namespace {

struct ButtonRecipe
{
    const char* name;
    const char* textId;
};

// Row i becomes button i, and click switches on that number, so the rows must follow the order of
// the button enum.
const ButtonRecipe Buttons[] = {
    {"btn_new", "newgame"},       {"btn_load", "loadgame"}, {"btn_save", "savegame"},
    {"btn_options", "settings"}, {"btn_credits", "credits"}, {"btn_quit", "quit"},
};

// Null when no level is active; callers test the result before freezing or unfreezing.
ZRV_Level* activeLevel()
{
    return ZRV_Game::getInstance()->getActiveLevel();
}

}  // namespace

ZRV_GUI_MenuInGame::ZRV_GUI_MenuInGame()
{
    SetFadeInTime(0.2);
    SetFadeOutTime(0.2);
    SetModal(true);
}

void ZRV_GUI_MenuInGame::OnShow()
{
    n_assert(!m_ref_bg.isvalid());
    for (const nRef<nGuiTextButton>& button : m_ref_buttons)
        n_assert(!button.isvalid());
    n_assert(!m_ref_layout.isvalid());

    nKernelServer* ks = nKernelServer::Instance();
    {
        nCwdGuard guard(this);
        m_ref_layout = static_cast<nGuiFormLayout*>(ks->NewNoFail("nguiformlayout", "layout"));
    }
    nGuiFormLayout* form = m_ref_layout.get();
    {
        nCwdGuard guard(form);
        m_ref_bg = static_cast<nGuiLabel*>(ks->NewNoFail("nguilabel", "bg"));
    }
    m_ref_bg->SetDefaultBrush("menu_in_bg");
    for (nGuiFormLayout::Edge edge : {nGuiFormLayout::Top, nGuiFormLayout::Bottom, nGuiFormLayout::Left, nGuiFormLayout::Right})
        form->AttachForm(m_ref_bg.get(), edge, 0.0f);
    m_ref_bg->Show();

    for (int i = 0; i < BUTTONS; i++) {
        nGuiTextButton* button = newTextButton(form, Buttons[i].name, Buttons[i].textId, "button2");
        form->AttachForm(button, nGuiFormLayout::Left, 0.0185546875f);
        // The first button hangs on the layout's top edge, each later one on the button before it
        // with a small gap.
        if (i == 0)
            form->AttachForm(button, nGuiFormLayout::Top, 0.044270832f);
        else
            form->AttachWidget(button, nGuiFormLayout::Top, m_ref_buttons[i - 1].get(), 0.002f);
        m_ref_buttons[i] = button;
    }

    // (412, 274)-(612, 494) on the reference screen
    nRectangle r(0.40234375f, 0.35677084f, 0.59765625f, 0.6432292f);
    SetRect(r);
    // The layout's rectangle is relative to the window, so it starts at 0, 0 and repeats only the
    // size, about 0.195 by 0.286.
    form->SetRect(nRectangle(0.0f, 0.0f, r.width(), r.height()));

    if (ZRV_Level* level = activeLevel())
        level->freeze();
    takeMouse("setMenuInGameInput");
    nGuiServer::Instance()->RegisterEventListener(this);
    nGuiWindow::OnShow();
    // This comes after the buttons are built, because offerToGoOn disables one of them.
    if (guiHeroDead())
        offerToGoOn();
}

// A dead hero's game is not saved over a good one; the player is offered
// the newest save, or a new game when there is none.
void ZRV_GUI_MenuInGame::offerToGoOn()
{
    m_ref_buttons[SAVE]->Disable();
    m_ref_buttons[SAVE]->SetColor(vector4(0.5f, 0.5f, 0.5f, 1.0f));
    // The question has to fit what goOn will do, so both test the number of saves: with one or
    // more a load is offered, with none a new game.
    const bool saved = ZRV_Game::getInstance()->getSavesNumber() > 0;
    m_ref_child = askConfirmation(saved ? "deadload" : "deadnew", "herodead");
    m_u_pending |= PENDING_GO_ON;
    setHighlights("button2_n");
}

void ZRV_GUI_MenuInGame::goOn()
{
    if (ZRV_Game::getInstance()->getSavesNumber() > 0)
        loadSavedGame(0);
    else
        guiStartNewGame();
}

void ZRV_GUI_MenuInGame::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    // The background was created under the layout and goes with it, leaving its ref empty for the
    // assert in the next OnShow.
    if (m_ref_layout.isvalid())
        m_ref_layout->Release();
    // After leave this is a second call; a hide that came another way gives the mouse back here.
    releaseMouse();
    nGuiWindow::OnHide();
}

void ZRV_GUI_MenuInGame::leave()
{
    releaseMouse();
    if (ZRV_Level* level = activeLevel())
        level->unfreeze();
    Close();
}

void ZRV_GUI_MenuInGame::click(int button)
{
    // This is what makes the disabled save button of a dead hero do nothing.
    if (!m_ref_buttons[button]->IsEnabled())
        return;
    switch (button) {
    case NEW:
        m_ref_child = askConfirmation("newconfirm", "confirm");
        // Nothing starts yet; the flag tells OnEvent what an OK from this dialog stands for.
        m_u_pending |= PENDING_NEW;
        break;
    case LOAD: {
        ZRV_GUI_Interface* ptr_gui = ZRV_Game::getInstance()->getGUI();
        n_assert(ptr_gui);
        auto* window = static_cast<ZRV_GUI_SaveLoad*>(openModal("zrvguisaveload"));
        window->setMode(true, guiHeroAlive());
        m_ref_child = window;
        break;
    }
    case SAVE: m_ref_child = openModal("zrvguisaveload"); break;
    case OPTIONS: openSettingsWindow(); break;
    case CREDITS: openModal("zrvguicredits"); break;
    case QUIT:
        m_ref_child = askConfirmation("quitconfirm", "confirm");
        m_u_pending |= PENDING_QUIT;
        break;
    }
    // While another window is up, a hovered button looks like a normal one. Enable puts the
    // highlight back.
    setHighlights("button2_n");
}

void ZRV_GUI_MenuInGame::OnEvent(const nGuiEvent& event)
{
    switch (event.GetType()) {
    case nGuiEvent::ButtonUp:
        // Once closing has been asked for, clicks during the fade-out are ignored, so a second
        // choice cannot follow the first.
        if (IsCloseRequested())
            return;
        for (int i = 0; i < BUTTONS; i++)
            if (isFrom(event, m_ref_buttons[i].get_unsafe()))
                click(i);
        break;
    case nGuiEvent::DialogOk:
        if (!isFrom(event, m_ref_child.get_unsafe()))
            return;
        // The level is unfrozen and the mouse released before the game is told to load, restart or
        // finish.
        leave();
        // One action runs at most, with going on tested first. With no flag set, as after an OK
        // from the save or load window, the menu just closes.
        if (m_u_pending & PENDING_GO_ON)
            goOn();
        else if (m_u_pending & PENDING_NEW)
            guiStartNewGame();
        else if (m_u_pending & PENDING_QUIT)
            runLuaCommand("finishDemo()");
        break;
    // Without this a refused question would linger: after "new game" and cancel, an OK in the load
    // window would start a new game.
    case nGuiEvent::DialogCancel: m_u_pending = 0; break;
    default: break;
    }
}

void ZRV_GUI_MenuInGame::OnFrame()
{
    // A disabled menu does not react to "back"; an enabled one leaves by the usual path, which
    // also unfreezes the level.
    if (IsEnabled()) {
        nInputServer* ptr_input_server = nInputServer::Instance();
        n_assert(ptr_input_server);
        if (ptr_input_server->GetButton("back"))
            leave();
    }
    nGuiWindow::OnFrame();
}

void ZRV_GUI_MenuInGame::setHighlights(const char* brush)
{
    // Empty refs are skipped, so the call does nothing when no buttons are built.
    for (const nRef<nGuiTextButton>& button : m_ref_buttons)
        if (button.isvalid())
            button->SetHighlightBrush(brush);
}

void ZRV_GUI_MenuInGame::Enable()
{
    setHighlights("button2_h");
    nGuiWindow::Enable();
}

bool zrvguimenuingame_init(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("ZRV_GUI_MenuInGame");
    cl->SetInstanceSize(sizeof(ZRV_GUI_MenuInGame));
    ks->AddClass("nguiwindow", cl);
    initEmptyCommands(cl);
    return true;
}

/*
 * Helpers through which windows reach the rest of the game. They keep no state of their own; a
 * call looks up the server, game, level or GUI root it needs. Failure takes two forms: the text,
 * script and input servers and the hero of boundHero are asserted, while a missing graphics
 * server, settings object or active level leads to a skipped step or a null or false result. Calls
 * to takeMouse and releaseMouse belong in pairs, as each switches both the cursor and the input
 * mapping.
 */
#include "ZRV_GUI_Tools.h"
#include "ZRV_GUI_MessageBox.h"
#include "ZRV_GUI_Interface.h"
#include "ZRV_GUI_Zorvan.h"
#include "ZRV_GO_Actor.h"
#include "ZRV_GO_Hero.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_RPG_Space.h"
#include "ZRV_Settings.h"
#include "ZRV_TXT_Server.h"
#include "gfx/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "gui/nguitextbutton.h"
#include "input/ninputserver.h"
#include "kernel/nlog.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

static ZRV_TXT_Server* textServer()
{
    ZRV_TXT_Server* ptr_text_server = ZRV_TXT_Server::getInstance();
    n_assert(ptr_text_server);
    return ptr_text_server;
}

ZRV_DT_String windowText(const char* id)
{
    return textServer()->getText(ZRV_DT_String(id));
}

bool windowHasText(const char* id)
{
    return textServer()->hasText(ZRV_DT_String(id));
}

bool isFrom(const nGuiEvent& event, const nRoot* widget)
{
    return widget && event.GetWidget() == widget;
}

nGuiTextButton* newTextButton(nRoot* parent, const char* name, const char* textId, const char* brushes)
{
    // The new button is named relative to the current node, so the parent has to be current while
    // it is created.
    nCwdGuard guard(parent);
    auto* button = static_cast<nGuiTextButton*>(nKernelServer::Instance()->NewNoFail("nguitextbutton", name));
    nString normal = nString(brushes) + "_n";
    button->SetText(windowText(textId).Get());
    button->SetFont("button");
    // The brush size serves as both minimum and maximum, which pins the button to its artwork.
    // With brushes "ok" the three states use "ok_n", "ok_h" and "ok_p".
    vector2 size = nGuiServer::Instance()->GetBrushSize(normal.Get());
    button->SetMinSize(size);
    button->SetMaxSize(size);
    button->SetDefaultBrush(normal.Get());
    button->SetHighlightBrush((nString(brushes) + "_h").Get());
    button->SetPressedBrush((nString(brushes) + "_p").Get());
    button->SetBorder(vector2(0.0f, 0.0f));
    button->SetVCenter(true);
    return button;
}

nGuiWindow* openModal(const char* moduleName)
{
    nGuiWindow* window = nGuiServer::Instance()->NewWindow(moduleName, true);
    n_assert(window);
    window->SetModal(true);
    return window;
}

void openSettingsWindow()
{
    if (ZRV_Game::getInstance()->getSettings())
        openModal("zrvguisettings");
    else
        n_printf("No settings object.\n");
}

ZRV_GUI_MessageBox* askConfirmation(const char* messageId, const char* titleId)
{
    // Created hidden, so that the texts and the modal flag are set before Show displays it.
    auto* box = static_cast<ZRV_GUI_MessageBox*>(nGuiServer::Instance()->NewWindow("zrvguimessagebox", false));
    n_assert(box);
    box->setText(windowText(messageId));
    box->setTitle(windowText(titleId));
    box->SetModal(true);
    box->Show();
    return box;
}

static void setCursor(nGfxServer2::CursorVisibility visibility)
{
    if (nGfxServer2* gfx = nGfxServer2::Instance())
        gfx->SetCursorVisibility(visibility);
}

void takeMouse(const char* inputFunction)
{
    setCursor(nGfxServer2::Custom);
    if (ZRV_Settings* settings = ZRV_Game::getInstance()->getSettings())
        settings->activateUserInput(ZRV_DT_String(inputFunction));
}

void releaseMouse()
{
    setCursor(nGfxServer2::None);
    if (ZRV_Settings* settings = ZRV_Game::getInstance()->getSettings())
        settings->activateGameInput();
}

static nScriptServer* scriptServer()
{
    auto* script = static_cast<nScriptServer*>(nKernelServer::Instance()->Lookup("/sys/servers/script"));
    n_assert(script);
    return script;
}

void runLuaCommand(const char* command)
{
    nString result;
    scriptServer()->Run(command, result);
}

void callLuaFunction(const char* name)
{
    nString result;
    scriptServer()->RunFunction(name, result);
}

void guiStartNewGame()
{
    ZRV_GUI_Interface* gui = ZRV_Game::getInstance()->getGUI();
    n_assert(gui);
    gui->startNewGame();
}

// The sounds, the heads-up display and the saving flag belong to the game's
// own GUI root; a plain GUI interface has none of them.
static ZRV_GUI_Zorvan* gameGUIRoot()
{
    ZRV_GUI_Interface* gui = ZRV_Game::getInstance()->getGUI();
    return gui && gui->IsA("zrvguizorvan") ? static_cast<ZRV_GUI_Zorvan*>(gui) : nullptr;
}

void guiPlaySound(int index)
{
    if (ZRV_GUI_Zorvan* gui = gameGUIRoot())
        gui->playSound(index);
}

void guiHideHUD()
{
    if (ZRV_GUI_Zorvan* gui = gameGUIRoot())
        gui->hideHUD();
}

void guiSetSaving(bool saving)
{
    if (ZRV_GUI_Zorvan* gui = gameGUIRoot())
        gui->setSaving(saving);
}

static ZRV_GO_GameObject* activeHero()
{
    ZRV_Level* level = ZRV_Game::getInstance()->getActiveLevel();
    return level ? level->getHero() : nullptr;
}

bool guiHeroAlive()
{
    ZRV_GO_GameObject* hero = activeHero();
    if (!hero)
        return false;
    // A hero that is not an actor has no life state to ask and counts as alive.
    return !hero->IsA("zrvgoactor") || static_cast<ZRV_GO_Actor*>(hero)->isAlive();
}

bool guiHeroDead()
{
    // Not the negation of guiHeroAlive: without a hero both are false.
    return activeHero() && !guiHeroAlive();
}

void loadSavedGame(int slot)
{
    ZRV_Game* game = ZRV_Game::getInstance();
    // getSave fills both, but the file alone decides between a restart and a change of level.
    ZRV_DT_String file, description;
    game->getSave(slot, file, description);
    if (game->getActiveLevelName() == file)
        game->requestRestart();
    else
        game->activateLevel(file);
}

ZRV_GUI_Zorvan* gameGUI()
{
    ZRV_GUI_Zorvan* ptr_gui = gameGUIRoot();
    n_assert(ptr_gui);
    return ptr_gui;
}

ZRV_GO_Hero* boundHero()
{
    ZRV_GO_GameObject* hero = gameGUI()->getHero();
    // An object of another class becomes null here, so the assert catches a wrong type as well as
    // a missing hero.
    ZRV_GO_Hero* ptr_hero = hero && hero->IsA("zrvgohero") ? static_cast<ZRV_GO_Hero*>(hero) : nullptr;
    n_assert(ptr_hero);
    return ptr_hero;
}

ZRV_RPG_Space* activeRoleSpace()
{
    ZRV_Level* level = ZRV_Game::getInstance()->getActiveLevel();
    return level ? level->getRPGSpace() : nullptr;
}

nRectangle pixelRect(float x0, float y0, float x1, float y1)
{
    // Pixel (512, 384), the middle of the reference screen, becomes (0.5, 0.5).
    return nRectangle(x0 / 1024.0f, y0 / 768.0f, x1 / 1024.0f, y1 / 768.0f);
}

// Call this only while a dialogue is playing.
const ZRV_TXT_Sentence* advancePlayingDialog()
{
    nInputServer* ptr_input_server = nInputServer::Instance();
    n_assert(ptr_input_server);
    ZRV_TXT_Server* ptr_txt_server = textServer();
    ZRV_TXT_Dialog* dialog = ptr_txt_server->getPlayingDialog();
    // With "next" pressed, next() runs whatever time is left. Otherwise the short circuit holds it
    // back until the time is down to zero, so a sentence with 0.4 left stays. Either way it runs
    // at most once per call.
    bool moved = ptr_input_server->GetButton("next") ? dialog->next() : dialog->getTimeLeft() <= 0.0 && dialog->next();
    // Null also covers a step that ended the dialogue, so the result alone does not tell that case
    // from no step at all.
    if (!moved || !dialog->isPlaying())
        return nullptr;
    return &dialog->getSentence(dialog->getCurrentSentenceId());
}

bool hasValues(const ZRV_TXT_Sentence& sentence, int count)
{
    // The count is a minimum: with a count of 2, three values pass and one is logged as invalid.
    if (sentence.getValuesNumber() >= count)
        return true;
    // The log line also works with no dialogue playing; its name is then empty.
    ZRV_TXT_Dialog* dialog = textServer()->getPlayingDialog();
    n_printf("Dialog '%s': invalid sentence '%s'.\n", dialog ? dialog->getName().Get() : "", sentence.getId().Get());
    return false;
}

#ifndef ZRV_GUI_TOOLS_H
#define ZRV_GUI_TOOLS_H
// What the game's windows share: texts by locale ID, the text button recipe,
// the confirmation box, the mouse and input mode of windows that take the
// mouse, Lua calls, and the few calls they make into the GUI root.
#include "ZRV_DT_String.h"
#include "gfx/nrectangle.h"

class nRoot;
class nGuiEvent;
class nGuiTextButton;
class nGuiWindow;
class ZRV_GUI_MessageBox;
class ZRV_GUI_Zorvan;
class ZRV_GO_Hero;
class ZRV_RPG_Space;
class ZRV_TXT_Sentence;

// The text server's text of a locale ID; "Localize: " + the ID when there is none.
ZRV_DT_String windowText(const char* id);
bool windowHasText(const char* id);

// Whether the event comes from that widget; never for a widget that is gone.
bool isFrom(const nGuiEvent& event, const nRoot* widget);

// A text button made under the parent: the text of the ID, font "button",
// sized to its normal brush "<brushes>_n" with "_h" and "_p" beside it.
nGuiTextButton* newTextButton(nRoot* parent, const char* name, const char* textId, const char* brushes);

// Opens a window of that module, shown and modal.
nGuiWindow* openModal(const char* moduleName);
// The settings window; nothing but a log line without a settings object.
void openSettingsWindow();

// Opens a modal message box with the texts of the two IDs.
ZRV_GUI_MessageBox* askConfirmation(const char* messageId, const char* titleId);

// The custom cursor and the user input mapping of that Lua function; the
// mapping is skipped without a settings object.
void takeMouse(const char* inputFunction);
// No cursor and the game's input mapping.
void releaseMouse();

// Lua through the script server at "/sys/servers/script".
void runLuaCommand(const char* command);
void callLuaFunction(const char* name);

// Calls into the GUI root.
void guiStartNewGame();
void guiPlaySound(int index);
void guiHideHUD();
void guiSetSaving(bool saving);
// Whether the active level's hero exists and is alive.
bool guiHeroAlive();
// Whether the active level has a hero and it has died.
bool guiHeroDead();
// Has the game load the save of that slot: the active level restarts when
// the save is the level it came from.
void loadSavedGame(int slot);

// The game's own GUI root; it must exist.
ZRV_GUI_Zorvan* gameGUI();
// The GUI root's bound hero; both must exist.
ZRV_GO_Hero* boundHero();
// The active level's role-playing space, or null.
ZRV_RPG_Space* activeRoleSpace();
// Moves the playing dialogue on when "next" fires or its time ran out; the
// sentence it moved to, null when it did not move.
const ZRV_TXT_Sentence* advancePlayingDialog();
// Whether a window action has the values it reads; logs it as invalid when not.
bool hasValues(const ZRV_TXT_Sentence& sentence, int count);

// Pixels of the 1024 x 768 reference screen as screen fractions.
nRectangle pixelRect(float x0, float y0, float x1, float y1);

#endif

#ifndef ZRV_GUI_MENUINGAME_H
#define ZRV_GUI_MENUINGAME_H
// The menu the player calls up during play. The active level stays frozen
// while it is open; new game and quit are confirmed first, load, save,
// settings and credits open their windows in front of it. Opened over a
// dead hero it offers the newest save (or a new game) at once.
#include "gui/nguiwindow.h"

class nGuiFormLayout;
class nGuiLabel;
class nGuiTextButton;

class ZRV_GUI_MenuInGame : public nGuiWindow
{
public:
    ZRV_GUI_MenuInGame();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const nGuiEvent& event) override;
    void Enable() override;

private:
    enum Button { NEW, LOAD, SAVE, OPTIONS, CREDITS, QUIT, BUTTONS };
    enum Pending { PENDING_NEW = 1, PENDING_QUIT = 2, PENDING_GO_ON = 4 };

    void click(int button);
    void setHighlights(const char* brush);
    // Back to the game: game input, the level running again, the menu closing.
    void leave();
    // With the hero dead: no saving, and a box that offers to go on.
    void offerToGoOn();
    void goOn();

    nRef<nGuiFormLayout> m_ref_layout;
    nRef<nGuiLabel> m_ref_bg;
    nRef<nGuiTextButton> m_ref_buttons[BUTTONS];
    nRef<nGuiWindow> m_ref_child;
    unsigned char m_u_pending = 0;
};

bool zrvguimenuingame_init(nClass* cl, nKernelServer* ks);

#endif

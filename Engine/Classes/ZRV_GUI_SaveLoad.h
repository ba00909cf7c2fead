#ifndef ZRV_GUI_SAVELOAD_H
#define ZRV_GUI_SAVELOAD_H
// The list of the game's save slots, newest first. In load mode it loads the
// selected save (asking first while a game runs); in save mode its first
// line is a new save and it opens the entry window for the selected line.
// It answers its opener with DialogOk once it has loaded or saved.
#include "ZRV_GUI_ClientWindow.h"

class nGuiTextButton;
class nGuiTextView;
class ZRV_GUI_MessageBox;
class ZRV_GUI_SaveGameEntry;

class ZRV_GUI_SaveLoad : public ZRV_GUI_ClientWindow
{
public:
    ZRV_GUI_SaveLoad();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const nGuiEvent& event) override;

    // Called right after the window was opened.
    void setMode(bool load, bool inGame);
    bool isLoadMode() const { return (m_u_flags & LOAD_MODE) != 0; }
    // The save slot of the selected line; -1 for the new save's line.
    int getSelectedSlot() const;

private:
    enum Flags { LOAD_MODE = 1, REFILL = 2, IN_GAME = 4, LOAD_REQUESTED = 8, LOAD_DONE = 16 };

    void fillList();
    // The action button or a double click.
    void execute();
    void load();

    nRef<nGuiTextView> m_ref_text;
    nRef<ZRV_GUI_SaveGameEntry> m_ref_entry;
    nRef<ZRV_GUI_MessageBox> m_ref_box;
    nRef<nGuiTextButton> m_ref_action;
    nRef<nGuiTextButton> m_ref_back;
    unsigned char m_u_flags = REFILL | IN_GAME;
};

bool zrvguisaveload_init(nClass* cl, nKernelServer* ks);

#endif

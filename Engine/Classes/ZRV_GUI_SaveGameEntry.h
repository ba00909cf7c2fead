#ifndef ZRV_GUI_SAVEGAMEENTRY_H
#define ZRV_GUI_SAVEGAMEENTRY_H
// Asks for a save's description and has the game write the save, after a
// confirmation when it overwrites a slot. It saves at most once and then
// answers its opener with DialogOk; Cancel answers DialogCancel.
#include "ZRV_GUI_ClientWindow.h"

class nGuiTextButton;
class nGuiTextEntry;

class ZRV_GUI_SaveGameEntry : public ZRV_GUI_ClientWindow
{
public:
    ZRV_GUI_SaveGameEntry();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;
    void OnFrame() override;

    // The slot to write; below 0 or beyond the last a new save. An existing
    // slot's description becomes the text.
    void setSlot(int slot);
    int getSlot() const { return m_i_slot; }

private:
    void save();
    void cancel();

    nRef<nGuiTextEntry> m_ref_entry;
    nRef<nGuiTextButton> m_ref_ok;
    nRef<nGuiTextButton> m_ref_cancel;
    bool m_b_save_requested = false;
    bool m_b_saved = false;
    int m_i_slot = -1;
};

bool zrvguisavegameentry_init(nClass* cl, nKernelServer* ks);

#endif

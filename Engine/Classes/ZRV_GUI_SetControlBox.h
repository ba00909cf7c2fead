#ifndef ZRV_GUI_SETCONTROLBOX_H
#define ZRV_GUI_SETCONTROLBOX_H
// Captures the next key, left or right mouse button as the new binding of
// one action, keeping the event part of its old binding, and closes.
#include "ZRV_GUI_ClientWindow.h"

class ZRV_GUI_SetControlBox : public ZRV_GUI_ClientWindow
{
public:
    ZRV_GUI_SetControlBox();

    bool OnButtonDown(const vector2& mousePos) override;
    bool OnRButtonDown(const vector2& mousePos) override;
    bool OnKeyDown(int key) override;
    void OnShow() override;
    void OnHide() override;

    // The action to bind and the event part of its binding ("pressed", "down").
    void setControl(const ZRV_DT_String& action, const ZRV_DT_String& event);

private:
    // Binds the action to device and key followed by the event, then closes.
    void capture(const nString& deviceAndKey);

    nRef<nGuiTextLabel> m_ref_text;
    ZRV_DT_String m_str_action;
    ZRV_DT_String m_str_event;
};

bool zrvguisetcontrolbox_init(nClass* cl, nKernelServer* ks);

#endif

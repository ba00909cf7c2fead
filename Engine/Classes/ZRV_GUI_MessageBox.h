#ifndef ZRV_GUI_MESSAGEBOX_H
#define ZRV_GUI_MESSAGEBOX_H
// The confirmation box: a message, OK at the right and Cancel at the left.
// A click closes the box and answers the listeners with DialogOk or
// DialogCancel, the box as sender.
#include "ZRV_GUI_ClientWindow.h"

class nGuiTextButton;

class ZRV_GUI_MessageBox : public ZRV_GUI_ClientWindow
{
public:
    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    // Takes effect at the next show.
    void setText(const ZRV_DT_String& text) { m_str_message = text; }
    const ZRV_DT_String& getText() const { return m_str_message; }

private:
    nRef<nGuiTextLabel> m_ref_text;
    nRef<nGuiTextButton> m_ref_ok;
    nRef<nGuiTextButton> m_ref_cancel;
    ZRV_DT_String m_str_message;
};

bool zrvguimessagebox_init(nClass* cl, nKernelServer* ks);

#endif

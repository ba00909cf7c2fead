#ifndef ZRV_GUI_CREDITS_H
#define ZRV_GUI_CREDITS_H
// The credits: the locale texts "credits0", "credits1", ... while they
// exist, in pairs of a white and a pale green line, with a back button.
#include "ZRV_GUI_ClientWindow.h"

class nGuiTextButton;
class nGuiTextView;

class ZRV_GUI_Credits : public ZRV_GUI_ClientWindow
{
public:
    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void OnEvent(const nGuiEvent& event) override;

private:
    void fill();

    nRef<nGuiTextView> m_ref_text;
    nRef<nGuiTextButton> m_ref_back;
    bool m_b_fill_pending = true;
};

bool zrvguicredits_init(nClass* cl, nKernelServer* ks);

#endif

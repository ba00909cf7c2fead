#ifndef ZRV_GUI_CLIENTWINDOW_H
#define ZRV_GUI_CLIENTWINDOW_H
// Base of the game's dialog windows: a modal frame centred on the screen
// with the size of its frame brush, a title line and, unless switched off,
// a form layout as client area for the derived window's controls.
#include "gui/nguiwindow.h"
#include "ZRV_DT_String.h"

class nGuiTextLabel;
class nGuiFormLayout;

class ZRV_GUI_ClientWindow : public nGuiWindow
{
public:
    ZRV_GUI_ClientWindow();

    void OnShow() override;
    void OnHide() override;
    // Places the children first while the window is shown.
    void SetRect(const nRectangle& r) override;
    // Places the children inside the window rectangle r.
    virtual void updateLayout(const nRectangle& r);

    // Shown at once when the title line exists.
    void setTitle(const ZRV_DT_String& title);
    const ZRV_DT_String& getTitle() const { return m_str_title; }
    void setClientArea(bool on) { m_b_client_area = on; }
    bool hasClientArea() const { return m_b_client_area; }
    // The client layout; null while the window is hidden or has none.
    nGuiFormLayout* getLayout() const;

protected:
    // The player asks to go back (Escape, the input "back") while this window is in front.
    bool isBackRequested() const;

private:
    ZRV_DT_String m_str_title;
    nRef<nGuiTextLabel> m_ref_title;
    nRef<nGuiFormLayout> m_ref_layout;
    bool m_b_client_area = true;
};

bool zrvguiclientwindow_init(nClass* cl, nKernelServer* ks);

#endif

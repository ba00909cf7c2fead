#ifndef ZRV_GUI_DIALOG_H
#define ZRV_GUI_DIALOG_H
// A conversation between the hero and one other character while the text
// server plays it: both portraits, the other's name, the hero's gadgets and
// the spoken lines in their speakers' colours. It carries out the
// sentences "upgrade" and "shopping" (the shop opens when the talk ends).
#include "ZRV_DT_String.h"
#include "gui/nguiformlayout.h"
#include "gui/nguilabel.h"
#include "gui/nguitextlabel.h"
#include "gui/nguitextview.h"
#include "gui/nguiwindow.h"
#include "math/vector4.h"
#include <vector>

class ZRV_GO_Hero;
class ZRV_TXT_Sentence;
class ZRV_TXT_Server;

class ZRV_GUI_Dialog : public nGuiWindow
{
public:
    ZRV_GUI_Dialog();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void SetRect(const nRectangle& r) override;
    virtual void updateLayout(const nRectangle& r);

    int getLinesNumber() const { return int(m_arr_lines.size()); }
    const ZRV_DT_String& getLine(int i) const { return m_arr_lines[size_t(i)].text; }
    bool isShoppingRequested() const { return m_b_shopping; }

private:
    struct Line
    {
        ZRV_DT_String text;
        vector4 color;
    };

    // Moves the talk on, or ends the window once it is over and the player quits.
    void play(ZRV_TXT_Server* text, ZRV_GO_Hero* hero);
    void handle(const ZRV_TXT_Sentence& sentence, ZRV_GO_Hero* hero);
    void addLine(const ZRV_DT_String& actor, const ZRV_DT_String& text);
    void upgrade(const ZRV_TXT_Sentence& sentence, ZRV_GO_Hero* hero);
    // Back to the game: no cursor, game input, the hero free again.
    void leave(ZRV_GO_Hero* hero);

    nRef<nGuiLabel> m_ref_background;
    nRef<nGuiLabel> m_ref_frame;
    nRef<nGuiLabel> m_ref_portrait_zorvan;
    nRef<nGuiLabel> m_ref_portrait_other;
    nRef<nGuiTextLabel> m_ref_name_other;
    nRef<nGuiTextView> m_ref_text;
    nRef<nGuiFormLayout> m_ref_layout;
    nRef<nGuiWidget> m_ref_gadgets;
    std::vector<Line> m_arr_lines;
    bool m_b_shopping = false;
};

bool zrvguidialog_init(nClass* cl, nKernelServer* ks);

#endif

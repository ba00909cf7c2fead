#ifndef ZRV_GUI_BRIEFING_H
#define ZRV_GUI_BRIEFING_H
// The full-screen mission briefing: a background picture with a title and a
// text placed by the level's data, filled sentence by sentence by a
// dialogue. The level stays frozen and the heads-up display hidden from the
// start until the player leaves it. Its sentences can count the level's
// enemies, grant a missing power, choose the next level or end the game.
#include "ZRV_DT_String.h"
#include "gui/nguiformlayout.h"
#include "gui/nguilabel.h"
#include "gui/nguitextlabel.h"
#include "gui/nguitextview.h"
#include "gui/nguiwindow.h"
#include "math/vector4.h"
#include <vector>

class ZRV_TXT_Sentence;
class ZRV_TXT_Server;

class ZRV_GUI_Briefing : public nGuiWindow
{
public:
    ZRV_GUI_Briefing();

    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;
    void SetRect(const nRectangle& r) override;
    virtual void updateLayout(const nRectangle& r);

    void setDialog(const ZRV_DT_String& name);
    void setBackground(const ZRV_DT_String& brush);
    // Rectangles in pixels of the 1024 x 768 screen, kept as edge offsets.
    void setTitleArea(float x0, float y0, float x1, float y1);
    void setTextArea(float x0, float y0, float x1, float y1);
    // Offsets from the left, top, right and bottom edges, screen fractions.
    const float* getTitleArea() const { return m_arr_title_area; }
    const float* getTextArea() const { return m_arr_text_area; }

    // Whether the level is frozen by it and not yet given back.
    bool isHoldingLevel() const { return m_b_holding_level; }
    // Gives the level back as leaving without a next level does: game
    // input, the level running, the heads-up display, no cursor; its
    // dialogue stops when it still plays.
    void resumeLevel();

    int getLinesNumber() const { return int(m_arr_lines.size()); }
    const ZRV_DT_String& getLine(int i) const { return m_arr_lines[size_t(i)].text; }
    const ZRV_DT_String& getPendingLevel() const { return m_str_pending_level; }
    bool isExitRequested() const { return m_u_flags & EXIT_REQUESTED; }

private:
    enum FLAG { START_PENDING = 1, EXIT_REQUESTED = 2 };
    struct Line
    {
        ZRV_DT_String text;
        vector4 color;
    };

    void start();
    bool playsOwnDialog(const ZRV_TXT_Server* text) const;
    void handle(const ZRV_TXT_Sentence& sentence);
    void addLine(const ZRV_DT_String& actor, const ZRV_DT_String& text);
    void grantMissingPower(const ZRV_TXT_Sentence& sentence);
    void leave();
    static void setArea(float area[4], float x0, float y0, float x1, float y1);
    void attach(nGuiWidget* widget, const float area[4]);

    nRef<nGuiLabel> m_ref_background;
    nRef<nGuiFormLayout> m_ref_layout;
    nRef<nGuiTextLabel> m_ref_title;
    nRef<nGuiTextView> m_ref_text;
    ZRV_DT_String m_str_dialog;
    ZRV_DT_String m_str_background;
    float m_arr_title_area[4] = {0, 0, 0, 0};
    float m_arr_text_area[4] = {0, 0, 0, 0};
    std::vector<Line> m_arr_lines;
    unsigned char m_u_flags = 0;
    ZRV_DT_String m_str_pending_level;
    bool m_b_holding_level = false;
};

bool zrvguibriefing_init(nClass* cl, nKernelServer* ks);

#endif

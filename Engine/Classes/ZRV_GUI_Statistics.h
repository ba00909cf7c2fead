#ifndef ZRV_GUI_STATISTICS_H
#define ZRV_GUI_STATISTICS_H
// The hero's eleven upgrade kinds (the nine powers, the attack bonus and
// the energy) as rows of level indicators, with a description of the kind
// under the mouse at its current and its next level. Its children come from
// the Lua function "createStatistics"; the shop asks it to preview the
// levels an upgrade would add.
#include "ZRV_DT_String.h"
#include "gui/nguilabel.h"
#include "gui/nguitextview.h"
#include "gui/nguiwidget.h"
#include "kernel/nref.h"
#include <vector>

class RPG_Zorvan;

class ZRV_GUI_Statistics : public nGuiWidget
{
public:
    enum KIND { ATTACK_BONUS = 9, ENERGY = 10, KINDS = 11 };
    static const int MARKERS = 3;

    bool OnMouseMoved(const vector2& mousePos) override;
    void OnFrame() override;

    // A box in absolute screen fractions whose locale text describes kind k
    // when it is the k-th box added.
    void addInfoBox(const nRectangle& rect, const ZRV_DT_String& text_id);
    int getInfoBoxesNumber() const { return int(m_arr_boxes.size()); }
    int getHoveredBox() const { return m_i_hovered; }
    // Shows the indicators of every level reached.
    void updateLevels();
    // Marks the levels an upgrade of that kind to that level would add.
    void previewLevel(int kind, int level);
    void clearPreview();
    bool isPreviewShown() const { return m_b_preview; }
    bool isCreated() const { return m_b_created; }
    // The kind's current level in the hero's record.
    static int kindLevel(const RPG_Zorvan* record, int kind);
    // The values of a kind at a level, as the hover text shows them.
    static ZRV_DT_String kindValues(const RPG_Zorvan* record, int kind, int level);

private:
    struct InfoBox
    {
        nRectangle rect;
        ZRV_DT_String text_id;
    };

    void create();
    void describe(int box);
    nGuiWidget* indicator(int kind, int level) const;
    static RPG_Zorvan* heroRecord();

    bool m_b_created = false;
    nRef<nGuiTextView> m_ref_desc;
    std::vector<InfoBox> m_arr_boxes;
    int m_i_hovered = -1;
    bool m_b_preview = false;
    nRef<nGuiLabel> m_ref_markers[MARKERS];
};

bool zrvguistatistics_init(nClass* cl, nKernelServer* ks);

#endif

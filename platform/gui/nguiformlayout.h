#ifndef N_GUIFORMLAYOUT_H
#define N_GUIFORMLAYOUT_H
// A widget that places its children by attachments whenever its rectangle
// is set: an edge of a child pinned at an offset from the same edge of the
// layout, or at an offset beyond the facing edge of another child. A child
// pinned on both edges of an axis spans them (within its minimum and
// maximum size); pinned on one it takes its minimum size, or keeps its size
// when that is 0. Offsets are screen fractions.
#include "gui/nguiwidget.h"
#include <vector>

class nGuiFormLayout : public nGuiWidget
{
public:
    enum Edge { Top = 1, Bottom = 2, Left = 3, Right = 4 };

    // The index of the attachment.
    int AttachForm(nGuiWidget* widget, Edge edge, float offset);
    int AttachWidget(nGuiWidget* widget, Edge edge, nGuiWidget* other, float offset);
    void ClearAttachments() { attachments.clear(); }
    int GetNumAttachments() const { return int(attachments.size()); }
    // Reads "top", "bottom", "left" or "right"; false for another word.
    static bool EdgeFromName(const char* name, Edge& out);

    void SetRect(const nRectangle& r) override;
    // Places the children by the attachments in the current rectangle.
    void Layout();

private:
    struct Attachment
    {
        nRef<nGuiWidget> widget;
        Edge edge;
        nRef<nGuiWidget> other;  // invalid: the layout's own edge
        float offset;
    };
    // The edges of one child, each set or not.
    struct Edges
    {
        float value[5] = {};
        bool set[5] = {};
    };

    // Places the widget after the ones it is attached to; false on a cycle.
    bool Place(nGuiWidget* widget, std::vector<nGuiWidget*>& placing, std::vector<nGuiWidget*>& placed);
    float EdgeValue(const Attachment& a) const;

    std::vector<Attachment> attachments;
};

#endif

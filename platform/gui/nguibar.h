#ifndef N_GUIBAR_H
#define N_GUIBAR_H
// A bar: its default brush drawn cut to the fill state (0 to 1), filling
// from the side the fill mode names.
#include "gui/nguilabel.h"

class nGuiBar : public nGuiLabel
{
public:
    enum FillMode { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3 };

    // Another mode logs and leaves the mode as it was.
    void SetFillMode(int mode);
    FillMode GetFillMode() const { return fillMode; }
    // Clamped to 0..1.
    void SetFillState(float state);
    float GetFillState() const { return fillState; }
    // The drawn share of the rectangle and of the brush, in 0..1 of each.
    nRectangle GetFilledPart() const;

    void Render() override;

private:
    FillMode fillMode = LeftToRight;
    float fillState = 1.0f;
};

#endif

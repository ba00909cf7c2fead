#ifndef N_GUIHORISLIDERGROUP_H
#define N_GUIHORISLIDERGROUP_H
// A label, a horizontal slider and the value as text, side by side. Dragging
// the knob with the left button changes the value in whole steps and puts
// SliderChanged with the group as sender for each change.
#include "gui/nguitextlabel.h"
#include "gui/nguiwidget.h"
#include "math/vector4.h"

class nGuiHoriSliderGroup : public nGuiWidget
{
public:
    void SetLabelText(const char* t) { labelText = t; }
    const char* GetLabelText() const { return labelText.Get(); }
    // printf-like with exactly one integer conversion ("%d"); another form
    // logs and leaves the format as it was.
    void SetValueFormat(const char* format);
    const char* GetValueFormat() const { return valueFormat.Get(); }
    nString GetValueText() const;
    void SetMinValue(int v) { minValue = v; SetValue(value); }
    void SetMaxValue(int v) { maxValue = v; SetValue(value); }
    int GetMinValue() const { return minValue; }
    int GetMaxValue() const { return maxValue; }
    // Clamped to the range; puts no event.
    void SetValue(float v);
    float GetValue() const { return value; }
    // The knob's width in value steps.
    void SetKnobSize(int s) { knobSize = s; }
    int GetKnobSize() const { return knobSize; }
    // Widths of the label and value parts, in screen fractions.
    void SetLabelWidth(float w) { labelWidth = w; }
    void SetValueWidth(float w) { valueWidth = w; }
    void SetFont(const char* f) { font = f; }
    const char* GetFont() const { return font.Get(); }
    void SetLabelAlignment(nGuiTextLabel::Alignment a) { labelAlignment = a; }
    void SetValueAlignment(nGuiTextLabel::Alignment a) { valueAlignment = a; }
    void SetLabelColor(const vector4& c) { labelColor = c; }
    void SetValueColor(const vector4& c) { valueColor = c; }

    // The slider track and its knob in screen fractions.
    nRectangle GetTrackRect() const;
    nRectangle GetKnobRect() const;

    bool OnButtonDown(const vector2& mousePos) override;
    bool OnMouseMoved(const vector2& mousePos) override;
    bool OnButtonUp(const vector2& mousePos) override;
    void Render() override;

    static bool IsIntegerFormat(const char* format);

private:
    // Puts the knob's centre at the mouse.
    void Drag(const vector2& mousePos);
    float KnobWidth() const;

    nString labelText;
    nString valueFormat{"%d"};
    int minValue = 0;
    int maxValue = 100;
    float value = 0.0f;
    int knobSize = 10;
    float labelWidth = 0.2f;
    float valueWidth = 0.05f;
    nString font{"default"};
    nGuiTextLabel::Alignment labelAlignment = nGuiTextLabel::Left;
    nGuiTextLabel::Alignment valueAlignment = nGuiTextLabel::Right;
    vector4 labelColor{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 valueColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool dragging = false;
};

#endif

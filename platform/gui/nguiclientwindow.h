#ifndef N_GUICLIENTWINDOW_H
#define N_GUICLIENTWINDOW_H
// A window with a title line: the title brush across its top and the title
// text centred on it in the skin's title text colour and window font.
#include "gui/nguiwindow.h"

class nGuiClientWindow : public nGuiWindow
{
public:
    void SetTitle(const char* t) { title = t; }
    const char* GetTitle() const { return title.Get(); }
    void SetTitleBrush(const char* name) { titleBrush = name; }
    const char* GetTitleBrush() const { return titleBrush.Get(); }
    // The title line in screen fractions: the title brush's height, or a
    // line of the window font without a brush.
    nRectangle GetTitleRect();

    void Render() override;

private:
    nString title;
    nString titleBrush;
};

#endif

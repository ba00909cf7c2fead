#ifndef N_GUITEXTBUTTON_H
#define N_GUITEXTBUTTON_H
// A text label with button brushes; a click puts ButtonUp with the button
// as sender. Its text is centred.
#include "gui/nguitextlabel.h"

class nGuiTextButton : public nGuiTextLabel
{
public:
    nGuiTextButton();
};

#endif

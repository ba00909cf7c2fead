#ifndef N_GUIBUTTON_H
#define N_GUIBUTTON_H
// A picture button: normal, highlight and pressed brushes; a click puts
// ButtonUp with the button as sender.
#include "gui/nguilabel.h"

class nGuiButton : public nGuiLabel
{
public:
    nGuiButton() { SetClickEvent(nGuiEvent::ButtonUp); }
};

#endif

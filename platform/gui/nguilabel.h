#ifndef N_GUILABEL_H
#define N_GUILABEL_H
// A picture: draws its default brush, or its disabled brush while disabled.
#include "gui/nguiwidget.h"

class nGuiLabel : public nGuiWidget
{
};

#endif

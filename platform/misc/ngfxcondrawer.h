#ifndef N_GFXCONDRAWER_H
#define N_GFXCONDRAWER_H
// Draws the console through the graphics server's text: the watched
// variables at the top left, the log and the command line below them.
#include "misc/ncondrawer.h"

class nGfxConDrawer : public nConDrawer
{
public:
    void Draw(const std::vector<nString>& watched, const vector2& watchPos, const std::vector<nString>& log,
              const char* commandLine, bool open) override;
};

#endif

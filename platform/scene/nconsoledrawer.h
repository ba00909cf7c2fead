#ifndef N_CONSOLEDRAWER_H
#define N_CONSOLEDRAWER_H
// Draws the developer console through the graphics server: the watched
// variables at the top left always, and while open a dark panel over the
// upper half with the last log lines and the command line. The scene
// server hands it to the console at every BeginScene.
#include "misc/ncondrawer.h"

class nConsoleDrawer : public nConDrawer
{
public:
    void Draw(const std::vector<nString>& watched, const std::vector<nString>& log, const char* commandLine,
              bool open) override;
};

#endif

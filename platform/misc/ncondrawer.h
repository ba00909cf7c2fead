#ifndef N_CONDRAWER_H
#define N_CONDRAWER_H
// What the console needs of the graphics side: drawing its lines over the
// frame. The graphics layer installs one with nConServer::SetDrawer.
#include "kernel/nstring.h"
#include "math/vector2.h"
#include <vector>

class nConDrawer
{
public:
    virtual ~nConDrawer() = default;
    // watched: the "name = value" lines, drawn from watchPos (screen
    // fractions) while the console is closed and above the log while it is
    // open. log and commandLine: only while open (log is empty otherwise).
    virtual void Draw(const std::vector<nString>& watched, const vector2& watchPos, const std::vector<nString>& log,
                      const char* commandLine, bool open) = 0;
};

#endif

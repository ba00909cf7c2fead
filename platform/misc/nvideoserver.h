#ifndef N_VIDEOSERVER_H
#define N_VIDEOSERVER_H
// The video server at "/sys/servers/video". The game plays no videos: it
// opens, triggers and closes the server, so open succeeds and a trigger has
// nothing to do.
#include "kernel/nroot.h"

class nVideoServer : public nRoot
{
public:
    bool Open();
    void Close() { isOpen = false; }
    bool IsOpen() const { return isOpen; }
    void Trigger() {}

private:
    bool isOpen = false;
};

#endif

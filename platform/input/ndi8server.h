#ifndef N_DI8SERVER_H
#define N_DI8SERVER_H
// The input server the game creates at "/sys/servers/input": keyboard and
// mouse from SDL, or, when ZRV_INPUT names a feed file, the feed's events in
// place of the devices.
#include "input/ninputserver.h"
#include "input/ninputfeed.h"
#include "input/nsdlinputsource.h"
#include <memory>

class nDI8Server : public nInputServer
{
public:
    nDI8Server();
    bool IsFeedActive() const { return feed != nullptr; }

protected:
    void CollectEvents(std::vector<nInputEvent>& out) override;

private:
    nSdlInputSource devices;
    std::unique_ptr<nInputFeed> feed;
};

#endif

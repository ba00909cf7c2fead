#include "input/ndi8server.h"
#include "kernel/nlog.h"
#include <cstdlib>

nDI8Server::nDI8Server()
{
    const char* path = std::getenv("ZRV_INPUT");
    if (!path || !*path)
        return;
    feed = std::make_unique<nInputFeed>();
    if (feed->Load(path))
        n_printf("nDI8Server: input from feed '%s' (%d events)\n", path, feed->GetNumEvents());
    else
        n_printf("nDI8Server: can't read input feed '%s'\n", path);
}

// The devices' events are taken in any case so they don't pile up in SDL's
// queue while the feed plays.
void nDI8Server::CollectEvents(std::vector<nInputEvent>& out)
{
    if (!feed) {
        devices.Collect(out);
        return;
    }
    std::vector<nInputEvent> ignored;
    devices.Collect(ignored);
    feed->Collect(out);
}

// Parses the input as a ZRV_INPUT feed and collects its first frames.
#include "nfuzzlog.h"
#include "input/ninputfeed.h"
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nFuzzLog::MakeKernel();
    nInputFeed feed;
    feed.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    std::vector<nInputEvent> events;
    for (int frame = 0; frame < 8; frame++)
        feed.Collect(events);
    return 0;
}

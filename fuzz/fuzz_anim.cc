// Parses the input as an animation file and samples every group at times
// before, inside and past its length, as the character code does.
#include "anim/nanimfileparser.h"
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nArray<nAnimGroup> groups;
    nString error;
    if (!nAnimFileParser::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", groups, error))
        return 0;
    for (const nAnimGroup& group : groups) {
        std::vector<vector4> keys(size_t(group.GetNumCurves()));
        const float length = group.GetDuration();
        for (float time : {-length, 0.0f, 0.5f * group.GetKeyTime(), 0.999f * length, 3.5f * length})
            group.Sample(time, 0, group.GetNumCurves(), keys.data());
    }
    return 0;
}

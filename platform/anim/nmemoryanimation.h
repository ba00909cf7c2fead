#ifndef N_MEMORYANIMATION_H
#define N_MEMORYANIMATION_H
// An animation file held in memory (module "nmemoryanimation"): its groups
// (clips) with their curves. A resource of the resource server, shared by
// name; loaded through the file server from the file name. The form is in
// docs/formats.md ("Animations").
#include "anim/nanimgroup.h"
#include "kernel/narray.h"
#include "resource/nresource.h"
#include <string>

class nMemoryAnimation : public nResource
{
public:
    int GetNumGroups() const { return groups.Size(); }
    // An index outside the animation is fatal.
    const nAnimGroup& GetGroupAt(int index) const { return groups[index]; }

    // Writes four floats per curve, curves first .. first + num - 1 of the
    // group at `time`, into out[first] onwards.
    void SampleCurves(float time, int groupIndex, int firstCurve, int numCurves, vector4* out) const;

protected:
    ~nMemoryAnimation() override = default;
    bool LoadResource() override;
    void UnloadResource() override { groups.Clear(); }

private:
    // False logs the parser's message, which names the file and line.
    bool ParseText(const std::string& text);

    nArray<nAnimGroup> groups;
};

#endif

/*
 * Picks a shader's render settings by file name from a fixed table instead of reading the file.
 * LoadResource looks for the name in `programs` and copies the entry's flags and blend mode; a
 * name not found gets lit, unskinned, opaque defaults and one log line.
 */
#include "resource/nshader2.h"
#include "kernel/nlog.h"
#include "kernel/nstring.h"
#include <mutex>
#include <set>
#include <string>

namespace {

struct ProgramEntry
{
    const char* fileName;
    bool lit;
    bool skinned;
    nShader2::Blend blend;
};

// File names must be lower case here, as LoadResource lowers its key before comparing.
// "ZRV_Skinned.fx" thus finds the lit, skinned, opaque entry.
const ProgramEntry programs[] = {
    {"default_solid.fx", true, false, nShader2::Opaque},
    {"default.fx", true, false, nShader2::Opaque},
    {"zrv_default_solid.fx", true, false, nShader2::Opaque},
    {"zrv_default_alpha.fx", true, false, nShader2::AlphaBlend},
    {"zrv_skinned.fx", true, true, nShader2::Opaque},
    {"zrv_skinned_alpha.fx", true, true, nShader2::AlphaBlend},
    {"zrv_ray_light.fx", false, false, nShader2::Additive},
    {"zrv_particle.fx", false, false, nShader2::Additive},
    {"zrv_unlit.fx", false, false, nShader2::Opaque},
    {"zrv_unlit_alpha.fx", false, false, nShader2::AlphaBlend},
};

// Warns once per name for the whole run.
void WarnUnknown(const char* name)
{
    // Shaders can load on the loader thread and on a caller's thread at once, so the set needs a
    // lock.
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> lock(mutex);
    if (warned.insert(name).second)
        n_printf("nShader2: no program for '%s'\n", name);
}

}

bool nShader2::LoadResource()
{
    nString key = nString(GetFilename()).ExtractFileName();
    key.ToLower();
    for (const ProgramEntry& entry : programs) {
        if (key == entry.fileName) {
            lit = entry.lit;
            skinned = entry.skinned;
            blend = entry.blend;
            known = true;
            return true;
        }
    }
    WarnUnknown(GetFilename());
    lit = true;
    skinned = false;
    blend = Opaque;
    known = false;
    // An unknown shader still counts as loaded, so it isn't retried; `known` tells the two cases
    // apart.
    return true;
}

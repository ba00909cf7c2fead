/*
 * Reads an animation file whole through the file server, parses it into groups and samples curves
 * from them. A file that can't be opened or parsed is logged and makes the load fail.
 */
#include "anim/nmemoryanimation.h"
#include "anim/nanimfileparser.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nlog.h"

void nMemoryAnimation::SampleCurves(float time, int groupIndex, int firstCurve, int numCurves, vector4* out) const
{
    groups[groupIndex].Sample(time, firstCurve, numCurves, out);
}

bool nMemoryAnimation::ParseText(const std::string& text)
{
    nString error;
    if (!nAnimFileParser::Parse(text, GetFilename(), groups, error)) {
        n_printf("nMemoryAnimation: %s\n", error.Get());
        return false;
    }
    return true;
}

bool nMemoryAnimation::LoadResource()
{
    nFile* file = nFileServer2::Instance()->NewFileObject();
    if (!file->Open(GetFilename(), "rb")) {
        n_printf("nMemoryAnimation: can't open animation file '%s'\n", GetFilename());
        // The file object is released on this path too, as it was created even though opening
        // failed.
        file->Release();
        return false;
    }
    // The text is a full copy, so the file can be closed before parsing starts.
    const std::string text = file->ReadAll();
    file->Close();
    file->Release();
    return ParseText(text);
}

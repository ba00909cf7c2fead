#ifndef N_ANIMFILEWRITER_H
#define N_ANIMFILEWRITER_H
// Writes animation groups in the text form that nAnimFileParser reads.
#include "anim/nanimgroup.h"
#include "kernel/narray.h"
#include <string>

class nAnimFileWriter
{
public:
    // Floats are written with "%.9g", so parsing the text gives the same values back.
    static std::string Write(const nArray<nAnimGroup>& groups);

private:
    static void WriteGroup(const nAnimGroup& group, std::string& out);
    static void WriteCurve(const nAnimCurve& curve, std::string& out);
};

#endif

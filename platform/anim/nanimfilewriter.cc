/*
 * Turns animation groups into text: a header line, then for each group a line of settings and one
 * line per curve. All steps append to one string, so groups and curves keep their order in the
 * arrays.
 */
#include "anim/nanimfilewriter.h"
#include "kernel/nstring.h"

std::string nAnimFileWriter::Write(const nArray<nAnimGroup>& groups)
{
    std::string out = "nanim 1\n";
    for (const nAnimGroup& group : groups)
        WriteGroup(group, out);
    return out;
}

void nAnimFileWriter::WriteGroup(const nAnimGroup& group, std::string& out)
{
    // The parser splits at blanks and cuts comments at '#'.
    const nString name(group.GetName());
    n_assert2(!name.IsEmpty() && name.FindLastOf(" \t\r\n#") == -1, "group names are single words");
    out += nString::Printf("group %s keys %d keytime %.9g loop %s\n", group.GetName(), group.GetNumKeys(),
                           double(group.GetKeyTime()),
                           group.GetLoopType() == nAnimGroup::Repeat ? "repeat" : "clamp").Std();
    for (int i = 0; i < group.GetNumCurves(); ++i)
        WriteCurve(group.GetCurveAt(i), out);
}

void nAnimFileWriter::WriteCurve(const nAnimCurve& curve, std::string& out)
{
    const bool rotation = curve.GetKind() == nAnimCurve::Rotation;
    out += nAnimCurve::Letter(curve.GetKind());
    // The curve's own key count decides the length, and it may be 1 in a group of many keys. With
    // 10 keys a rotation curve gives 40 numbers and a translation curve 30; with one key they give
    // 4 and 3.
    for (int k = 0; k < curve.GetNumKeys(); ++k) {
        const vector4& key = curve.GetKeyAt(k);
        out += nString::Printf(" %.9g %.9g %.9g", double(key.x), double(key.y), double(key.z)).Std();
        if (rotation)
            out += nString::Printf(" %.9g", double(key.w)).Std();
    }
    out += '\n';
}

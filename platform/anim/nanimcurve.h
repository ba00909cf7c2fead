#ifndef N_ANIMCURVE_H
#define N_ANIMCURVE_H
// One animated value of a bone: translation, rotation quaternion or scale,
// as four floats per key. A curve with a single key holds that value for
// the whole group.
#include "kernel/narray.h"
#include "math/vector4.h"

class nAnimCurve
{
public:
    enum Kind { Translation, Rotation, Scale };

    nAnimCurve() = default;
    explicit nAnimCurve(Kind k) : kind(k) {}

    Kind GetKind() const { return kind; }
    // The kind of curve `index` of a group: three curves per bone.
    static Kind KindOfCurve(int index) { return Kind(index % 3); }
    // 't', 'r', 's': the curve's letter in animation files.
    static char Letter(Kind k) { return "trs"[k]; }
    static const char* KindName(Kind k);

    void AddKey(const vector4& key) { keys.Append(key); }
    int GetNumKeys() const { return keys.Size(); }
    const vector4& GetKeyAt(int index) const { return keys[index]; }
    bool IsConstant() const { return keys.Size() == 1; }

    // Between key k0 and k1 at fraction t: slerp for rotations, linear otherwise.
    vector4 Sample(int k0, int k1, float t) const;

private:
    Kind kind = Translation;
    nArray<vector4> keys;
};

#endif

#ifndef N_ANIMGROUP_H
#define N_ANIMGROUP_H
// One clip of an animation: key count, key time, loop type and three curves
// per bone (translation, rotation, scale). Key k lies at k x key time; the
// group lasts key count x key time. A repeating group blends its last key
// back into the first over that last key time; a clamped one holds the last
// key from (key count - 1) x key time on, and the first before 0.
#include "anim/nanimcurve.h"
#include "kernel/nstring.h"

class nAnimGroup
{
public:
    enum LoopType { Repeat, Clamp };

    void SetName(const char* n) { name = n; }
    const char* GetName() const { return name.Get(); }
    // numKeys >= 1, keyTime > 0.
    void Setup(int numKeys, float keyTime, LoopType loopType);
    int GetNumKeys() const { return numKeys; }
    float GetKeyTime() const { return keyTime; }
    LoopType GetLoopType() const { return loopType; }
    float GetDuration() const { return float(numKeys) * keyTime; }

    // A curve has one key or the group's key count.
    void AddCurve(const nAnimCurve& curve);
    int GetNumCurves() const { return curves.Size(); }
    const nAnimCurve& GetCurveAt(int index) const { return curves[index]; }

    // Writes curves first .. first + num - 1 at `time` into out[first] onwards.
    void Sample(float time, int firstCurve, int numCurves, vector4* out) const;

private:
    // The two keys around `time` and the fraction between them.
    void FindKeys(float time, int& k0, int& k1, float& t) const;

    nString name;
    int numKeys = 1;
    float keyTime = 1.0f;
    LoopType loopType = Repeat;
    nArray<nAnimCurve> curves;
};

#endif

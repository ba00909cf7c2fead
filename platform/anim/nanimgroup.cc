/*
 * Maps a time to two keys and a blend fraction, then samples a run of curves with them. Setup has
 * to come before AddCurve, which checks the curve against the key count then in force.
 */
#include "anim/nanimgroup.h"
#include <cmath>

void nAnimGroup::Setup(int keys, float time, LoopType loop)
{
    n_assert(keys >= 1);
    n_assert(time > 0.0f);
    numKeys = keys;
    keyTime = time;
    loopType = loop;
}

void nAnimGroup::AddCurve(const nAnimCurve& curve)
{
    n_assert(curve.GetNumKeys() == 1 || curve.GetNumKeys() == numKeys);
    curves.Append(curve);
}

void nAnimGroup::FindKeys(float time, int& k0, int& k1, float& t) const
{
    float pos;
    if (loopType == Repeat) {
        // With 4 keys of 0.5 s, time 1.75 gives pos 3.5, so keys 3 and 0 with t 0.5. Time -0.25
        // gives -0.5 here, which the wrap below turns into 3.5 too.
        pos = std::fmod(time, GetDuration()) / keyTime;
        if (pos < 0.0f)
            pos += float(numKeys);
    } else {
        pos = n_clamp(time / keyTime, 0.0f, float(numKeys - 1));
    }
    if (!(pos >= 0.0f))  // NaN time
        pos = 0.0f;
    // Adding numKeys to a tiny negative pos can round to numKeys itself; the cap keeps the index
    // valid and t becomes 1.
    k0 = n_min(int(pos), numKeys - 1);
    t = n_saturate(pos - float(k0));
    k1 = (loopType == Repeat) ? (k0 + 1) % numKeys : n_min(k0 + 1, numKeys - 1);
}

void nAnimGroup::Sample(float time, int firstCurve, int numCurves, vector4* out) const
{
    n_assert(firstCurve >= 0 && numCurves >= 0 && firstCurve + numCurves <= curves.Size());
    int k0, k1;
    float t;
    FindKeys(time, k0, k1, t);
    for (int i = firstCurve; i < firstCurve + numCurves; ++i)
        out[i] = curves[i].Sample(k0, k1, t);
}

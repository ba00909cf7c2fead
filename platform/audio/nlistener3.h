#ifndef N_LISTENER3_H
#define N_LISTENER3_H
// The ears of the player: where they are, how they move, and how distance
// and movement change what they hear. The view looks along -z, up is +y.
#include "math/matrix44.h"
#include "math/vector3.h"

class nListener3
{
public:
    void SetTransform(const matrix44& m) { transform = m; }
    const matrix44& GetTransform() const { return transform; }
    void SetVelocity(const vector3& v) { velocity = v; }
    const vector3& GetVelocity() const { return velocity; }
    void SetRollOffFactor(float f) { rollOff = f; }
    float GetRollOffFactor() const { return rollOff; }
    void SetDopplerFactor(float f) { doppler = f; }
    float GetDopplerFactor() const { return doppler; }

private:
    matrix44 transform;
    vector3 velocity;
    float rollOff = 1.0f;
    float doppler = 1.0f;
};

#endif

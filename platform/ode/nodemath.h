#ifndef N_ODEMATH_H
#define N_ODEMATH_H
// Conversions between the engine's float math and ODE's dReal arrays.
// ODE keeps quaternions as (w, x, y, z) and rotations as row-major 3x4
// matrices for column vectors; the engine's matrices are for row vectors.
#include "math/matrix33.h"
#include <ode/ode.h>

inline vector3 n_odeToVector3(const dReal* v)
{
    return vector3(float(v[0]), float(v[1]), float(v[2]));
}

inline quaternion n_odeToQuaternion(const dReal* q)
{
    return quaternion(float(q[1]), float(q[2]), float(q[3]), float(q[0]));
}

inline void n_quaternionToOde(const quaternion& q, dQuaternion out)
{
    out[0] = q.w;
    out[1] = q.x;
    out[2] = q.y;
    out[3] = q.z;
}

inline void n_matrix33ToOde(const matrix33& m, dMatrix3 out)
{
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            out[i * 4 + j] = m.m[j][i];
        out[i * 4 + 3] = 0;
    }
}

#endif

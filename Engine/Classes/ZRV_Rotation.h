#ifndef ZRV_ROTATION_H
#define ZRV_ROTATION_H
// Rotation conversions of game objects and creators. Matrices are for row
// vectors (rows are the x, y, z axes); Euler angles rotate about x, then y,
// then z, as the game object builds its matrix.
#include "math/matrix33.h"
#include "math/quaternion.h"
#include <cmath>

class ZRV_Rotation
{
public:
    // Euler angles of a rotation block; a scale in the rows is divided out.
    static vector3 matrixToEuler(const matrix33& matrix)
    {
        const matrix33 r = matrix.get_rotation();
        const float (&a)[3][3] = r.m;
        const float c = std::sqrt(a[0][0] * a[0][0] + a[0][1] * a[0][1]);
        const float y = std::atan2(-a[0][2], c);
        if (c > 1.9073486e-6f)
            return {std::atan2(a[1][2], a[2][2]), y, std::atan2(a[0][1], a[0][0])};
        // gimbal lock: x and z turn about one axis, so z is folded into x
        return {std::atan2(-a[2][1], a[1][1]), y, 0.0f};
    }

    // Rotation quaternion of a rotation block; a scale in the rows is divided out.
    static quaternion matrixToQuaternion(const matrix33& matrix) { return matrix.get_quaternion(); }

    // Euler angles of a unit quaternion in the order x, then z, then y; only
    // a creator's Euler field is filled from it.
    static vector3 quaternionToEuler(const quaternion& q)
    {
        const float test = q.x * q.y + q.z * q.w;
        if (test > 0.499f)
            return {0.0f, 2.0f * std::atan2(q.x, q.w), N_PI * 0.5f};
        if (test < -0.499f)
            return {0.0f, -2.0f * std::atan2(q.x, q.w), -N_PI * 0.5f};
        return {std::atan2(2.0f * q.w * q.x - 2.0f * q.y * q.z, 1.0f - 2.0f * q.x * q.x - 2.0f * q.z * q.z),
                std::atan2(2.0f * q.y * q.w - 2.0f * q.x * q.z, 1.0f - 2.0f * q.y * q.y - 2.0f * q.z * q.z),
                std::asin(2.0f * test)};
    }
};

#endif

/*
 * GoogleTest picks the PrintTo overloads by the type of a value when it reports a failure. Near
 * and SameRotation return an AssertionResult instead of a bool, so a failing EXPECT_TRUE shows
 * both values.
 */
#pragma once
// Readable failure output and tolerance checks for the math tests.
#include <gtest/gtest.h>

#include <ostream>

#include "math/matrix44.h"

inline void PrintTo(const vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const quaternion& q, std::ostream* os) {
    *os << "q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const matrix33& m, std::ostream* os) {
    for (int i = 0; i < 3; ++i) *os << "\n  [" << m.m[i][0] << ", " << m.m[i][1] << ", " << m.m[i][2] << "]";
}
inline void PrintTo(const matrix44& m, std::ostream* os) {
    for (int i = 0; i < 4; ++i)
        *os << "\n  [" << m.m[i][0] << ", " << m.m[i][1] << ", " << m.m[i][2] << ", " << m.m[i][3] << "]";
}

// Used where a test gives no tolerance of its own. A tolerance of 0 asks for equal values.
constexpr float kTol = 1.0e-4f;

// T needs an isequal(other, tol) member, and a PrintTo overload for a readable message.
template <typename T>
::testing::AssertionResult Near(const T& a, const T& b, float tol = kTol) {
    if (a.isequal(b, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " != "
                                         << ::testing::PrintToString(b) << " (tol " << tol << ")";
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const quaternion& a, const quaternion& b, float tol = kTol) {
    // All four components are negated. Negating only x, y and z would give the inverse rotation
    // instead.
    if (a.isequal(b, tol) || a.isequal(quaternion(-b.x, -b.y, -b.z, -b.w), tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " !~ " << ::testing::PrintToString(b);
}

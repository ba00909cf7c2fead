#pragma once
// Scalar helpers shared by the math types.
#include <cmath>

constexpr float N_PI = 3.14159274f;
constexpr double N_PI_D = 3.14159265358979323846;
constexpr float N_HALF_PI = N_PI * 0.5f;
constexpr float N_TWO_PI = N_PI * 2.0f;
constexpr float N_TINY = 1.0e-6f;

constexpr float n_deg2rad(float d) { return d * (N_PI / 180.0f); }
constexpr float n_rad2deg(float r) { return r * (180.0f / N_PI); }

template <typename T>
constexpr T n_min(T a, T b) { return a < b ? a : b; }

template <typename T>
constexpr T n_max(T a, T b) { return a > b ? a : b; }

template <typename T>
constexpr T n_clamp(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }

constexpr float n_saturate(float v) { return n_clamp(v, 0.0f, 1.0f); }
constexpr float n_lerp(float a, float b, float t) { return a + (b - a) * t; }

inline bool n_fequal(float a, float b, float tol) { return std::fabs(a - b) <= tol; }

// Dot products of unit vectors drift slightly past +-1; plain acos would return NaN.
inline float n_acos(float x) { return std::acos(n_clamp(x, -1.0f, 1.0f)); }

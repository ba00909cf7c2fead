/*
 * Keeps an obstacle's size in step with its radius.
 */
#include "ailib/AI_Obstacle.h"

void AI_Obstacle::setRadius(float radius)
{
    m_f_radius = radius < 0.0f ? 0.0f : radius;
    // Uses the clamped radius: -2 gives 0, not -4.
    const float size = 2.0f * m_f_radius;
    setSize(vector3(size, size, size));
}

/*
 * Counts down by frame time divided by the level's speed factor.
 */
#include "rpgcore/RPG_PowerSpeed.h"

void RPG_PowerSpeed::update(double frameTime)
{
    countDown(frameTime / getSpeedFactor(getLevel()));
}

/*
 * Passes seeding and draws to the C library's shared generator.
 */
#include "rpgcore/RPG_Random.h"
#include <cstdlib>

void RPG_Random::seed(unsigned int value)
{
    srand(value);
}

int RPG_Random::next()
{
    return rand();
}

// The power keys: selecting and starting the hero's powers.
#include "ZRV_GO_Hero.h"

void ZRV_GO_Hero::handlePowerInput()
{
}

// The "act" key: talking, shopping and use points.
#include "ZRV_GO_Hero.h"

void ZRV_GO_Hero::handleDialogInput()
{
}

/*
 * Opening only sets the flag that IsOpen reports, so it can't fail.
 */
#include "misc/nvideoserver.h"

bool nVideoServer::Open()
{
    isOpen = true;
    return true;
}

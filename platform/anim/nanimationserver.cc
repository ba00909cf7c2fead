/*
 * Asks the resource server for a resource of class nmemoryanimation, which makes the downcast
 * valid.
 */
#include "anim/nanimationserver.h"
#include "resource/nresourceserver.h"

nMemoryAnimation* nAnimationServer::NewMemoryAnimation(const char* name)
{
    return static_cast<nMemoryAnimation*>(
        nResourceServer::Instance()->NewResource("nmemoryanimation", name, nResource::Animation));
}

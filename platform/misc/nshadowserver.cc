/*
 * Keeps Instance pointing at the shadow server constructed last, until that one dies.
 */
#include "misc/nshadowserver.h"

nShadowServer* nShadowServer::instance = nullptr;

nShadowServer::nShadowServer()
{
    instance = this;
}

nShadowServer::~nShadowServer()
{
    if (instance == this)
        instance = nullptr;
}

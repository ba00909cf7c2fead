#include "ZRV_RPG_Server.h"
#include "ZRV_Game.h"
#include "ZRV_Level.h"
#include "ZRV_RPG_Space.h"
#include "kernel/ntimeserver.h"
#include <cstdlib>
ZRV_RPG_Server* ZRV_RPG_Server::m_ptr_singleton = nullptr;

ZRV_RPG_Server::ZRV_RPG_Server()
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
    srand(unsigned(nTimeServer::Instance()->GetTime()));
}

ZRV_RPG_Server::~ZRV_RPG_Server()
{
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_RPG_Server::open()
{
    n_printf("ZRV_RPG_Server: Opening RPG server!\n");
    m_b_open = true;
    return true;
}

void ZRV_RPG_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_RPG_Server: Closing RPG server!\n");
    m_b_open = false;
}

int ZRV_RPG_Server::random(int n) const
{
    return rand() % n + 1;
}

ZRV_RPG_Space* ZRV_RPG_Server::activeSpace()
{
    ZRV_Game* game = ZRV_Game::getInstance();
    ZRV_Level* level = game ? game->getActiveLevel() : nullptr;
    return level ? level->getRPGSpace() : nullptr;
}

void ZRV_RPG_Server::setParam(const ZRV_DT_String& name, const ZRV_DT_Parameter& value)
{
    if (ZRV_RPG_Space* space = activeSpace())
        space->setParam(name, value);
    else
        n_printf("ZRV_RPG_Server: no active role-playing space for '%s'\n", name.Get());
}

const ZRV_DT_Parameter& ZRV_RPG_Server::getParam(const ZRV_DT_String& name) const
{
    ZRV_RPG_Space* space = activeSpace();
    n_assert(space);
    return space->getParam(name);
}

bool ZRV_RPG_Server::isParam(const ZRV_DT_String& name) const
{
    ZRV_RPG_Space* space = activeSpace();
    return space && space->isParam(name);
}

#include "ZRV_RPG_Server.h"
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

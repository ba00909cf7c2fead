#include "ZRV_SCR_Server.h"

ZRV_SCR_Server* ZRV_SCR_Server::m_ptr_singleton = nullptr;

ZRV_SCR_Server::ZRV_SCR_Server()
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_SCR_Server::~ZRV_SCR_Server()
{
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_SCR_Server::open()
{
    n_printf("ZRV_SCR_Server: Opening SCR server!\n");
    m_b_open = true;
    return true;
}

void ZRV_SCR_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_SCR_Server: Closing SCR server!\n");
    m_b_open = false;
}

#include "ZRV_PCK_Server.h"

ZRV_PCK_Server* ZRV_PCK_Server::m_ptr_singleton = nullptr;

ZRV_PCK_Server::ZRV_PCK_Server()
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_PCK_Server::~ZRV_PCK_Server()
{
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_PCK_Server::open()
{
    n_printf("ZRV_PCK_Server: Opening PCK server!\n");
    m_b_open = true;
    return true;
}

void ZRV_PCK_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_PCK_Server: Closing PCK server!\n");
    m_b_open = false;
}

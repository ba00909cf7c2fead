#include "ZRV_VIS_Server.h"

ZRV_VIS_Server* ZRV_VIS_Server::m_ptr_singleton = nullptr;

ZRV_VIS_Server::ZRV_VIS_Server()
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_VIS_Server::~ZRV_VIS_Server()
{
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_VIS_Server::open()
{
    n_printf("ZRV_VIS_Server: Opening VIS server!\n");
    m_b_open = true;
    return true;
}

void ZRV_VIS_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_VIS_Server: Closing VIS server!\n");
    m_b_open = false;
}

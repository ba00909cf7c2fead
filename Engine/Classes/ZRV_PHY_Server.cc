#include "ZRV_PHY_Server.h"

ZRV_PHY_Server* ZRV_PHY_Server::m_ptr_singleton = nullptr;

ZRV_PHY_Server::ZRV_PHY_Server()
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_PHY_Server::~ZRV_PHY_Server()
{
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_PHY_Server::open()
{
    n_printf("ZRV_PHY_Server: Opening PHY server!\n");
    m_b_open = true;
    return true;
}

void ZRV_PHY_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_PHY_Server: Closing PHY server!\n");
    m_b_open = false;
}

#include "ZRV_TXT_Server.h"

ZRV_TXT_Server* ZRV_TXT_Server::m_ptr_singleton = nullptr;

ZRV_TXT_Server::ZRV_TXT_Server()
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_TXT_Server::~ZRV_TXT_Server()
{
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_TXT_Server::open()
{
    n_printf("ZRV_TXT_Server: Opening TXT server!\n");
    m_b_open = true;
    return true;
}

void ZRV_TXT_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_TXT_Server: Closing TXT server!\n");
    m_b_open = false;
}

void ZRV_TXT_Server::update(double)
{
}

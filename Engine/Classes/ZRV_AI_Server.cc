/*
 * Holds the single AI server instance and forwards the frame calls to whichever space the caller
 * passes, provided that space is active. The open flag only guards close() and does not gate these
 * calls.
 */
#include "ZRV_AI_Server.h"
#include "ZRV_AI_Space.h"
ZRV_AI_Server* ZRV_AI_Server::m_ptr_singleton = nullptr;

ZRV_AI_Server::ZRV_AI_Server()
{
    n_assert(!m_ptr_singleton);
    m_ptr_singleton = this;
}

ZRV_AI_Server::~ZRV_AI_Server()
{
    // Does nothing if the server was never opened or is already closed.
    close();
    m_ptr_singleton = nullptr;
}

bool ZRV_AI_Server::open()
{
    n_printf("ZRV_AI_Server: Opening AI server!\n");
    m_b_open = true;
    return true;
}

void ZRV_AI_Server::close()
{
    if (!m_b_open)
        return;
    n_printf("ZRV_AI_Server: Closing AI server!\n");
    m_b_open = false;
}

void ZRV_AI_Server::trigger(ZRV_AI_Space* space, double frameTime)
{
    if (space->isActive())
        space->update(frameTime);
}

void ZRV_AI_Server::updateGameObjects(ZRV_AI_Space* space, double time, double frameTime, int frameNumber)
{
    if (space->isActive())
        space->updateGameObjects(time, frameTime, frameNumber);
}

#include "ZRV_GUI_Interface.h"
#include "ZRV_Game.h"
#include "kernel/nlog.h"

bool ZRV_GUI_Interface::open()
{
    m_flags |= SHOWN;
    return true;
}

void ZRV_GUI_Interface::close()
{
    deactivate();
    m_flags &= ~OPENED;
}

void ZRV_GUI_Interface::restoreState(const ZRV_DT_String&) {}

void ZRV_GUI_Interface::storeState(ZRV_DT_String&) {}

void ZRV_GUI_Interface::activate()
{
    m_flags |= SHOWN;
}

void ZRV_GUI_Interface::deactivate()
{
    m_flags &= ~SHOWN;
}

void ZRV_GUI_Interface::beginProgress(uint32_t steps)
{
    m_flags |= PROGRESS;
    m_u_progress_total = steps == 0 ? 1 : steps;
    m_u_progress_done = 0;
    stepProgress(0);
}

void ZRV_GUI_Interface::stepProgress(uint32_t steps)
{
    n_assert(m_flags & PROGRESS);
    uint32_t left = m_u_progress_total - m_u_progress_done;
    m_u_progress_done += steps < left ? steps : left;
}

void ZRV_GUI_Interface::endProgress()
{
    stepProgress(m_u_progress_total - m_u_progress_done);
    m_u_progress_total = 0;
    m_flags &= ~PROGRESS;
}

void ZRV_GUI_Interface::startNewGame()
{
    ZRV_Game* game = ZRV_Game::getInstance();
    if (game->getActiveLevelName() == m_str_start_level)
        game->requestRestart();
    else
        game->activateLevel(m_str_start_level);
}

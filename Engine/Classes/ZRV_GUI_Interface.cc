/*
 * Keeps the user interface's state as plain values: an opened flag, a state text handed back as it
 * was stored, and two progress counters. Only the start of a new game reaches out to the game
 * object.
 */
#include "ZRV_GUI_Interface.h"
#include "ZRV_Game.h"

bool ZRV_GUI_Interface::open()
{
    m_b_opened = true;
    return true;
}

void ZRV_GUI_Interface::close()
{
    m_b_opened = false;
}

void ZRV_GUI_Interface::storeState(ZRV_DT_String& state) const
{
    state = m_str_state;
}

void ZRV_GUI_Interface::restoreState(const ZRV_DT_String& state)
{
    m_str_state = state;
}

void ZRV_GUI_Interface::beginProgress(int steps)
{
    // A total below 1 becomes 1, so after beginProgress(0) a done-by-total ratio still has a
    // divisor.
    m_i_progress_total = steps < 1 ? 1 : steps;
    m_i_progress_done = 0;
}

void ZRV_GUI_Interface::stepProgress(int steps)
{
    m_i_progress_done += steps;
}

void ZRV_GUI_Interface::endProgress()
{
    m_i_progress_done = m_i_progress_total;
}

void ZRV_GUI_Interface::startNewGame()
{
    ZRV_Game* game = ZRV_Game::getInstance();
    if (game->getActiveLevelName() == m_str_start_level)
        game->requestRestart();
    else
        game->activateLevel(m_str_start_level);
}

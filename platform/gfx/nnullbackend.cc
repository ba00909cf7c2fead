/*
 * Supplies a fixed list of modes and an open that succeeds for any size.
 */
#include "gfx/nnullbackend.h"

std::vector<std::pair<int, int>> nNullBackend::GetDisplayModes()
{
    return {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
}

bool nNullBackend::OpenDisplay(const nDisplayMode2& mode)
{
    width = mode.GetWidth();
    height = mode.GetHeight();
    return true;
}

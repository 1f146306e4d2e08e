/*
 * Default answers to pointer events: releases pass on, right presses are taken.
 */
#include "game/Minigame.h"

namespace hx::game
{
bool CMinigame::OnLButtonUp(std::int32_t, std::int32_t)
{
    return false;
}

bool CMinigame::OnRButtonDown(std::int32_t, std::int32_t)
{
    return true;
}
} // namespace hx::game

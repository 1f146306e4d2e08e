#pragma once

#include "engine/misc/FixedString.h"
#include "qe/MinigameRegistry.h"

#include <span>

namespace hx::game
{
enum class MinigameKind
{
    kHiddenObject,
    kPuzzle,
};

// One name the quest data may give a minigame block, and what makes its minigame.
struct MinigameRow
{
    const char* name;
    MinigameKind kind;
    qe::CMinigameRegistry::Factory factory;
};

// Every minigame the game knows, in registration order.
std::span<const MinigameRow> GetMinigameTable();
// Registers every row with the process-wide registry; once, at start-up, before the quest data
// is loaded. Names are exact: letter case counts.
void RegisterMinigames();
} // namespace hx::game

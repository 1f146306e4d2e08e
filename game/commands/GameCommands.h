#pragma once

namespace hx::game
{
// Registers the game's script keywords with the quest engine's command registry. Called once at
// start-up, before the script data is loaded (its blocks name these keywords).
void RegisterGameCommands();
} // namespace hx::game

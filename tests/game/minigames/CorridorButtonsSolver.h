#pragma once

// Presses the corridor buttons of the combination, each at the centre of its click area.

#include "engine/misc/FloatPoint.h"
#include "game/minigames/ButtonsCorridor.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <array>

namespace hx::game::test
{
using ButtonPlaces = std::array<FloatPoint, CButtonsCorridor::kButtonCount>;

inline bool PlayCorridorButtons(PuzzleInput& world, const ButtonPlaces& buttons)
{
    for (const std::int32_t k : CButtonsCorridor::kCombination)
        if (!world.Click(buttons[std::size_t(k)].x, buttons[std::size_t(k)].y))
            return false;
    world.Step();
    world.Step();
    return true;
}
} // namespace hx::game::test

#pragma once

// Plays the toggle picture from its stored pattern: each filled cell clicked at its centre, in
// the scene's geometry (cells 48 wide from the origin, clicked 30 px above "tk").

#include "game/minigames/MG_Japan2.h"
#include "tests/game/minigames/PuzzleScenes.h"

#include <array>

namespace hx::game::test
{
constexpr std::array<const char*, 5> kTogglePattern = {".###.", ".#.#.", "#####", "#####", "#####"};

inline float ToggleCellX(int column)
{
    return picture::kOriginX + picture::kCell * float(column) + 20.0f;
}
inline float ToggleCellY(int row)
{
    return picture::kOriginY - CMG_Japan2::kLift + picture::kCell * float(row) + 20.0f;
}

inline bool PlayTogglePicture(PuzzleInput& world)
{
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            if (kTogglePattern[std::size_t(row)][column] == '#' &&
                !world.Click(ToggleCellX(column), ToggleCellY(row)))
                return false;
    return true;
}
} // namespace hx::game::test

#pragma once

// The three buttons as their rooms lay them out (three 160 x 160 areas in a row) and the solver:
// the middle one once and the right one twice, each fade let run out.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::buttons
{
constexpr const char* kPictures[3] = {"leftBtn", "midleBtn", "rightBtn"};
constexpr const char* kAreas[3] = {"areaLeft", "areaMidle", "areaRight"};
constexpr float kX[3] = {400, 640, 880};
constexpr float kY = 400;
constexpr float kSize = 160;

inline void PressButton(PuzzleInput& input, int button)
{
    input.Click(kX[button], kY);
    input.Wait(512);
}

// Ends in the frame whose finished fade solves it.
inline void PlayThreeButtons(PuzzleInput& input)
{
    PressButton(input, 1);
    PressButton(input, 2);
    input.Click(kX[2], kY);
    input.Wait(512);
}
} // namespace hx::game::test::buttons

#pragma once

// The key and its ten cells as their rooms lay them out (the key at the bottom left, two rows of
// five cells) and the solver: the key picked up and tried in the fifth cell, then the clip waited
// out.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::keycells
{
constexpr float kKeyX = 240.0f;
constexpr float kKeyY = 620.0f;
constexpr int kClipMs = 800;

inline float CellX(int cell) // 1..10
{
    return 400.0f + 110.0f * float((cell - 1) % 5);
}
inline float CellY(int cell)
{
    return 260.0f + 180.0f * float((cell - 1) / 5);
}

inline bool PlayKeyCells(PuzzleInput& input)
{
    input.Click(kKeyX, kKeyY);
    input.Step();
    input.Move(int(CellX(5)) - 40, int(CellY(5)) - 30);
    input.Step();
    input.Click(CellX(5), CellY(5));
    input.Wait(kClipMs + 200);
    return true;
}

// The solver's refused move: the key tried in the first cell, which it does not open.
inline void RefuseCell(PuzzleInput& input)
{
    input.Click(kKeyX, kKeyY);
    input.Step();
    input.Move(int(CellX(1)) - 40, int(CellY(1)) - 30);
    input.Step();
    input.Click(CellX(1), CellY(1));
    input.Step();
}
} // namespace hx::game::test::keycells

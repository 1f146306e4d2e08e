#pragma once

// The seven pieces as their rooms lay them out (homes in a row along the bottom, places in a row
// above) and the solver: each piece picked up at home and dropped on its own place.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::pieces
{
constexpr float kPieceSize = 100.0f;
constexpr float kPlaceSize = 110.0f;

inline float HomeX(int k)
{
    return 230.0f + 160.0f * float(k);
}
constexpr float kHomeY = 600.0f;
inline float PlaceX(int k)
{
    return 190.0f + 150.0f * float(k);
}
constexpr float kPlaceY = 320.0f;

inline void MovePiece(PuzzleInput& input, int piece, int place)
{
    input.Click(HomeX(piece), kHomeY);
    input.Step();
    input.Click(PlaceX(place), kPlaceY);
    input.Step();
}

inline bool PlaySevenPieces(PuzzleInput& input)
{
    for (int k = 0; k < 7; ++k)
        MovePiece(input, k, k);
    input.Wait(100);
    return true;
}
} // namespace hx::game::test::pieces

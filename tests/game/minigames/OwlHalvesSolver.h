#pragma once

// The owls as their rooms lay them out (six 200 x 200 places in two rows of three; every owl's
// right half on its own place, its left half one place on) and the solver: owl 5's left half
// swapped with owls 0 to 4 in turn, each swap making the owl it meets whole, the last making two.

#include "tests/game/minigames/PuzzleInput.h"

namespace hx::game::test::owls
{
constexpr float kPlace = 200;

constexpr float PlaceX(int place)
{
    return 300 + 340 * float(place % 3);
}
constexpr float PlaceY(int place)
{
    return 250 + 300 * float(place / 3);
}
// Where the left half starting on owl j's place of the layout lies: the left of place j + 1.
constexpr int LeftPlace(int owl)
{
    return (owl + 1) % 6;
}
constexpr float LeftX(int place)
{
    return PlaceX(place) - kPlace / 4;
}
constexpr float RightX(int place)
{
    return PlaceX(place) + kPlace / 4;
}

// Ends once the finale has had time to run out.
inline void PlayOwlHalves(PuzzleInput& input)
{
    for (int k = 0; k < 5; ++k)
    {
        input.Click(LeftX(k), PlaceY(k));
        input.Step();
        input.Click(LeftX(k + 1), PlaceY(k + 1));
        input.Wait(1100);
    }
    input.Wait(4500);
}
} // namespace hx::game::test::owls

#pragma once

// The owls' test layout (six 200 x 200 places in two rows of three; every owl's right half on its
// own place, its left half one place on) and its solver: owl 5's left half swapped with owls 0 to
// 4 in turn, each swap making the owl it meets whole, the last making two. For a room's own
// layout, a solver that reads the running puzzle.

#include "engine/misc/FloatRect.h"
#include "game/minigames/MG_Sovi.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <array>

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

inline FloatPoint Centre(const FloatRect& r)
{
    return {r.x + r.width / 2, r.y + r.height / 2};
}
inline bool Inside(const FloatRect& r, FloatPoint p)
{
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Whatever the running puzzle lays out: each split owl's left half swapped with the left half that
// lies beside its right half, then each place given its own owl by swapping whole owls. The places
// are read before the first swap, while every owl's whole-owl rectangle is still its place. Ends
// once the finale has had time to run out.
inline void PlayOwlHalves(PuzzleInput& input, const CMG_Sovi& owls)
{
    std::array<FloatRect, 6> places;
    for (int k = 0; k < 6; ++k)
        places[std::size_t(k)] = owls.GetWholeRect(k);
    const auto swap = [&](FloatPoint a, FloatPoint b)
    {
        input.Click(a.x, a.y);
        input.Step();
        input.Click(b.x, b.y);
        input.Wait(1100);
    };
    for (int owl = 0; owl < 6; ++owl)
    {
        if (owls.IsWhole(owl))
            continue;
        const FloatPoint right = Centre(owls.GetRightRect(owl));
        for (const FloatRect& place : places)
            if (Inside(place, right))
                for (int other = 0; other < 6; ++other)
                    if (other != owl && Inside(place, Centre(owls.GetLeftRect(other))))
                        swap(Centre(owls.GetLeftRect(owl)), Centre(owls.GetLeftRect(other)));
    }
    for (int k = 0; k < 6; ++k)
    {
        const FloatRect& place = places[std::size_t(k)];
        if (Inside(place, Centre(owls.GetWholeRect(k))))
            continue;
        for (int other = 0; other < 6; ++other)
            if (other != k && Inside(place, Centre(owls.GetWholeRect(other))))
            {
                swap(Centre(owls.GetWholeRect(k)), Centre(owls.GetWholeRect(other)));
                break;
            }
    }
    input.Wait(4500);
}
} // namespace hx::game::test::owls

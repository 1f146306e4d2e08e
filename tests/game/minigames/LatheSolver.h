#pragma once

// Plays the lathe by clicks from its layout: six cuts that make every figure whole whichever piece
// lands first, each left piece to its figure and then the right one, then each figure onto its
// own place. The same layout serves the unit test's scene and the sample room.

#include "tests/game/minigames/PuzzleInput.h"

#include <array>

namespace hx::game::test
{
namespace lathe
{
struct Point
{
    float x, y;
};

constexpr float kMachineY = 290.0f;
constexpr Point kLeftPlace{360.0f, 290.0f};
constexpr Point kRightPlace{880.0f, 290.0f};
constexpr Point kStart{177.0f, 97.0f};
constexpr Point kLeftLog{360.0f, 415.0f};
constexpr Point kRightLog{880.0f, 415.0f};
constexpr Point kBin{1050.0f, 296.0f};
constexpr float kPart1Y = 570.0f;
constexpr float kStandY = 99.0f;
constexpr float kCutMs = 1000.0f;

// The rack hangs down the left wall, clear of the side panel below it.
inline float CutterX(int)
{
    return 95.0f;
}
inline float CutterY(int k)
{
    return 190.0f + 75.0f * float(k);
}
// The figures stand at home out of their places' order, so that arranging them means moving each.
inline float HomeX(int figure)
{
    constexpr std::array<float, 5> x = {740.0f, 320.0f, 880.0f, 460.0f, 600.0f};
    return x[std::size_t(figure)];
}
inline float StandX(int place)
{
    return 340.0f + 140.0f * float(place);
}

// (left cutter, right cutter) of each cut.
constexpr std::array<std::array<int, 2>, 6> kCuts = {{{3, 4}, {0, 3}, {1, 2}, {2, 0}, {4, 1}, {3, 0}}};
} // namespace lathe

// Mounts the two cutters, left and right.
inline void LatheMount(PuzzleInput& world, int left, int right)
{
    world.Click(lathe::CutterX(left), lathe::CutterY(left));
    world.Click(lathe::kLeftPlace.x, lathe::kLeftPlace.y);
    world.Click(lathe::CutterX(right), lathe::CutterY(right));
    world.Click(lathe::kRightPlace.x, lathe::kRightPlace.y);
}

inline void LatheCut(PuzzleInput& world, int left, int right)
{
    LatheMount(world, left, right);
    world.Click(lathe::kStart.x, lathe::kStart.y);
    world.Wait(int(lathe::kCutMs) + 200);
    world.Click(lathe::kLeftLog.x, lathe::kLeftLog.y);
    world.Click(lathe::HomeX(left), lathe::kPart1Y);
    world.Click(lathe::kRightLog.x, lathe::kRightLog.y);
    world.Click(lathe::HomeX(4 - right), lathe::kPart1Y);
    world.Step();
}

inline void LatheArrange(PuzzleInput& world)
{
    for (int figure = 0; figure < 5; ++figure)
    {
        world.Click(lathe::HomeX(figure), lathe::kPart1Y);
        world.Click(lathe::StandX(figure), lathe::kStandY);
        world.Step();
    }
}

inline void PlayLathe(PuzzleInput& world)
{
    for (const auto& cut : lathe::kCuts)
        LatheCut(world, cut[0], cut[1]);
    LatheArrange(world);
}
} // namespace hx::game::test

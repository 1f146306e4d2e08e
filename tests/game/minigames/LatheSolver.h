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

constexpr float kCutterY = 740.0f;
constexpr float kMachineY = 300.0f;
constexpr Point kLeftPlace{400.0f, 300.0f};
constexpr Point kRightPlace{880.0f, 300.0f};
constexpr Point kStart{640.0f, 130.0f};
constexpr Point kLeftLog{400.0f, 450.0f};
constexpr Point kRightLog{880.0f, 450.0f};
constexpr Point kBin{1180.0f, 130.0f};
constexpr float kPart1Y = 560.0f;
constexpr float kStandY = 380.0f;
constexpr float kCutMs = 1000.0f;

inline float CutterX(int k)
{
    return 440.0f + 100.0f * float(k);
}
// The figures stand at home out of their places' order, so that arranging them means moving each.
inline float HomeX(int figure)
{
    constexpr std::array<float, 5> x = {880.0f, 160.0f, 1120.0f, 400.0f, 640.0f};
    return x[std::size_t(figure)];
}
inline float StandX(int place)
{
    return 160.0f + 240.0f * float(place);
}

// (left cutter, right cutter) of each cut.
constexpr std::array<std::array<int, 2>, 6> kCuts = {{{3, 4}, {0, 3}, {1, 2}, {2, 0}, {4, 1}, {3, 0}}};
} // namespace lathe

// Mounts the two cutters and starts the cut; true when each click was in the right place.
inline void LatheMount(PuzzleInput& world, int left, int right)
{
    using namespace lathe;
    world.Click(CutterX(left), kCutterY);
    world.Click(kLeftPlace.x, kLeftPlace.y);
    world.Click(CutterX(right), kCutterY);
    world.Click(kRightPlace.x, kRightPlace.y);
}

inline void LatheCut(PuzzleInput& world, int left, int right)
{
    using namespace lathe;
    LatheMount(world, left, right);
    world.Click(kStart.x, kStart.y);
    world.Wait(int(kCutMs) + 200);
    world.Click(kLeftLog.x, kLeftLog.y);
    world.Click(HomeX(left), kPart1Y);
    world.Click(kRightLog.x, kRightLog.y);
    world.Click(HomeX(4 - right), kPart1Y);
    world.Step();
}

inline void LatheArrange(PuzzleInput& world)
{
    using namespace lathe;
    for (int figure = 0; figure < 5; ++figure)
    {
        world.Click(HomeX(figure), kPart1Y);
        world.Click(StandX(figure), kStandY);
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

#pragma once

// Plays the fruit tower to the end: collects the four fruits, waits for them to drop in, then
// moves the tower to the third stick in the 31 moves of the classic recursion, each a click on the
// top disc, a pointer move over the target stick and a click there, waiting for every landing.

#include "game/minigames/MGHanoiTurret.h"
#include "tests/game/minigames/PuzzleScenes.h"

#include <utility>
#include <vector>

namespace hx::game::test
{
inline void TowerMoves(int discs, int from, int to, int spare, std::vector<std::pair<int, int>>& moves)
{
    if (discs == 0)
        return;
    TowerMoves(discs - 1, from, spare, to, moves);
    moves.emplace_back(from, to);
    TowerMoves(discs - 1, spare, to, from, moves);
}

// The resting disc highest on the stick; -1 when the stick is bare.
inline int TopDisc(const CMGHanoiTurret& tower, int stick)
{
    int top = -1;
    for (int disc = 0; disc < CMGHanoiTurret::kDiscCount; ++disc)
        if (tower.GetDiscStick(disc) == stick &&
            (top < 0 || tower.GetDiscPosition(disc).y < tower.GetDiscPosition(top).y))
            top = disc;
    return top;
}

inline bool CollectFruits(PuzzleInput& world, CMGHanoiTurret& tower)
{
    for (const float x : hanoi::kFruitX)
        world.Click(x, hanoi::kFruitY);
    const bool settled =
        world.StepUntil([&] { return tower.GetState() == CMGHanoiTurret::State::kPlaying; }, 600);
    world.Step(); // the pieces are shown where they landed at the next frame
    return settled;
}

// One move: pick the top disc of from, drop it over to; false when it did not come to rest there.
inline bool MoveDisc(PuzzleInput& world, CMGHanoiTurret& tower, int from, int to)
{
    const int disc = TopDisc(tower, from);
    if (disc < 0)
        return false;
    const hx::FloatPoint at = tower.GetDiscPosition(disc);
    world.Click(at.x, at.y);
    if (tower.GetCurrentDisc() != disc)
        return false;
    world.Step();
    world.Move(int(hanoi::kStickX[to]), 400);
    world.Step();
    world.Down(int(hanoi::kStickX[to]), 400);
    world.Up(int(hanoi::kStickX[to]), 400);
    const bool settled =
        world.StepUntil([&] { return tower.GetState() == CMGHanoiTurret::State::kPlaying; }, 600);
    world.Step();
    return settled && tower.GetDiscStick(disc) == to;
}

inline bool PlayFruitTower(PuzzleInput& world, CMGHanoiTurret& tower)
{
    if (!CollectFruits(world, tower))
        return false;
    std::vector<std::pair<int, int>> moves;
    TowerMoves(CMGHanoiTurret::kDiscCount, 0, 2, 1, moves);
    for (const auto& [from, to] : moves)
        if (!MoveDisc(world, tower, from, to))
            return false;
    return true;
}

// The solver's refused move: the narrowest disc moved off, then the next one pressed onto it.
inline void RefuseDisc(PuzzleInput& world, CMGHanoiTurret& tower)
{
    if (CollectFruits(world, tower) && MoveDisc(world, tower, 0, 1))
        MoveDisc(world, tower, 0, 1);
}
} // namespace hx::game::test

#pragma once

// The chest blocks' test layout (two 500 x 200 areas of 50 x 50 cells, blocks the size of a cell;
// block 2 lies on block 0, block 1 beside them, blocks 3..22 fill the first two rows of the second
// area) and the move that solves it: block 2 taken off block 0. For a room's own heap, a solver
// that reads the running puzzle: it digs blocks 0 and 1 out whatever lies on them.

#include "engine/misc/FloatRect.h"
#include "game/minigames/MGSunduk.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <string>

namespace hx::game::test::chest
{
constexpr float kAreaLeft[2] = {100.0f, 700.0f};
constexpr float kAreaTop = 200.0f;
constexpr float kAreaWidth = 500.0f;
constexpr float kAreaHeight = 200.0f;
constexpr float kCell = 50.0f;
constexpr float kBlock = 50.0f;
constexpr float kResetX = 1180.0f;
constexpr float kResetY = 500.0f;

// Where a block snapped into the cell stands: a pixel right of and below the cell's centre.
constexpr float CellX(int area, int column)
{
    return kAreaLeft[area] + kCell * float(column) + kBlock / 2 + 1;
}
constexpr float CellY(int row)
{
    return kAreaTop + kCell * float(row) + kBlock / 2 + 1;
}

struct Cell
{
    int area, column, row;
};

inline Cell StartCell(int block)
{
    if (block == 0 || block == 2)
        return {0, 0, 0};
    if (block == 1)
        return {0, 2, 0};
    return {1, (block - 3) % 10, (block - 3) / 10};
}

// A press at the pointer's place after a frame there (the puzzle reads the pointer it last saw).
inline void PressAt(PuzzleInput& input, float x, float y)
{
    input.Move(int(x), int(y));
    input.Step();
    input.Down(int(x), int(y));
    input.Up(int(x), int(y));
}

// Block 2 lifted off block 0 and put down on a free cell of the first area.
inline void PlayChestBlocks(PuzzleInput& input)
{
    const Cell from = StartCell(2);
    PressAt(input, CellX(from.area, from.column), CellY(from.row));
    PressAt(input, CellX(0, 5), CellY(2));
}

// The box the puzzle tests overlaps with: 90% of the block around its centre.
inline FloatRect ReducedBox(FloatPoint at, FloatPoint size)
{
    return {at.x - 0.45f * size.x, at.y - 0.45f * size.y, 0.9f * size.x, 0.9f * size.y};
}
inline bool Overlap(const FloatRect& a, const FloatRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Blocks 0 and 1 dug out of the heap the running puzzle shows. A block is in the way when it
// overlaps block 0 or 1 or a block in the way; of those, one that nothing covers (the puzzle
// says which) is lifted and put down on the first place of either area (left to right, top to
// bottom, the cells of the area's 10 x 4 grid) where it overlaps no block at all. Every move
// leaves one block fewer overlapping others, so the heap runs out. Ends with the winning press,
// or fails when the moves run out first.
inline void PlayChestHeap(PuzzleInput& input, const CMGSunduk& chest, const std::array<FloatRect, 2>& areas)
{
    const auto sizeOf = [&](int block) { return chest.GetGhost(block)->GetSize(); };
    const auto boxOf = [&](int block) { return ReducedBox(chest.GetBlockPosition(block), sizeOf(block)); };
    for (int move = 0; move < CMGSunduk::kBlockCount * 2; ++move)
    {
        std::vector<int> way = {0, 1};
        std::vector<bool> inWay(CMGSunduk::kBlockCount, false);
        inWay[0] = inWay[1] = true;
        int lift = -1;
        for (std::size_t next = 0; next < way.size() && lift < 0; ++next)
            for (int block = 2; block < CMGSunduk::kBlockCount && lift < 0; ++block)
                if (!inWay[std::size_t(block)] && Overlap(boxOf(way[next]), boxOf(block)))
                {
                    inWay[std::size_t(block)] = true;
                    way.push_back(block);
                    if (chest.IsUncovered(block))
                        lift = block;
                }
        ASSERT_GE(lift, 0) << "nothing lies in the way, yet the chest is not solved";
        const FloatPoint size = sizeOf(lift);
        bool placed = false;
        for (const FloatRect& area : areas)
        {
            const float cellW = area.width / float(CMGSunduk::kColumns);
            const float cellH = area.height / float(CMGSunduk::kRows);
            for (int row = 0; row < CMGSunduk::kRows && !placed; ++row)
                for (int column = 0; column < CMGSunduk::kColumns && !placed; ++column)
                {
                    const FloatPoint at = {area.x + cellW * float(column) + size.x / 2 + 1,
                                           area.y + cellH * float(row) + size.y / 2 + 1};
                    const FloatRect box = ReducedBox(at, size);
                    if (box.x + box.width > area.x + area.width || box.y + box.height > area.y + area.height)
                        continue;
                    bool free = true;
                    for (int other = 0; other < CMGSunduk::kBlockCount && free; ++other)
                        free = other == lift || !Overlap(box, boxOf(other));
                    if (!free)
                        continue;
                    const FloatPoint from = chest.GetBlockPosition(lift);
                    PressAt(input, from.x, from.y);
                    PressAt(input, at.x, at.y);
                    placed = true;
                }
            if (placed)
                break;
        }
        ASSERT_TRUE(placed) << "no free place for block " << lift;
        // The winning press ends the puzzle, which the frames after it take away.
        if (chest.IsSolved())
            return;
        input.Step();
    }
    ADD_FAILURE() << "the chest is still not solved";
}

// The solver's refused move: block 2 lifted and pressed down onto the cell block 3 lies on.
inline void RefusePlank(PuzzleInput& input)
{
    const Cell from = StartCell(2);
    const Cell taken = StartCell(3);
    PressAt(input, CellX(from.area, from.column), CellY(from.row));
    PressAt(input, CellX(taken.area, taken.column), CellY(taken.row));
    input.Step();
}
} // namespace hx::game::test::chest

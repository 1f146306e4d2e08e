#pragma once

// Plays the falling triangle pieces by clicks, looking at the board as a player sees it: waits
// for the drifting piece to come into view, clicks it, then clicks free cells from the top left
// until the piece lies down, or throws it away on "areaClear" when it fits nowhere.

#include "game/minigames/MG_Love.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <functional>

namespace hx::game::test
{
struct TriangleBoardPlaces
{
    float clearX, clearY;
};

// puzzle gives the running puzzle, or null once it has been completed and removed. False when
// the piece limit ran out first.
inline bool PlayTriangleBoard(PuzzleInput& world, const std::function<CMG_Love*()>& puzzle,
                              const TriangleBoardPlaces& places, int pieceLimit = 600)
{
    for (int n = 0; n < pieceLimit; ++n)
    {
        CMG_Love* p = puzzle();
        if (p == nullptr || p->IsSolved())
            return true;
        const auto anchor = [&]
        {
            CMG_Love::CBaseTriangle& piece = p->GetPiece(p->GetFallingPiece());
            std::size_t count = 0;
            const auto drawn = piece.GetDrawn(piece.fallingOrientation, count);
            return FloatPoint{piece.reference.x + drawn[0].offset.x, piece.reference.y + drawn[0].offset.y};
        };
        if (!world.StepUntil([&] { return anchor().y >= 20.0f; }, 400))
            continue;
        const FloatPoint at = anchor();
        world.Click(at.x, at.y);
        if (p->GetHeldPiece() == CMG_Love::kNone)
        {
            world.Step();
            continue;
        }
        bool placed = false;
        for (int r = 0; r < CMG_Love::kRows && !placed; ++r)
            for (int c = 0; c < CMG_Love::kColumns && !placed; ++c)
                if (p->GetCell(c, r) == CMG_Love::kFree)
                {
                    world.Click(CMG_Love::CellX(c, r), CMG_Love::CellY(r));
                    placed = p->GetHeldPiece() == CMG_Love::kNone;
                }
        if (!placed)
            world.Click(places.clearX, places.clearY);
        world.Step();
    }
    CMG_Love* p = puzzle();
    return p == nullptr || p->IsSolved();
}
} // namespace hx::game::test

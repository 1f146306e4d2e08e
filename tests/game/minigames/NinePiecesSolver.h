#pragma once

// Plays the nine pieces: each taken from where it lies and clicked onto its own place.

#include "tests/game/minigames/MinigameWorld.h"

#include "engine/misc/FloatPoint.h"

#include <functional>
#include <string>

namespace hx::game::test
{
// Pieces in a row at y 600 from x 220, 120 apart; places on a 3 x 3 grid from (500, 200), 110 apart
// (the room's places too; its pieces lie in another order).
inline float PieceX(int piece)
{
    return 220.0f + 120.0f * float(piece);
}
constexpr float kPieceY = 600.0f;
inline float PlaceX(int piece)
{
    return 500.0f + 110.0f * float(piece % 3);
}
inline float PlaceY(int piece)
{
    return 200.0f + 110.0f * float(piece / 3);
}

// pieceAt gives where a piece lies to be taken; without it, the row above.
inline void PlayNinePieces(PuzzleInput& world, const std::function<FloatPoint(int)>& pieceAt = {})
{
    for (int piece = 0; piece < 9; ++piece)
    {
        const FloatPoint at = pieceAt ? pieceAt(piece) : FloatPoint{PieceX(piece), kPieceY};
        world.Click(at.x, at.y);
        world.Step();
        world.Click(PlaceX(piece), PlaceY(piece));
        world.Step();
    }
    world.Step();
}

inline std::string NinePiecesScene()
{
    std::string xml =
        ImageXml("Texture_Fon", "white", 640, 20, 8, 8) + ImageXml("Texture_Contur", "white", 610, 310, 8, 8);
    for (int i = 0; i < 9; ++i)
    {
        xml += ImageXml("imgTake" + std::to_string(i), "mark", PieceX(i), kPieceY, 60, 60);
        xml += AreaXml("areaPut" + std::to_string(i), PlaceX(i), PlaceY(i), 90, 90);
    }
    return xml;
}
} // namespace hx::game::test

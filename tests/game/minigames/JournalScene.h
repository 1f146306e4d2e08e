#pragma once

// The journal's scene for the tests: the hidden completed page, the minus model, the 35 hidden
// ticks, the five cards, the glow, the pen and the cell highlight, laid out as the solver expects.

#include "tests/game/minigames/JournalSolver.h"
#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
inline std::string JournalScene()
{
    using namespace journal;
    std::string xml = ImageXml("background2", "white", 640, 400, 200, 200, true) +
                      ImageXml("imgMinus", "white", 0, 0, 30, 8, true);
    for (int row = 0; row < 5; ++row)
    {
        for (int column = 0; column < 7; ++column)
            xml += ImageXml("imgCheck" + std::to_string(row * 7 + column), "mark", CellX(column), CellY(row),
                            kCellSize, kCellSize, true);
        xml += ImageXml("imgCard" + std::to_string(row), "tick", CardX(), CellY(row), 120, 60);
    }
    return xml + ImageXml("imgOn", "block", CardX(), CellY(0), 140, 70, true) +
           ImageXml("imgNo", "block", 0, 0, 10, 10, true) + ImageXml("imgPenDrag", "block", 0, 0, 20, 20) +
           ImageXml("imgCell", "white", 0, 0, kCellSize, kCellSize);
}
} // namespace hx::game::test

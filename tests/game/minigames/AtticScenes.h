#pragma once

// The scene objects each puzzle of the attic binds, as small quest XML: what its room must hold.
// The layouts are the solvers' (the rooms in the sample game use the same ones).

#include "tests/game/minigames/ChestBlocksSolver.h"
#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SceneXmlParts.h"

#include <string>

namespace hx::game::test
{
// Blocks are written from 22 down to 0, so a higher block lies further in front. A wide block 3
// reaches under block 4.
inline std::string ChestScene(int leaveOut = -1, bool wideThree = false)
{
    using namespace chest;
    std::string xml;
    for (int block = 23 - 1; block >= 0; --block)
    {
        if (block == leaveOut)
            continue;
        const Cell cell = StartCell(block);
        const float w = block == 3 && wideThree ? 2 * kBlock : kBlock;
        // A few pixels off its cell: the start snaps it.
        xml += ImageXml("Object" + std::to_string(block), "block", CellX(cell.area, cell.column) + w / 2 - 18,
                        CellY(cell.row) - 6, w, kBlock);
    }
    xml += AreaXml("Area0", kAreaLeft[0], kAreaTop, kAreaLeft[0] + kAreaWidth, kAreaTop + kAreaHeight);
    xml += AreaXml("Area1", kAreaLeft[1], kAreaTop, kAreaLeft[1] + kAreaWidth, kAreaTop + kAreaHeight);
    xml += ImageXml("BtnReset", "white", kResetX, kResetY, 80, 40);
    xml += ImageXml("iconRing", "white", 640, 60, 8, 8);
    return xml;
}

} // namespace hx::game::test

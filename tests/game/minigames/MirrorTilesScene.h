#pragma once

// The mirror tiles' scene as quest XML: the nine 210 px tiles "00".."22" in "TexrurePazl", the
// selection mark ("tick"), the seam lines ("TextureLV" red, "TextureLG" blue), the four hidden
// arrow buttons right of the board, "KeyReset" and "AreaReset" below them.

#include "tests/game/minigames/LatheScene.h"
#include "tests/game/minigames/MirrorTilesSolver.h"

#include <string>

namespace hx::game::test
{
inline std::string MirrorTilesScene()
{
    std::string tiles = "<group id=\"TexrurePazl\" guid=\"GT1\">";
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            tiles += ImageXml(std::to_string(row) + std::to_string(column), "tile", mirror::CellX(column),
                              mirror::CellY(row), 210, 210);
    tiles += "</group>";
    std::string buttons;
    int i = 0;
    for (const char* id : {"KeyUp", "KeyDown", "KeyRight", "KeyLeft"})
        buttons += ImageXml(id, "white", mirror::kButtonX, mirror::kButtonY[std::size_t(i++)], 80, 80, true);
    return ImageXml("TextureSmallFon", "white", 640, 20, 8, 8) +
           ImageXml("TextureRamka", "white", 20, 780, 8, 8) + tiles +
           ImageXml("TextureSelect", "tick", 0, 0, 30, 30, true) +
           ImageXml("TextureLV", "mark", 0, 0, 10, 200, true) +
           ImageXml("TextureLG", "block", 0, 0, 200, 10, true) + buttons +
           ImageXml("KeyReset", "white", mirror::kResetX, mirror::kResetY, 80, 40, true) +
           AreaXml("AreaReset", mirror::kResetX, mirror::kResetY, 100, 60);
}
} // namespace hx::game::test

#pragma once

// The scene objects each puzzle binds, as small quest XML: what its room in a game must hold.

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
// "tf" and the eight 159 x 159 tiles "p00".."p21" (placed by the puzzle itself).
inline std::string SlidingTilesScene(const char* leaveOut = "")
{
    std::string xml = ImageXml("tf", "white", 640, 60, 8, 8);
    for (const char* id : {"p00", "p01", "p02", "p10", "p11", "p12", "p20", "p21"})
        if (std::string(id) != leaveOut)
            xml += ImageXml(id, "tile", 100, 100, 159, 159);
    return xml;
}

// "tf" and the nine 160 x 160 tiles "t00".."t22".
inline std::string RowDragScene()
{
    std::string xml = ImageXml("tf", "white", 640, 60, 8, 8);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            xml +=
                ImageXml("t" + std::to_string(row) + std::to_string(column), "tile160", 100, 100, 160, 160);
    return xml;
}

// Tiles named after their start cells and placed where they belong: home (row column) of the tile
// named t<row><column>, as if row 0 had been turned right, column 1 down and row 2 left.
inline std::string PlacedRowDragScene(bool onStartCells = false)
{
    const char* homes[3][3] = {{"02", "21", "01"}, {"10", "00", "12"}, {"11", "22", "20"}};
    std::string xml = ImageXml("tf", "white", 640, 60, 8, 8);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const int homeRow = onStartCells ? row : homes[row][column][0] - '0';
            const int homeColumn = onStartCells ? column : homes[row][column][1] - '0';
            xml += ImageXml("t" + std::to_string(row) + std::to_string(column), "tile160",
                            489.0f + 160.0f * float(homeColumn), 177.0f + 160.0f * float(homeRow), 160, 160);
        }
    return xml;
}

// Sticks at x 320, 640, 960 (20 x 300, bottom at 600); five discs 80..200 wide and 30 high stacked
// on the first stick, narrowest on top; four fruits on the floor with their marks on the stick.
namespace hanoi
{
constexpr float kStickX[3] = {320.0f, 640.0f, 960.0f};
constexpr float kDiscWidth[5] = {80.0f, 110.0f, 140.0f, 170.0f, 200.0f};
constexpr float kDiscY[5] = {465.0f, 495.0f, 525.0f, 555.0f, 585.0f};
// Where the sample's tower room lays its fruits, clear of the minigame bar and the side panel.
constexpr float kFruitX[4] = {210.0f, 420.0f, 860.0f, 1130.0f};
constexpr float kFruitY = 630.0f;
constexpr float kResetX = 1180.0f;
constexpr float kResetY = 100.0f;
} // namespace hanoi

// topWidth replaces the narrowest disc's width.
inline std::string FruitTowerScene(const char* leaveOut = "", float topWidth = hanoi::kDiscWidth[0])
{
    using namespace hanoi;
    std::string xml = ImageXml("BackGround", "white", 640, 60, 8, 8) +
                      ImageXml("BtnReset", "white", kResetX, kResetY, 80, 40);
    for (int n = 1; n <= 3; ++n)
        xml += ImageXml("Stick" + std::to_string(n), "white", kStickX[n - 1], 450, 20, 300);
    for (int n = 1; n <= 4; ++n)
    {
        const std::string f = "Fruit1" + std::to_string(n);
        xml += ImageXml("FruitMask" + std::to_string(n), "white", 300, kDiscY[n - 1], 10, 10);
        xml += ImageXml(f, "white", kFruitX[n - 1], kFruitY, 60, 60);
        xml += ImageXml(f + "Shadow", "white", kFruitX[n - 1] + 5, kFruitY + 30, 50, 10);
    }
    for (int n = 1; n <= 5; ++n)
    {
        const std::string d = "Fruit2" + std::to_string(n);
        const float w = n == 1 ? topWidth : kDiscWidth[n - 1];
        for (const char* suffix : {"", "Move", "Shadow", "Mask"})
            if (d + suffix != leaveOut)
                xml += ImageXml(d + suffix, "white", kStickX[0], kDiscY[n - 1], w, 30);
    }
    return xml;
}

// "Texture_Fon" and the hidden stamps "tk" (cells) and "tok" (clue marks).
inline std::string NonogramScene()
{
    return ImageXml("Texture_Fon", "white", 640, 60, 8, 8) + ImageXml("tk", "mark", 0, 0, 40, 40, true) +
           ImageXml("tok", "tick", 0, 0, 30, 30, true);
}

// "zam"; "tk" on the top-left cell (origin 500, 210) and "block" on the bottom-right one, making
// 48 x 48 cells; "tok" for the marks.
namespace picture
{
constexpr float kOriginX = 500.0f;
constexpr float kOriginY = 210.0f;
constexpr float kCell = 48.0f;
} // namespace picture

inline std::string TogglePictureScene(float tkX = 520.0f, float blockX = 720.0f)
{
    return ImageXml("zam", "white", 640, 60, 8, 8) + ImageXml("tk", "mark", tkX, 230, 40, 40, true) +
           ImageXml("block", "block", blockX, 430, 40, 40, true) +
           ImageXml("tok", "tick", 0, 0, 30, 30, true);
}
} // namespace hx::game::test

#pragma once

// Plays the five strips by the shortest solution: two clicks on strips 0, 3 and 4, one on strips
// 1 and 2, each scroll waited for. Every strip is clicked 150 px above its start centre, a point
// it covers in all four of its positions.

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
inline float StripX(int strip)
{
    return 300.0f + 170.0f * float(strip);
}
constexpr float kStripStartY = 500.0f;
constexpr float kStripClickY = 350.0f;

inline void ClickStrip(PuzzleInput& world, int strip)
{
    world.Click(StripX(strip), kStripClickY);
    world.Wait(1050);
}

inline void PlayFiveStrips(PuzzleInput& world)
{
    for (int strip : {0, 0, 1, 2, 3, 3, 4, 4})
        ClickStrip(world, strip);
}

// "Texture_Fon", the five 120 x 400 strips (100 px a position) and "Area_Click" over them.
inline std::string FiveStripsScene()
{
    std::string xml =
        ImageXml("Texture_Fon", "white", 640, 20, 8, 8) + AreaXml("Area_Click", 640, 400, 1000, 600);
    for (int i = 0; i < 5; ++i)
        xml += ImageXml("Texture_M" + std::to_string(i + 1), "tile160", StripX(i), kStripStartY, 120, 400);
    return xml;
}
} // namespace hx::game::test

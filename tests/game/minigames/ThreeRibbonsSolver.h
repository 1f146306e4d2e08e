#pragma once

// Plays the three ribbons from any start: every ribbon up until it stops at the top (130), then
// down twice, which rests it at 328, inside the window.

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
inline float RibbonX(int ribbon)
{
    return 400.0f + 240.0f * float(ribbon);
}
// The buttons and the check mark stand beside their ribbon's track.
inline float RibbonButtonX(int ribbon)
{
    return RibbonX(ribbon) + 72.0f;
}
constexpr float kRibbonUpY = 250.0f;
constexpr float kRibbonDownY = 410.0f;

inline void PlayThreeRibbons(PuzzleInput& world)
{
    for (int i = 0; i < 6; ++i)
    {
        for (int ribbon = 0; ribbon < 3; ++ribbon)
            world.Click(RibbonButtonX(ribbon), kRibbonUpY);
        world.Wait(1050);
    }
    for (int i = 0; i < 2; ++i)
    {
        for (int ribbon = 0; ribbon < 3; ++ribbon)
            world.Click(RibbonButtonX(ribbon), kRibbonDownY);
        world.Wait(1050);
    }
}

// The ribbons centred at the given heights (by default the room's start), their buttons and check marks
// beside them, as the room lays them out.
inline std::string ThreeRibbonsScene(float a = 526.0f, float b = 180.0f, float c = 470.0f)
{
    const float heights[3] = {a, b, c};
    const char* letters[3] = {"a", "b", "c"};
    std::string xml = ImageXml("Object1", "white", 640, 20, 8, 8);
    for (int k = 0; k < 3; ++k)
    {
        const std::string n = std::to_string(k);
        xml += ImageXml(std::string("lenta_") + letters[k], "tile", RibbonX(k), heights[k], 60, 70);
        xml += AreaXml(std::string("aLine") + letters[k], RibbonX(k), 330, 100, 20);
        xml += ImageXml("bu" + n + "0", "white", RibbonButtonX(k), kRibbonUpY, 60, 40);
        xml += ImageXml("bu" + n + "1", "white", RibbonButtonX(k), kRibbonUpY, 60, 40, true);
        xml += ImageXml("bd" + n + "0", "white", RibbonButtonX(k), kRibbonDownY, 60, 40);
        xml += ImageXml("bd" + n + "1", "white", RibbonButtonX(k), kRibbonDownY, 60, 40, true);
        xml += ImageXml("check" + n, "tick", RibbonButtonX(k), 330, 30, 30, true);
    }
    return xml;
}
} // namespace hx::game::test

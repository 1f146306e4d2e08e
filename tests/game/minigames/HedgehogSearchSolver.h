#pragma once

// Plays the hedgehog search: every area clicked once, then the last clip's 2000 ms waited for.

#include "engine/misc/FloatPoint.h"
#include "tests/game/minigames/MinigameWorld.h"

#include <functional>
#include <string>

namespace hx::game::test
{
// Objects 1..12 on a 4 x 3 grid from (300, 200), 150 px apart.
inline float HedgehogX(int n)
{
    return 300.0f + 150.0f * float((n - 1) % 4);
}
inline float HedgehogY(int n)
{
    return 200.0f + 150.0f * float((n - 1) / 4);
}

// areaAt gives a point on area n; without it, the grid above.
inline void PlayHedgehogSearch(PuzzleInput& world, const std::function<FloatPoint(int)>& areaAt = {})
{
    for (int n = 1; n <= 12; ++n)
    {
        const FloatPoint at = areaAt ? areaAt(n) : FloatPoint{HedgehogX(n), HedgehogY(n)};
        world.Click(at.x, at.y);
        world.Step();
    }
    world.Wait(2100);
}

// The twelve 40 x 40 objects with 60 x 60 areas (area 12 laid over area 11 when overlap is set)
// and the clip every found object plays.
inline std::string HedgehogSearchScene(bool overlap = false)
{
    std::string xml = "<clip id=\"clip\" guid=\"HC1\" offset=\"0 0\" size=\"40 40\"/>";
    for (int n = 1; n <= 12; ++n)
    {
        const int at = overlap && n == 12 ? 11 : n;
        xml += ImageXml("Object" + std::to_string(n), "mark", HedgehogX(n), HedgehogY(n), 40, 40);
        xml += AreaXml("area" + std::to_string(n), HedgehogX(at), HedgehogY(at), 60, 60);
    }
    return xml;
}
} // namespace hx::game::test

#pragma once

// The scene objects of the toy-gallery puzzles, as small quest XML for the test world.

#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SixRingsSolver.h"

#include <string>

namespace hx::game::test
{
inline std::string WithAngle(std::string xml, float angle)
{
    xml.insert(xml.size() - 2, " angle=\"" + std::to_string(angle) + "\"");
    return xml;
}

// Six 159 x 159 tiles as rings in two rows, none at zero; the grab circle lies well inside each.
constexpr RingLayout kTestRings = {{
    {300, 250, 0.5f, 60},
    {640, 250, 1.0f, 60},
    {980, 250, 2.0f, 60},
    {300, 560, 3.0f, 60},
    {640, 560, 4.0f, 60},
    {980, 560, -1.3f, 60},
}};

// A background without an id (the main object), "circle0..5" at the layout's angles, their
// hidden lights "light0..5"; angles may be replaced.
inline std::string SixRingsScene(const RingLayout& layout = kTestRings)
{
    std::string xml = ImageXml("", "white", 640, 780, 8, 8);
    for (int i = 0; i < CMG_Krugi::kRingCount; ++i)
    {
        const RingPlace& ring = layout[std::size_t(i)];
        xml +=
            WithAngle(ImageXml("circle" + std::to_string(i), "tile", ring.x, ring.y, 159, 159), ring.angle);
        xml += ImageXml("light" + std::to_string(i), "mark", ring.x, ring.y - 100, 40, 40, true);
    }
    return xml;
}
} // namespace hx::game::test

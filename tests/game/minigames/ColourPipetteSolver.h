#pragma once

// Plays the colour pipette: the pipette taken from its stand, then each glass given its colour
// from its well (glasses 0..3 take colours 0, 2, 3, 1), and the last fade waited for.

#include "tests/game/minigames/MinigameWorld.h"

#include <string>

namespace hx::game::test
{
namespace pipette
{
constexpr float kStandX = 250.0f;
constexpr float kStandY = 580.0f;
inline float WellX(int well)
{
    return 300.0f + 150.0f * float(well);
}
constexpr float kWellY = 150.0f;
inline float GlassX(int glass)
{
    return 400.0f + 160.0f * float(glass);
}
constexpr float kGlassY = 500.0f;
// The picture of each colour, as the glasses and the loaded pipette show it.
constexpr const char* kColourImages[4] = {"mark", "tick", "block", "tile"};
constexpr int kGoal[4] = {0, 2, 3, 1};
} // namespace pipette

inline void PlayColourPipette(PuzzleInput& world)
{
    using namespace pipette;
    world.Click(kStandX, kStandY);
    for (int glass = 0; glass < 4; ++glass)
    {
        world.Click(WellX(kGoal[glass]), kWellY);
        world.Click(GlassX(glass), kGlassY);
        world.Step();
    }
    world.Wait(1100);
}

// The group "color": stand, pipette images, four wells, four glasses of four colour images each.
inline std::string ColourPipetteScene(const char* leaveOut = "")
{
    using namespace pipette;
    std::string children;
    auto add = [&](const std::string& id, const std::string& xml)
    {
        if (id != leaveOut)
            children += xml;
    };
    add("atake", AreaXml("atake", kStandX, kStandY, 100, 160));
    add("piptake", ImageXml("piptake", "white", kStandX, kStandY, 30, 120));
    add("pipdrag", ImageXml("pipdrag", "white", 0, 0, 30, 120, true));
    for (int k = 0; k < 4; ++k)
    {
        add("a_color" + std::to_string(k),
            AreaXml("a_color" + std::to_string(k), WellX(k), kWellY, 100, 100));
        add("pip_" + std::to_string(k),
            ImageXml("pip_" + std::to_string(k), kColourImages[k], 0, 0, 30, 120, true));
    }
    for (int glass = 0; glass < 4; ++glass)
    {
        for (int colour = 0; colour < 4; ++colour)
        {
            const std::string id = "color" + std::to_string(glass) + "_" + std::to_string(colour);
            add(id, ImageXml(id, kColourImages[colour], GlassX(glass), kGlassY, 100, 150, true));
        }
        const std::string area = "asteklo" + std::to_string(glass);
        add(area, AreaXml(area, GlassX(glass), kGlassY, 100, 150));
    }
    return "<group id=\"color\" guid=\"GRC\">" + children + "</group>";
}
} // namespace hx::game::test

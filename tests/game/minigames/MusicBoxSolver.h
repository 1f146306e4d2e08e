#pragma once

// Plays the music box from its shortest solution: button 2, button 1, button 0, button 0, each
// press waited out until the pieces have stopped. The layout is the one of the box's test scene:
// two loops of way points on circles of radius 180, the first around (400, 380) ending at its
// right, the second around (880, 380) starting at its left; three buttons below them.

#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SceneObjectsXml.h"

#include <cmath>

namespace hx::game::test
{
namespace musicbox
{
constexpr float kButtonX[3] = {400.0f, 640.0f, 880.0f};
constexpr float kButtonY = 640.0f;
constexpr float kResetX = 1180.0f;
constexpr float kResetY = 100.0f;
constexpr int kSolution[4] = {2, 1, 0, 0};
// Five steps along a loop at 130 units a second, with time to spare.
constexpr int kTravelMs = 5000;
} // namespace musicbox

struct WayPoint
{
    float x, y;
};

// Way point 10 is the first loop's rightmost, 11 the second's leftmost; each loop runs 300 degrees
// in 30 degree steps.
inline WayPoint MusicBoxWayPoint(int w)
{
    const double degree = M_PI / 180.0;
    if (w <= 10)
    {
        const double angle = double(10 - w) * 30.0 * degree;
        return {float(400.0 + 180.0 * std::cos(angle)), float(380.0 - 180.0 * std::sin(angle))};
    }
    const double angle = (180.0 + double(w - 11) * 30.0) * degree;
    return {float(880.0 + 180.0 * std::cos(angle)), float(380.0 - 180.0 * std::sin(angle))};
}

// "bilet", "background0", the way points "way0".."way21", the pieces "Object0".."Object5" with
// their hidden lights "light0".."light5" (all at the middle: the puzzle places them), the button
// highlights "lightbtn0".."lightbtn2" over the areas "area_btn0".."area_btn2", the reset button
// "btnreset" and the gears "shesternya0".."shesternya3".
inline std::string MusicBoxScene()
{
    using namespace musicbox;
    std::string xml =
        ImageXml("bilet", "white", 640, 780, 8, 8) + ImageXml("background0", "white", 660, 780, 8, 8);
    for (int w = 0; w < 22; ++w)
        xml +=
            ImageXml("way" + std::to_string(w), "white", MusicBoxWayPoint(w).x, MusicBoxWayPoint(w).y, 8, 8);
    for (int i = 0; i < 6; ++i)
        xml += ImageXml("Object" + std::to_string(i), "mark", 640, 400, 40, 40) +
               ImageXml("light" + std::to_string(i), "tick", 640, 400, 30, 30, true);
    for (int i = 0; i < 3; ++i)
        xml += ImageXml("lightbtn" + std::to_string(i), "block", kButtonX[i], kButtonY, 120, 60, true) +
               AreaXml("area_btn" + std::to_string(i), kButtonX[i], kButtonY, 120, 60);
    xml += ImageXml("btnreset", "block", kResetX, kResetY, 80, 40);
    for (int i = 0; i < 4; ++i)
        xml += ImageXml("shesternya" + std::to_string(i), "tile", 100.0f + 50.0f * float(i), 750, 40, 40);
    return xml;
}

inline void PressMusicBoxButton(PuzzleInput& world, int button)
{
    world.Click(musicbox::kButtonX[button], musicbox::kButtonY);
    world.Wait(musicbox::kTravelMs);
}

// Ends once the finale has run.
inline void PlayMusicBox(PuzzleInput& world)
{
    for (int button : musicbox::kSolution)
        PressMusicBoxButton(world, button);
}
} // namespace hx::game::test

#pragma once

// Plays the cellar: spots 1, 7, 5 and 3 pressed in turn, each press waited out until its dust has
// settled. The layout is the one of the cellar's test scene: ten 80 x 80 spots in two rows.

#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SceneObjectsXml.h"

namespace hx::game::test
{
namespace cellar
{
constexpr int kDustMs = 600;
constexpr int kSequence[4] = {1, 7, 5, 3};
} // namespace cellar

inline float SpotX(int spot)
{
    return 200.0f + 200.0f * float(spot % 5);
}
inline float SpotY(int spot)
{
    return 250.0f + 250.0f * float(spot / 5);
}

// The dust clip: the test world's green tick, for 600 ms.
inline std::string CellarClips()
{
    return OnceClipXml("dust", "tick", cellar::kDustMs);
}

inline void DeclareCellarClips()
{
    DeclareClips(CellarClips());
}

// "TextureFon", the spots "a0".."a9", the hidden dust "Clip_Dust" and the hidden red key mark
// "TextureKeyTen".
inline std::string CellarScene()
{
    std::string xml = ImageXml("TextureFon", "white", 640, 780, 8, 8);
    for (int i = 0; i < 10; ++i)
        xml += AreaXml("a" + std::to_string(i), SpotX(i), SpotY(i), 80, 80);
    return xml + ClipObjectXml("Clip_Dust", "dust", 0, 0, 60, 60, true) +
           ImageXml("TextureKeyTen", "mark", 0, 0, 40, 40, true);
}

inline void PressSpot(PuzzleInput& world, int spot)
{
    world.Click(SpotX(spot), SpotY(spot));
    world.Wait(cellar::kDustMs + 100);
}

inline void PlayCellar(PuzzleInput& world)
{
    for (int spot : cellar::kSequence)
        PressSpot(world, spot);
}
} // namespace hx::game::test

#pragma once

// The pipe pieces' scene as quest XML: the background "kolokolchili_fon", the four clips the
// puzzle runs (hidden; their clips need not exist), "Area_Play" over the grid and "Area_Reset" at
// (1150, 120). The two pipe pictures are the test world's textures of their names.

#include "tests/game/minigames/LatheScene.h"

#include <string>

namespace hx::game::test
{
constexpr float kPipeResetX = 1150.0f;
constexpr float kPipeResetY = 120.0f;

inline std::string PipeScene(const std::string& leaveOut = "")
{
    std::string xml = ImageXml("kolokolchili_fon", "white", 640, 20, 8, 8);
    int guid = 0;
    for (const char* clip : {"Clip_Caply", "Clip_Trava", "Clip_FullLeftRumka", "Clip_FullRightRumka"})
        if (clip != leaveOut)
            xml += "<clip id=\"" + std::string(clip) + "\" guid=\"PC" + std::to_string(++guid) +
                   "\" clip_id=\"none\" offset=\"640 700\" size=\"64 64\" object_flags=\"2\"/>";
    return xml + AreaXml("Area_Play", 632, 350, 800, 300) +
           AreaXml("Area_Reset", kPipeResetX, kPipeResetY, 100, 60);
}
} // namespace hx::game::test

#pragma once

// The falling triangle pieces' scene as quest XML: "tf", the nine hidden cell images "t0".."t8"
// (the triangle picture, pointing down, with clear corners) and "areaClear" in the bottom right.

#include "tests/game/minigames/LatheScene.h"

#include <string>

namespace hx::game::test
{
constexpr float kTriangleClearX = 1180.0f;
constexpr float kTriangleClearY = 760.0f;

inline std::string TriangleBoardScene()
{
    std::string xml = ImageXml("tf", "white", 640, 20, 8, 8);
    for (int i = 0; i < 9; ++i)
        xml += ImageXml("t" + std::to_string(i), "triangle", 0, 0, 40, 35, true);
    return xml + AreaXml("areaClear", kTriangleClearX, kTriangleClearY, 100, 60);
}
} // namespace hx::game::test

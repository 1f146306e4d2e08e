#pragma once

// The clips the scenes with chains of steps play in their tests, loaded into the real clip library
// from a clips file in the work folder: "step" plays once over 500 ms, "wheel" over 1000 ms (ten
// readings of 100 ms). A scene clip object of either is built by StepClip.

#include "engine/misc/anim/ClipLibrary.h"
#include "tests/game/hog/HogListSolver.h"
#include "tests/game/hog/HogWorld.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace hx::game::test
{
inline void LoadStepClips()
{
    static const char* const kClips = R"(<?xml version="1.0" encoding="utf-8"?>
<Clips>
<Clip id="step" w="64" h="64">
  <image id="m" i_id="white" vis="true" at="0">
    <kp t="0" p="0 0" py="-20 -20 20 -20 20 20 -20 20" c="-1" itpl="true"/>
    <kp t="500" p="0 0" py="-20 -20 20 -20 20 20 -20 20" c="-1"/>
  </image>
</Clip>
<Clip id="wheel" w="64" h="64">
  <image id="m" i_id="white" vis="true" at="0">
    <kp t="0" p="0 0" py="-30 -30 30 -30 30 30 -30 30" c="-1" itpl="true"/>
    <kp t="1000" p="0 0" py="-30 -30 30 -30 30 30 -30 30" c="-1"/>
  </image>
</Clip>
</Clips>
)";
    std::filesystem::create_directories("properties");
    std::ofstream("properties/clips.xml", std::ios::binary | std::ios::trunc) << kClips;
    misc::anim::CClipLibrary::Instance().Load();
    std::filesystem::remove_all("properties");
}

inline std::string StepClip(const std::string& id, HogPoint at, const char* clip = "step")
{
    return "<clip" + Attr("id", id) + Attr("guid", "HC" + std::to_string(++g_HogGuid)) +
           Attr("clip_id", clip) + " color=\"-1\"" +
           Attr("offset", std::to_string(at.x) + " " + std::to_string(at.y)) + " size=\"60 60\"/>";
}
inline std::string StepImage(const std::string& id, HogPoint at, float size = 60)
{
    return HogImage(id, at.x, at.y, size, size);
}
inline std::string StepArea(const std::string& id, HogPoint at, float half = 40)
{
    return HogArea(id, at.x - half, at.y - half, at.x + half, at.y + half);
}
} // namespace hx::game::test

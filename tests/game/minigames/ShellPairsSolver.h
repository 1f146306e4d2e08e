#pragma once

// Plays the shell pairs: each shell 2k clicked, then its partner 2k + 1, each pair's fading
// waited out. The layout is the one of the test scene: up to six shells in a row, 120 apart, mixed.

#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SceneLookup.h"
#include "tests/game/minigames/SceneObjectsXml.h"

namespace hx::game::test
{
namespace shells
{
constexpr int kSelectMs = 1000;
constexpr int kMatchMs = 600;
constexpr int kMissMs = 400;
} // namespace shells

// Partners do not lie side by side.
constexpr int kShellSlot[6] = {0, 3, 5, 1, 4, 2};
inline float ShellX(int shell)
{
    return 200.0f + 120.0f * float(kShellSlot[shell]);
}
constexpr float kShellY = 400.0f;

// "sel" (green), "on" (white) and "err" (red), each playing once.
inline std::string ShellClips()
{
    return OnceClipXml("sel", "tick", shells::kSelectMs) + OnceClipXml("on", "white", shells::kMatchMs) +
           OnceClipXml("err", "mark", shells::kMissMs);
}

inline void DeclareShellClips()
{
    DeclareClips(ShellClips());
}

inline std::string ShellPairsArguments(int count, const char* prefix = "shell")
{
    return "<arguments><a key=\"CountObjects\" value=\"" + std::to_string(count) +
           "\"/><a key=\"NameObject\" value=\"" + prefix +
           "\"/><a key=\"ClipSel\" value=\"cs\"/><a key=\"ClipOn\" value=\"con\"/>"
           "<a key=\"ClipErr\" value=\"cerr\"/></arguments>";
}

// "Object20", the 60 x 60 blue shells "shell0".. and the hidden clip templates "cs", "con", "cerr".
inline std::string ShellPairsScene(int count = 4)
{
    std::string xml = ImageXml("Object20", "white", 640, 780, 8, 8);
    for (int i = 0; i < count; ++i)
        xml += ImageXml("shell" + std::to_string(i), "block", ShellX(i), kShellY, 60, 60);
    return xml + ClipObjectXml("cs", "sel", 0, 0, 60, 60, true) +
           ClipObjectXml("con", "on", 0, 0, 60, 60, true) + ClipObjectXml("cerr", "err", 0, 0, 60, 60, true);
}

inline void PlayShellPairs(PuzzleInput& world, int count = 4)
{
    for (int shell = 0; shell < count; shell += 2)
    {
        world.Click(ShellX(shell), kShellY);
        world.Step();
        world.Click(ShellX(shell + 1), kShellY);
        world.Wait(shells::kMatchMs + 100);
    }
}

// The same pairs wherever the scene lays the shells out: "shell" + 2k pressed, then "shell" + 2k + 1.
inline void PlayShellPairs(PuzzleInput& world, int count, const PointOf& at)
{
    for (int shell = 0; shell < count; shell += 2)
    {
        const FloatPoint first = at("shell" + std::to_string(shell));
        const FloatPoint second = at("shell" + std::to_string(shell + 1));
        world.Click(first.x, first.y);
        world.Step();
        world.Click(second.x, second.y);
        world.Wait(shells::kMatchMs + 100);
    }
}
} // namespace hx::game::test

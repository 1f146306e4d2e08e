#pragma once

// Plays the canvas: the nine differences clicked on the left picture, the pieces' arrival waited
// out, then each piece taken from its home and put on its place, with piece 2 set before piece 3
// is put. The layout is the one of the canvas's test scene: two 500 x 400 pictures side by side,
// the differences in a row across each, the pieces' homes in a row below.

#include "tests/game/minigames/MinigameWorld.h"
#include "tests/game/minigames/SceneLookup.h"
#include "tests/game/minigames/SceneObjectsXml.h"

namespace hx::game::test
{
namespace canvas
{
constexpr float kLeftX = 320.0f;
constexpr float kRightX = 960.0f;
constexpr float kPictureY = 300.0f;
constexpr float kDifferenceY = 200.0f;
constexpr float kHomeY = 620.0f;
constexpr int kPlaceAreas[8] = {0, 1, 3, 4, 5, 6, 7, 8};
constexpr int kMarkMs = 500;
constexpr int kArrivalMs = 2250;
constexpr int kSetMs = 1000;
} // namespace canvas

inline float DifferenceX(int difference, bool right = false)
{
    return 120.0f + 50.0f * float(difference) + (right ? 640.0f : 0.0f);
}
inline float PieceHomeX(int piece)
{
    return 210.0f + 140.0f * float(piece);
}

// "mark" (green) for the difference marks, "miss" (red), "set" (white), each playing once.
inline std::string CanvasClips()
{
    return OnceClipXml("mark", "tick", canvas::kMarkMs) + OnceClipXml("miss", "mark", 1000) +
           OnceClipXml("set", "white", canvas::kSetMs);
}

inline void DeclareCanvasClips()
{
    DeclareClips(CanvasClips());
}

// "BackGround", the pictures "lPos" and "rPos", per difference the areas "l_area" / "r_area" + i
// and the hidden mark clips "l_check" / "r_check" + i, the hidden pieces "imgTake" + i at their
// homes with their take areas "areaTake" + i and their clips "clip_" + i, and the hidden miss
// clips "error0".."error9".
inline std::string CanvasScene()
{
    using namespace canvas;
    std::string xml = ImageXml("BackGround", "white", 640, 780, 8, 8) +
                      ImageXml("lPos", "white", kLeftX, kPictureY, 500, 400) +
                      ImageXml("rPos", "white", kRightX, kPictureY, 500, 400);
    for (int i = 0; i < 9; ++i)
    {
        const std::string n = std::to_string(i);
        xml += AreaXml("l_area" + n, DifferenceX(i), kDifferenceY, 40, 40) +
               AreaXml("r_area" + n, DifferenceX(i, true), kDifferenceY, 40, 40) +
               ClipObjectXml("l_check" + n, "mark", DifferenceX(i), kDifferenceY, 60, 60, true) +
               ClipObjectXml("r_check" + n, "mark", DifferenceX(i, true), kDifferenceY, 60, 60, true);
    }
    for (int i = 0; i < 8; ++i)
    {
        const std::string n = std::to_string(i);
        xml += ImageXml("imgTake" + n, "block", PieceHomeX(i), kHomeY, 60, 60, true) +
               AreaXml("areaTake" + n, PieceHomeX(i), kHomeY, 60, 60) +
               ClipObjectXml("clip_" + n, "set", DifferenceX(kPlaceAreas[i], true), kDifferenceY, 60, 60);
    }
    for (int i = 0; i < 10; ++i)
        xml += ClipObjectXml("error" + std::to_string(i), "miss", 0, 0, 60, 60, true);
    return xml;
}

inline void FindCanvasDifferences(PuzzleInput& world)
{
    for (int i = 0; i < 9; ++i)
        world.Click(DifferenceX(i), canvas::kDifferenceY);
    world.Wait(canvas::kMarkMs + 100);
    world.Wait(canvas::kArrivalMs + 100);
}

inline void PutCanvasPiece(PuzzleInput& world, int piece)
{
    world.Click(PieceHomeX(piece), canvas::kHomeY);
    world.Step();
    const float x = DifferenceX(canvas::kPlaceAreas[piece], true);
    world.Move(int(x), int(canvas::kDifferenceY));
    world.Step();
    world.Click(x, canvas::kDifferenceY);
    world.Step();
}

inline void PlayCanvas(PuzzleInput& world)
{
    FindCanvasDifferences(world);
    for (int piece = 0; piece < 8; ++piece)
    {
        if (piece == 3)
            world.Wait(canvas::kSetMs + 100);
        PutCanvasPiece(world, piece);
    }
    world.Wait(canvas::kSetMs + 100);
}

// The same play wherever the scene lays the canvas out: each "l_area" pressed, then each piece
// taken at its "areaTake" and put on the "r_area" it mends.
inline void PlayCanvas(PuzzleInput& world, const PointOf& at)
{
    for (int i = 0; i < 9; ++i)
    {
        const FloatPoint difference = at("l_area" + std::to_string(i));
        world.Click(difference.x, difference.y);
    }
    world.Wait(canvas::kMarkMs + 100);
    world.Wait(canvas::kArrivalMs + 100);
    for (int piece = 0; piece < 8; ++piece)
    {
        if (piece == 3)
            world.Wait(canvas::kSetMs + 100);
        const FloatPoint home = at("areaTake" + std::to_string(piece));
        const FloatPoint place = at("r_area" + std::to_string(canvas::kPlaceAreas[piece]));
        world.Click(home.x, home.y);
        world.Step();
        world.Move(int(place.x), int(place.y));
        world.Step();
        world.Click(place.x, place.y);
        world.Step();
    }
    world.Wait(canvas::kSetMs + 100);
}
} // namespace hx::game::test

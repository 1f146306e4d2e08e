#pragma once

// Paints the stencil picture in its six passes, each through the player's controls: the stencil,
// the colour, the "next" button, the roller once the stencil has slid in, and the "back" button
// once the roller is back. The click points are those of the room's areas and buttons.

#include "engine/misc/FloatPoint.h"
#include "game/minigames/MG_Zalivka.h"
#include "tests/game/minigames/PuzzleInput.h"

#include <array>

namespace hx::game::test
{
struct StencilLayout
{
    std::array<FloatPoint, CMG_Zalivka::kStencilCount> stencil; // inside each stencil's area
    std::array<FloatPoint, CMG_Zalivka::kColourCount> colour;
    FloatPoint roller;
    FloatPoint reset;
};

// The scene's areas, in the puzzle's stencil and colour order.
inline constexpr const char* kStencilAreas[] = {"Area_Zemlya",       "Area_Alice",   "Area_Nebo",
                                                "Area_ZemlyaListya", "Area_Listya2", "Area_Zayatc",
                                                "Area_Listya",       "Area_Sun",     "Area_Alice2"};
inline constexpr const char* kColourAreas[] = {"Area_Green", "Area_LightGreen", "Area_Yellow",
                                               "Area_Broun", "Area_Pink",       "Area_GreyBlue"};

// The small stencils' areas lie on their pictures, 30 x 20 from their drawing points.
inline StencilLayout DefaultStencilLayout()
{
    StencilLayout layout{};
    constexpr std::array<FloatPoint, CMG_Zalivka::kStencilCount> kPoints = {{{231, 559},
                                                                             {153, 395},
                                                                             {130, 520},
                                                                             {150, 460},
                                                                             {126, 26},
                                                                             {124, 268},
                                                                             {150, 130},
                                                                             {93, 3},
                                                                             {150, 205}}};
    for (std::size_t i = 0; i < kPoints.size(); ++i)
        layout.stencil[i] = {kPoints[i].x + 15, kPoints[i].y + 10};
    for (std::size_t c = 0; c < layout.colour.size(); ++c)
        layout.colour[c] = {1090, 175 + 70 * float(c)};
    layout.roller = {800, 30};
    layout.reset = {1100, 645};
    return layout;
}

constexpr FloatPoint kStencilNext = {CMG_Zalivka::kNextX + 20, CMG_Zalivka::kNextY + 20};
constexpr FloatPoint kStencilBack = {CMG_Zalivka::kBackX + 20, CMG_Zalivka::kBackY + 20};
// Frames of the stencil's slide (19) and of the roller's wait and roll (501 ms and 40), with room.
constexpr int kStencilSlideMs = 20 * 16 + 64;
constexpr int kStencilRollMs = CMG_Zalivka::kRollerWaitMs + 42 * 16 + 64;

// One pass: the stencil slides in, the roller rolls, the stencil slides out.
inline void PaintStencilPass(PuzzleInput& world, const StencilLayout& layout, int stencil, int colour)
{
    world.Click(layout.stencil[std::size_t(stencil)].x, layout.stencil[std::size_t(stencil)].y);
    world.Click(layout.colour[std::size_t(colour)].x, layout.colour[std::size_t(colour)].y);
    world.Click(kStencilNext.x, kStencilNext.y);
    world.Wait(kStencilSlideMs);
    world.Click(layout.roller.x, layout.roller.y);
    world.Wait(kStencilRollMs);
    world.Click(kStencilBack.x, kStencilBack.y);
    world.Wait(kStencilSlideMs);
}

// (stencil, colour) in painting order: sky, sun, ground, hare, bushes, girl.
constexpr std::array<std::array<int, 2>, 6> kStencilPasses = {
    {{2, 0}, {7, 2}, {0, 3}, {5, 5}, {6, 1}, {1, 4}}};

inline void PlayStencils(PuzzleInput& world, const StencilLayout& layout)
{
    for (const auto& pass : kStencilPasses)
        PaintStencilPass(world, layout, pass[0], pass[1]);
}
} // namespace hx::game::test

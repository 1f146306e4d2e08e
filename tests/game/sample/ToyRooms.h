#pragma once

// The toy gallery's puzzle rooms as their scene files lay them out, with the points each solver
// plays them by: the rings, the teapots, the stencils, the folders, the buttons and the cards.

#include "tests/game/minigames/CorridorButtonsSolver.h"
#include "tests/game/minigames/FolderCardsSolver.h"
#include "tests/game/minigames/FolderPairsSolver.h"
#include "tests/game/minigames/SixRingsSolver.h"
#include "tests/game/minigames/StencilSolver.h"
#include "tests/game/minigames/TeapotSolver.h"
#include "tests/game/sample/RoomPoints.h"
#include "tests/game/sample/SampleGame.h"

#include <string>

namespace hx::game::test
{
// The rings as the scene sets them (on whole 5-degree steps); each is grabbed on its own band.
inline constexpr RingLayout kRoomRings = {{
    {640, 370, 0.8726389f, 276},
    {640, 370, -1.3962222f, 234},
    {640, 370, 2.6179167f, 192},
    {640, 370, -2.1815972f, 150},
    {640, 370, 1.6580139f, 108},
    {640, 370, -0.6108472f, 66},
}};
// The rings where the open room has them now: the puzzle keeps their turns over a save.
inline RingLayout RingsAsTheyStand()
{
    RingLayout rings = kRoomRings;
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (const qe::CSceneObject* circle = RoomObject("circle" + std::to_string(i)))
        {
            rings[i].x = circle->GetPosition().x;
            rings[i].y = circle->GetPosition().y;
            rings[i].angle = circle->GetAngle();
        }
    return rings;
}
inline constexpr TeapotLayout kRoomTeapots = {{290, 420, 550, 680, 810, 940}, 160, 80, {2, 4, 1, 3, 4, 5}};
inline constexpr FolderGrid kRoomFolders = {225, 135, 104, 150};
inline constexpr ButtonPlaces kRoomButtons = {
    {{240, 400}, {400, 400}, {560, 400}, {720, 400}, {880, 400}, {1040, 400}}};

// The twelve cards of the set where the open room lays them, among its strays.
inline CardPlaces RoomCards()
{
    CardPlaces places{};
    for (std::size_t i = 0; i < places.size(); ++i)
        if (const qe::CSceneObject* card =
                RoomObject(std::string("s_") + CVavevoKorridorShkafPapka::kCardNames[i]))
            places[i] = card->GetPosition();
    return places;
}
// The stencil room's controls where its own areas take the pointer.
inline StencilLayout RoomStencils(const SampleGame& game)
{
    StencilLayout layout{};
    for (std::size_t i = 0; i < layout.stencil.size(); ++i)
        layout.stencil[i] = game.HitPoint(kStencilAreas[i]);
    for (std::size_t c = 0; c < layout.colour.size(); ++c)
        layout.colour[c] = game.HitPoint(kColourAreas[c]);
    layout.roller = game.HitPoint("Area_Valik");
    layout.reset = game.HitPoint("Area_Reset");
    return layout;
}
} // namespace hx::game::test

#pragma once

// The hidden-object rooms behind the curio cellar's pictures of the last level, each with the
// points its solver plays: the cave, the fountain's gems, the coins and the pond.

#include "game/hog/MG_Hog_Peshera.h"
#include "tests/game/hog/PesheraSolver.h"
#include "tests/game/hog/PlotUtkaSolver.h"
#include "tests/game/hog/TakeFlySolver.h"
#include "tests/game/sample/RoomPoints.h"

#include <functional>
#include <string>
#include <vector>

namespace hx::game::test
{
// The cave, read from the open room: the leaves cleared by the room's script, then each thing in
// order taken from its place, picked from the strip's first slot and put on its place.
inline PesheraLayout CaveLayout()
{
    PesheraLayout at;
    at.leaves = {RoomPoint("leaves")};
    for (std::size_t i = 0; i < at.take.size(); ++i)
    {
        at.take[i] = RoomPoint("areaTake" + std::to_string(i));
        at.put[i] = RoomPoint("areaPut" + std::to_string(i));
    }
    const FloatRect strip = RoomBox("EdgeRect");
    at.firstSlot = {strip.x + CMG_Hog_Peshera::kSlotWidth / 2.0f,
                    strip.y + CMG_Hog_Peshera::kSlotInset + CMG_Hog_Peshera::kSlotHeight / 2.0f};
    // The cracks of the shell and the stone run longest.
    at.clipMs = 900;
    return at;
}
inline const std::vector<HogPoint> kFountainGems = {
    {230, 470}, {390, 470}, {550, 470}, {710, 470}, {870, 470}, {1030, 450}, {260, 590}, {420, 590},
    {580, 590}, {740, 590}, {900, 590}, {800, 340}, {240, 360}, {1040, 360}, {1080, 200}};
inline const std::vector<HogPoint> kCoins = {{180, 220},  {420, 180}, {700, 240}, {960, 200},
                                             {1150, 300}, {300, 420}, {560, 380}, {820, 430},
                                             {1080, 440}, {380, 605}, {900, 605}};
// The pond: seven ducks to the row, then each tile to its spot on the picture.
inline PlotUtkaLayout PondLayout()
{
    PlotUtkaLayout at;
    for (std::size_t i = 0; i < 7; ++i)
        at.pick[i] = {250.0f + 130.0f * float(i), 430.0f};
    for (std::size_t k = 0; k < 13; ++k)
        at.pick[7 + k] = {k < 7 ? 200.0f + 130.0f * float(k) : 260.0f + 130.0f * float(k - 7),
                          k < 7 ? 520.0f : 610.0f};
    // The row's ends stand clear of the side panel and of the hint character.
    at.pick[7].x += 40.0f;
    at.pick[13].x -= 20.0f;
    const std::vector<HogPoint> spots = {{240, 200}, {370, 200}, {450, 200}, {580, 200}, {790, 200},
                                         {870, 200}, {300, 320}, {510, 320}, {590, 320}, {720, 320},
                                         {800, 320}, {660, 200}, {380, 320}};
    for (std::size_t k = 0; k < spots.size(); ++k)
        at.put[7 + k] = spots[k];
    return at;
}

struct CurioRoom
{
    const char* picture;
    const char* scene;
    const char* solved;
    std::function<void(PuzzleInput&)> play;
};
inline const std::vector<CurioRoom> kCurioRooms = {
    {"pic_peshera", "MG_HogPeshera", "solved_peshera",
     [](PuzzleInput& in) { SolvePeshera(in, CaveLayout()); }},
    {"pic_fontan", "MG_HogFontan", "solved_fontan", [](PuzzleInput& in) { SolveTakeFly(in, kFountainGems); }},
    {"pic_coins", "MG_HogPlot2", "solved_coins", [](PuzzleInput& in) { SolveTakeFly(in, kCoins); }},
    {"pic_utka", "MG_HogPlot1", "solved_utka", [](PuzzleInput& in) { SolvePlotUtka(in, PondLayout()); }},
};
} // namespace hx::game::test

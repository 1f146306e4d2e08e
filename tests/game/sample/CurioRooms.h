#pragma once

// The hidden-object rooms behind the curio cellar's pictures of the last level, each with the
// points its solver plays: the wagon, the cave, the fountain's gems, the coins and the pond.

#include "game/hog/ComplexHog.h"
#include "game/hog/MGHogFontan.h"
#include "game/hog/MGHogPlotCoins.h"
#include "game/hog/MGHogPlotUtka.h"
#include "game/hog/MG_Hog_Peshera.h"
#include "qe/GroupObject.h"
#include "tests/game/hog/CollectUseSolver.h"
#include "tests/game/hog/PesheraSolver.h"
#include "tests/game/hog/PlotUtkaSolver.h"
#include "tests/game/hog/TakeFlySolver.h"
#include "tests/game/sample/RoomPoints.h"

#include <functional>
#include <string>
#include <vector>

namespace hx::game::test
{
// The wagon's tools in the scene's order, read from the open room: where each lies and where it
// is used.
inline std::vector<CollectUseItem> WagonTools()
{
    std::vector<CollectUseItem> tools;
    const qe::CScene* room = OpenRoom();
    if (room == nullptr)
        return tools;
    for (const auto& object : room->GetObjects())
    {
        const auto* group = dynamic_cast<const qe::CGroupObject*>(object.get());
        if (group == nullptr || object->GetId().View().rfind("hog_", 0) != 0)
            continue;
        const qe::CSceneObject* start = group->FindChild(NameKey("area_start"));
        const qe::CSceneObject* end = group->FindChild(NameKey("area_end"));
        EXPECT_TRUE(start != nullptr && end != nullptr) << object->GetId().c_str();
        tools.push_back({ObjectPoint(start), ObjectPoint(end)});
    }
    return tools;
}

// The wagon from its bar and scene as they stand: every tool collected and used on its place,
// the note read on the way.
inline void PlayWagon(PuzzleInput& in)
{
    const HogPoint note = RoomPoint("ars");
    SolveCollectUse(in, WagonTools(), &note);
}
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
// Each of the fountain's stones at the middle of its take area.
inline std::vector<HogPoint> FountainStones()
{
    std::vector<HogPoint> at;
    for (int i = 0; i < CMGHogFontan::kItemCount; ++i)
        at.push_back(RoomPoint("AreaTake" + std::to_string(i)));
    return at;
}
// Each coin at the middle of its take area.
inline std::vector<HogPoint> Coins()
{
    std::vector<HogPoint> at;
    for (int i = 0; i < CMGHogPlotCoins::kCoinCount; ++i)
        at.push_back(RoomPoint("AreaTake" + std::to_string(i)));
    return at;
}
// The pond, read from the open room: the seven badges clicked, then each tile carried from its
// pick area to its put area.
inline PlotUtkaLayout PondLayout()
{
    PlotUtkaLayout at;
    for (std::size_t i = 0; i < at.pick.size(); ++i)
    {
        at.pick[i] = RoomPoint("ObjArea" + std::to_string(i));
        if (i >= std::size_t(CMGHogPlotUtka::kRowCount))
            at.put[i] = RoomPoint("AreaPut" + std::to_string(i));
    }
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
    {"pic_fontan", "MG_HogFontan", "solved_fontan", [](PuzzleInput& in) { SolveTakeFly(in, FountainStones()); }},
    {"pic_coins", "MG_HogPlot2", "solved_coins", [](PuzzleInput& in) { SolveTakeFly(in, Coins()); }},
    {"pic_utka", "MG_HogPlot1", "solved_utka", [](PuzzleInput& in) { SolvePlotUtka(in, PondLayout()); }},
};
} // namespace hx::game::test

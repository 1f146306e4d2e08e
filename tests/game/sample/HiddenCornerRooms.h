#pragma once

// The first level's hidden-object rooms, each played from what its open room shows: the
// workbench's list (the items still to find, then its completion panel's button), the tent's item
// panel and the word shelf's "find_" pictures.

#include "game/hog/Hog.h"
#include "game/hog/MG_HOG_Palatka.h"
#include "tests/game/hog/HogListSolver.h"
#include "tests/game/hog/ItemPanelSolver.h"
#include "tests/game/hog/WordListSolver.h"
#include "tests/game/sample/HogRooms.h"

#include <string>
#include <vector>

namespace hx::game::test
{
// Where the top scene's objects take the pointer, in the order given.
inline std::vector<HogPoint> HitPointsOf(const SampleGame& game, const std::vector<std::string>& ids)
{
    std::vector<HogPoint> points;
    for (const std::string& id : ids)
    {
        const FloatPoint at = game.HitPoint(id.c_str());
        points.push_back({at.x, at.y});
    }
    return points;
}
// The listed items the workbench's list still asks for, in list order.
inline std::vector<std::string> WorkbenchItemsLeft(const CHog& hog)
{
    std::vector<std::string> ids;
    for (int k = 0; k < hog.GetList().GetEntryCount(); ++k)
        if (!hog.GetList().IsFound(k))
            ids.emplace_back(hog.GetList().GetItem(k)->GetId().View());
    return ids;
}
// The middle of the completion panel's button, from its images.
inline HogPoint WorkbenchPanelButton(const CHog& hog)
{
    const HogCompletionPanel& panel = hog.GetList().GetPanel();
    return {float(panel.GetButtonLeft() + panel.GetButtonWidth() / 2),
            float(panel.GetButtonTop() + panel.GetButtonHeight() / 2)};
}
// The rest of the workbench's list found, and its completion panel's button pressed.
inline void PlayWorkbench(SampleGame& game)
{
    const CHog* hog = game.Running<CHog>();
    ASSERT_NE(hog, nullptr) << "the workbench's list";
    SolveHogList(game, HitPointsOf(game, WorkbenchItemsLeft(*hog)), WorkbenchPanelButton(*hog));
}

// The tent's items as its panel binds them, each at a point where its picture takes the pointer.
inline std::vector<HogPoint> TentItems(CMG_HOG_Palatka& tent)
{
    std::vector<HogPoint> items;
    for (std::int32_t slot = 0; slot < tent.GetPanel().GetSlotCount(); ++slot)
        items.push_back(HogRoomGame::PointOn(tent.GetPanel().GetImage(slot)));
    return items;
}
inline void PlayTent(SampleGame& game)
{
    CMG_HOG_Palatka* tent = game.Running<CMG_HOG_Palatka>();
    ASSERT_NE(tent, nullptr);
    ASSERT_GT(tent->GetPanel().GetSlotCount(), 0);
    SolveItemPanel(game, TentItems(*tent));
}

// The word shelf's things: the "find_" pictures its script takes.
inline std::vector<HogPoint> WordShelfItems(const SampleGame& game)
{
    std::vector<HogPoint> items;
    for (const auto& object : game.Top()->GetObjects())
        if (object->GetId().View().substr(0, 5) == "find_")
            items.push_back(HogRoomGame::PointOn(object.get()));
    return items;
}
inline void PlayWordShelf(SampleGame& game)
{
    SolveWordList(game, WordShelfItems(game));
}
} // namespace hx::game::test

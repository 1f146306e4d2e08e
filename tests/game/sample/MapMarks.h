#pragma once

// The notepad map's marks held against what is left in the level, read from the level's blocks
// rather than through the map's own rule. A place is its chip's scene and every scene reached from
// it through open passages without passing another chip's scene (a gallery's puzzle rooms, a
// close-up, a miniscene). A step is left there while a puzzle stands open to play, or an action
// waits for a press with nothing held or with an item the player carries; what the hint passes over
// is no step. The map, opened as the diary's sticker opens it, must mark "something to do" on
// exactly the open chips whose place has a step left.

#include "game/interface/InventoryPanel.h"
#include "game/interface/NotepadMap.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/game/sample/HallToken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace hx::game::test::mapmarks
{
inline bool NamesChip(const CMapPage& page, std::string_view scene)
{
    for (std::int32_t i = 0; i < CMapPage::kChips && page.GetChip(i).used; ++i)
        if (page.GetChip(i).scene.View() == scene)
            return true;
    return false;
}

inline std::vector<const qe::CScene*> Place(const qe::CLevel& level, const CMapPage& page,
                                            const qe::CScene& scene)
{
    std::vector<const qe::CScene*> place{&scene};
    for (std::size_t next = 0; next < place.size(); ++next)
        for (const qe::scripts::CBlockBase* block : hall::BlocksOf(*place[next]))
        {
            const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(block);
            if (door == nullptr || !door->IsActive())
                continue;
            const qe::CScene* room = level.FindScene(NameKey(door->GetTargetSceneName()));
            if (room == nullptr || NamesChip(page, room->GetId().View()) ||
                std::find(place.begin(), place.end(), room) != place.end())
                continue;
            place.push_back(room);
        }
    return place;
}

// The step left in the scene, named for a failure's message; empty when there is none.
inline std::string StepLeft(const qe::CScene& scene, const std::set<std::string>& carried)
{
    for (const qe::scripts::CBlockBase* block : hall::BlocksOf(scene))
    {
        if (const auto* puzzle = dynamic_cast<const qe::scripts::CMinigameBlock*>(block))
        {
            const bool open = puzzle->GetMinigame() != nullptr && !puzzle->IsDone() &&
                              (puzzle->GetState() & qe::scripts::CMinigameBlock::kBlocked) == 0;
            if (open && !puzzle->IsIgnoredByHint())
                return "the puzzle " + std::string(puzzle->GetMinigameName().View()) + " of " +
                       std::string(scene.GetId().View());
        }
        if (const auto* action = dynamic_cast<const qe::scripts::CActionBlock*>(block))
        {
            const std::string item(action->GetActiveObject().View());
            if (action->IsActive() && !action->IsIgnoredByHint() &&
                (item.empty() || carried.count(item) != 0))
                return "a press on " +
                       (action->GetObject() != nullptr ? std::string(action->GetObject()->GetId().View())
                                                       : std::string("?")) +
                       (item.empty() ? "" : " with " + item) + " in " + std::string(scene.GetId().View());
        }
    }
    return {};
}

inline std::string StepLeftIn(const std::vector<const qe::CScene*>& place,
                              const std::set<std::string>& carried)
{
    for (const qe::CScene* scene : place)
        if (std::string step = StepLeft(*scene, carried); !step.empty())
            return step;
    return {};
}

// The current page refreshed as opening it refreshes it, and every open chip's mark checked; when
// the scene on top has no chip, the chip marked current answers for that scene's place too.
inline void ExpectMarksTrue(const qe::CLevel& level, CNotepadMap& map, const CInventoryPanel& inventory,
                            const qe::CScene* top, const char* when)
{
    const std::int32_t index = map.GetCurrentPageIndex();
    if (index < 0)
        return;
    map.RefreshCurrent();
    const CMapPage& page = map.GetPage(index);
    std::set<std::string> carried;
    for (std::int32_t i = 0; i < CInventoryPanel::kCellCount; ++i)
        if (const qe::CSceneObject* item = inventory.GetItem(i))
            carried.insert(std::string(item->GetPath().View()));
    const bool topHasChip = top != nullptr && NamesChip(page, top->GetId().View());
    for (std::int32_t i = 0; i < CMapPage::kChips && page.GetChip(i).used; ++i)
    {
        const MapChip& chip = page.GetChip(i);
        if (chip.state != MapChip::kOpen)
            continue;
        const qe::CScene* scene = level.FindScene(chip.scene);
        std::string step = scene != nullptr ? StepLeftIn(Place(level, page, *scene), carried) : std::string();
        const bool current = chip.display == 2 || chip.display == 3;
        if (step.empty() && current && !topHasChip && top != nullptr)
            step = StepLeftIn(Place(level, page, *top), carried);
        const bool marked = chip.display == 2 || chip.display == 4;
        EXPECT_EQ(marked, !step.empty())
            << when << ": the map's chip of " << chip.scene.View() << " says "
            << (marked ? "something" : "nothing") << " to do (display " << chip.display << ")"
            << (step.empty() ? std::string(", and nothing is left there") : ", and left there is " + step);
    }
}
} // namespace hx::game::test::mapmarks

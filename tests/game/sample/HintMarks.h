#pragma once

// The hint held against what the level needs next, read from the level's blocks as the map's marks
// are (MapMarks.h), and against the real frame. What a step needs in the scene on top: the object
// of an action that waits for a press with nothing held or with an item the player carries, the
// object of a passage that leads to a place where such a step or an open puzzle is left, or what an
// open puzzle of the scene shows as its hint. The glow lies on that thing when the pixels the
// object adds to the frame (drawn with it and hidden) lie on or inside the pixels the glow adds
// (drawn with it and without); for a passage the hint lights by its navigation arrow, the arrow's
// own pixels count as the passage's.

#include "game/interface/HintButton.h"
#include "game/interface/InventoryPanel.h"
#include "qe/GroupObject.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/MapMarks.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace hx::game::test::hintmarks
{
inline bool IsOrHolds(const qe::CSceneObject* object, const qe::CSceneObject& target)
{
    if (object == nullptr)
        return false;
    if (object == &target)
        return true;
    if (object->GetType() != qe::CSceneObject::kTypeGroup)
        return false;
    for (const auto& child : static_cast<const qe::CGroupObject*>(object)->GetChildren())
        if (IsOrHolds(child.get(), target))
            return true;
    return false;
}

// The scenes reached from the scene through open passages, the scene itself not again.
inline std::vector<const qe::CScene*> Beyond(const qe::CLevel& level, const qe::CScene& from,
                                             const qe::CScene& first)
{
    std::vector<const qe::CScene*> reached{&first};
    for (std::size_t next = 0; next < reached.size(); ++next)
        for (const qe::scripts::CBlockBase* block : hall::BlocksOf(*reached[next]))
        {
            const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(block);
            if (door == nullptr || !door->IsActive())
                continue;
            const qe::CScene* room = level.FindScene(NameKey(door->GetTargetSceneName()));
            if (room == nullptr || room == &from ||
                std::find(reached.begin(), reached.end(), room) != reached.end())
                continue;
            reached.push_back(room);
        }
    return reached;
}

// Why the next step needs the target, or empty when no step does.
inline std::string Need(const qe::CLevel& level, const qe::CScene& top, const qe::CSceneObject& target,
                        const std::set<std::string>& carried)
{
    for (const qe::scripts::CBlockBase* block : hall::BlocksOf(top))
    {
        if (const auto* action = dynamic_cast<const qe::scripts::CActionBlock*>(block))
        {
            const std::string item(action->GetActiveObject().View());
            if (action->IsActive() && !action->IsIgnoredByHint() &&
                (item.empty() || carried.count(item) != 0) && IsOrHolds(action->GetObject(), target))
                return "a press" + (item.empty() ? std::string() : " with " + item);
        }
        if (const auto* puzzle = dynamic_cast<const qe::scripts::CMinigameBlock*>(block))
        {
            const bool open = puzzle->GetMinigame() != nullptr && !puzzle->IsDone() &&
                              (puzzle->GetState() & qe::scripts::CMinigameBlock::kBlocked) == 0;
            if (open && !puzzle->IsIgnoredByHint() && target.GetScene() == &top)
                return "the puzzle " + std::string(puzzle->GetMinigameName().View());
        }
        if (const auto* door = dynamic_cast<const qe::scripts::CSceneBlock*>(block))
        {
            if (!door->IsActive() || !IsOrHolds(door->GetObject(), target))
                continue;
            const qe::CScene* room = level.FindScene(NameKey(door->GetTargetSceneName()));
            if (room == nullptr)
                continue;
            if (std::string step = mapmarks::StepLeftIn(Beyond(level, top, *room), carried); !step.empty())
                return "the way to " + step;
        }
    }
    return {};
}

inline std::set<std::string> Carried(const CInventoryPanel& inventory)
{
    std::set<std::string> carried;
    for (std::int32_t i = 0; i < CInventoryPanel::kCellCount; ++i)
        if (const qe::CSceneObject* item = inventory.GetItem(i))
            carried.insert(std::string(item->GetPath().View()));
    return carried;
}

// The design points, on a 2-pixel grid around the glow, where two frames differ.
struct Changed
{
    std::vector<std::pair<int, int>> points;
};

template <typename Frame>
Changed Difference(const Frame& a, const Frame& b, FloatPoint centre, int reach, const FloatRect& skip)
{
    Changed changed;
    for (int y = int(centre.y) - reach; y <= int(centre.y) + reach; y += 2)
        for (int x = int(centre.x) - reach; x <= int(centre.x) + reach; x += 2)
        {
            if (float(x) >= skip.x && float(x) < skip.x + skip.width && float(y) >= skip.y &&
                float(y) < skip.y + skip.height)
                continue;
            const std::uint32_t was = a.At(x, y);
            const std::uint32_t is = b.At(x, y);
            if (was == Frame::kOutside || is == Frame::kOutside)
                continue;
            const int dr = int((was >> 16) & 0xFF) - int((is >> 16) & 0xFF);
            const int dg = int((was >> 8) & 0xFF) - int((is >> 8) & 0xFF);
            const int db = int(was & 0xFF) - int(is & 0xFF);
            if (std::abs(dr) + std::abs(dg) + std::abs(db) > 24)
                changed.points.push_back({x, y});
        }
    return changed;
}

// An area draws nothing itself: what shows of it is the picture under its outline, so its points
// are the grid points it takes the pointer on.
template <typename ToScene>
Changed AreaPoints(qe::CSceneObject& area, FloatPoint centre, int reach, ToScene toScene)
{
    Changed inside;
    for (int y = int(centre.y) - reach; y <= int(centre.y) + reach; y += 2)
        for (int x = int(centre.x) - reach; x <= int(centre.x) + reach; x += 2)
        {
            const FloatPoint at = toScene(FloatPoint{float(x), float(y)});
            if (area.HitTest(std::int32_t(at.x), std::int32_t(at.y)))
                inside.points.push_back({x, y});
        }
    return inside;
}

// How many of the thing's pixels lie within the glow's outer reach; the glow's pixels and the
// thing's as counted, for the message.
struct Overlap
{
    int glow = 0;
    int thing = 0;
    int under = 0;
};

inline Overlap Measure(const Changed& glow, const Changed& thing, FloatPoint centre)
{
    Overlap overlap{int(glow.points.size()), int(thing.points.size()), 0};
    double outer = 0;
    for (const auto& [x, y] : glow.points)
        outer = std::max(outer, std::hypot(double(x) - centre.x, double(y) - centre.y));
    std::set<std::pair<int, int>> lit(glow.points.begin(), glow.points.end());
    for (const auto& [x, y] : thing.points)
        if (lit.count({x, y}) != 0 || std::hypot(double(x) - centre.x, double(y) - centre.y) < outer * 0.8)
            ++overlap.under;
    return overlap;
}
} // namespace hx::game::test::hintmarks

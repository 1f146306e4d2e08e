#pragma once

// The hidden-object rooms behind the blossom gallery's pictures of the last level, each read from
// the open room and played by its solver: the three flower rooms and the cabinet.

#include "game/hog/FlowerCellHog.h"
#include "game/hog/MGHogShkaff.h"
#include "qe/GroupObject.h"
#include "tests/game/hog/FlowerCellSolver.h"
#include "tests/game/hog/ShkaffSolver.h"
#include "tests/game/sample/RoomPoints.h"

#include <string>
#include <vector>

namespace hx::game::test
{
// The flowers of the open flower room, read from it: each "hogr_" group's popup centre (its
// "fon") and where its five shapes lie.
inline std::vector<FlowerLayout> FlowersOfRoom()
{
    std::vector<FlowerLayout> flowers;
    const qe::CScene* room = OpenRoom();
    if (room == nullptr)
        return flowers;
    for (const auto& object : room->GetObjects())
    {
        const auto* group = dynamic_cast<const qe::CGroupObject*>(object.get());
        if (group == nullptr || object->GetId().View().rfind("hogr_", 0) != 0)
            continue;
        FlowerLayout flower{};
        const qe::CSceneObject* centre = group->FindChild(NameKey("fon"));
        if (centre == nullptr)
        {
            ADD_FAILURE() << object->GetId().c_str() << " has no centre";
            continue;
        }
        flower.centre = {centre->GetPosition().x, centre->GetPosition().y};
        for (std::size_t k = 0; k < flower.items.size(); ++k)
        {
            const qe::CSceneObject* take = group->FindChild(NameKey(("take" + std::to_string(k)).c_str()));
            if (take == nullptr)
                ADD_FAILURE() << object->GetId().c_str() << " has no take" << k;
            else
                flower.items[k] = {take->GetPosition().x, take->GetPosition().y};
        }
        flowers.push_back(flower);
    }
    return flowers;
}

// The cabinet's things in item order, read from the open room: where each stands and the middle
// of its compartment.
inline std::vector<ShkaffItem> CabinetOfRoom()
{
    std::vector<ShkaffItem> items;
    for (int i = 0; i < CMGHogShkaff::kRuleItems; ++i)
        items.push_back({RoomPoint("obj_" + std::to_string(i)), RoomPoint("put_" + std::to_string(i))});
    return items;
}

// Every shape of the open flower room carried onto its flower.
inline void PlayFlowerRoom(PuzzleInput& in)
{
    SolveFlowerCells(in, FlowersOfRoom());
}
// Every thing of the cabinet carried into its compartment.
inline void PlayCabinet(PuzzleInput& in)
{
    SolveShkaff(in, CabinetOfRoom());
}
} // namespace hx::game::test

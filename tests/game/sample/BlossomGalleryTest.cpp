// The blossom gallery of the third level through the game window: the observatory's door leads to
// it, and each of its pictures opens a room that can be left for later; in the three flower rooms
// the solver carries every shape onto its flower, in the cabinet every thing into its
// compartment, by real clicks. Each room closes once done and the gallery marks it solved.
#include "game/hog/FlowerCellHog.h"
#include "game/hog/MGHogShkaff.h"
#include "qe/GroupObject.h"
#include "tests/game/hog/FlowerCellSolver.h"
#include "tests/game/hog/ShkaffSolver.h"
#include "tests/game/sample/RoomPoints.h"
#include "tests/game/sample/SampleGame.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// The flowers of the open flower room, read from it: each "hogr_" group's popup centre (its
// "fon") and where its five shapes lie.
std::vector<FlowerLayout> FlowersOfRoom()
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
std::vector<ShkaffItem> CabinetOfRoom()
{
    std::vector<ShkaffItem> items;
    for (int i = 0; i < CMGHogShkaff::kRuleItems; ++i)
        items.push_back({RoomPoint("obj_" + std::to_string(i)), RoomPoint("put_" + std::to_string(i))});
    return items;
}

struct Room
{
    const char* scene;
    const char* picture;
    const char* solvedMark;
    std::size_t flowers; // 0: the cabinet
};
const Room kRooms[] = {
    {"blossom_flowers", "pic_blossom_flowers", "blossom_flowers_done", 3},
    {"blossom_flowers2", "pic_blossom_flowers2", "blossom_flowers2_done", 2},
    {"blossom_flowers3", "pic_blossom_flowers3", "blossom_flowers3_done", 1},
    {"MG_Hog_Shkaf", "pic_shkaf", "shkaf_done", 0},
};

class BlossomGallery : public SampleGame
{
public:
    void EnterRoom(const Room& room)
    {
        ClickObject(room.picture);
        ASSERT_TRUE(StepUntil([&] { return TopScene() == room.scene; }, 300));
        ASSERT_TRUE(StepUntil([&] { return Window()->GetSceneStack().IsZoomSettled(); }, 300));
        Frames(2);
    }
};

TEST_F(BlossomGallery, TheObservatoryDoorLeadsInAndEveryRoomCanBeLeft)
{
    PlayLevel(2);
    OpenScene("observatory");
    ClickObject("door_blossom_gallery");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "blossom_gallery"; }, 300));
    SettleScript();
    for (const Room& room : kRooms)
    {
        SCOPED_TRACE(room.scene);
        EnterRoom(room);
        SettleScript();
        ClickObject("back");
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "blossom_gallery"; }, 300)) << "left for later";
        SettleScript();
        EXPECT_TRUE(Hidden(room.solvedMark));
    }
    ClickObject("to_observatory");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "observatory"; }, 300));
}

TEST_F(BlossomGallery, EveryRoomIsPlayedToTheEnd)
{
    PlayLevel(2);
    OpenScene("blossom_gallery");
    for (const Room& room : kRooms)
    {
        SCOPED_TRACE(room.scene);
        EXPECT_TRUE(Hidden(room.solvedMark));
        EnterRoom(room);
        if (room.flowers > 0)
        {
            ASSERT_NE(Running<CFlowerCellHog>(), nullptr);
            EXPECT_EQ(Running<CFlowerCellHog>()->GetGroupCount(), std::int32_t(room.flowers));
            const std::vector<FlowerLayout> flowers = FlowersOfRoom();
            EXPECT_EQ(flowers.size(), room.flowers);
            SolveFlowerCells(*this, flowers);
        }
        else
        {
            ASSERT_NE(Running<CMGHogShkaff>(), nullptr);
            SolveShkaff(*this, CabinetOfRoom());
        }
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "blossom_gallery"; }, 600))
            << "the room closes once solved";
        SettleScript();
        EXPECT_FALSE(Hidden(room.solvedMark));
    }
}
} // namespace
} // namespace hx::game::test

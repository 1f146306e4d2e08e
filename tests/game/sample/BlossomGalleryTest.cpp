// The blossom gallery of the third level through the game window: the observatory's door leads to
// it, and each of its pictures opens a room that can be left for later; in the three flower rooms
// the solver carries every shape onto its flower, in the cabinet every thing into its
// compartment, by real clicks. Each room closes once done and the gallery marks it solved.
#include "tests/game/sample/BlossomRooms.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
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
            EXPECT_EQ(FlowersOfRoom().size(), room.flowers);
            PlayFlowerRoom(*this);
        }
        else
        {
            ASSERT_NE(Running<CMGHogShkaff>(), nullptr);
            PlayCabinet(*this);
        }
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "blossom_gallery"; }, 600))
            << "the room closes once solved";
        SettleScript();
        EXPECT_FALSE(Hidden(room.solvedMark));
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
    }
}
} // namespace
} // namespace hx::game::test

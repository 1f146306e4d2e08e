// The blossom gallery of the third level through the game window: the observatory's door leads to
// it, and each of its pictures opens a room that can be left for later; in the three flower rooms
// the solver carries every shape onto its flower, in the cabinet every thing into its
// compartment, by real clicks. Each room closes once done and the gallery marks it solved.
#include "game/hog/FlowerCellHog.h"
#include "game/hog/MGHogShkaff.h"
#include "tests/game/hog/FlowerCellSolver.h"
#include "tests/game/hog/ShkaffSolver.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/SampleGame.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// The flowers of the flower rooms: the red one, the blue one, the yellow one. The first room has
// all three, the second the first two, the third the red one.
const std::vector<FlowerLayout> kFlowers = {
    {{250, 420}, {{{120, 140}, {330, 620}, {560, 130}, {860, 620}, {1180, 250}}}},
    {{640, 420}, {{{260, 130}, {470, 620}, {760, 140}, {1180, 130}, {400, 250}}}},
    {{1010, 420}, {{{900, 130}, {240, 620}, {960, 620}, {640, 620}, {1040, 140}}}},
};

// The cabinet's things in item order, each with the middle of its compartment.
const std::vector<ShkaffItem> kCabinet = {
    {{340, 570}, {640, 170}}, {{230, 130}, {760, 170}}, {{340, 130}, {880, 170}}, {{450, 130}, {1000, 170}},
    {{230, 240}, {640, 280}}, {{340, 240}, {760, 280}}, {{450, 240}, {880, 280}}, {{230, 350}, {1000, 280}},
    {{340, 350}, {640, 390}}, {{450, 350}, {760, 390}}, {{230, 460}, {880, 390}}, {{340, 460}, {1000, 390}},
    {{450, 460}, {640, 500}}, {{230, 570}, {760, 500}},
};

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
            SolveFlowerCells(*this, {kFlowers.begin(), kFlowers.begin() + std::ptrdiff_t(room.flowers)});
        }
        else
        {
            ASSERT_NE(Running<CMGHogShkaff>(), nullptr);
            SolveShkaff(*this, kCabinet);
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

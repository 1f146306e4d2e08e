// The clockwork gallery of the first level through the game window: its door in the workshop, and
// each of its six puzzles opened from its picture and played to the end by the puzzle's own solver,
// after which the gallery is back on top with that puzzle's solved mark.

#include "tests/game/sample/ClockworkRooms.h"
#include "tests/game/sample/HallToken.h"

#include <functional>

namespace hx::game::test
{
namespace
{
class ClockworkGallery : public SampleGame
{
public:
    // A bare spot of the wall, where clicks close the say box.
    void CloseSayBox() { CloseSayBoxAt(440, 400); }
    // From the gallery, through the picture, into the puzzle's room.
    void EnterPuzzle(const char* picture, const char* room)
    {
        PlayLevel(0);
        OpenScene("clockwork_gallery");
        CloseSayBox();
        ClickUntilOpen(picture, room);
        ASSERT_EQ(TopScene(), room);
        SettleScript();
        Frames(4);
        m_SaidBefore = Window()->GetInterface().GetSayBox().GetLastTextId();
    }
    // The puzzle's block has run: the gallery again, with the solved mark shown and a line in the
    // say band that the finished puzzle said.
    void ExpectSolved(const char* mark)
    {
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "clockwork_gallery"; }, 600)) << TopScene();
        SettleScript();
        EXPECT_FALSE(Hidden(mark)) << mark;
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
        const CSayBoxPanel& say = Window()->GetInterface().GetSayBox();
        EXPECT_NE(say.GetLastTextId(), m_SaidBefore) << mark << ": the puzzle ends without a word";
        EXPECT_FALSE(say.GetSayText().empty()) << mark;
    }

private:
    std::int32_t m_SaidBefore = -1;
};

TEST_F(ClockworkGallery, TheFloorLeadsBackToTheWorkshopWhereTheDoorTakesThePointer)
{
    PlayLevel(0);
    OpenScene("clockwork_gallery");
    CloseSayBox();
    ClickUntilOpen("to_workshop", "workshop");
    ASSERT_EQ(TopScene(), "workshop");
    qe::CSceneObject* door = Object("to_clockwork_gallery");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->HitTest(150, 330));
}

TEST_F(ClockworkGallery, TheLathe)
{
    EnterPuzzle("pic_lathe", "lathe_room");
    PlayLatheRoom(*this);
    ExpectSolved("done_lathe");
}

TEST_F(ClockworkGallery, TheRocketBoard)
{
    EnterPuzzle("pic_rocket", "rocket_room");
    ASSERT_NO_FATAL_FAILURE(PlayRocketRoom(*this));
    ExpectSolved("done_rocket_room");
}

TEST_F(ClockworkGallery, TheRocketBoardWithAChosenStart)
{
    EnterPuzzle("pic_rocket2", "rocket_start_room");
    ASSERT_NO_FATAL_FAILURE(PlayRocketStartRoom(*this));
    ExpectSolved("done_rocket_start_room");
}

TEST_F(ClockworkGallery, TheTriangleWord)
{
    EnterPuzzle("pic_triangles", "triangle_room");
    ASSERT_NO_FATAL_FAILURE(PlayTriangleRoom(*this));
    ExpectSolved("done_triangles");
}

TEST_F(ClockworkGallery, ThePipes)
{
    EnterPuzzle("pic_pipes", "pipe_room");
    PlayPipeRoom(*this);
    ExpectSolved("done_pipes");
}

TEST_F(ClockworkGallery, TheMirrorTiles)
{
    EnterPuzzle("pic_mirror", "mirror_room");
    PlayMirrorRoom(*this);
    ExpectSolved("done_mirror");
}
} // namespace
} // namespace hx::game::test

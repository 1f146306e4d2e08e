// The puzzle parlour of the first level through the game window: its door in the workshop, and
// each of its five puzzles opened from its picture and played by the puzzle's own solver, after
// which the parlour is back on top with that puzzle's solved mark. The row drag starts turned out
// of order: it is left by its way out half played, found as it was left and turned back into
// order; it can also be ended by the minigame panel's skip.

#include "game/interface/MinigamePanel.h"
#include "tests/game/sample/HallToken.h"
#include "tests/game/sample/ParlourRooms.h"

namespace hx::game::test
{
namespace
{
class PuzzleParlour : public SampleGame
{
public:
    // A bare spot of the wall, where clicks close the say box.
    void CloseSayBox() { CloseSayBoxAt(440, 560); }
    // From the workshop through the door, then through the picture into the puzzle's room.
    void EnterPuzzle(const char* picture, const char* room)
    {
        PlayLevel(0);
        OpenScene("workshop");
        CloseSayBox();
        ClickUntilOpen("to_puzzle_parlour", "puzzle_parlour");
        ASSERT_EQ(TopScene(), "puzzle_parlour");
        SettleScript();
        ClickUntilOpen(picture, room);
        ASSERT_EQ(TopScene(), room);
        SettleScript();
        Frames(4);
        m_SaidBefore = Window()->GetInterface().GetSayBox().GetLastTextId();
    }
    // The puzzle's block has run: the parlour again, with the solved mark shown and a line in the
    // say band that the finished puzzle said.
    void ExpectSolved(const char* mark)
    {
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "puzzle_parlour"; }, 600)) << TopScene();
        SettleScript();
        EXPECT_FALSE(Hidden(mark)) << mark;
        hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
        EXPECT_TRUE(Shown().empty()) << "no message box";
        const CSayBoxPanel& say = Window()->GetInterface().GetSayBox();
        EXPECT_NE(say.GetLastTextId(), m_SaidBefore) << mark << ": the puzzle ends without a word";
        EXPECT_FALSE(say.GetSayText().empty()) << mark;
    }

private:
    std::int32_t m_SaidBefore = -1;
};

TEST_F(PuzzleParlour, TheFloorLeadsBackToTheWorkshop)
{
    PlayLevel(0);
    OpenScene("workshop");
    CloseSayBox();
    ClickUntilOpen("to_puzzle_parlour", "puzzle_parlour");
    ASSERT_EQ(TopScene(), "puzzle_parlour");
    SettleScript();
    ClickUntilOpen("to_workshop", "workshop");
    EXPECT_EQ(TopScene(), "workshop");
}

TEST_F(PuzzleParlour, TheSlidingTiles)
{
    EnterPuzzle("pic_tiles", "parlour_tiles");
    ASSERT_NO_FATAL_FAILURE(PlayParlourTiles(*this));
    ExpectSolved("done_tiles");
}

TEST_F(PuzzleParlour, TheRowDragIsLeftHalfPlayedAndThenTurnedIntoOrder)
{
    EnterPuzzle("pic_rows", "parlour_rows");
    CMG_Pyatnashki2* puzzle = Running<CMG_Pyatnashki2>();
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->HasGoal()) << "the room places every tile on the cell it belongs on";
    const auto inOrder = [&]
    {
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                if (puzzle->GetTile(column, row) != puzzle->GetGoalTile(column, row))
                    return false;
        return true;
    };
    EXPECT_FALSE(inOrder()) << "the board starts out of order";
    const std::vector<rowdrag::Turn> turns = rowdrag::Solve(rowdrag::ReadBoard(*puzzle));
    // Three turns were a start a player undid without looking; the room's start takes planning.
    EXPECT_GE(turns.size(), 6u) << "the start is a few turns from order";
    ASSERT_FALSE(turns.empty()) << "every tile has a cell of its own to go back to";
    const std::size_t half = turns.size() / 2;
    for (std::size_t i = 0; i < half; ++i)
        DragRow(*this, turns[i]);
    EXPECT_FALSE(inOrder());
    ClickUntilOpen("back", "puzzle_parlour");
    ASSERT_EQ(TopScene(), "puzzle_parlour");
    SettleScript();
    EXPECT_TRUE(Hidden("done_rows"));
    ClickUntilOpen("pic_rows", "parlour_rows");
    ASSERT_EQ(TopScene(), "parlour_rows");
    SettleScript();
    ASSERT_EQ(Running<CMG_Pyatnashki2>(), puzzle) << "the half-played board waits where it was left";
    EXPECT_FALSE(inOrder());
    // The rest from the board as it was found: the last turn completes the puzzle and it is gone.
    const std::vector<rowdrag::Turn> rest = rowdrag::Solve(rowdrag::ReadBoard(*puzzle));
    EXPECT_EQ(rest.size(), turns.size() - half) << "nothing moved while the board waited";
    for (const rowdrag::Turn& turn : rest)
        DragRow(*this, turn);
    ExpectSolved("done_rows");
    EXPECT_EQ(Running<CMG_Pyatnashki2>(), nullptr);
}

// Its other end: the minigame panel's skip, ready after a minute of play, pressed where it is drawn.
// The panel lets the finished puzzle go, and the room does not start it again.
TEST_F(PuzzleParlour, TheRowDragEndsByTheSkipOnce)
{
    // The board was put in order above: the level starts again for a fresh one.
    ASSERT_TRUE(PlayLevel(0).StartLevelByIndex(0));
    Frames(10);
    EnterPuzzle("pic_rows", "parlour_rows");
    const CMG_Pyatnashki2* puzzle = Running<CMG_Pyatnashki2>();
    ASSERT_NE(puzzle, nullptr);
    const CMinigamePanel& panel = Window()->GetInterface().GetMinigamePanel();
    ASSERT_TRUE(panel.IsSkipShown());
    const FloatRect& skip = panel.GetSkipRect();
    const int x = int(skip.x + skip.width / 2);
    const int y = int(skip.y + skip.height / 2);
    ScreenClick(x, y);
    Frames(2);
    EXPECT_EQ(TopScene(), "parlour_rows") << "the skip is not ready at first";
    ASSERT_TRUE(StepUntil([&] { return panel.IsReady(); }, 4500)) << "the skip never became ready";
    ASSERT_EQ(Running<CMG_Pyatnashki2>(), puzzle);
    ScreenClick(x, y);
    ExpectSolved("done_rows");
    EXPECT_EQ(Running<CMG_Pyatnashki2>(), nullptr) << "the finished puzzle is gone";
    EXPECT_EQ(panel.GetMinigame(), nullptr);
    EXPECT_FALSE(panel.IsReady()) << "no second skip";
    ClickUntilOpen("pic_rows", "parlour_rows");
    ASSERT_EQ(TopScene(), "parlour_rows");
    Frames(10);
    EXPECT_EQ(Running<CMG_Pyatnashki2>(), nullptr) << "the puzzle does not start again";
    ClickUntilOpen("back", "puzzle_parlour");
    EXPECT_EQ(TopScene(), "puzzle_parlour");
    EXPECT_FALSE(Hidden("done_rows"));
    hall::ExpectTokenAsPuzzlesStand(*Window()->GetLevel(), *Top());
}

TEST_F(PuzzleParlour, TheFruitTower)
{
    EnterPuzzle("pic_tower", "parlour_tower");
    ASSERT_NO_FATAL_FAILURE(PlayParlourTower(*this));
    ExpectSolved("done_tower");
}

TEST_F(PuzzleParlour, TheNonogram)
{
    EnterPuzzle("pic_nonogram", "parlour_nonogram");
    ASSERT_NO_FATAL_FAILURE(PlayParlourNonogram(*this));
    ExpectSolved("done_nonogram");
}

TEST_F(PuzzleParlour, TheTogglePicture)
{
    EnterPuzzle("pic_toggle", "parlour_toggle");
    ASSERT_NO_FATAL_FAILURE(PlayParlourToggle(*this));
    ExpectSolved("done_toggle");
}
} // namespace
} // namespace hx::game::test

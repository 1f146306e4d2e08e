// The journal played through the manager: only the open row's cells take ticks, at the pointer's
// last place; a row opens the next only when its ticks are exactly its solution; the glow, the
// fading minus marks, and the completed page finishing the block once.

#include "game/minigames/MGZhurnal.h"

#include "qe/ImageObject.h"
#include "tests/game/minigames/JournalScene.h"

namespace hx::game::test
{
namespace
{
using namespace journal;

// Ticks cells by row and column and looks marks up by their id under the puzzle scene. Mark
// changes show a frame after the press, so tests call Step before asking Shown.
class Journal : public MinigameWorld
{
public:
    // The start delay is reset through a static function, so it is not tied to one puzzle object.
    // Without this, whether early presses count would depend on the tests run before.
    void SetUp() override
    {
        MinigameWorld::SetUp();
        CMGZhurnal::RestartStartDelayForTests();
    }
    CMGZhurnal& Puzzle()
    {
        auto* puzzle = Get<CMGZhurnal>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    void StartPlaying()
    {
        Start("MG_Zhurnal", JournalScene());
        // 208 ms is 13 frames of 16 ms, enough for the start delay to pass; the state check
        // confirms it.
        Wait(208);
        ASSERT_EQ(Puzzle().GetState(), CMGZhurnal::State::kPlaying);
    }
    // The move has to come first, as the cell is chosen from the pointer's last move and not from
    // the press. Ticking the same cell twice clears it again.
    void Tick(int row, int column)
    {
        Move(int(CellX(column)), int(CellY(row)));
        EXPECT_FALSE(Down(int(CellX(column)), int(CellY(row)))) << "never taken";
        Up(int(CellX(column)), int(CellY(row)));
    }
    bool Shown(const std::string& id) { return !Hidden(*m_Level, ("puzzle/" + id).c_str()); }
};

TEST_F(Journal, OnlyTheOpenRowTakesTicksAtThePointersLastPlace)
{
    Start("MG_Zhurnal", JournalScene());
    Tick(0, 1);
    EXPECT_FALSE(Puzzle().IsTicked(0, 1)) << "the start delay";
    Wait(208);
    Tick(0, 1);
    EXPECT_TRUE(Puzzle().IsTicked(0, 1));
    // Exactly one click: the press during the start delay made no sound either.
    EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"click"}));
    Step();
    EXPECT_TRUE(Shown("imgCheck1"));
    Tick(1, 1);
    EXPECT_FALSE(Puzzle().IsTicked(1, 1)) << "a closed row";
    EXPECT_EQ(m_Hud.sounds.size(), 1u);

    // The move and the press name different columns on purpose, to show which of the two picks the
    // cell.
    Move(int(CellX(4)), int(CellY(0)));
    EXPECT_FALSE(Down(int(CellX(2)), int(CellY(0))));
    EXPECT_TRUE(Puzzle().IsTicked(0, 4)) << "where the pointer last moved, not the press";
    EXPECT_FALSE(Puzzle().IsTicked(0, 2));
    Tick(0, 1);
    EXPECT_FALSE(Puzzle().IsTicked(0, 1)) << "toggled off";
    Step();
    EXPECT_FALSE(Shown("imgCheck1"));
}

TEST_F(Journal, ARowOpensTheNextOnlyWithExactlyItsTicks)
{
    StartPlaying();
    // The first row's solution is 1, 3 and 6, and 5 is the extra tick. Once 5 is cleared below,
    // the row is complete on the next frame, so the order of ticking does not matter.
    for (int column : {1, 3, 6, 5})
        Tick(0, column);
    Wait(100);
    EXPECT_EQ(Puzzle().GetState(), CMGZhurnal::State::kPlaying) << "an extra tick blocks the row";
    Tick(0, 5);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CMGZhurnal::State::kGlowing);
    Step();
    EXPECT_TRUE(Shown("imgOn")) << "from the first frame of the glow";
    Tick(0, 1);
    EXPECT_TRUE(Puzzle().IsTicked(0, 1)) << "presses during the glow do nothing";
    Wait(1520);
    EXPECT_EQ(Puzzle().GetState(), CMGZhurnal::State::kPlaying);
    EXPECT_EQ(Puzzle().GetCurrentRow(), 1);
    EXPECT_TRUE(Puzzle().IsRowDone(0));
    EXPECT_FALSE(Shown("imgCard0"));
    EXPECT_FALSE(Shown("imgOn"));
    EXPECT_TRUE(Shown("imgCheck1") && Shown("imgCheck3") && Shown("imgCheck6")) << "the ticks stay";

    // Row 1 gets row 0's solution first, which must not open the next row. Clearing column 6
    // leaves 1 and 3, its real solution.
    for (int column : {1, 3, 6})
        Tick(1, column);
    Wait(100);
    EXPECT_EQ(Puzzle().GetCurrentRow(), 1) << "row 2 is not row 1";
    EXPECT_EQ(Puzzle().GetState(), CMGZhurnal::State::kPlaying);
    Tick(1, 6);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CMGZhurnal::State::kGlowing);
}

TEST_F(Journal, AnOpenRowsMinusMarksFadeInOneAfterAnotherAndStayOpaque)
{
    StartPlaying();
    const qe::CImageObject* first = Puzzle().GetMinusMark(0, 0);
    const qe::CImageObject* last = Puzzle().GetMinusMark(0, 6);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Puzzle().GetMinusMark(1, 0)->GetState(), qe::CSceneObject::kHidden) << "a closed row";
    EXPECT_GT(first->GetColor().a, 0);
    EXPECT_EQ(last->GetColor().a, 0) << "the last waits 600 ms";
    // The last mark starts after 600 ms, so it has had some 400 ms of its fade by now: visible,
    // though not checked for full opacity yet.
    Wait(1000);
    EXPECT_EQ(first->GetColor().a, 255);
    EXPECT_GT(last->GetColor().a, 0);
    // 300 steps of 1000 ms. However long the row stays open, the alpha has to hold at 255 and not
    // run past it.
    for (int i = 0; i < 300; ++i)
        Step(1000); // five minutes with the row open
    EXPECT_EQ(first->GetColor().a, 255);
    EXPECT_EQ(last->GetColor().a, 255);
}

TEST_F(Journal, TheFifthRowShowsThePageAndCompletesTheBlockOnce)
{
    Start("MG_Zhurnal", JournalScene());
    CMGZhurnal& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), Object("background2"));
    Wait(300);
    for (int row = 0; row < 4; ++row)
        TickRow(*this, row);
    // The last row is ticked here rather than through TickRow, so that stepping can stop right at
    // kDone. The hidden background and the solved flag are one frame apart and would be missed
    // otherwise.
    for (int column : Solution()[4])
        Tick(4, column);
    ASSERT_TRUE(StepUntil([&] { return puzzle.GetState() == CMGZhurnal::State::kDone; }));
    EXPECT_FALSE(Shown("background2"));
    Step();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_TRUE(Shown("background2"));
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    // Checked again a frame later, to show that the finished page does not complete the block a
    // second time.
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(Journal, TheSolverPlaysItToTheEnd)
{
    Start("MG_Zhurnal", JournalScene());
    ASSERT_TRUE(PlayJournal(*this));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}
} // namespace
} // namespace hx::game::test

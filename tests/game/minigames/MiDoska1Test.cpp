// The coin board played through the manager, drawn every frame as the game does (the drawing
// lays out the next stage): which jumps a coin has, selecting and dropping a selection, a jump
// turning the coins it passes, the reset, the marks and coins as drawn, and the three stages of
// the stored solution completing the block once.

#include "game/minigames/MiDoska1.h"

#include "tests/game/minigames/AtticScenes.h"

namespace hx::game::test
{
namespace
{
using namespace coins;

// These match the fills MinigameWorld gives the board's four pictures (the two coin faces, the
// shadow and the highlight), so a pixel read back from a frame tells which picture lies on top
// there. Change both together.
constexpr std::uint32_t kKrukColour = 0xFFC08040u;
constexpr std::uint32_t kVavevoColour = 0xFFFFD700u;
constexpr std::uint32_t kMarkColour = 0xFF808080u;
constexpr std::uint32_t kHighlightColour = 0xFF00FFFFu;

// The fixture draws as part of stepping, so a test that steps after a click sees a won stage
// replaced by the next one without asking for a frame itself.
class CoinBoard : public MinigameWorld
{
public:
    void SetUp() override
    {
        MinigameWorld::SetUp();
        CMiDoska1::ResetBounceSpeed();
    }
    void Step(double ms = 16) override
    {
        MinigameWorld::Step(ms);
        // Checked after the base step, because that step can end the puzzle, and then no held
        // minigame is left to draw.
        if (m_Manager->GetHeldCount() > 0)
            DrawFrame();
    }
    CMiDoska1& Puzzle()
    {
        auto* puzzle = Get<CMiDoska1>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    void Press(int column, int row)
    {
        Click(CellX(column), CellY(row));
        Step();
    }
    std::vector<std::pair<int, int>> Targets()
    {
        // Kept in the puzzle's own move order and not sorted, so comparisons with this list also
        // pin the order of the directions.
        std::vector<std::pair<int, int>> targets;
        for (int i = 0; i < Puzzle().GetMoveCount(); ++i)
            targets.emplace_back(Puzzle().GetMove(i).column, Puzzle().GetMove(i).row);
        return targets;
    }
};

TEST_F(CoinBoard, ACoinJumpsOneOrTwoNeighboursOntoTheEmptyCellBehind)
{
    Start("MiDoska1", CoinBoardScene());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Click(CellX(2), CellY(3))) << "never taken";
    Step();
    EXPECT_TRUE(Puzzle().IsSelected(2, 3));
    // From (2, 3) one step right is the coin at (3, 3) and the next cell, (4, 3), is empty, so the
    // jump lands there.
    EXPECT_EQ(Targets(), (std::vector<std::pair<int, int>>{{4, 3}})) << "right over (3, 3) only";
    Press(4, 2);
    EXPECT_FALSE(Puzzle().IsSelected(2, 3)) << "another coin takes the selection";
    EXPECT_EQ(Targets(), (std::vector<std::pair<int, int>>{{2, 4}}))
        << "down-left over (3, 3); no step to empty (4, 3)";

    Press(1, 1);
    EXPECT_FALSE(Puzzle().IsSelected(4, 2)) << "an empty cell that is no target drops the selection";
    EXPECT_EQ(Puzzle().GetMoveCount(), 0);

    // Stage 2: (4, 1), (4, 2), (4, 3) in a column and (3, 4).
    PlayStage(*this, 0);
    ASSERT_EQ(Puzzle().GetStage(), 1);
    Press(4, 1);
    // Down from (4, 1) the coins at (4, 2) and (4, 3) are passed and (4, 4) is the landing cell.
    EXPECT_EQ(Targets(), (std::vector<std::pair<int, int>>{{4, 4}})) << "two coins jumped, never three";
    Press(4, 3);
    // Up passes (4, 2) and (4, 1) to reach (4, 0); down-left passes (3, 4) to reach (2, 5). Up is
    // therefore listed before down-left.
    EXPECT_EQ(Targets(), (std::vector<std::pair<int, int>>{{4, 0}, {2, 5}})) << "in the directions' order";
}

TEST_F(CoinBoard, AJumpMovesTheCoinAndTurnsTheCoinsItPasses)
{
    Start("MiDoska1", CoinBoardScene());
    CMiDoska1& puzzle = Puzzle();
    Press(2, 3);
    Press(4, 3);
    EXPECT_EQ(puzzle.GetFace(2, 3), -1);
    EXPECT_EQ(puzzle.GetFace(4, 3), CMiDoska1::kKruk);
    EXPECT_EQ(puzzle.GetFace(3, 3), CMiDoska1::kVavevo);
    // Only the passed coin turned; the jumping one kept its face.
    EXPECT_EQ(puzzle.GetVavevoCount(), 1);
    EXPECT_FALSE(puzzle.IsSelected(4, 3)) << "a jump ends the selection";
    // The turned coin now jumps right over (4, 3) to (5, 3) and then back the same way, so (4, 3)
    // is passed twice and ends on its first face. The count stays at one because the traveller
    // keeps its own turned face throughout.
    Press(3, 3);
    Press(5, 3);
    EXPECT_EQ(puzzle.GetFace(4, 3), CMiDoska1::kVavevo);
    Press(5, 3);
    Press(3, 3);
    EXPECT_EQ(puzzle.GetFace(4, 3), CMiDoska1::kKruk) << "turned back";
    EXPECT_EQ(puzzle.GetVavevoCount(), 1);
    EXPECT_EQ(m_Hud.said, std::vector<std::int32_t>{});
}

TEST_F(CoinBoard, EveryPressOnTheBoardSoundsBothAndTheResetItsOwn)
{
    Start("MiDoska1", CoinBoardScene());
    struct Case
    {
        const char* what;
        int x, y;
        std::vector<std::string> sounds;
    } const cases[] = {
        {"an empty cell", int(CellX(0)), int(CellY(0)), {"click", "MiDoska_BadHod"}},
        {"a coin", int(CellX(2)), int(CellY(3)), {"click", "MiDoska_BadHod"}},
        {"the board's first pixels", 304, 17, {"click", "MiDoska_BadHod"}},
        {"the reset", 1100, 500, {"MiDoska_BadHod"}},
        {"beside the board", 200, 400, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The HUD's record accumulates, so it is emptied before each case to leave only that
        // click's sounds.
        m_Hud.sounds.clear();
        EXPECT_FALSE(Click(float(c.x), float(c.y)));
        EXPECT_EQ(m_Hud.sounds, c.sounds);
    }
}

TEST_F(CoinBoard, TheResetLaysTheStageOutAgainAndDropsTheSelection)
{
    Start("MiDoska1", CoinBoardScene());
    CMiDoska1& puzzle = Puzzle();
    EXPECT_TRUE(Move(1100, 500)) << "the hand over the reset";
    EXPECT_FALSE(Move(1000, 500));
    Press(2, 3);
    Press(4, 3);
    Press(4, 2);
    // After the first jump (4, 2) can go down over (4, 3) to (4, 4) or down-left over (3, 3) to
    // (2, 4).
    ASSERT_EQ(puzzle.GetMoveCount(), 2);
    EXPECT_FALSE(Click(1100, 500));
    Step();
    EXPECT_EQ(puzzle.GetMoveCount(), 0);
    EXPECT_EQ(puzzle.GetFace(2, 3), CMiDoska1::kKruk);
    EXPECT_EQ(puzzle.GetFace(4, 3), -1);
    EXPECT_EQ(puzzle.GetVavevoCount(), 0);
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 6; ++row)
            EXPECT_FALSE(puzzle.IsSelected(column, row));
}

TEST_F(CoinBoard, TheCoinsTheSelectionAndItsTargetsAreDrawn)
{
    Start("MiDoska1", CoinBoardScene());
    auto frame = DrawFrame();
    // Cells are 111 px apart and a coin is 90 px wide, so adding 45 samples its middle: for column
    // 4, row 2 that is (797, 288).
    EXPECT_EQ(At(frame, 308 + 111 * 4 + 45, 21 + 111 * 2 + 45), kKrukColour);
    EXPECT_NE(At(frame, 308 + 111 * 4 + 45, 21 + 111 * 1 + 45), kKrukColour);
    Press(2, 3);
    Press(4, 3);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, 308 + 111 * 3 + 45, 21 + 111 * 3 + 45), kVavevoColour);
    Click(CellX(4), CellY(2));
    frame = DrawFrame();
    // The sample is 95 px down a 100 px mark, near its lower edge, in the empty target cell (4,
    // 4).
    EXPECT_EQ(At(frame, 304 + 111 * 4 + 50, 21 + 111 * 4 + 95), kMarkColour) << "a target's mark";
    // Three pixels left of the coin's edge, where the wider highlight sticks out and the coin
    // cannot cover it.
    EXPECT_EQ(At(frame, 308 + 111 * 4 - 3, 21 + 111 * 2 + 45), kHighlightColour) << "under the selected coin";
}

TEST_F(CoinBoard, EachStageWonSaysSoAndTheThirdCompletesTheBlockOnce)
{
    Start("MiDoska1", CoinBoardScene());
    CMiDoska1& puzzle = Puzzle();
    EXPECT_TRUE(m_Hud.skipShown);
    PlayStage(*this, 0);
    EXPECT_EQ(puzzle.GetStage(), 1);
    EXPECT_EQ(m_Hud.said, std::vector<std::int32_t>{939});
    EXPECT_EQ(puzzle.GetFace(3, 4), CMiDoska1::kKruk) << "laid out by the frame after the win";
    PlayStage(*this, 1);
    EXPECT_EQ(puzzle.GetStage(), 2);
    PlayStage(*this, 2);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetState(), CMiDoska1::State::kSolved);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.said, (std::vector<std::int32_t>{939, 939})) << "the last stage says nothing";
    EXPECT_EQ(m_Hud.pops, 1);
    // The block's output runs in a step after the win, so the prize is looked for only after this
    // one.
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(CoinBoard, TheSkipOnlyClearsTheHintAndTheSkipButtonComesBackWithEachActivation)
{
    Start("MiDoska1", CoinBoardScene());
    CMiDoska1& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), Object("NewFon"));
    Show("hall");
    // Cleared by hand while the hall is shown, so a true value afterwards can only come from the
    // puzzle being activated again.
    m_Hud.skipShown = false;
    Show("puzzle");
    EXPECT_TRUE(m_Hud.skipShown);
    puzzle.Skip();
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    // Gives the block's output a frame to run, so a prize still hidden means the skip did not
    // complete the block.
    Step();
    EXPECT_FALSE(PrizeShown());
}
} // namespace
} // namespace hx::game::test

// The knight swap played through the manager: the lights of a selection, a reselection in one
// click, the glide at 13 px a frame, the reset (not while a knight glides), the hand over the reset
// button, the shared background fade, and the shortest swap completing it two frames after the
// last knight stops.

#include "game/minigames/MGChessHorse.h"

#include "engine/core/CursorManager.h"
#include "qe/SceneObject.h"
#include "tests/game/minigames/KnightSwapSolver.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
// Fixture for the 3 by 3 board. Cells are numbered 0 to 8, row by row, and the four knights start
// on the corners 0, 2, 6 and 8.
class KnightSwap : public MinigameWorld
{
public:
    void StartBoard() { Start("MG_ChessHorse", KnightSwapScene()); }
    CMGChessHorse& Puzzle()
    {
        auto* puzzle = Get<CMGChessHorse>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Gathers the lit cells in rising order, so the expected lists in the tests have to be sorted
    // as well.
    std::vector<int> Lit()
    {
        std::vector<int> lit;
        for (int cell = 0; cell < 9; ++cell)
            if (Puzzle().IsCellLit(cell))
                lit.push_back(cell);
        return lit;
    }
    bool ClickCell(int cell) { return Click(KnightCellX(cell), KnightCellY(cell)); }
};

TEST_F(KnightSwap, ASelectionLightsTheKnightsCellAndItsFreeJumps)
{
    StartBoard();
    // The lit list holds the knight's own cell and its jumps. Cell 0 is row 0, column 0, and its
    // jumps are row 1, column 2 (cell 5) and row 2, column 1 (cell 7).
    struct Case
    {
        int cell;
        std::vector<int> lit;
    } const cases[] = {{0, {0, 5, 7}}, {2, {2, 3, 7}}, {6, {1, 5, 6}}, {8, {1, 3, 8}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cell);
        EXPECT_FALSE(ClickCell(c.cell)) << "never taken";
        EXPECT_EQ(Puzzle().GetState(), CMGChessHorse::State::kSelected);
        EXPECT_EQ(Lit(), c.lit);
        // The lit state changes with the click, but the light objects are placed in a frame, so
        // one has to run before positions are read.
        Step();
        EXPECT_EQ(Object(("SelHorse" + std::to_string(c.lit[1])).c_str())->GetPosition().x,
                  KnightCellX(c.lit[1]))
            << "a lit cell is shown on its place";
        // No knight's jump on a 3 by 3 board reaches the centre, so cell 4 is never a target and a
        // click there can only drop the selection.
        EXPECT_FALSE(ClickCell(4)) << "the centre: the selection is dropped";
        EXPECT_EQ(Puzzle().GetState(), CMGChessHorse::State::kIdle);
        Move(20, 20);
        Step();
        EXPECT_TRUE(Lit().empty());
        EXPECT_EQ(Object("SelHorse4")->GetPosition().x, -1000.0f) << "a dark cell is parked";
    }
    // Cell 2 is no jump from cell 0 and holds a knight of its own, so the second click moves the
    // selection without a click in between to drop the first.
    ClickCell(0);
    ClickCell(2);
    EXPECT_EQ(Lit(), (std::vector<int>{2, 3, 7})) << "another knight is selected in the same click";
}

TEST_F(KnightSwap, AKnightGlidesThirteenPixelsAFrameAndTheResetWaitsForIt)
{
    StartBoard();
    ClickCell(0);
    Step(); // the lit cells come on screen with the next frame
    ClickCell(5);
    EXPECT_EQ(Puzzle().GetState(), CMGChessHorse::State::kGliding);
    // The board is updated at the click: the knight already counts as standing on cell 5 while its
    // image is still on cell 0.
    EXPECT_EQ(Puzzle().GetKnightCell(0), 5);
    // Two frames give one stride of 13 px, so the first of them does not yet show the knight
    // moved. The distance is taken with hypot because the glide is slanted.
    Step();
    Step();
    const FloatPoint at = Object("Horse0")->GetPosition();
    EXPECT_NEAR(std::hypot(at.x - KnightCellX(0), at.y - KnightCellY(0)), 13.0f, 0.01f);
    Click(1100, 650);
    EXPECT_EQ(Puzzle().GetKnightCell(0), 5) << "the reset is ignored while a knight glides";
    Wait(400);
    EXPECT_EQ(Puzzle().GetState(), CMGChessHorse::State::kIdle);
    EXPECT_EQ(Object("Horse0")->GetPosition().x, KnightCellX(5));

    // Selects the same knight on its new cell, to show that a reset from the selected state works
    // and drops the selection too.
    ClickCell(5);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CMGChessHorse::State::kSelected);
    Click(1100, 650);
    EXPECT_EQ(Puzzle().GetState(), CMGChessHorse::State::kIdle);
    EXPECT_EQ(Puzzle().GetKnightCell(0), 0);
    // Knight to cell and cell to knight are asked separately; both must be put back, or cell 5
    // would still count as occupied. -1 means an empty cell.
    EXPECT_EQ(Puzzle().GetCellKnight(5), -1);
    Step();
    Step();
    EXPECT_EQ(Object("Horse0")->GetPosition().x, KnightCellX(0));
}

TEST_F(KnightSwap, TheResetButtonShowsTheHandAndTheBackgroundsShareOneFade)
{
    StartBoard();
    EXPECT_TRUE(Move(1100, 650));
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::kHand);
    EXPECT_FALSE(Move(900, 650));
    // The fade is driven by rand(), so a fixed seed makes the 40 frames repeat from run to run
    // with the same C library.
    std::srand(7);
    for (int i = 0; i < 40; ++i)
    {
        Step();
        // The fade is read through a static method and compared exactly: both backgrounds must
        // carry the very same value, not two that run alike. The bounds leave 0.08 of overstep at
        // either end.
        const float fade = CMGChessHorse::GetSharedFade();
        EXPECT_EQ(Object("BackGround1")->GetFade(), fade);
        EXPECT_EQ(Object("BackGround2")->GetFade(), fade);
        EXPECT_GE(fade, -0.08f);
        EXPECT_LE(fade, 1.08f) << "within 0..1 whatever the C library's rand() reaches";
    }
}

TEST_F(KnightSwap, TheShortestSwapLightsTheCornersAndCompletesTwoFramesLater)
{
    StartBoard();
    // Plays the solution up to its last move, which is clicked by hand below so that the states
    // after it can be watched frame by frame.
    for (std::size_t i = 0; i + 1 < std::size(kKnightSolution); ++i)
        PlayKnightMove(*this, kKnightSolution[i]);
    const KnightMove last = kKnightSolution[std::size(kKnightSolution) - 1];
    ClickCell(last.from);
    Step();
    ClickCell(last.to);
    CMGChessHorse& puzzle = Puzzle();
    ASSERT_TRUE(StepUntil([&] { return puzzle.GetState() == CMGChessHorse::State::kWon; }, 100));
    EXPECT_FALSE(puzzle.IsSolved());
    Step();
    EXPECT_EQ(puzzle.GetState(), CMGChessHorse::State::kCompleting);
    // With no knight selected, the lights now mark the four corners instead of a knight and its
    // jumps.
    EXPECT_EQ(Lit(), (std::vector<int>{0, 2, 6, 8}));
    // The second of the two frames: the puzzle reports itself solved here, and the prize is looked
    // for one frame later.
    m_Manager->Update();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(KnightSwap, TheStoredSolutionPlaysItToTheEnd)
{
    StartBoard();
    PlayKnightSwap(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}
} // namespace
} // namespace hx::game::test

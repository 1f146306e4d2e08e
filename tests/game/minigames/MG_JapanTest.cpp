// The nonogram played through the manager: which cell a click toggles, the clue marks as the
// lines fill, the marks and cells as drawn and read back, and the picture completing the block.

#include "game/minigames/MG_Japan.h"

#include "tests/game/minigames/NonogramSolver.h"
#include "tests/game/minigames/PuzzleScenes.h"

namespace hx::game::test
{
namespace
{
// Opaque red for a filled cell and opaque green for a marked clue, as they are read back from a
// drawn frame.
constexpr std::uint32_t kCellColour = 0xFFFF0000u; // "mark"
constexpr std::uint32_t kClueColour = 0xFF00FF00u; // "tick"

class Nonogram : public MinigameWorld
{
public:
    CMG_Japan& Puzzle()
    {
        auto* puzzle = Get<CMG_Japan>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Fills columns 3 to 6 of row 0, the run of four that the row's single clue asks for.
    // ASSERT_TRUE needs a void function, and a failure leaves this helper but not the test that
    // called it.
    void FillRowZeroRun()
    {
        for (int column = 3; column <= 6; ++column)
            ASSERT_TRUE(Click(NonogramCellX(column), NonogramCellY(0)));
    }
};

TEST_F(Nonogram, AClickTogglesTheCellUnderItCountingUpToACellOutsideAsTheFirst)
{
    struct Case
    {
        float x, y;
        bool taken;
        int column, row;
    } const cases[] = {
        {NonogramCellX(4) + 19, NonogramCellY(7) - 20, true, 4, 7},
        {NonogramCellX(0) - 50, NonogramCellY(3), true, 0, 3},  // 30 px left of the grid's edge
        {NonogramCellX(0) - 60, NonogramCellY(3), false, 0, 0}, // a whole cell out
        {NonogramCellX(2), NonogramCellY(0) - 55, true, 2, 0},
        {NonogramCellX(9) + 21, NonogramCellY(9), false, 0, 0},
        {NonogramCellX(9), NonogramCellY(9) + 21, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Start("MG_Japan", NonogramScene());
        EXPECT_EQ(Click(c.x, c.y), c.taken);
        if (c.taken)
        {
            EXPECT_TRUE(Puzzle().IsFilled(c.column, c.row));
            // The same point again, so the margin outside the grid also toggles back the cell it
            // filled.
            EXPECT_TRUE(Click(c.x, c.y));
            EXPECT_FALSE(Puzzle().IsFilled(c.column, c.row)) << "toggled back";
        }
        TearDown();
    }
}

TEST_F(Nonogram, CluesAreMarkedOnlyForRunsInTheirSolutionPlaces)
{
    Start("MG_Japan", NonogramScene());
    for (int line = 0; line < 10; ++line)
        EXPECT_FALSE(Puzzle().IsRowClueMarked(line, 0) || Puzzle().IsColumnClueMarked(line, 0)) << line;
    // One run serves both directions: it completes row 0's clue, and its four cells are each the
    // start of the first clue in columns 3 to 6.
    FillRowZeroRun();
    EXPECT_TRUE(Puzzle().IsRowClueMarked(0, 0));
    for (int column = 3; column <= 6; ++column)
        EXPECT_TRUE(Puzzle().IsColumnClueMarked(column, 0)) << "a single cell where its first clue starts";
    EXPECT_FALSE(Puzzle().IsColumnClueMarked(2, 0));

    // Cell 8 makes a second run in a row with a single clue. The row loses its mark, while column
    // 3, which the click does not touch, keeps its own.
    ASSERT_TRUE(Click(NonogramCellX(8), NonogramCellY(0)));
    EXPECT_FALSE(Puzzle().IsRowClueMarked(0, 0)) << "a run more than the clues unmarks from the last clue on";
    EXPECT_TRUE(Puzzle().IsColumnClueMarked(3, 0));

    Start("MG_Japan", NonogramScene());
    // Columns 2 to 5 are four cells like the right run, 3 to 6, but start one too early. Length
    // alone is not enough; the run must stand where the solution has it.
    for (int column = 2; column <= 5; ++column)
        ASSERT_TRUE(Click(NonogramCellX(column), NonogramCellY(0)));
    EXPECT_FALSE(Puzzle().IsRowClueMarked(0, 0)) << "the right length one cell early";
}

TEST_F(Nonogram, FilledCellsAndMarkedCluesAreDrawn)
{
    Start("MG_Japan", NonogramScene());
    FillRowZeroRun();
    const auto frame = DrawFrame();
    EXPECT_EQ(At(frame, NonogramCellX(3), NonogramCellY(0)), kCellColour);
    // 19 px from the centre in both directions, almost at the corner, so the image must cover the
    // cell and not just its middle.
    EXPECT_EQ(At(frame, NonogramCellX(6) + 19, NonogramCellY(0) + 19), kCellColour);
    EXPECT_NE(At(frame, NonogramCellX(7), NonogramCellY(0)), kCellColour);
    EXPECT_EQ(At(frame, 447, NonogramCellY(0)), kClueColour) << "the row's single clue";
    EXPECT_EQ(At(frame, NonogramCellX(3), 115), kClueColour) << "column 3's first of two clues";
    EXPECT_NE(At(frame, NonogramCellX(2), 155), kClueColour) << "column 2 has nothing yet";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Nonogram, ThePictureCompletesTheBlockOnceAndLaterClicksCannotAgain)
{
    Start("MG_Japan", NonogramScene());
    // The reference is taken while the puzzle is in play and is not used after Step(), by which
    // time the manager no longer holds it.
    CMG_Japan& puzzle = Puzzle();
    ASSERT_TRUE(PlayNonogram(*this));
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    // Two clicks on one cell spoil the picture and restore it, so the solution is reached a second
    // time. The pop count must stay at 1, since completing again would give back a mode the puzzle
    // no longer has.
    EXPECT_TRUE(Click(NonogramCellX(0), NonogramCellY(6))) << "still toggles before it is swept";
    EXPECT_TRUE(Click(NonogramCellX(0), NonogramCellY(6)));
    EXPECT_EQ(m_Hud.pops, 1) << "solved again, but completed only once";
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_TRUE(m_Hud.modes.empty());
}
TEST_F(Nonogram, LeavingInTheFrameItIsSolvedGivesTheModeBackOnlyOnce)
{
    Start("MG_Japan", NonogramScene());
    ASSERT_TRUE(PlayNonogram(*this));
    EXPECT_EQ(m_Hud.pops, 1);
    Show("hall"); // before the block has finished the completion off
    EXPECT_EQ(m_Hud.pops, 1) << "a completed puzzle is not deactivated";
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    // The completion is still carried out with the hall showing: the prize appears although the
    // player has left the puzzle's scene.
    Step();
    EXPECT_TRUE(PrizeShown());
    // Coming back must not push a mode, because nothing would be left to pop it again.
    Show("puzzle");
    EXPECT_TRUE(m_Hud.modes.empty()) << "nothing left to activate";
}
} // namespace
} // namespace hx::game::test

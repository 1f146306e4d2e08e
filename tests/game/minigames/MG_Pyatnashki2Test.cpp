// The row and column drag played through the manager: which line a drag turns and which way, the
// 400 ms slide, the armed press that outlives its release, that a scene placing its tiles where
// they belong is solved once they stand there, and that without such places nothing completes it.

#include "game/minigames/MG_Pyatnashki2.h"

#include "qe/SceneObject.h"
#include "tests/game/minigames/PuzzleScenes.h"

namespace hx::game::test
{
namespace
{
// Board reads the puzzle's own idea of which tile is in a cell, and AllOnTheirCells reads where
// those tiles really stand. A test that checks both catches a turn that changes one without the
// other.
class RowDrag : public MinigameWorld
{
public:
    CMG_Pyatnashki2& Puzzle()
    {
        auto* puzzle = Get<CMG_Pyatnashki2>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Row by row, the home ("row column") of the tile standing in each cell.
    std::string Board()
    {
        // The leading letter of the id is dropped, so "t10" shows as "10". A cell without a tile
        // gives "--", which keeps the string the same length and lets a failed comparison still be
        // read cell by cell.
        std::string board;
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                const qe::CSceneObject* tile = Puzzle().GetTile(column, row);
                board += tile != nullptr ? std::string(tile->GetId().View().substr(1)) : "--";
                board += column < 2 ? " " : "";
            }
            board += row < 2 ? "|" : "";
        }
        return board;
    }
    // Compares exactly, with no tolerance, so a slide has to end on the cell's own coordinates and
    // not merely near them. It needs a full board, because the tile is used without a null check.
    bool AllOnTheirCells()
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                const hx::FloatPoint at = Puzzle().GetTile(column, row)->GetPosition();
                if (at.x != CMG_Pyatnashki2::CellX(column) || at.y != CMG_Pyatnashki2::CellY(row))
                    return false;
            }
        return true;
    }
    // A press on the tile of the cell and a drag of (dx, dy) from its centre.
    bool DragTile(int column, int row, int dx, int dy)
    {
        const float x = CMG_Pyatnashki2::CellX(column);
        const float y = CMG_Pyatnashki2::CellY(row);
        return Drag(x, y, x + float(dx), y + float(dy), 1);
    }
};

constexpr const char* kHome = "00 01 02|10 11 12|20 21 22";

TEST_F(RowDrag, ADragTurnsTheTilesLineOneCellItsWay)
{
    // The longer of dx and dy picks row or column, and its sign picks the way. {1, 1, -6, 2} is
    // mostly horizontal, so row 1 goes left: 10 11 12 becomes 11 12 10, with the tile pushed off
    // one end coming in at the other.
    struct Case
    {
        int column, row, dx, dy;
        const char* board;
    } const cases[] = {
        {0, 0, 6, 0, "02 00 01|10 11 12|20 21 22"},  // row 0 right
        {1, 1, -6, 2, "00 01 02|11 12 10|20 21 22"}, // row 1 left
        {2, 0, 1, 6, "00 01 22|10 11 02|20 21 12"},  // column 2 down
        {0, 2, 0, -6, "10 01 02|20 11 12|00 21 22"}, // column 0 up
        {1, 0, 6, 6, "00 21 02|10 01 12|20 11 22"},  // a tie counts as vertical: column 1 down
        {1, 0, -7, 7, "00 21 02|10 01 12|20 11 22"}, {2, 2, 5, -5, kHome}, // within 5 units: nothing yet
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.board);
        Start("MG_Pyatnashki2", RowDragScene());
        ASSERT_EQ(Board(), kHome);
        // True is expected for the last case too: the press on the tile is taken even though the
        // drag is too short to turn anything.
        EXPECT_TRUE(DragTile(c.column, c.row, c.dx, c.dy));
        // One 16 ms frame more than the slide lasts, so the line has landed before the board is
        // read.
        Wait(CMG_Pyatnashki2::kSlideMs + 16);
        EXPECT_EQ(Board(), c.board);
        EXPECT_TRUE(AllOnTheirCells());
        // Each case gets a fresh world. The test framework calls TearDown again after the body, so
        // it has to stand a second call with nothing started in between.
        TearDown();
    }
}

TEST_F(RowDrag, TheSlideMovesTheWholeLineAndRefusesPresses)
{
    Start("MG_Pyatnashki2", RowDragScene());
    ASSERT_TRUE(DragTile(0, 1, 20, 0));
    Step(200);
    // 200 ms is half of the slide, and the tile leaving at the right has gone on past column 2. It
    // is put at the other end only when the slide is over, as the checks on t12 further down show.
    EXPECT_FLOAT_EQ(Object("t10")->GetPosition().x, CMG_Pyatnashki2::CellX(0) + 80.0f);
    EXPECT_FLOAT_EQ(Object("t12")->GetPosition().x, CMG_Pyatnashki2::CellX(2) + 80.0f)
        << "off the board's edge";
    EXPECT_FLOAT_EQ(Object("t00")->GetPosition().x, CMG_Pyatnashki2::CellX(0)) << "other rows stay";
    EXPECT_TRUE(Puzzle().IsSliding());
    // This cell is in row 0, which is not moving: a slide locks the whole board, not just the line
    // that turns.
    EXPECT_FALSE(Click(CMG_Pyatnashki2::CellX(1), CMG_Pyatnashki2::CellY(0))) << "refused while it slides";
    // 200 + 250 ms overshoots the 400 ms slide. The extra 50 ms must not carry the tiles further,
    // which is why the positions below are compared exactly.
    Step(250);
    EXPECT_FALSE(Puzzle().IsSliding());
    EXPECT_EQ(Board(), "00 01 02|12 10 11|20 21 22");
    EXPECT_EQ(Object("t12")->GetPosition().x, CMG_Pyatnashki2::CellX(0)) << "come round to the other end";
    EXPECT_EQ(Object("t12")->GetPosition().y, CMG_Pyatnashki2::CellY(1));
}

TEST_F(RowDrag, AReleasedPressStaysArmedForTheNextMove)
{
    Start("MG_Pyatnashki2", RowDragScene());
    // Press and release on one point give no direction, so nothing turns yet, but the press is
    // remembered.
    EXPECT_TRUE(Click(CMG_Pyatnashki2::CellX(1), CMG_Pyatnashki2::CellY(2)));
    EXPECT_FALSE(Down(int(CMG_Pyatnashki2::CellX(1)), int(CMG_Pyatnashki2::CellY(2))))
        << "still armed: a second press is refused";
    // Time alone neither turns a line nor disarms the press.
    Wait(1000);
    EXPECT_EQ(Board(), kHome);
    // 30 units up is beyond the 5 unit threshold, so column 1 goes from 01 11 21 to 11 21 01.
    EXPECT_TRUE(Move(int(CMG_Pyatnashki2::CellX(1)), int(CMG_Pyatnashki2::CellY(2)) - 30))
        << "the button is up, and the move still turns column 1";
    Wait(CMG_Pyatnashki2::kSlideMs + 16);
    EXPECT_EQ(Board(), "00 11 02|10 21 12|20 01 22");
    EXPECT_FALSE(Move(0, 0)) << "disarmed at the slide's end";
    EXPECT_FALSE(Click(20, 20)) << "off every tile";
}

TEST_F(RowDrag, ScrambledAndPlayedBackHomeItStillDoesNotComplete)
{
    Start("MG_Pyatnashki2", RowDragScene());
    // The player's way: three turns, then each undone; the picture is whole again.
    const int moves[][4] = {{0, 0, 30, 0}, {2, 1, 0, 30}, {1, 2, -30, 0}};
    for (const auto& m : moves)
    {
        ASSERT_TRUE(DragTile(m[0], m[1], m[2], m[3]));
        Wait(CMG_Pyatnashki2::kSlideMs + 16);
    }
    // Guards the rest of the test: if the three turns did nothing, undoing them would prove
    // nothing.
    EXPECT_NE(Board(), kHome);
    // The turns are undone last first, because row 0 and row 2 each share a cell with column 2 and
    // crossing turns do not commute. The same cell can be pressed again, as it names the line and
    // not a particular tile.
    for (int i = 2; i >= 0; --i)
    {
        ASSERT_TRUE(DragTile(moves[i][0], moves[i][1], -moves[i][2], -moves[i][3]));
        Wait(CMG_Pyatnashki2::kSlideMs + 16);
    }
    EXPECT_EQ(Board(), kHome);
    // Leaves time for a late completion to show itself before its absence is checked.
    Wait(1000);
    EXPECT_FALSE(PrizeShown()) << "no arrangement completes it";
    EXPECT_EQ(Puzzle().GetHintObject(""), Object("tf"));
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
}

TEST_F(RowDrag, TilesPlacedWhereTheyBelongCompleteItOnceTheyStandThere)
{
    Start("MG_Pyatnashki2", PlacedRowDragScene());
    ASSERT_TRUE(Puzzle().HasGoal());
    EXPECT_EQ(Board(), kHome) << "the names give the start cells";
    EXPECT_TRUE(AllOnTheirCells());
    EXPECT_EQ(Puzzle().GetGoalTile(0, 0), Object("t11")) << "placed on cell (0, 0)";
    // From the start, row 2 right gives 22 20 21, column 1 up then gives 11 20 01, and row 0, now
    // 00 11 02, goes left to 11 02 00. That puts t11 on cell (0, 0), as the goal asks.
    const int moves[][4] = {{0, 2, 30, 0}, {1, 0, 0, -30}, {0, 0, -30, 0}};
    for (const auto& m : moves)
    {
        // Checked before each turn, so neither the start nor the two boards on the way may count
        // as solved.
        EXPECT_FALSE(PrizeShown());
        ASSERT_TRUE(DragTile(m[0], m[1], m[2], m[3]));
        Wait(CMG_Pyatnashki2::kSlideMs + 16);
    }
    EXPECT_TRUE(PrizeShown()) << "the last turn put every tile on its own cell";
    EXPECT_TRUE(m_Hud.modes.empty()) << "the mode is popped once";
}

TEST_F(RowDrag, PlacesThatAreTheStartOrShareACellGiveNoSolvedArrangement)
{
    const std::string scenes[] = {PlacedRowDragScene(true), RowDragScene()};
    for (const std::string& scene : scenes)
    {
        Start("MG_Pyatnashki2", scene);
        EXPECT_FALSE(Puzzle().HasGoal());
        // A tile does stand on (1, 1), but without a goal the answer is null whatever the cell.
        EXPECT_EQ(Puzzle().GetGoalTile(1, 1), nullptr);
    }
}

TEST_F(RowDrag, AtAHarderDifficultyTheSkipIsTheWayOn)
{
    // Has to be set before Start, since the skip is expected to be showing as soon as Start
    // returns.
    m_Hud.difficulty = 2;
    Start("MG_Pyatnashki2", RowDragScene());
    EXPECT_TRUE(m_Hud.skipShown);
    EXPECT_EQ(m_Hud.panel.GetMinigame(), &Puzzle());
    // A full minute and one 16 ms frame, after which the skip must accept the press.
    Wait(60016);
    ASSERT_TRUE(m_Hud.PressSkip());
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_TRUE(m_Hud.modes.empty());
}
} // namespace
} // namespace hx::game::test

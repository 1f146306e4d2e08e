// The matching halves played through the manager: the columns laid out from the scene, selecting
// and swapping halves within one door, the doors closing and opening in 250 ms with the OK marks
// of the matching rows, the ten matching rows finishing it with the doors closed, and right halves
// the scene puts off their rows.

#include "game/minigames/MG_Instr.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/MatchingHalvesSolver.h"

namespace hx::game::test
{
namespace
{
using namespace halves;

// Fixture for the two columns of halves. Door 0 is the left one and door 1 the right, as
// GetSelectedDoor() numbers them. The left column holds value r in row r, so the puzzle is solved
// when the right one reads 0 to 9 from the top.
class MatchingHalves : public MinigameWorld
{
public:
    CMG_Instr& Puzzle()
    {
        auto* puzzle = Get<CMG_Instr>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The right column from top to bottom, as an array that can be compared with kRightStart in
    // one check.
    std::array<int, 10> RightValues()
    {
        std::array<int, 10> values{};
        for (std::size_t r = 0; r < 10; ++r)
            values[r] = Puzzle().GetRight().rows[r].value;
        return values;
    }
    FloatPoint At(const qe::CSceneObject* object) { return object->GetPosition(); }
    // Counts over both doors, so one matching row adds 2 and a solved board gives 20.
    int ShownOks()
    {
        int shown = 0;
        for (const auto* door : {&Puzzle().GetLeft(), &Puzzle().GetRight()})
            for (const auto& row : door->rows)
                shown += kit::IsHidden(row.ok) ? 0 : 1;
        return shown;
    }
};

TEST_F(MatchingHalves, TheColumnsAreLaidOutFromTheScene)
{
    Start("MG_Instr", MatchingHalvesScene());
    EXPECT_TRUE(Boxes().empty());
    const CMG_Instr& puzzle = Puzzle();
    for (int r = 0; r < 10; ++r)
    {
        SCOPED_TRACE(r);
        const auto& left = puzzle.GetLeft().rows[std::size_t(r)];
        const auto& right = puzzle.GetRight().rows[std::size_t(r)];
        // The left column is the fixed reference: its values are already in order, and the right
        // one starts in the mixed order of kRightStart.
        EXPECT_EQ(left.value, r);
        EXPECT_EQ(At(left.half).x, kLeftHalfX) << "door centre + 80 - 30 - 11";
        EXPECT_EQ(At(left.half).y, RowY(r));
        EXPECT_EQ(right.value, kRightStart[std::size_t(r)]);
        EXPECT_EQ(At(right.half).x, kRightHalfX);
        for (const auto* mark : {left.ok, left.select, right.ok, right.select})
            EXPECT_TRUE(kit::IsHidden(mark));
    }
}

TEST_F(MatchingHalves, RightHalvesOffTheirRowsKeepOneHalfInEveryRow)
{
    struct Case
    {
        const char* what;
        float y[10];
        // Entry k of y is where the scene puts half k; entry r of rows is the half expected in row
        // r. The rows stand 45 px apart, from 220 to 625.
        int rows[10]; // the value in each row afterwards
    } const cases[] = {
        {"a pixel below and above",
         {221, 264, 310, 355, 400, 445, 490, 535, 580, 626},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"below the last row and above the first",
         {220, 265, 310, 355, 400, 445, 490, 535, 900, 0},
         {0, 1, 2, 3, 4, 5, 6, 7, 9, 8}},
        {"two on one row",
         {220, 220, 310, 355, 400, 445, 490, 535, 580, 625},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Instr", MatchingHalvesScene([&](int k) { return c.y[k]; }));
        for (int r = 0; r < 10; ++r)
        {
            EXPECT_EQ(RightValues()[std::size_t(r)], c.rows[r]) << r;
            // Whatever the scene says, the half ends exactly on its row's height, so the pixel of
            // error in the first case is gone.
            EXPECT_EQ(At(Puzzle().GetRight().rows[std::size_t(r)].half).y, RowY(r));
        }
        TearDown();
    }
}

TEST_F(MatchingHalves, TwoHalvesOfOneDoorSwapWithTheirMarks)
{
    Start("MG_Instr", MatchingHalvesScene());
    const CMG_Instr& puzzle = Puzzle();
    // The pointers are kept from before the swap, to follow these very objects to their new row.
    const auto* half2 = puzzle.GetRight().rows[2].half;
    const auto* select2 = puzzle.GetRight().rows[2].select;
    const auto* ok2 = puzzle.GetRight().rows[2].ok;
    ASSERT_TRUE(Click(kRightHalfX, RowY(2)));
    EXPECT_EQ(puzzle.GetSelectedDoor(), 1);
    EXPECT_EQ(puzzle.GetSelectedRow(), 2);
    EXPECT_FALSE(kit::IsHidden(select2));
    EXPECT_EQ(At(select2).y, RowY(2));
    ASSERT_TRUE(Click(kRightHalfX, RowY(7)));
    EXPECT_TRUE(kit::IsHidden(select2));
    EXPECT_EQ(puzzle.GetSelectedRow(), -1);
    const auto& row7 = puzzle.GetRight().rows[7];
    // A swap exchanges the half, both marks and the value between the rows, while y stays with the
    // row. Row 2 held value 0 and row 7 value 2; afterwards it is the other way round, and each
    // half has been moved to the height of its new row.
    EXPECT_EQ(row7.half, half2);
    EXPECT_EQ(row7.select, select2);
    EXPECT_EQ(row7.ok, ok2);
    EXPECT_EQ(row7.value, 0);
    EXPECT_EQ(row7.y, RowY(7));
    EXPECT_EQ(At(half2).y, RowY(7));
    EXPECT_EQ(puzzle.GetRight().rows[2].value, 2);
    EXPECT_EQ(At(puzzle.GetRight().rows[2].half).y, RowY(2));
}

TEST_F(MatchingHalves, AClickOnTheOtherDoorOrOnTheSelectedHalfOnlyClearsTheSelection)
{
    struct Case
    {
        const char* what;
        float x, y;
    } const cases[] = {
        {"the other door's half", kLeftHalfX, RowY(4)},
        {"the selected half", kRightHalfX, RowY(3)},
        {"nothing", 640, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Instr", MatchingHalvesScene());
        ASSERT_TRUE(Click(kRightHalfX, RowY(3)));
        // Click() reports false although the selection goes away: such a click clears it but is
        // not counted as taken. The order of the halves has to stay as it was.
        EXPECT_FALSE(Click(c.x, c.y));
        EXPECT_EQ(Puzzle().GetSelectedDoor(), -1);
        EXPECT_TRUE(kit::IsHidden(Puzzle().GetRight().rows[3].select));
        EXPECT_EQ(RightValues(), kRightStart);
        TearDown();
    }
}

TEST_F(MatchingHalves, ClosingMarksTheMatchingRowsAndOpeningTakesTheMarksAway)
{
    Start("MG_Instr", MatchingHalvesScene());
    // A half is selected first, so that the closing click has a selection to clear.
    ASSERT_TRUE(Click(kRightHalfX, RowY(5)));
    ASSERT_TRUE(Click(kMoveX, kMoveY)) << "the move area clears the selection and closes";
    EXPECT_TRUE(kit::IsHidden(Puzzle().GetRight().rows[5].select));
    EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"minigame_parcel_select"}));
    EXPECT_FALSE(kit::IsHidden(Object("Texture_Key")));
    // The doors move 0.268 px per millisecond, 67 px in 250 ms. After 128 ms that is 34.3 px, and
    // the halves travel with their door.
    Wait(128);
    EXPECT_FLOAT_EQ(At(Object("Texture_DverkaLeft")).x, kLeftDoorX + 0.268f * 128);
    EXPECT_FLOAT_EQ(At(Puzzle().GetRight().rows[0].half).x, kRightHalfX - 0.268f * 128);
    EXPECT_EQ(ShownOks(), 0) << "marks only at the end";
    // The click is aimed 34 px to the left, where the half has got to by now, so it is refused
    // because of the movement and not for missing the half.
    EXPECT_FALSE(Click(kRightHalfX - 34, RowY(1))) << "no swaps while the doors move";
    EXPECT_FALSE(Click(kMoveX, kMoveY));
    // 256 ms in all. At full speed that would be 68.6 px, but the door stops at exactly 67, so the
    // last frame's excess is cut off.
    Wait(128);
    EXPECT_EQ(Puzzle().GetState(), CMG_Instr::State::kClosed);
    EXPECT_EQ(At(Object("Texture_DverkaRight")).x, kRightDoorX - 67);
    EXPECT_TRUE(kit::IsHidden(Object("Texture_Key")));
    // Row 5 holds half 5 from the start: the only match.
    EXPECT_EQ(ShownOks(), 2);
    const auto& row5 = Puzzle().GetRight().rows[5];
    EXPECT_FALSE(kit::IsHidden(row5.ok));
    EXPECT_EQ(At(row5.ok).x, kRightHalfX - 67);
    EXPECT_EQ(At(row5.ok).y, RowY(5));

    // The clicks again follow the halves, 67 px inward on each side, so it is the closed state
    // that turns them down.
    EXPECT_FALSE(Click(kRightHalfX - 67, RowY(2))) << "closed: only the move area";
    EXPECT_FALSE(Click(kLeftHalfX + 67, RowY(2)));
    ASSERT_TRUE(Click(kMoveX, kMoveY));
    // The marks go with the click itself, before the doors have moved, whereas on closing they
    // come at the end.
    EXPECT_EQ(ShownOks(), 0);
    Wait(256);
    EXPECT_EQ(Puzzle().GetState(), CMG_Instr::State::kOpen);
    // Compared exactly: opening returns to the starting position, and no rounding is left over
    // from the way there and back.
    EXPECT_EQ(At(Object("Texture_DverkaLeft")).x, kLeftDoorX);
    EXPECT_EQ(At(Puzzle().GetLeft().rows[9].half).x, kLeftHalfX);
    EXPECT_TRUE(Click(kRightHalfX, RowY(1))) << "open again: halves can be picked";
}

TEST_F(MatchingHalves, TheSolverSortsTheColumnAndTheClosedDoorsFinishItOnce)
{
    Start("MG_Instr", MatchingHalvesScene());
    CMG_Instr* puzzle = Get<CMG_Instr>();
    // A copy of the right column, kept in step with the swaps made in the puzzle. For each row r
    // the loop finds half r further down and swaps it up; a half already in its row is not found
    // below and needs no clicks. Rows above r are never touched again.
    std::array<int, 10> rows = kRightStart;
    for (int r = 0; r < 10; ++r)
        for (int j = r + 1; j < 10; ++j)
            if (rows[std::size_t(j)] == r)
            {
                SwapRightHalves(*this, r, j);
                std::swap(rows[std::size_t(r)], rows[std::size_t(j)]);
            }
    Click(kMoveX, kMoveY);
    // 240 ms is 15 frames, 10 ms short of closed. The Step() below passes 250 ms, which shows that
    // the order of the halves alone does not solve it: the doors must have shut.
    Wait(240);
    EXPECT_FALSE(puzzle->IsSolved());
    Step();
    ASSERT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(puzzle->GetState(), CMG_Instr::State::kClosed) << "the doors stay closed";
    EXPECT_EQ(ShownOks(), 20);
    EXPECT_FALSE(Click(kMoveX, kMoveY)) << "solved: the doors do not open again";
    // Leaving after the solution must not give the mode back a second time. From here on the test
    // uses the HUD and the scene, no longer the puzzle pointer taken at the start.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(MatchingHalves, TheSolverPlaysItFromTheStart)
{
    Start("MG_Instr", MatchingHalvesScene());
    // Runs the shared solver from its header, not the loop above, so the sequence offered to other
    // tests is covered too.
    PlayMatchingHalves(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_TRUE(Boxes().empty());
}
} // namespace
} // namespace hx::game::test

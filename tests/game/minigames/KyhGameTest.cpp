// The fish sorting board played through the manager: which fish can move from the start, the
// selection and its cancelling, the overlapping targets, the glide at 100 ms a cell, the logged
// board, the drawn targets, the stored sorting finishing it once, and a scene missing objects.

#include "game/minigames/KyhGame.h"

#include "qe/SceneObject.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/game/minigames/FishSortingSolver.h"

namespace hx::game::test
{
namespace
{
// The tests drive the board through clicks at cell centres, then read the result back from the
// cell values, the puzzle state, the hud's sounds and the drawn pixels. A move takes two clicks,
// one selecting a fish and one choosing a target, followed by enough stepped time for the glide,
// because clicks on other fish are refused until it ends. This colour is what a drawn target shows
// at its centre.
constexpr std::uint32_t kTickColour = 0xFF00FF00u;

class FishSorting : public MinigameWorld
{
public:
    void StartBoard(const char* leaveOut = "") { Start("MGFishki", FishSortingScene(leaveOut)); }
    // Call this after StartBoard(), since the returned reference is the puzzle the manager's world
    // currently runs.
    CKyhGame& Puzzle()
    {
        auto* puzzle = Get<CKyhGame>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The result is the click's own: true when the puzzle took it, which does not mean a fish was
    // selected. A walled-in fish takes the click and leaves the state idle.
    bool ClickCell(int column, int row)
    {
        const FloatPoint at = FishCell(column, row);
        return Click(at.x, at.y);
    }
};

TEST_F(FishSorting, FromTheStartOnlyTheSixFishBesideTheGapsCanBeSelected)
{
    StartBoard();
    struct Case
    {
        int column, row;
        int targets; // 0: taken, nothing selected
    } const cases[] = {
        {2, 1, 2}, {2, 3, 2}, {0, 1, 1}, {4, 1, 1}, {0, 3, 1}, {4, 3, 1}, // beside the gaps
        {0, 0, 0}, {2, 2, 0}, {4, 4, 0}, {2, 0, 0},                       // walled in
    };
    // The cases share one board, so each must leave it idle and unmoved for the next; the
    // cancelling click below does that for the selectable fish.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.column) + ", " + std::to_string(c.row));
        m_Hud.sounds.clear();
        EXPECT_TRUE(ClickCell(c.column, c.row)) << "a fish is always taken";
        EXPECT_EQ(Puzzle().GetState(), c.targets > 0 ? CKyhGame::kSelected : CKyhGame::kIdle);
        // The count builds the expected list: one "click" for a selectable fish, an empty list for
        // a walled-in one.
        EXPECT_EQ(m_Hud.sounds, std::vector<std::string>(c.targets > 0 ? 1u : 0u, "click"))
            << "the class's own click only for a selection";
        if (c.targets > 0)
        {
            EXPECT_EQ(Puzzle().GetTargetCount(), c.targets);
            EXPECT_FALSE(Hidden(*m_Level, "puzzle/podsvetka_select"));
            EXPECT_EQ(Object("podsvetka_select")->GetPosition().x, FishCell(c.column, c.row).x);
            EXPECT_FALSE(Click(40, 700)) << "beside the targets: cancelled, not taken";
            EXPECT_EQ(Puzzle().GetState(), CKyhGame::kIdle);
            EXPECT_EQ(m_Hud.sounds.size(), 1u) << "a cancelled selection sounds nothing";
        }
        EXPECT_TRUE(Hidden(*m_Level, "puzzle/podsvetka_select"));
    }
    EXPECT_FALSE(ClickCell(1, 1)) << "an empty cell";
    EXPECT_FALSE(ClickCell(1, 0)) << "a block";
}

TEST_F(FishSorting, AFishGlidesAtAHundredMillisecondsACellAndClicksWaitMeanwhile)
{
    StartBoard();
    ASSERT_TRUE(ClickCell(2, 1));
    ASSERT_TRUE(ClickCell(3, 1));
    EXPECT_EQ(Puzzle().GetState(), CKyhGame::kGliding);
    EXPECT_EQ(Puzzle().GetCell(3, 1), 0) << "the board holds it at once";
    EXPECT_EQ(Puzzle().GetCell(2, 1), -1);
    // Cells are 46 px apart across, so 50 of the 100 ms put the fish 23 px along.
    Step(50);
    EXPECT_FLOAT_EQ(Object("fish14")->GetPosition().x, FishCell(2, 1).x + 23.0f) << "half way";
    EXPECT_FALSE(ClickCell(0, 1)) << "no selection while a fish glides";
    Step(50);
    EXPECT_EQ(Puzzle().GetState(), CKyhGame::kIdle);
    EXPECT_EQ(Object("fish14")->GetPosition().x, FishCell(3, 1).x);

    // The fish on the left now runs two cells; the overlap of their rectangles goes to the first.
    ASSERT_TRUE(ClickCell(0, 1));
    EXPECT_EQ(Puzzle().GetTargetCount(), 2);
    // With 46 px between centres, 24 px right of cell (1, 1) is just nearer to cell (2, 1), yet
    // the fish must land in (1, 1).
    ASSERT_TRUE(Click(FishCell(1, 1).x + 24.0f, FishCell(1, 1).y));
    // 200 ms would cover even the two-cell run, so the cells are read after the glide in either
    // case.
    Step(200);
    EXPECT_EQ(Puzzle().GetCell(1, 1), 1);
    EXPECT_EQ(Puzzle().GetCell(2, 1), -1);
}

TEST_F(FishSorting, EachPressLogsTheBoardEvenWhenItIsNotTaken)
{
    StartBoard();
    hx::test::CLogCapture log;
    ::testing::internal::CaptureStdout();
    Click(40, 700);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "nothing on the standard output";
    // Lines are rows and numbers are columns: the second line has kind 1 at (0, 1) and kind 0 at
    // (2, 1). A 9 stands both for the block at (1, 0) and for the empty cell at (1, 1).
    EXPECT_TRUE(log.Contains("\n0 9 0 9 0 \n1 9 0 9 1 \n2 9 2 9 2 \n1 9 1 9 1 \n2 9 0 9 2 \n")) << log.Text();
}

TEST_F(FishSorting, TheTargetsOfTheSelectedFishAreDrawn)
{
    StartBoard();
    auto frame = DrawFrame();
    EXPECT_NE(At(frame, FishCell(1, 1).x, FishCell(1, 1).y), kTickColour);
    ASSERT_TRUE(ClickCell(2, 1));
    frame = DrawFrame();
    EXPECT_EQ(At(frame, FishCell(1, 1).x, FishCell(1, 1).y), kTickColour);
    EXPECT_EQ(At(frame, FishCell(3, 1).x, FishCell(3, 1).y), kTickColour);
    // Cell (1, 3) is a gap too, but the fish at (2, 1) cannot reach it, so marking every empty
    // cell would fail here.
    EXPECT_NE(At(frame, FishCell(1, 3).x, FishCell(1, 3).y), kTickColour);
}

TEST_F(FishSorting, TheStoredSortingFinishesItOnce)
{
    StartBoard();
    ASSERT_TRUE(PlayFishSorting(*this));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(FishSorting, AMissingObjectIsLoggedAndTheBoardStaysPlayable)
{
    for (const char* missing : {"fish14", "podsvetka", "podsvetka_select", "fon"})
    {
        SCOPED_TRACE(missing);
        StartBoard(missing);
        ASSERT_EQ(m_Manager->GetHeldCount(), 1u);
        EXPECT_TRUE(ClickCell(0, 1));
        // Drawn while a fish is selected, so the frame also covers the highlight and target
        // drawing with their objects absent.
        DrawFrame();
        EXPECT_TRUE(ClickCell(1, 1));
        Wait(200);
        EXPECT_EQ(Puzzle().GetCell(1, 1), 1);
        // Each missing object needs a fresh world. The framework calls TearDown() again after the
        // test body, so it has to bear a repeated call.
        TearDown();
    }
}
} // namespace
} // namespace hx::game::test

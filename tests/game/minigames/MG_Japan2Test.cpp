// The toggle picture played through the manager: the grid taken from "tk" and "block", the
// clickable band 30 px above them, the clue marks, the drawing (only with the zoom settled), the
// pattern finishing it once, and geometry that leaves no room for cells.

#include "game/minigames/MG_Japan2.h"

#include "tests/game/minigames/TogglePictureSolver.h"

namespace hx::game::test
{
namespace
{
// Opaque blue and opaque green, the colours in which a filled cell and a lit clue mark show up in
// a drawn frame.
constexpr std::uint32_t kBlockColour = 0xFF0000FFu;
constexpr std::uint32_t kTickColour = 0xFF00FF00u;

class TogglePicture : public MinigameWorld
{
public:
    CMG_Japan2& Puzzle()
    {
        auto* puzzle = Get<CMG_Japan2>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The lit marks in ascending order, so a test can compare the whole set and notice a mark that
    // should be out.
    std::vector<int> LitMarks()
    {
        std::vector<int> lit;
        for (int mark = 0; mark < CMG_Japan2::kMarkCount; ++mark)
            if (Puzzle().IsMarkLit(mark))
                lit.push_back(mark);
        return lit;
    }
};

TEST_F(TogglePicture, ClicksAreTakenInTheBandFromThirtyPixelsAboveTheGrid)
{
    struct Case
    {
        float x, y;
        bool taken;
        // The cell a taken click fills. For refused clicks it is 0, 0, which must then still be
        // empty.
        int column, row;
    } const cases[] = {
        {500, 250, false, 0, 0},                         // on the origin's column
        {499, 250, false, 0, 0}, {501, 181, true, 0, 0}, // the band starts 30 px above "tk"
        {501, 180, false, 0, 0},                         // 30 px above: not taken
        {547, 227, true, 0, 0},  {548, 228, true, 1, 1},
        {739, 419, true, 4, 4},  {740, 300, false, 0, 0}, // a sixth column
        {600, 420, false, 0, 0},                          // a sixth row
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Start("MG_Japan2", TogglePictureScene());
        EXPECT_EQ(Click(c.x, c.y), c.taken);
        EXPECT_EQ(Puzzle().IsFilled(c.column, c.row), c.taken);
        TearDown();
    }
}

TEST_F(TogglePicture, ALineThatIsRightLightsItsMarksAndOneWrongCellPutsThemOut)
{
    Start("MG_Japan2", TogglePictureScene());
    EXPECT_TRUE(LitMarks().empty());
    ASSERT_TRUE(Click(ToggleCellX(1), ToggleCellY(1)));
    ASSERT_TRUE(Click(ToggleCellX(3), ToggleCellY(1)));
    // Row 1 wants cells 1 and 3. The marks belong to the line as a whole: both light together, and
    // the extra cell 0 below puts both out, though the two right cells are still filled.
    EXPECT_EQ(LitMarks(), (std::vector<int>{7, 8})) << "row 1, two clue numbers";
    ASSERT_TRUE(Click(ToggleCellX(0), ToggleCellY(1)));
    EXPECT_TRUE(LitMarks().empty());
    // Row 1 of this column was filled by the first click, so clicking it again would empty it. The
    // wrong cell in row 1 stays and does not disturb column 1.
    for (int row : {0, 2, 3, 4})
        ASSERT_TRUE(Click(ToggleCellX(1), ToggleCellY(row)));
    EXPECT_EQ(LitMarks(), (std::vector<int>{1})) << "column 1 full";
}

TEST_F(TogglePicture, CellsAndMarksAreDrawnOnlyWhileTheZoomHasSettled)
{
    Start("MG_Japan2", TogglePictureScene());
    ASSERT_TRUE(Click(ToggleCellX(1), ToggleCellY(1)));
    ASSERT_TRUE(Click(ToggleCellX(3), ToggleCellY(1)));
    auto frame = DrawFrame();
    // One cell in from 500, 180 in both directions: 548, 228.
    const FloatRect cell = Puzzle().GetCellRect(1, 1);
    EXPECT_EQ(cell.x, 548.0f);
    EXPECT_EQ(cell.y, 228.0f);
    EXPECT_EQ(At(frame, cell.x + 1, cell.y + 1), kBlockColour);
    EXPECT_EQ(At(frame, cell.x + 39, cell.y + 39), kBlockColour);
    // 44 px in is still inside the 48 px cell but past the image, which covers the pixel at 39.
    // The image is not stretched to fill the cell.
    EXPECT_NE(At(frame, cell.x + 44, cell.y + 20), kBlockColour) << "drawn at the image's size, in its cell";
    EXPECT_EQ(At(frame, 409, 303), kTickColour) << "mark 7";
    EXPECT_EQ(At(frame, 435, 342), kTickColour) << "mark 8";
    EXPECT_NE(At(frame, 500, 140), kTickColour) << "mark 0 is out";

    // Nothing but the zoom flag changes between the two frames, so the cells stay filled and are
    // merely not drawn.
    m_Hud.zoomSettled = false;
    frame = DrawFrame();
    EXPECT_NE(At(frame, cell.x + 1, cell.y + 1), kBlockColour);
    EXPECT_NE(At(frame, 409, 303), kTickColour);
}

TEST_F(TogglePicture, ThePatternFinishesItOnceEvenWhenTheSceneChangesAtOnce)
{
    Start("MG_Japan2", TogglePictureScene());
    // Taken before the solver plays, and used only until the scene changes; after that the test
    // asks the manager and the HUD.
    CMG_Japan2& puzzle = Puzzle();
    ASSERT_TRUE(PlayTogglePicture(*this));
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetState(), CMG_Japan2::State::kFinished);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_FALSE(Click(ToggleCellX(0), ToggleCellY(0))) << "finished: no more clicks";
    EXPECT_TRUE(DrawFrame()[std::size_t(ToggleCellY(2)) * kDesignWidth + std::size_t(ToggleCellX(0))] !=
                kBlockColour)
        << "and nothing more drawn";
    Show("hall"); // the player leaves before the block has finished the completion off
    // The finish has already given the mode back, so leaving adds no second pop, and none reaches
    // an empty stack.
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(TogglePicture, GeometryWithNoRoomForCellsIgnoresClicks)
{
    Start("MG_Japan2", TogglePictureScene(520.0f, 480.0f));
    EXPECT_FALSE(Click(ToggleCellX(0), ToggleCellY(0)));
    // In the usual layout this point lies in cell 4, 4: 200 / 48 and 220 / 48 both round down to
    // 4. Here there is no cell to hit, and the puzzle stays held and unfinished.
    EXPECT_FALSE(Click(700, 400));
    EXPECT_EQ(m_Manager->GetHeldCount(), 1u);
}
} // namespace
} // namespace hx::game::test

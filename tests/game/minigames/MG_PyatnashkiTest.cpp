// The sliding tiles played through the minigame manager on a real level: the moves the board
// allows, a slide's timing, the tiles' real alpha for hits, and the whole board solved by a search.

#include "game/minigames/MG_Pyatnashki.h"

#include "qe/SceneObject.h"
#include "tests/game/minigames/PuzzleScenes.h"
#include "tests/game/minigames/SlidingTilesSolver.h"

namespace hx::game::test
{
namespace
{
class SlidingTiles : public MinigameWorld
{
public:
    CMG_Pyatnashki& Puzzle()
    {
        auto* puzzle = Get<CMG_Pyatnashki>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Nine characters, row by row: a tile's digit is its home row * 3 + home column, and the hole
    // is '.'. So p12 is 1 * 3 + 2 = 5, and a solved board has its digits in rising order.
    std::string Board() { return SlidingBoard(Puzzle()); }
};

TEST_F(SlidingTiles, StartsFromTheFixedLayoutWithEveryTileOnItsCell)
{
    Start("MG_Pyatnashki", SlidingTilesScene());
    EXPECT_EQ(Board(), "41230.657") << "p11 p01 p02 / p10 p00 hole / p20 p12 p21";
    // A tile's name is its home, not where it stands: p12 starts in column 1 of row 2, hence these
    // coordinates.
    const hx::FloatPoint at = Object("p12")->GetPosition();
    EXPECT_EQ(at.x, 647.25f);
    EXPECT_EQ(at.y, 494.25f);
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(m_Hud.title, 1580);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SlidingTiles, OnlyTilesBesideTheHoleMove)
{
    // The hole starts at column 2, row 1. p02 stands above it, so its click turns "412|30." into
    // "41.|302", while p12 in the middle of the bottom row touches the hole only by a corner.
    struct Case
    {
        const char* tile;
        int column, row;   // where it stands
        const char* board; // after the click and its slide
    } cases[] = {
        {"p02", 2, 0, "41.302657"}, // down
        {"p00", 1, 1, "4123.0657"}, // right
        {"p21", 2, 2, "41230765."}, // up
        {"p12", 1, 2, "41230.657"}, // no hole beside it: taken, nothing moves
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tile);
        Start("MG_Pyatnashki", SlidingTilesScene());
        // True even for p12: the result says that a tile took the click, not that it moved. Only
        // the board tells that.
        EXPECT_TRUE(Click(CMG_Pyatnashki::CellX(c.column), CMG_Pyatnashki::CellY(c.row)));
        Wait(CMG_Pyatnashki::kSlideMs + 16);
        EXPECT_EQ(Board(), c.board);
        EXPECT_FALSE(Puzzle().IsSliding());
        TearDown();
    }
}

TEST_F(SlidingTiles, AClickDuringASlideIsRefusedAndALongFrameEndsTheSlideOnTheCell)
{
    Start("MG_Pyatnashki", SlidingTilesScene());
    ASSERT_TRUE(Click(CMG_Pyatnashki::CellX(1), CMG_Pyatnashki::CellY(1))); // p00 right
    // Half of the 500 ms slide, so p00 is expected midway between the centres of columns 1 and 2.
    Step(250);
    EXPECT_NEAR(Object("p00")->GetPosition().x, (647.25f + 806.75f) / 2.0f, 0.01f) << "half way, linearly";
    // On a resting board a click on a tile that cannot move still returns true, so false here
    // comes from the slide in progress.
    EXPECT_FALSE(Click(CMG_Pyatnashki::CellX(2), CMG_Pyatnashki::CellY(0))) << "p02 waits for the slide";
    // 250 + 600 ms runs well past the end of the slide. The exact comparisons below show that the
    // tile stops on its cell and does not overshoot.
    Step(600);
    EXPECT_EQ(Object("p00")->GetPosition().x, 806.75f);
    EXPECT_EQ(Object("p00")->GetPosition().y, 334.75f);
    EXPECT_EQ(Board(), "4123.0657");
}

TEST_F(SlidingTiles, HitsFollowTheTilesOpaquePixels)
{
    Start("MG_Pyatnashki", SlidingTilesScene());
    // 79.5 is the distance from the tile's centre to its edge, so left is 647.25 - 79.5 = 567.75
    // and the clicks below are measured from p00's top left corner.
    const float left = CMG_Pyatnashki::CellX(1) - 79.5f;
    const float top = CMG_Pyatnashki::CellY(1) - 79.5f;
    EXPECT_FALSE(Click(left + 2, top + 2)) << "the tile's cut corner is clear";
    EXPECT_TRUE(Click(left + 30, top + 2));
    Wait(CMG_Pyatnashki::kSlideMs + 16);
    EXPECT_FALSE(Click(100, 100)) << "off the board";
    // The hole is now in the centre, below p01 and only diagonal to p11. A click near their common
    // edge therefore shows which of the two was hit: the board changes for p01 and stays for p11.
    ASSERT_EQ(Board(), "4123.0657") << "p01 could now move down";
    // The left tile's last opaque column: p11 is hit, not p01 beside it, so nothing moves.
    EXPECT_TRUE(Click(567.5f, CMG_Pyatnashki::CellY(0)));
    Wait(CMG_Pyatnashki::kSlideMs + 16);
    EXPECT_EQ(Board(), "4123.0657");
    EXPECT_TRUE(Click(568.0f, CMG_Pyatnashki::CellY(0)));
    Wait(CMG_Pyatnashki::kSlideMs + 16);
    EXPECT_EQ(Board(), "4.2310657") << "one pixel on, p01 slides down";
}

TEST_F(SlidingTiles, TheSolverFinishesItAndTheBlockCompletesOnce)
{
    Start("MG_Pyatnashki", SlidingTilesScene());
    const std::vector<int> clicks = SolveSlidingBoard(Board());
    ASSERT_EQ(clicks.size(), 15u) << "the shortest way home";
    // Taken after the start, so that only captures requested during play count towards the check
    // below.
    const int captures = m_Captures.requests;
    ASSERT_TRUE(PlaySlidingTiles(*this, clicks));
    Step();
    EXPECT_TRUE(PrizeShown()) << "the block's output ran";
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u) << "swept";
    EXPECT_GT(m_Captures.requests, captures);
    EXPECT_EQ(m_Hud.pops, 1) << "the mode is given back once";
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(Object("p21")->GetPosition().x, CMG_Pyatnashki::CellX(1));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SlidingTiles, OnceSolvedItOffersNoHintOrAnchor)
{
    Start("MG_Pyatnashki", SlidingTilesScene());
    // Kept for the whole test, but valid only until the sweep deletes the puzzle, so nothing may
    // read it after the last Step.
    CMG_Pyatnashki& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject("any"), Object("tf"));
    EXPECT_EQ(puzzle.GetAnchorObject(), Object("tf"));
    std::vector<int> clicks = SolveSlidingBoard(Board());
    const int last = clicks.back();
    // The last click is held back and made by hand, so the frame in which the puzzle becomes
    // solved can be caught before anything steps past it.
    clicks.pop_back();
    ASSERT_TRUE(PlaySlidingTiles(*this, clicks));
    // A click is a cell index counted row by row: 7 is column 7 % 3 = 1 and row 7 / 3 = 2.
    ASSERT_TRUE(Click(CMG_Pyatnashki::CellX(last % 3), CMG_Pyatnashki::CellY(last / 3)));
    // Read in the frame the last slide ends, before the next frame's sweep deletes it.
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 40));
    EXPECT_EQ(puzzle.GetHintObject("any"), nullptr);
    EXPECT_EQ(puzzle.GetAnchorObject(), nullptr);
    EXPECT_FALSE(PrizeShown()) << "the block finishes off the completion at the level's next tick";
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(SlidingTiles, AMissingTileIsReportedAndTheBoardStillPlays)
{
    // The scene is built without p11, whose start cell is the top left one.
    Start("MG_Pyatnashki", SlidingTilesScene("p11"));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_NE(boxes[0].text.find("p11"), std::string::npos);
    EXPECT_TRUE(Click(CMG_Pyatnashki::CellX(1), CMG_Pyatnashki::CellY(1))) << "p00 still slides";
    Wait(CMG_Pyatnashki::kSlideMs + 16);
    // Empty because p00 has slid out of it, not because of the missing tile, which belonged at (0,
    // 0).
    EXPECT_EQ(Puzzle().GetTile(1, 1), nullptr);
}
} // namespace
} // namespace hx::game::test

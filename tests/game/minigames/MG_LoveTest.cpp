// The falling triangle pieces on their real scene: the word-shaped board, the shapes as drawn and
// as they fill cells, the pixel probe that picks a cell's row, taking and throwing away pieces,
// which pieces come for how many free cells, the drift, and the whole board by the solver.

#include "game/minigames/MG_Love.h"

#include "tests/game/minigames/TriangleBoardScene.h"
#include "tests/game/minigames/TriangleBoardSolver.h"

#include <set>

namespace hx::game::test
{
namespace
{
// Plays a board of triangular cells with clicks, frames and drawn pixels, and also reaches into
// its piece table to lay shapes directly. TakeFalling goes the player's way: it waits for the
// falling piece and clicks its first triangle. Held instead prepares a table entry so that Place
// can be tried on a chosen cell at once. The number of free cells decides which pieces come, so
// tests that need small pieces first fill cells through Held. Tests that fill cells case by case
// start a fresh board each time.
constexpr std::uint32_t kTriangleColour = 0xFF00FFFFu; // "triangle"

class TriangleBoard : public MinigameWorld
{
public:
    void StartBoard() { Start("MG_Love", TriangleBoardScene()); }
    CMG_Love& Puzzle()
    {
        auto* puzzle = Get<CMG_Love>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    FloatPoint FallingAnchor()
    {
        CMG_Love::CBaseTriangle& piece = Puzzle().GetPiece(Puzzle().GetFallingPiece());
        std::size_t count = 0;
        // The first triangle drawn is the anchor. Some shapes have their reference point between
        // triangles, such as piece 4 with its first triangle 17.5 lower, so the offset must be
        // added to hit a pixel of the piece.
        const auto drawn = piece.GetDrawn(piece.fallingOrientation, count);
        return {piece.reference.x + drawn[0].offset.x, piece.reference.y + drawn[0].offset.y};
    }
    // Lets the falling piece come into view and takes it.
    bool TakeFalling()
    {
        // A piece starts at y -70 and drifts 16 * 0.047 = 0.752 a frame, so this takes about 173
        // frames when the anchor has no offset.
        StepUntil([&] { return FallingAnchor().y >= 60.0f; });
        const FloatPoint at = FallingAnchor();
        return Click(at.x, at.y);
    }
    // A piece of the table as if it were held with that orientation and colour 4.
    CMG_Love::CBaseTriangle& Held(int index, bool orientation)
    {
        // A reference into the puzzle's own table, so the values set here are the ones Place
        // reads. They also overwrite those of a piece really held under the same index.
        CMG_Love::CBaseTriangle& piece = Puzzle().GetPiece(index);
        piece.heldOrientation = orientation;
        piece.heldColour = 4;
        return piece;
    }
};

TEST_F(TriangleBoard, TheBoardHas155PlayableTrianglesInTheMaskShape)
{
    StartBoard();
    EXPECT_EQ(Puzzle().CountFree(), 155);
    EXPECT_EQ(Puzzle().GetCell(0, 0), CMG_Love::kFree);
    // A gap in the top row: the mask cuts holes inside the grid, so a column and row within range
    // need not be playable.
    EXPECT_EQ(Puzzle().GetCell(2, 0), CMG_Love::kOffBoard);
    EXPECT_EQ(Puzzle().GetCell(19, 0), CMG_Love::kOffBoard);
    EXPECT_EQ(Puzzle().GetCell(19, 7), CMG_Love::kFree);
    EXPECT_EQ(Puzzle().GetCell(20, 0), CMG_Love::kOffBoard) << "off the grid";
    EXPECT_FLOAT_EQ(CMG_Love::CellX(0, 0), 324.0f);
    // Two columns of 39.9 to the right, half a triangle left for the second band of rows, and half
    // a triangle right again because row 3 is a down-pointing one.
    EXPECT_FLOAT_EQ(CMG_Love::CellX(2, 3), 324.0f - 19.95f + 79.8f + 19.95f);
    // Rows share a height in pairs, an up-pointing and a down-pointing one, and the pairs are 35
    // apart: row 11 is in the sixth pair, 5 * 35 = 175 down.
    EXPECT_FLOAT_EQ(CMG_Love::CellY(11), 221.0f + 175.0f);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TriangleBoard, EachShapeIsDrawnAsItsTableShows)
{
    struct Case
    {
        int piece;
        bool orientation;
        std::vector<std::pair<FloatPoint, bool>> triangles; // offset, up-pointing
    };
    // Half the width of a triangle, the sideways distance between neighbours in one band.
    const float h = 19.95f;
    // Order matters, since the lists are compared index by index and the first entry is the
    // anchor. For pieces 8 and 12 the two orientations are the same shape turned half round: each
    // offset changes sign and each triangle points the other way.
    const Case cases[] = {
        {0, true, {{{0, 0}, true}}},
        {0, false, {{{0, 0}, false}}},
        {4, true, {{{0, 17.5f}, false}, {{0, -17.5f}, true}}},
        {8, true, {{{0, 0}, true}, {{h, 0}, false}, {{0, 35}, false}}},
        {8, false, {{{0, 0}, false}, {{-h, 0}, true}, {{0, -35}, true}}},
        {12, true, {{{0, 0}, true}, {{h, 0}, false}, {{-h, 0}, false}, {{0, 35}, false}}},
        {12, false, {{{0, 0}, false}, {{-h, 0}, true}, {{h, 0}, true}, {{0, -35}, true}}},
        {16,
         false,
         {{{0, 17.5f}, true},
          {{h, 17.5f}, false},
          {{-h, 17.5f}, false},
          {{h, -17.5f}, true},
          {{-h, -17.5f}, true},
          {{0, -17.5f}, false}}},
    };
    StartBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.piece) + (c.orientation ? " 1" : " 0"));
        std::size_t count = 0;
        const auto drawn = Puzzle().GetPiece(c.piece).GetDrawn(c.orientation, count);
        // Stops the test on a wrong count, because the loop below would otherwise read past the
        // shorter list.
        ASSERT_EQ(count, c.triangles.size());
        for (std::size_t i = 0; i < count; ++i)
        {
            EXPECT_NEAR(drawn[i].offset.x, c.triangles[i].first.x, 1e-3) << i;
            EXPECT_NEAR(drawn[i].offset.y, c.triangles[i].first.y, 1e-3) << i;
            EXPECT_EQ(drawn[i].up, c.triangles[i].second) << i;
        }
    }
}

TEST_F(TriangleBoard, APieceLiesDownOnlyWhereItsRowSuitsItAndEveryCellIsFree)
{
    // Even rows hold up-pointing cells and odd rows down-pointing ones. Piece 8 laid at (0, 2)
    // takes (0, 3) to its right and (0, 5) straight below: the lower band starts half a triangle
    // further left, so the column number stays 0.
    struct Case
    {
        int piece;
        bool orientation;
        int column, row;
        std::vector<std::pair<int, int>> fills; // empty: refused
    } const cases[] = {
        {0, true, 1, 2, {{1, 2}}},
        {0, true, 1, 3, {}}, // an up-pointing piece on a down-pointing cell
        {0, false, 1, 3, {{1, 3}}},
        {4, false, 1, 3, {{1, 3}, {1, 0}}},
        {4, true, 1, 2, {}},
        {4, false, 0, 1, {}}, // its upper triangle off the grid
        {8, true, 0, 2, {{0, 2}, {0, 3}, {0, 5}}},
        {8, false, 1, 5, {{1, 5}, {1, 4}, {1, 2}}},
        {12, true, 1, 2, {{1, 2}, {1, 3}, {0, 3}, {1, 5}}},
        {12, true, 0, 2, {}}, // a triangle left of the grid
        {12, false, 0, 5, {{0, 5}, {0, 4}, {1, 4}, {0, 2}}},
        {16, true, 1, 2, {{1, 2}, {1, 3}, {0, 3}, {1, 0}, {0, 0}, {0, 1}}},
        {16, true, 1, 0, {}},  // above the top row
        {16, true, 4, 2, {}},  // (3, 3) is not on the board
        {8, true, 18, 10, {}}, // (18, 13) is below the grid
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.piece) + " at " + std::to_string(c.column) + "," +
                     std::to_string(c.row));
        StartBoard();
        const bool placed = Held(c.piece, c.orientation).Place(c.column, c.row);
        EXPECT_EQ(placed, !c.fills.empty());
        // For a refused piece the list is empty and the count must still be 155: a piece that fits
        // only in part fills none of its cells.
        EXPECT_EQ(Puzzle().CountFree(), 155 - int(c.fills.size()));
        // A filled cell holds the colour number of its piece, here the 4 given by Held.
        for (const auto& [column, row] : c.fills)
            EXPECT_EQ(Puzzle().GetCell(column, row), 4) << column << "," << row;
        if (placed)
        {
            EXPECT_FALSE(Held(c.piece, c.orientation).Place(c.column, c.row)) << "on filled cells";
        }
        // Ends the board of this case so that the next one starts empty. The test framework calls
        // TearDown once more after the last case, so it has to bear being called twice.
        TearDown();
    }
}

TEST_F(TriangleBoard, TakingReturnsTrueAndTheNextPieceStartsAtOnce)
{
    StartBoard();
    EXPECT_FALSE(Click(640, 790)) << "a miss takes nothing";
    ASSERT_TRUE(TakeFalling());
    const int held = Puzzle().GetHeldPiece();
    EXPECT_NE(held, CMG_Love::kNone);
    // Back at the starting height in the same click, with no frame stepped in between.
    EXPECT_FLOAT_EQ(Puzzle().GetFallingPosition().y, -70.0f);
    // A click on the new falling piece while one is held is only an attempt to place.
    StepUntil([&] { return FallingAnchor().y >= 60.0f; });
    const FloatPoint at = FallingAnchor();
    // The anchor is near y 60, well above the top row's centre at 221, so the attempt to place
    // fails and the piece stays in the hand.
    EXPECT_FALSE(Click(at.x, at.y));
    EXPECT_EQ(Puzzle().GetHeldPiece(), held);
    EXPECT_FALSE(Click(kTriangleClearX, kTriangleClearY));
    EXPECT_EQ(Puzzle().GetHeldPiece(), CMG_Love::kNone) << "thrown away";
    EXPECT_EQ(Puzzle().CountFree(), 155);
}

TEST_F(TriangleBoard, AClickPicksTheCellByTheUpPointingTrianglesPixels)
{
    // Offsets are from the centre of cell (5, 2). An up-pointing triangle 39.9 wide and 35 high is
    // only about 2 wide to each side at 14 above its centre, so (16, -14) falls in the neighbour;
    // at 14 below the centre it reaches about 18, so (0, 14) is still inside.
    struct Case
    {
        float dx, dy;
        int column, row; // -1: nothing placed
    } const cases[] = {
        {0, 0, 5, 2},                      // the centre of up-pointing cell (5, 2)
        {19.95f, 0, 5, 3},                 // the down-pointing cell right of it
        {-19.95f, 0, 4, 3}, {0, 14, 5, 2}, // low in the up-pointing cell, near its base
        {16, -14, 5, 3},                   // high on the right: the down-pointing cell's top
        {-16, -14, 4, 3},                  // high on the left
        {-39.9f, 0, 4, 2},                 // the next up-pointing cell left
        {79.8f, 0, 7, 2},                  // two cells right
        {99.75f, 0, 7, 3},                 // and the down-pointing one right of it
        {39.9f, 0, -1, -1},                // (6, 2) is not on the board
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        StartBoard();
        // Single triangles only come when few cells are free: all but rows 2 and 3 are filled.
        for (int r = 0; r < CMG_Love::kRows; ++r)
            for (int col = 0; col < CMG_Love::kColumns; ++col)
                if (r != 2 && r != 3 && Puzzle().GetCell(col, r) == CMG_Love::kFree)
                {
                    // Single triangles, turned to suit the row, can fill any free cell one by one.
                    ASSERT_TRUE(Held(0, r % 2 == 0).Place(col, r));
                }
        ASSERT_LE(Puzzle().CountFree(), 50);
        int held = CMG_Love::kNone;
        for (int attempt = 0; attempt < 40; ++attempt)
        {
            if (!TakeFalling())
                continue;
            held = Puzzle().GetHeldPiece();
            // Indexes 0 to 3 are the single triangles. With so few cells free piece 4, a double
            // one, can come too and is thrown away for another try.
            if (held < 4)
                break;
            Click(kTriangleClearX, kTriangleClearY);
            held = CMG_Love::kNone;
        }
        ASSERT_NE(held, CMG_Love::kNone) << "no single triangle came";
        // The orientation that came with the piece is replaced by the one the target row needs, so
        // the outcome depends on the cell picked and not on chance.
        Puzzle().GetPiece(held).heldOrientation = c.row % 2 == 0;
        const int before = Puzzle().CountFree();
        Click(CMG_Love::CellX(5, 2) + c.dx, CMG_Love::CellY(2) + c.dy);
        if (c.column < 0)
        {
            EXPECT_EQ(Puzzle().CountFree(), before);
            EXPECT_EQ(Puzzle().GetHeldPiece(), held);
        }
        else
        {
            EXPECT_EQ(Puzzle().CountFree(), before - 1);
            // Zero or more means a colour number, so this very cell was filled and not just some
            // cell.
            EXPECT_GE(Puzzle().GetCell(c.column, c.row), 0);
            EXPECT_EQ(Puzzle().GetHeldPiece(), CMG_Love::kNone);
        }
        TearDown();
    }
}

TEST_F(TriangleBoard, ThePiecesThatComeDependOnTheFreeCellsLeft)
{
    StartBoard();
    CMG_Love& puzzle = Puzzle();
    const auto spawned = [&]
    {
        std::set<int> kinds;
        // Enough draws for both ends of the range to turn up: if ten kinds are equally likely, one
        // given kind is missed with a chance of 0.9 to the power 300, about 2 in 10^14.
        for (int i = 0; i < 300; ++i)
        {
            puzzle.SpawnPiece();
            kinds.insert(puzzle.GetFallingPiece());
        }
        return kinds;
    };
    const std::set<int> many = spawned();
    // The set is ordered, so its first and last elements are the lowest and highest piece that
    // came. The kinds between them are not checked.
    EXPECT_EQ(*many.begin(), 10);
    EXPECT_EQ(*many.rbegin(), 19);
    int free = puzzle.CountFree();
    // Each placed triangle takes one cell, so filling stops at exactly 60 free, the upper edge of
    // the middle range. The loop after it stops at 50 in the same way.
    for (int r = 0; r < CMG_Love::kRows && free > 60; ++r)
        for (int c = 0; c < CMG_Love::kColumns && free > 60; ++c)
            if (puzzle.GetCell(c, r) == CMG_Love::kFree && Held(0, r % 2 == 0).Place(c, r))
                --free;
    const std::set<int> middle = spawned();
    EXPECT_EQ(*middle.begin(), 5);
    EXPECT_EQ(*middle.rbegin(), 14);
    for (int r = 0; r < CMG_Love::kRows && free > 50; ++r)
        for (int c = 0; c < CMG_Love::kColumns && free > 50; ++c)
            if (puzzle.GetCell(c, r) == CMG_Love::kFree && Held(0, r % 2 == 0).Place(c, r))
                --free;
    const std::set<int> few = spawned();
    EXPECT_EQ(*few.begin(), 0);
    EXPECT_EQ(*few.rbegin(), 4);
    for (int i = 0; i < 50; ++i)
    {
        puzzle.SpawnPiece();
        const FloatPoint at = puzzle.GetFallingPosition();
        EXPECT_GE(at.x, 79.8f);
        EXPECT_LT(at.x, 1199.8f);
        EXPECT_FLOAT_EQ(at.y, -70.0f);
        const CMG_Love::CBaseTriangle& piece = puzzle.GetPiece(puzzle.GetFallingPiece());
        EXPECT_GE(piece.fallingColour, 0);
        EXPECT_LT(piece.fallingColour, 9);
    }
}

TEST_F(TriangleBoard, PiecesDriftOnlyWhileThePuzzleModeIsOnTopAndAreReplacedBelowTheScreen)
{
    StartBoard();
    const float y0 = Puzzle().GetFallingPosition().y;
    Wait(1008); // 63 frames
    // 63 * 16 * 0.047 = 47.376, which brings the piece from -70 to about -22.6, still above the
    // screen.
    EXPECT_NEAR(Puzzle().GetFallingPosition().y - y0, 63 * 16 * 0.047f, 0.01f);
    m_Hud.modes.push_back(8); // another part of the interface opened over the puzzle
    const float y1 = Puzzle().GetFallingPosition().y;
    Wait(160);
    EXPECT_FLOAT_EQ(Puzzle().GetFallingPosition().y, y1);
    m_Hud.modes.pop_back();
    // Drifting only makes y grow, so a smaller y can only be a new piece. 1400 frames cover about
    // 1050 pixels, enough to carry the old one out below.
    EXPECT_TRUE(StepUntil([&] { return Puzzle().GetFallingPosition().y < y1; }, 1400)) << "a new piece";
    EXPECT_FLOAT_EQ(Puzzle().GetFallingPosition().y, -70.0f);
}

TEST_F(TriangleBoard, FilledCellsAndTheHeldPieceAreDrawn)
{
    StartBoard();
    ASSERT_TRUE(Held(0, true).Place(1, 2));
    Move(700, 650);
    auto frame = DrawFrame();
    // Taken 5 below the centre, where the triangle is wider, about 12.8 to each side, so the
    // sample is well inside it.
    EXPECT_EQ(At(frame, CMG_Love::CellX(1, 2), CMG_Love::CellY(2) + 5), kTriangleColour);
    EXPECT_NE(At(frame, CMG_Love::CellX(1, 3), CMG_Love::CellY(3)), kTriangleColour);
    ASSERT_TRUE(TakeFalling());
    // Taking the piece needed a click elsewhere, so the pointer is brought back before the frame
    // is drawn. With 154 cells free a large shape comes, and whichever it is, its first triangle
    // should cover this pixel.
    Move(700, 650);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, 700, 650), kTriangleColour) << "the held piece's anchor at the pointer";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TriangleBoard, TheSolverFillsTheWordAndTheBlockCompletesOnce)
{
    StartBoard();
    // The solver gets a function that looks the puzzle up at each call, not a reference, along
    // with the point where a click throws an unwanted piece away.
    ASSERT_TRUE(
        PlayTriangleBoard(*this, [this] { return Get<CMG_Love>(); }, {kTriangleClearX, kTriangleClearY}));
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_TRUE(Boxes().empty());
}
} // namespace
} // namespace hx::game::test

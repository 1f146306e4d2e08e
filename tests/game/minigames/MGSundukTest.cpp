// The chest blocks played through the manager: which block can be taken (by depth and its
// reduced box), where a dragged block snaps, drops refused and glided back frame by frame, the
// reset and its inner half, the tinted copies as drawn, and block 2 lifted off block 0 solving it.

#include "game/minigames/MGSunduk.h"

#include "qe/ImageObject.h"
#include "tests/game/minigames/AtticScenes.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
using namespace chest;

// Drives the puzzle with a pointer the way a player would. Press both takes and drops: a block
// stays in hand after the button is released, so carrying one is Press, Hover to the target, then
// Press again.
class ChestBlocks : public MinigameWorld
{
public:
    CMGSunduk& Puzzle()
    {
        auto* puzzle = Get<CMGSunduk>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Runs one frame after the move, because the hover state and the carried block's place are
    // checked after a frame. The coordinates are cut to whole pixels, so a fractional cell centre
    // loses its fraction here.
    void Hover(float x, float y)
    {
        Move(int(x), int(y));
        Step();
    }
    // The frame inside Hover comes before the button goes down, so the press acts on a point the
    // puzzle has already processed. No frame follows the release; a test that needs one adds its
    // own Step.
    void Press(float x, float y)
    {
        Hover(x, y);
        Down(int(x), int(y));
        Up(int(x), int(y));
    }
    static bool Near(FloatPoint a, float x, float y)
    {
        return std::abs(a.x - x) < 0.01f && std::abs(a.y - y) < 0.01f;
    }
};

TEST_F(ChestBlocks, TheStartSnapsEveryBlockToItsCell)
{
    Start("MG_Sunduk", ChestScene());
    // A complete scene must raise no error box. The test with Object7 left out checks the
    // opposite.
    EXPECT_TRUE(Boxes().empty());
    for (int block = 0; block < CMGSunduk::kBlockCount; ++block)
    {
        const Cell cell = StartCell(block);
        EXPECT_TRUE(Near(Puzzle().GetBlockPosition(block), CellX(cell.area, cell.column), CellY(cell.row)))
            << block;
    }
}

TEST_F(ChestBlocks, OnlyAnUncoveredBlockCanBeTakenAndTheGlowSaysWhich)
{
    // The field under holds the block expected in hand after the press, -1 for none. In the last
    // row the point is 23 px from the centre, while 90% of a 50 px block reaches 22.5 px to each
    // side, so the press falls just outside.
    struct Case
    {
        float x, y;
        int under;
        bool free;
    } const cases[] = {
        {CellX(0, 0), CellY(0), 2, true}, // block 2 lies on block 0
        {CellX(0, 2), CellY(0), 1, true},
        {CellX(1, 4), CellY(1), 17, true},
        {CellX(1, 4) + 23, CellY(1), -1, false}, // outside the 90% box, in the gap between blocks
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.under);
        // A new scene for each row, since the press leaves a block in hand that would otherwise be
        // carried into the next row. The matching TearDown closes the loop body.
        Start("MG_Sunduk", ChestScene());
        Press(c.x, c.y);
        Step();
        EXPECT_EQ(Puzzle().GetDragged(), c.under);
        // Tints are compared from block 2 up. This also keeps the -1 row from being used as a
        // block index.
        if (c.under >= 2)
        {
            EXPECT_EQ(Puzzle().GetGlow(c.under)->GetColor().g, 255);
            EXPECT_EQ(Puzzle().GetGlow(c.under)->GetColor().r, 128) << "green: it may be taken";
            EXPECT_EQ(Puzzle().GetGhost(c.under)->GetColor().a, 128);
        }
        TearDown();
    }

    Start("MG_Sunduk", ChestScene());
    EXPECT_FALSE(Puzzle().IsUncovered(0)) << "block 2 lies on it";
    EXPECT_TRUE(Puzzle().IsUncovered(1));
}

TEST_F(ChestBlocks, ACoveredBlockGlowsRedAndCannotBeTaken)
{
    // The first argument names a block to leave out, so -1 keeps them all. The second gives the
    // layout in which block 4 overlaps block 3.
    Start("MG_Sunduk", ChestScene(-1, true));
    // Ten pixels left of the centre is still on block 3 but clear of block 4, which covers the
    // right half. The point therefore reaches block 3 although the block as a whole is covered.
    Hover(CellX(1, 0) - 10, CellY(0));
    EXPECT_TRUE(Puzzle().IsHovered(3));
    EXPECT_FALSE(Puzzle().IsFree(3)) << "block 4 lies on its right half";
    const Color16 glow = Puzzle().GetGlow(3)->GetColor();
    EXPECT_EQ(glow.r, 255);
    EXPECT_EQ(glow.g, 128);
    Press(CellX(1, 0) - 10, CellY(0));
    EXPECT_EQ(Puzzle().GetDragged(), -1);

    Hover(CellX(1, 1), CellY(0));
    EXPECT_TRUE(Puzzle().IsHovered(4)) << "the front block takes the point";
    EXPECT_FALSE(Puzzle().IsHovered(3));
    EXPECT_EQ(Puzzle().GetGlow(3)->GetColor().a, 0) << "not hovered: invisible";
}

TEST_F(ChestBlocks, BlockZeroUncoveredFromTheStartSolvesOnTheFirstPress)
{
    // Without block 2 nothing lies on block 0, so the winning position exists before any move.
    Start("MG_Sunduk", ChestScene(2));
    // The left-out block is reported as an error, which is expected here, so the boxes are read
    // without a check.
    Boxes();
    EXPECT_FALSE(Puzzle().IsSolved()) << "the win is tested on a press";
    Press(900, 600);
    EXPECT_TRUE(Puzzle().IsSolved());
}

TEST_F(ChestBlocks, ADroppedBlockSnapsOrGlidesBackToWhereItWasTaken)
{
    // The fields keptX and keptY count only when kept is true. The first two rows show the
    // rounding: 14 px right and 20 px up stays in the cell, while 30 px right and 24 px down goes
    // to the next column and the next row.
    struct Case
    {
        const char* what;
        float x, y;
        bool kept;
        float keptX, keptY;
    } const cases[] = {
        {"a few pixels off a free cell", CellX(0, 5) + 14, CellY(2) - 20, true, CellX(0, 5), CellY(2)},
        {"rounded to the nearer cell", CellX(0, 5) + 30, CellY(2) + 24, true, CellX(0, 6), CellY(3)},
        {"pushed inside from past the corner", kAreaLeft[0] + 5, CellY(3) + 15, true, CellX(0, 0), CellY(3)},
        {"its centre outside: not pushed in", kAreaLeft[0] + 5, kAreaTop + kAreaHeight + 2, false, 0, 0},
        {"on block 1: blocks 0 and 1 never refuse", CellX(0, 2), CellY(0), true, CellX(0, 2), CellY(0)},
        {"on another block", CellX(1, 3), CellY(1), false, 0, 0},
        {"between the areas", 650, 300, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Sunduk", ChestScene());
        Press(CellX(0, 0), CellY(0));
        ASSERT_EQ(Puzzle().GetDragged(), 2);
        Hover(c.x, c.y);
        // Read before the second press, since a block over a place that accepts it already shows
        // at the snapped position while carried. For a refused place this is the point where the
        // glide back begins.
        const FloatPoint dragged = Puzzle().GetBlockPosition(2);
        // For a carried block, IsFree tells whether it may be dropped where it is now, the same
        // question the next press decides.
        EXPECT_EQ(Puzzle().IsFree(2), c.kept);
        Press(c.x, c.y);
        if (c.kept)
        {
            EXPECT_TRUE(Near(dragged, c.keptX, c.keptY)) << dragged.x << ", " << dragged.y;
            EXPECT_EQ(Puzzle().GetDragged(), -1);
            EXPECT_TRUE(Near(Puzzle().GetBlockPosition(2), c.keptX, c.keptY));
        }
        else
        {
            EXPECT_EQ(Puzzle().GetState(), CMGSunduk::State::kGliding);
            const float dx = dragged.x - CellX(0, 0), dy = dragged.y - CellY(0);
            // Frames needed at 15 px each, rounded up because the last one may be shorter: 100 px
            // gives 6.67, so 7 frames. The loop below runs one fewer, 6 in that example, and must
            // still find the block gliding; the Step after it lands the block.
            const int frames = int(std::ceil(std::sqrt(dx * dx + dy * dy) / CMGSunduk::kGlideSpeed));
            for (int f = 1; f < frames; ++f)
                Step();
            EXPECT_EQ(Puzzle().GetState(), CMGSunduk::State::kGliding) << "15 px a frame";
            Step();
            EXPECT_EQ(Puzzle().GetState(), CMGSunduk::State::kIdle);
            EXPECT_EQ(Puzzle().GetDragged(), -1);
            EXPECT_TRUE(Near(Puzzle().GetBlockPosition(2), CellX(0, 0), CellY(0)));
            // Block 0 was uncovered while block 2 was carried, but the refused drop covers it
            // again, so this must not count as a win.
            EXPECT_FALSE(Puzzle().IsSolved());
        }
        TearDown();
    }
}

TEST_F(ChestBlocks, TheResetWorksOnTheButtonsInnerHalfAndGrowsTheGlow)
{
    Start("MG_Sunduk", ChestScene());
    const FloatPoint size = Object("Object5")->GetSize();
    EXPECT_FLOAT_EQ(Puzzle().GetGlow(5)->GetSize().x, size.x) << "the block's own size before a reset";
    // Moves block 5 away from its start cell, so that a reset has something visible to undo.
    Press(CellX(1, 2), CellY(0));
    Press(CellX(0, 8), CellY(3));
    ASSERT_TRUE(Near(Puzzle().GetBlockPosition(5), CellX(0, 8), CellY(3)));

    Press(kResetX + 30, kResetY); // on the button, outside its inner half
    EXPECT_TRUE(Near(Puzzle().GetBlockPosition(5), CellX(0, 8), CellY(3)));
    EXPECT_FALSE(Move(int(kResetX) + 30, int(kResetY)));
    // The same move is sent twice because the answer is worked out from the point stored by the
    // move before: the first call still answers for the point 30 px off, the second for the inner
    // half.
    EXPECT_FALSE(Move(int(kResetX) + 19, int(kResetY) + 9)) << "the point before this move was outside";
    EXPECT_TRUE(Move(int(kResetX) + 19, int(kResetY) + 9)) << "the hand over the inner half";

    Press(kResetX + 19, kResetY + 9);
    EXPECT_TRUE(Near(Puzzle().GetBlockPosition(5), CellX(1, 2), CellY(0)));
    // Only one reset has taken effect by now, as the press 30 px off did nothing, so the glow is
    // exactly 1.1 times the block's size.
    EXPECT_FLOAT_EQ(Puzzle().GetGlow(5)->GetSize().x, size.x * 1.1f);
    EXPECT_FLOAT_EQ(Puzzle().GetGlow(5)->GetSize().y, size.y * 1.1f);

    Press(CellX(1, 2), CellY(0));
    Press(kResetX, kResetY);
    EXPECT_EQ(Puzzle().GetDragged(), 5) << "no reset while a block is carried";
}

TEST_F(ChestBlocks, TheGhostAndTheGridAreDrawnWhileABlockIsCarried)
{
    // Pixels are read as alpha, red, green, blue from the high byte down, so the low byte used for
    // the ghost below is the blue part.
    constexpr std::uint32_t kBlue = 0xFF0000FFu;
    constexpr std::uint32_t kGreen = 0xFF00FF00u;
    Start("MG_Sunduk", ChestScene());
    Press(CellX(1, 2), CellY(0));
    ASSERT_EQ(Puzzle().GetDragged(), 5);
    Hover(CellX(0, 4), CellY(2));
    Step(); // the block follows its place a frame later
    auto frame = DrawFrame();
    const std::uint32_t ghost = At(frame, CellX(1, 2), CellY(0));
    EXPECT_NE(ghost, kBlue) << "a half-clear copy where the block was taken";
    // A blue copy at alpha 128 adds about 0x80 of blue. The range leaves 0x20 on either side for
    // rounding and for what lies under it.
    EXPECT_GT(ghost & 0xFFu, 0x60u);
    EXPECT_LT(ghost & 0xFFu, 0xA0u);
    EXPECT_EQ(At(frame, CellX(0, 4), CellY(2)), kBlue) << "the block itself over its grid";
    // Five 10 px cells a row, 2 px apart: the last one sticks out right of the 50 px block.
    const float left = CellX(0, 4) - kBlock / 2;
    const float top = CellY(2) - kBlock / 2;
    // With 10 px cells and 2 px gaps the fifth column covers 48 to 58, so x 54 is inside it and
    // past the block's right edge at 50. Down the same column, y 5 is in the first cell and y 10
    // is in the gap from 10 to 12.
    EXPECT_EQ(At(frame, left + 54, top + 5), kGreen);
    EXPECT_EQ(At(frame, left + 54, top + 10), At(frame, left + 54, top - 20)) << "the gap between cells";

    Hover(650, 300);
    Step();
    frame = DrawFrame();
    EXPECT_NE(At(frame, 650 - kBlock / 2 + 54, 300 - kBlock / 2 + 5), kGreen) << "no grid outside the areas";
}

TEST_F(ChestBlocks, LiftingBlockTwoOffBlockZeroSolvesItOnce)
{
    Start("MG_Sunduk", ChestScene());
    CMGSunduk& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr) << "no hint object while it runs";
    PlayChestBlocks(*this);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(m_Hud.pops, 1);
    // Sent without Hover, because Hover would run a frame. The press has to arrive between the
    // solving move and the frame after which the prize is checked.
    Move(int(CellX(1, 0)), int(CellY(0)));
    Down(int(CellX(1, 0)), int(CellY(0)));
    EXPECT_EQ(puzzle.GetDragged(), -1) << "a solved chest takes nothing";
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(ChestBlocks, LeavingGivesTheHintObjectBack)
{
    Start("MG_Sunduk", ChestScene());
    CMGSunduk& puzzle = Puzzle();
    // The same puzzle object lives on while another scene is shown, so the reference taken above
    // stays in use across both changes.
    Show("hall");
    EXPECT_EQ(puzzle.GetHintObject(""), Object("iconRing"));
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("puzzle");
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
}

TEST_F(ChestBlocks, AMissingBlockIsReportedAndThePuzzleStillPlays)
{
    // Block 7 plays no part in the solution, which needs just block 2 moved off block 0, so the
    // usual solver still reaches the end.
    Start("MG_Sunduk", ChestScene(7));
    EXPECT_FALSE(Boxes().empty()) << "the author hears of Object7";
    PlayChestBlocks(*this);
    EXPECT_TRUE(Puzzle().IsSolved());
}
} // namespace
} // namespace hx::game::test

// The glass cutting played through the manager: pieces taken in order, where a cut may start,
// end and bend, the budgets and the right click taking a cut back, which cuts count for a side,
// the fade into the finished look, the pipette's pours, the cuts as drawn, and the solver's play
// to one completion.

#include "game/minigames/MG_Steklo.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "tests/game/minigames/AtticScenes.h"

namespace hx::game::test
{
namespace
{
using namespace glass;

// Plays the glass from the first cut to the last pour. Pieces are taken in order, each is cut
// along its sides within a budget of segments and bends, and the press on the cutter checks it and
// starts the fade. When all are done, the pipette carries liquids from the sources to the slots.
class GlassCutting : public MinigameWorld
{
public:
    CMG_Steklo& Puzzle()
    {
        auto* puzzle = Get<CMG_Steklo>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Press(float x, float y)
    {
        const bool taken = Click(x, y);
        Step();
        return taken;
    }
    // Goes straight to the manager without a step. The tests use points far from the cuts, since
    // the position does not decide which cut is taken back.
    bool RightClick(int x, int y) { return m_Manager->OnRButtonDown(x, y); }
    // A straight cut from one point to another, both outside the glass.
    void Cut(float x0, float y0, float x1, float y1)
    {
        EXPECT_TRUE(Press(x0, y0));
        // The pointer is moved to the far end before the closing press, as in real play, where the
        // open cut follows it.
        Move(int(x1), int(y1));
        EXPECT_TRUE(Press(x1, y1));
    }
    // Leaves piece 0 taken and uncut, with its full budget of four segments and no bend.
    void StartCutting()
    {
        Start("MG_Steklo", GlassScene());
        ASSERT_TRUE(Press(250, 300));
        ASSERT_EQ(Puzzle().GetCurrentPiece(), 0);
    }
    bool Hidden(const char* group, const char* child)
    {
        return kit::IsHidden(
            m_Level->FindScene(NameKey("puzzle"))->GetGroup(NameKey(group))->FindChild(NameKey(child)));
    }
};

TEST_F(GlassCutting, PiecesAreTakenInOrder)
{
    Start("MG_Steklo", GlassScene());
    EXPECT_TRUE(Boxes().empty());
    // The press lands on piece 1 but is refused, and the current piece stays at -1, which means
    // none.
    EXPECT_FALSE(Press(460, 290)) << "piece 1 before piece 0";
    EXPECT_FALSE(Press(640, 20));
    EXPECT_EQ(Puzzle().GetCurrentPiece(), -1);
    EXPECT_TRUE(Press(250, 300));
    EXPECT_EQ(Puzzle().GetCurrentPiece(), 0);
    EXPECT_EQ(Puzzle().GetState(), CMG_Steklo::State::kCutting);
}

TEST_F(GlassCutting, ACutStartsAndEndsOutsideTheGlassAndTheBudgetHoldsUntilARightClick)
{
    StartCutting();
    CMG_Steklo& puzzle = Puzzle();
    EXPECT_FALSE(Press(250, 300)) << "no cut starts on the glass";
    EXPECT_EQ(puzzle.GetDrawMode(0), 0);
    EXPECT_TRUE(Press(150, 250));
    EXPECT_EQ(puzzle.GetDrawMode(0), 1);
    // The press is taken although nothing changes: while a cut is open, a press on the glass is
    // swallowed instead of ending it.
    EXPECT_TRUE(Press(300, 250)) << "an anchor on the glass, but no bend left on this piece";
    EXPECT_EQ(puzzle.GetDrawMode(0), 1);
    EXPECT_TRUE(Press(350, 250));
    EXPECT_EQ(puzzle.GetDrawMode(0), 0);
    // The budget was four, and a straight cut costs one segment.
    EXPECT_EQ(puzzle.GetSegmentsLeft(0), 3);

    Cut(350, 350, 150, 350);
    Cut(200, 200, 200, 400);
    Cut(300, 400, 300, 200);
    EXPECT_EQ(puzzle.GetSegmentsLeft(0), 0);
    EXPECT_FALSE(Press(150, 150)) << "the budget is spent";
    EXPECT_EQ(puzzle.GetDrawMode(0), 0);

    EXPECT_TRUE(RightClick(600, 600));
    EXPECT_EQ(puzzle.GetSegmentsLeft(0), 1);
    // Cuts are taken back from the newest, here the one at x = 300, so that side is open again
    // while the other three still count.
    EXPECT_FALSE(puzzle.IsCorrectlyCut(0)) << "the last side's cut is taken back";
    Cut(300, 400, 300, 200);
    EXPECT_TRUE(puzzle.IsCorrectlyCut(0));

    EXPECT_TRUE(RightClick(600, 600));
    EXPECT_TRUE(Press(150, 150));
    EXPECT_EQ(puzzle.GetDrawMode(0), 1);
    EXPECT_TRUE(RightClick(600, 600)) << "a cut being drawn is dropped";
    EXPECT_EQ(puzzle.GetDrawMode(0), 0);
    // Dropping an open cut gives nothing back, because its segment had not been charged yet.
    EXPECT_EQ(puzzle.GetSegmentsLeft(0), 1);
}

TEST_F(GlassCutting, ASideCountsWhenBothItsAnchorsLieWithinTenPixelsOfACutsLine)
{
    // The distance is measured square to the line. The cut from (150, 250) to (350, 290) is 10 px
    // low at x = 200, about 9.8 px off and within reach, but 30 px low at x = 300, about 29.4 px
    // off. A cut that ends where it began has no direction and counts for no side.
    struct Case
    {
        const char* what;
        float x0, y0, x1, y1;
        bool cut;
    } const cases[] = {
        {"along the side", 150, 250, 350, 250, true},
        {"10 px above it", 150, 240, 350, 240, true},
        {"11 px above it", 150, 239, 350, 239, false},
        {"slanted through both anchors' reach", 150, 245, 350, 255, true},
        {"through one anchor only", 150, 250, 350, 290, false},
        {"ended where it began", 150, 250, 150, 250, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartCutting();
        // The other three sides are cut properly first, so the result depends on the fourth cut
        // alone.
        Cut(350, 350, 150, 350);
        Cut(200, 200, 200, 400);
        Cut(300, 400, 300, 200);
        Cut(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(Puzzle().IsCorrectlyCut(0), c.cut);
        EXPECT_TRUE(Press(kCutter.x, kCutter.y)) << "the cutter's press is taken either way";
        EXPECT_EQ(Puzzle().GetState(), c.cut ? CMG_Steklo::State::kFading : CMG_Steklo::State::kCutting);
        // Drawing has to cope with each of these cuts, the one without length included.
        DrawFrame();
        TearDown();
    }
}

TEST_F(GlassCutting, ABendOnAnAnchorUsesABendAndATakenBackBendIsFreeAgain)
{
    Start("MG_Steklo", GlassScene());
    const std::vector<PieceLayout> pieces = Pieces();
    // Pieces are taken in order, so the first two must be finished before piece 2, the one with a
    // bend to spend, can be reached.
    CutPiece(*this, pieces[0]);
    CutPiece(*this, pieces[1]);
    ASSERT_TRUE(Press(750, 300));
    ASSERT_EQ(Puzzle().GetCurrentPiece(), 2);
    CMG_Steklo& puzzle = Puzzle();
    const Point corner = pieces[2].anchors[1];
    EXPECT_TRUE(Press(600, 300));
    EXPECT_TRUE(Press(750, 300)) << "on the glass, off every anchor: nothing";
    EXPECT_EQ(puzzle.GetDrawMode(2), 1);
    // A bend does not need an exact hit: 5 px off both ways is about 7 px from the anchor and
    // still counts as on it. Mode 2 means that the open cut has been bent.
    EXPECT_TRUE(Press(corner.x + 5, corner.y - 5));
    EXPECT_EQ(puzzle.GetDrawMode(2), 2);
    EXPECT_TRUE(Press(750, 300)) << "no second bend";
    EXPECT_EQ(puzzle.GetDrawMode(2), 2);
    EXPECT_TRUE(Press(900, 500));
    EXPECT_EQ(puzzle.GetDrawMode(2), 0);
    // A bent cut is two segments, so the budget falls from 6 to 4.
    EXPECT_EQ(puzzle.GetSegmentsLeft(2), 4);
    EXPECT_EQ(puzzle.GetBendsLeft(2), 0);

    EXPECT_TRUE(Press(600, 300));
    EXPECT_TRUE(Press(corner.x, corner.y));
    EXPECT_EQ(puzzle.GetDrawMode(2), 1) << "the one bend is used";
    // The first right click drops the open cut; the second takes back the finished bent one and
    // returns its two segments and its bend.
    EXPECT_TRUE(RightClick(10, 10));
    EXPECT_TRUE(RightClick(10, 10));
    EXPECT_EQ(puzzle.GetBendsLeft(2), 1);
    EXPECT_TRUE(Press(600, 300));
    EXPECT_EQ(puzzle.GetBendsLeft(2), 1) << "the new cut in the taken-back cut's place starts clean";
    EXPECT_EQ(puzzle.GetSegmentsLeft(2), 6);
    EXPECT_TRUE(Press(corner.x, corner.y));
    EXPECT_EQ(puzzle.GetDrawMode(2), 2);
}

TEST_F(GlassCutting, ACutPieceFadesIntoItsFinishedLookAndTheNextOneIsFree)
{
    Start("MG_Steklo", GlassScene());
    const std::vector<PieceLayout> pieces = Pieces();
    ASSERT_TRUE(Press(250, 300));
    for (int k = 0; k < 4; ++k)
    {
        // Both points are filled in by the call, which gives the ends of a cut along side k of the
        // piece.
        Point from, to;
        SideCut(pieces[0], k, from, to);
        Cut(from.x, from.y, to.x, to.y);
    }
    ASSERT_TRUE(Press(kCutter.x, kCutter.y));
    ASSERT_EQ(Puzzle().GetState(), CMG_Steklo::State::kFading);
    // The fade is still running here and over 48 ms later, which pins its length to about a
    // second. The finished look stays hidden until then.
    Wait(960);
    EXPECT_EQ(Puzzle().GetState(), CMG_Steklo::State::kFading);
    EXPECT_TRUE(Hidden("gg0", "tv"));
    Wait(48);
    EXPECT_EQ(Puzzle().GetState(), CMG_Steklo::State::kChoosing);
    EXPECT_TRUE(Puzzle().IsPieceDone(0));
    EXPECT_FALSE(Hidden("gg0", "tv"));
    EXPECT_TRUE(Hidden("gg0", "tc"));
    EXPECT_EQ(Puzzle().GetCurrentPiece(), -1);
    EXPECT_FALSE(RightClick(10, 10)) << "nothing to take back while choosing";
    EXPECT_TRUE(Press(460, 290));
    EXPECT_EQ(Puzzle().GetCurrentPiece(), 1);
}

TEST_F(GlassCutting, TheCutsAreDrawnOverTheGlass)
{
    constexpr std::uint32_t kLine = 0xFF00FF00u;
    constexpr std::uint32_t kGlass = 0xFFFFFFFFu;
    StartCutting();
    Cut(150, 270, 350, 270);
    // The second cut is opened and moved but not closed, so the frame shows a finished cut and an
    // open one together.
    Press(150, 330);
    Move(350, 330);
    const auto frame = DrawFrame();
    EXPECT_EQ(At(frame, 250, 270), kLine);
    EXPECT_EQ(At(frame, 250, 330), kLine) << "the cut being drawn, to the pointer";
    // A point between the two lines is still plain glass.
    EXPECT_EQ(At(frame, 250, 300), kGlass);
    EXPECT_EQ(At(frame, 460, 290), kGlass) << "the next piece at rest";
}

TEST_F(GlassCutting, ThePipettePoursTheLastLiquidItTookAndTheRightPatternSolvesItOnce)
{
    Start("MG_Steklo", GlassScene());
    for (const PieceLayout& piece : Pieces())
        CutPiece(*this, piece);
    CMG_Steklo& puzzle = Puzzle();
    ASSERT_EQ(puzzle.GetState(), CMG_Steklo::State::kPipetteWaiting);
    EXPECT_FALSE(Press(Source(0).x, Source(0).y)) << "the pipette is still in its holder";
    EXPECT_TRUE(Press(kHolder.x, kHolder.y));
    ASSERT_EQ(puzzle.GetState(), CMG_Steklo::State::kPipetteInHand);
    EXPECT_TRUE(kit::IsHidden(Object("Texture_Pipetka_Paz")));
    EXPECT_EQ(puzzle.GetCarried(), Object("Texture_Pipetka"));
    Move(300, 400);
    // The object's position is not its corner: with the pointer at (300, 400) it sits 10 px to the
    // right and 40 px higher.
    EXPECT_FLOAT_EQ(puzzle.GetCarried()->GetPosition().x, 310) << "its bottom-left corner at the pointer";
    EXPECT_FLOAT_EQ(puzzle.GetCarried()->GetPosition().y, 360);

    EXPECT_TRUE(Press(Slot(1).x, Slot(1).y)) << "the empty pipette pours nothing";
    EXPECT_EQ(puzzle.GetSlotLiquid(1), -1);

    EXPECT_TRUE(Press(Source(3).x, Source(3).y));
    EXPECT_EQ(puzzle.GetCarriedLiquid(), 3);
    // Taking a liquid swaps the carried object for the filled pipette of that source's own group,
    // so the pointer carries a different image from before.
    EXPECT_EQ(puzzle.GetCarried(),
              m_Level->FindScene(NameKey("puzzle"))->GetGroup(NameKey("c3"))->FindChild(NameKey("tp")));
    EXPECT_TRUE(Press(Slot(0).x, Slot(0).y));
    EXPECT_EQ(puzzle.GetSlotLiquid(0), 3);
    EXPECT_TRUE(Press(Source(2).x, Source(2).y));
    EXPECT_TRUE(Press(Slot(0).x, Slot(0).y));
    EXPECT_EQ(puzzle.GetSlotLiquid(0), 2) << "poured again, corrected";
    // A press on nothing is refused but does not empty the pipette. The next press still pours
    // liquid 2 into slot 3, a wrong one that has to be corrected later.
    EXPECT_FALSE(Press(640, 100));
    EXPECT_TRUE(Press(Slot(3).x, Slot(3).y));
    // Slot 0 already holds its right liquid, so slots 1 and 2 leave slot 3 as the only one wrong.
    for (int i : {1, 2})
    {
        EXPECT_TRUE(Press(Source(kWinning[i]).x, Source(kWinning[i]).y));
        EXPECT_TRUE(Press(Slot(i).x, Slot(i).y));
    }
    EXPECT_FALSE(puzzle.IsSolved()) << "slot 3 holds liquid 2";
    EXPECT_TRUE(Press(Source(0).x, Source(0).y));
    // A plain click, without a step, shows that the pour itself solves the puzzle and that another
    // pour can still arrive in the same frame.
    EXPECT_TRUE(Click(Slot(3).x, Slot(3).y));
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_TRUE(Click(Slot(3).x, Slot(3).y));
    EXPECT_EQ(m_Hud.pops, 1) << "completed once";
    // The prize appears only once the manager has had a step after the solve.
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(GlassCutting, TheSolverPlaysItToTheEnd)
{
    Start("MG_Steklo", GlassScene());
    CMG_Steklo& puzzle = Puzzle();
    PlayGlassCutting(*this);
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(GlassCutting, AMissingGlassGroupIsReportedAndLeavesAPieceThatCannotBeTaken)
{
    Start("MG_Steklo", GlassScene("gg0"));
    EXPECT_FALSE(Boxes().empty());
    EXPECT_FALSE(Press(250, 300));
    // Without its group piece 0 can never be finished, and piece 1 is not offered in its stead.
    EXPECT_FALSE(Press(460, 290)) << "still in order";
}
} // namespace
} // namespace hx::game::test

// The canvas played through the manager: differences found from either picture, misses and
// their ten marks in turn, the pieces' arrival (no presses taken meanwhile), taking and putting
// pieces, piece 3 refused until piece 2 is set, and the eighth piece solving it once set.

#include "game/minigames/MG_Polotno.h"

#include "qe/ImageObject.h"
#include "tests/game/minigames/CanvasSolver.h"

namespace hx::game::test
{
namespace
{
// Takes the canvas through its phases in order: nine differences are found, eight pieces arrive,
// and each is then put in its place. The solver's helpers play whole phases, while single clicks
// test the rules inside them. Marks, arrival and the pieces' clips run on time, so the waits use
// the solver's constants to land just before or after a change.
class Canvas : public MinigameWorld
{
public:
    // This hides the base class's static function of the same name, so the base setup must be
    // called here by name. GoogleTest runs it once before the first test of the suite, so the
    // clips are declared a single time for all of them.
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        DeclareCanvasClips();
    }
    CMG_Polotno& Puzzle()
    {
        auto* puzzle = Get<CMG_Polotno>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The cast is not checked at run time, so the imgTake objects must be image objects in the
    // scene.
    const qe::CImageObject* Piece(int piece)
    {
        return static_cast<const qe::CImageObject*>(Object(("imgTake" + std::to_string(piece)).c_str()));
    }
};

TEST_F(Canvas, ADifferenceIsFoundFromEitherPictureAndMarkedOnBoth)
{
    Start("MG_Polotno", CanvasScene());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Click(DifferenceX(4, true), canvas::kDifferenceY));
    EXPECT_TRUE(Puzzle().IsDifferenceFound(4));
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/l_check4"));
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/r_check4"));
    // Finding a difference uses up no miss mark, so the next one is still the first.
    EXPECT_EQ(Puzzle().GetNextMiss(), 0);
    EXPECT_TRUE(Click(DifferenceX(4), canvas::kDifferenceY)) << "found again: a miss";
    EXPECT_EQ(Puzzle().GetNextMiss(), 1);
    // Outside both pictures a click is not taken at all, whereas a wrong click inside one is a
    // miss.
    EXPECT_FALSE(Click(640, 300)) << "between the pictures";
    EXPECT_FALSE(Click(320, 560)) << "below them";
}

TEST_F(Canvas, AMissShowsItsMarkForASecondAndTheEleventhReusesTheFirst)
{
    Start("MG_Polotno", CanvasScene());
    ASSERT_TRUE(Click(200, 400));
    EXPECT_TRUE(Puzzle().IsMissShown(0));
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/error0"));
    EXPECT_EQ(Object("error0")->GetPosition().x, 200.0f) << "at the click";
    Wait(1000);
    EXPECT_FALSE(Puzzle().IsMissShown(0));
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/error0"));
    // Mark 0 is used already, so these ten take marks 1 to 9 and then 0 again. The tenth is
    // clicked at y = 250 + 90 = 340, where error0 must now be, and mark 1 is next.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Click(900, 250.0f + 10.0f * float(i)));
    EXPECT_EQ(Puzzle().GetNextMiss(), 1);
    EXPECT_EQ(Object("error0")->GetPosition().y, 340.0f) << "the eleventh miss";
}

TEST_F(Canvas, ThePiecesRiseIntoViewAndTakeNoPressesMeanwhile)
{
    Start("MG_Polotno", CanvasScene());
    for (int i = 0; i < 9; ++i)
        Click(DifferenceX(i), canvas::kDifferenceY);
    // The last mark stays up for its full time, and the extra 16 ms is the frame in which the
    // arrival starts.
    Wait(canvas::kMarkMs + 16);
    ASSERT_EQ(Puzzle().GetPhase(), CMG_Polotno::kArriving);
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/l_check0")) << "the marks go";
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/imgTake7"));
    // Partway through the arrival, so position, size and opacity are all still short of their
    // final values. A larger y is lower on the screen.
    Wait(240);
    EXPECT_GT(Piece(0)->GetPosition().y, canvas::kHomeY) << "below its home";
    EXPECT_GT(Piece(0)->GetSize().x, 60.0f) << "and larger";
    EXPECT_LT(Piece(0)->GetColor().a, 255);
    EXPECT_FALSE(Click(PieceHomeX(0), canvas::kHomeY)) << "no presses while the pieces arrive";
    EXPECT_FALSE(Click(DifferenceX(0), canvas::kDifferenceY));
    Wait(canvas::kArrivalMs);
    EXPECT_EQ(Puzzle().GetPhase(), CMG_Polotno::kPlacing);
    EXPECT_EQ(m_Hud.title, CMG_Polotno::kPlacingTitleId);
    // Compared exactly: the arrival must finish on the final values, not merely come close to
    // them.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Piece(i)->GetPosition().y, canvas::kHomeY) << i;
        EXPECT_EQ(Piece(i)->GetSize().x, 60.0f) << i;
        EXPECT_EQ(Piece(i)->GetColor().a, 255) << i;
    }
}

TEST_F(Canvas, APieceFollowsThePointerAndGoesHomeUnlessPutOnItsPlace)
{
    Start("MG_Polotno", CanvasScene());
    FindCanvasDifferences(*this);
    ASSERT_EQ(Puzzle().GetPhase(), CMG_Polotno::kPlacing);
    EXPECT_FALSE(Click(640, 500)) << "no take area";
    ASSERT_TRUE(Click(PieceHomeX(1), canvas::kHomeY));
    EXPECT_EQ(Puzzle().GetHeldPiece(), 1);
    Move(700, 450);
    Step();
    EXPECT_EQ(Piece(1)->GetPosition().x, 700.0f);
    // The click is taken although the piece does not belong here, and it puts the piece down as
    // well.
    EXPECT_TRUE(Click(DifferenceX(0, true), canvas::kDifferenceY)) << "piece 0's place";
    EXPECT_EQ(Puzzle().GetHeldPiece(), -1);
    EXPECT_FALSE(Puzzle().IsPiecePlaced(1));
    EXPECT_EQ(Piece(1)->GetPosition().x, PieceHomeX(1)) << "home at once";

    PutCanvasPiece(*this, 3);
    EXPECT_FALSE(Puzzle().IsPiecePlaced(3)) << "piece 2 is not in yet";
    EXPECT_EQ(Piece(3)->GetPosition().x, PieceHomeX(3));
    PutCanvasPiece(*this, 2);
    EXPECT_TRUE(Puzzle().IsPiecePlaced(2));
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/imgTake2"));
    PutCanvasPiece(*this, 3);
    // Placed and set are two states: piece 2 counts as placed at the click but as set only when
    // its clip has run, and piece 3 waits for the second.
    EXPECT_FALSE(Puzzle().IsPiecePlaced(3)) << "piece 2's clip still runs";
    Wait(canvas::kSetMs);
    EXPECT_TRUE(Puzzle().IsPieceSet(2));
    PutCanvasPiece(*this, 3);
    EXPECT_TRUE(Puzzle().IsPiecePlaced(3));
    EXPECT_FALSE(Click(PieceHomeX(2), canvas::kHomeY)) << "a piece in its place is not taken again";
}

TEST_F(Canvas, TheEighthPieceSolvesItOnceItsClipHasRun)
{
    Start("MG_Polotno", CanvasScene());
    FindCanvasDifferences(*this);
    for (int piece = 0; piece < 8; ++piece)
    {
        // Only piece 3 depends on another one, so the rest follow each other without a wait.
        if (piece == 3)
            Wait(canvas::kSetMs + 100);
        PutCanvasPiece(*this, piece);
    }
    CMG_Polotno& puzzle = Puzzle();
    // Ends 100 ms before the last clip does, to show that placing the eighth piece is not enough
    // by itself.
    Wait(canvas::kSetMs - 100);
    EXPECT_FALSE(puzzle.IsSolved());
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 20));
    EXPECT_EQ(puzzle.GetPhase(), CMG_Polotno::kDone);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_FALSE(Click(PieceHomeX(0), canvas::kHomeY));
    // The mode was given back when the puzzle was solved, so leaving must not add a second pop.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(Canvas, TheSolverAloneFinishesIt)
{
    Start("MG_Polotno", CanvasScene());
    PlayCanvas(*this);
    EXPECT_TRUE(StepUntil([&] { return PrizeShown(); }, 20));
}
} // namespace
} // namespace hx::game::test

// The jigsaw played through the manager: carrying a loose piece, fitting it only into its own
// place, putting it back or dropping it back with the class's own click, fitted pieces staying,
// the carried look following the pointer, a load making the picture afresh, and all 25 finishing
// it once.

#include "game/minigames/MG_Seif.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/JigsawSolver.h"

namespace hx::game::test
{
namespace
{
using namespace jigsaw;

// A piece has three images, loose, carried and fitted, and the tests expect just one of them to be
// shown at a time. Shown reads that from the hidden flag, so the look is checked apart from the
// puzzle's own state.
class Jigsaw : public MinigameWorld
{
public:
    CMG_Seif& Puzzle()
    {
        auto* puzzle = Get<CMG_Seif>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Shown(const qe::CImageObject* image) { return !kit::IsHidden(image); }
};

TEST_F(Jigsaw, ASecondClickFitsPutsBackOrDropsTheCarriedPiece)
{
    // taken is what the second click returns, fitted whether the piece ended in its place. Both
    // false means it was dropped: it goes back to its loose place, and a loose piece under the
    // pointer is not picked up in its stead.
    struct Case
    {
        const char* what;
        float x, y;
        bool taken;
        bool fitted;
    } const cases[] = {
        {"its own place", PlaceX(7), PlaceY(7), true, true},
        {"its own loose place", LooseX(7), LooseY(7), true, false},
        {"another piece's place", PlaceX(8), PlaceY(8), false, false},
        {"the floor", 640, 700, false, false},
        {"another loose piece", LooseX(3), LooseY(3), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The block's name here is MG_Pazl, though the class it makes is CMG_Seif.
        Start("MG_Pazl", JigsawScene());
        const CMG_Seif::Piece& piece = Puzzle().GetPiece(7);
        EXPECT_TRUE(Shown(piece.loose));
        EXPECT_FALSE(Shown(piece.carried));
        EXPECT_FALSE(Shown(piece.fitted));
        ASSERT_TRUE(Click(LooseX(7), LooseY(7)));
        EXPECT_EQ(Puzzle().GetCarried(), 7);
        EXPECT_FALSE(Shown(piece.loose));
        EXPECT_TRUE(Shown(piece.carried));
        // Forgets the sound of picking the piece up, so the check below counts only what the
        // second click plays.
        m_Hud.sounds.clear();
        EXPECT_EQ(Click(c.x, c.y), c.taken);
        EXPECT_EQ(m_Hud.sounds, std::vector<std::string>{"click"}) << "the class's own click";
        EXPECT_EQ(Puzzle().GetCarried(), -1);
        EXPECT_EQ(piece.isFitted, c.fitted);
        EXPECT_EQ(Shown(piece.fitted), c.fitted);
        EXPECT_EQ(Shown(piece.loose), !c.fitted);
        EXPECT_FALSE(Shown(piece.carried));
        EXPECT_EQ(Puzzle().GetState(), CMG_Seif::State::kNothingCarried);
        TearDown();
    }
}

TEST_F(Jigsaw, TheCarriedLookFollowsThePointerAndFittedPiecesStay)
{
    Start("MG_Pazl", JigsawScene());
    EXPECT_FALSE(Click(640, 700)) << "nothing loose there";
    ASSERT_TRUE(Click(LooseX(12), LooseY(12)));
    Move(600, 650);
    // One frame is run between the pointer's move and the reading of the carried image's position.
    Step();
    const FloatPoint at = Puzzle().GetPiece(12).carried->GetPosition();
    EXPECT_EQ(at.x, 600.0f);
    EXPECT_EQ(at.y, 650.0f);
    EXPECT_TRUE(Click(PlaceX(12), PlaceY(12)));
    EXPECT_FALSE(Click(LooseX(12), LooseY(12))) << "a fitted piece is not picked up again";
    EXPECT_EQ(Puzzle().GetCarried(), -1);
}

TEST_F(Jigsaw, ALoadMakesThePictureAfresh)
{
    Start("MG_Pazl", JigsawScene());
    // One piece fitted and another in hand, so both kinds of progress would show up after the load
    // if either were saved.
    CarryPiece(*this, 0, PlaceX(0), PlaceY(0));
    Click(LooseX(1), LooseY(1)); // carried at the save
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    EXPECT_EQ(bytes.size(), 4u) << "nothing of its own";
    ASSERT_TRUE(LoadMinigames(bytes));
    for (int k = 0; k < 25; ++k)
    {
        // Looked up again after the load, so no reference from before it is used.
        const CMG_Seif::Piece& piece = Puzzle().GetPiece(k);
        EXPECT_TRUE(Shown(piece.loose)) << k;
        EXPECT_FALSE(Shown(piece.carried)) << k;
        EXPECT_FALSE(Shown(piece.fitted)) << k;
        EXPECT_FALSE(piece.isFitted) << k;
    }
    EXPECT_EQ(Puzzle().GetCarried(), -1);
    EXPECT_TRUE(Click(LooseX(0), LooseY(0))) << "the fitted piece is loose again";
}

TEST_F(Jigsaw, AllTwentyFiveFitFinishItOnce)
{
    Start("MG_Pazl", JigsawScene());
    // Fetched once, before the pieces are fitted, and read only up to the Step near the end, where
    // the block completes.
    CMG_Seif* puzzle = Get<CMG_Seif>();
    for (int k = 0; k < 25; ++k)
        CarryPiece(*this, k, PlaceX(k), PlaceY(k));
    // Solved in the frame after the last fit; the block is done in the one after.
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(puzzle->GetHintObject(""), nullptr);
    // Leaving the scene right after solving must not give the mode back a second time: the count
    // stays at one, and no pop meets an empty stack.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Jigsaw, TheSolverPlaysItFromTheStart)
{
    Start("MG_Pazl", JigsawScene());
    PlayJigsaw(*this);
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test

// The bookshelves played through the manager: picking a book up and carrying it, turning it with
// the right button, putting it down inside a shelf clear of the others (and back where it stood
// otherwise), the fall in whole steps with input refused, moving a book along its own shelf, the
// settling at the start, a book the scene puts on no shelf, and all ten on the left finishing it.

#include "game/minigames/MG_Knigi_Chas.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/BookShelfSolver.h"

namespace hx::game::test
{
namespace
{
using namespace books;

// Carries books between two shelves, 0 on the left and 1 on the right, with all ten starting on
// the right unless a scene says otherwise. One click takes a book, moves carry it, and a second
// click either accepts the place or sends the book back. An accepted book belongs to its new shelf
// at once and then falls, and input is refused until the fall ends. The win is judged at the
// put-down, so tests that need a resting book must let time pass, while tests of the win must not.
class BookShelves : public MinigameWorld
{
public:
    CMG_Knigi_Chas& Puzzle()
    {
        auto* puzzle = Get<CMG_Knigi_Chas>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // The book's scene image, which keeps its position and angle up to date even while it is
    // hidden in the hand.
    const qe::CImageObject& Image(int t) { return *Puzzle().GetBook(t).image; }
    float Bottom(int t) { return Puzzle().GetBook(t).rect.bottom; }
};

TEST_F(BookShelves, ABookPutDownInsideAShelfAndClearOfTheOthersFallsAndStays)
{
    Start("MG_Knigi_Chas", BookShelfScene());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Puzzle().CountOn(1), 10);
    ASSERT_TRUE(Click(StartX(5), StartY(5)));
    EXPECT_EQ(Puzzle().GetHeld(), 5);
    EXPECT_TRUE(kit::IsHidden(Puzzle().GetBook(5).image)) << "drawn by the puzzle while held";
    EXPECT_TRUE(Move(300, 420));
    EXPECT_EQ(Image(5).GetPosition().x, 300.0f);
    EXPECT_TRUE(Click(300, 420));
    // The shelf changes at the click, before the book has come to rest.
    EXPECT_EQ(Puzzle().GetShelfOf(5), 0);
    EXPECT_FALSE(kit::IsHidden(Puzzle().GetBook(5).image));
    EXPECT_EQ(Puzzle().GetState(), CMG_Knigi_Chas::State::kFalling);
    EXPECT_FALSE(Click(StartX(6), StartY(6))) << "nothing is picked up while books fall";
    EXPECT_FALSE(Move(500, 500));
    EXPECT_FALSE(RightDown(500, 500));
    // The limit of 200 steps makes a fall that never ends fail the test instead of hanging it.
    ASSERT_TRUE(StepUntil([&] { return Puzzle().GetState() == CMG_Knigi_Chas::State::kIdle; }, 200));
    // The fall goes in whole steps and stops short of a step that would pass 610, so the rest lies
    // a little above the bottom and not exactly on it.
    EXPECT_GT(Bottom(5), 610.0f - 4.0f) << "resting within one 16 ms step of the shelf's bottom";
    EXPECT_LE(Bottom(5), 610.0f);
    // The saved height must follow the landing, since a later refused put-down returns the book to
    // its saved place.
    EXPECT_EQ(Puzzle().GetBook(5).savedY, Image(5).GetPosition().y);
}

TEST_F(BookShelves, ABookThatDoesNotFitGoesBackWithItsOldAngle)
{
    // Book 1 is tried each time. The first point puts its centre on the left shelf's right edge,
    // so half of it hangs out; the second lies midway between the facing edges of the two shelves.
    struct Case
    {
        const char* what;
        float x, y;
        bool turn;
    } const cases[] = {
        {"partly outside both shelves", kLeft.x + kLeft.w / 2, 400, false},
        {"between the shelves", (kLeft.x + kLeft.w / 2 + kRight.x - kRight.w / 2) / 2, 400, false},
        {"too tall to stand on the left", 250, 460, false},
        {"onto a book of the target shelf", StartX(4) + 10, 400, true},
        {"turned, outside", 400, 150, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Knigi_Chas", BookShelfScene());
        const FloatPoint was = Image(1).GetPosition();
        ASSERT_TRUE(Click(StartX(1), StartY(1)));
        if (c.turn)
        {
            // The turn applies to the held book wherever the pointer is, so (0, 0) does.
            EXPECT_TRUE(RightDown(0, 0));
        }
        Move(int(c.x), int(c.y));
        EXPECT_TRUE(Click(c.x, c.y));
        EXPECT_EQ(Puzzle().GetHeld(), -1);
        EXPECT_EQ(Puzzle().GetShelfOf(1), 1);
        EXPECT_EQ(Image(1).GetPosition().x, was.x);
        EXPECT_EQ(Image(1).GetPosition().y, was.y);
        EXPECT_EQ(Image(1).GetAngle(), 0.0f);
        EXPECT_FALSE(kit::IsHidden(Puzzle().GetBook(1).image));
        // A refused book returns to where it already rested, so no fall begins.
        EXPECT_EQ(Puzzle().GetState(), CMG_Knigi_Chas::State::kIdle);
        TearDown();
    }
}

TEST_F(BookShelves, ATurnedBookThatIsAcceptedKeepsItsSide)
{
    Start("MG_Knigi_Chas", BookShelfScene());
    EXPECT_FALSE(RightDown(100, 100)) << "nothing held";
    ASSERT_TRUE(Click(StartX(0), StartY(0)));
    EXPECT_TRUE(RightDown(0, 0));
    // The angle is the literal 1.57f and not a computed quarter turn, so exact comparison holds.
    EXPECT_EQ(Image(0).GetAngle(), 1.57f);
    EXPECT_EQ(Puzzle().GetBook(0).rect.halfWidth, 159.0f) << "lying: the half sizes change places";
    EXPECT_TRUE(RightDown(0, 0));
    EXPECT_EQ(Image(0).GetAngle(), 0.0f);
    // A second turn has just stood the book up again; this third one leaves it lying for the
    // put-down.
    EXPECT_TRUE(RightDown(0, 0));
    Move(int(DropX(0)), int(DropY(0)));
    Click(DropX(0), DropY(0));
    EXPECT_EQ(Puzzle().GetShelfOf(0), 0);
    // Long enough for the fall to end, after which the saved angle and the resting height can be
    // read.
    Wait(1200);
    EXPECT_EQ(Image(0).GetAngle(), 1.57f);
    EXPECT_EQ(Puzzle().GetBook(0).savedAngle, 1.57f);
    EXPECT_GT(Bottom(0), 606.0f);
}

TEST_F(BookShelves, ABookMovesAlongItsOwnShelfOverWhereItStood)
{
    Start("MG_Knigi_Chas", BookShelfScene());
    ASSERT_TRUE(Click(StartX(9), StartY(9)));
    // Only 20 px to the side, so the new place overlaps the old one. If the held book were tested
    // against its own former place, it would be refused.
    Move(int(StartX(9)) + 20, 400);
    EXPECT_TRUE(Click(StartX(9) + 20, 400));
    EXPECT_EQ(Puzzle().GetShelfOf(9), 1);
    EXPECT_EQ(Image(9).GetPosition().x, StartX(9) + 20) << "its own old place is no obstacle";
    EXPECT_EQ(Puzzle().CountOn(1), 10);
}

TEST_F(BookShelves, BooksTheSceneStandsHighSettleAtTheStartAndAStrayOneCanBePlaced)
{
    // The books stand 30 px too high here, and the check follows Start with no wait, so the
    // settling must be done by then.
    Start("MG_Knigi_Chas", BookShelfScene(30.0f));
    for (int t = 0; t < 10; ++t)
        EXPECT_GT(Bottom(t), 606.0f) << t;

    TearDown();
    const Box stray = {640, 120, 0, 0};
    Start("MG_Knigi_Chas", BookShelfScene(0.0f, &stray));
    EXPECT_EQ(Puzzle().GetShelfOf(0), -1);
    EXPECT_EQ(Puzzle().CountOn(1), 9);
    // The press is 60 px below the book's centre; the drop point is still where the book is to go.
    MoveBook(*this, stray.x, stray.y + 60.0f, DropX(0), DropY(0), true);
    EXPECT_EQ(Puzzle().GetShelfOf(0), 0);
    // Books below kLong are turned on the way and the others stay upright.
    for (int t = 1; t < 10; ++t)
        MoveBook(*this, StartX(t), StartY(t) + 60.0f, DropX(t), DropY(t), t < kLong);
    EXPECT_TRUE(PrizeShown());
}

TEST_F(BookShelves, AllTenOnTheLeftFinishItAtThePutDown)
{
    Start("MG_Knigi_Chas", BookShelfScene());
    CMG_Knigi_Chas* puzzle = Get<CMG_Knigi_Chas>();
    for (int t = 0; t < 9; ++t)
        MoveBook(*this, StartX(t), StartY(t) + 60.0f, DropX(t), DropY(t), t < kLong);
    EXPECT_EQ(puzzle->CountOn(0), 9);
    EXPECT_FALSE(puzzle->IsSolved());
    // The last book is carried by hand rather than by MoveBook, so the state can be read right
    // after the put-down.
    Click(StartX(9), StartY(9));
    Move(int(DropX(9)), int(DropY(9)));
    Click(DropX(9), DropY(9));
    EXPECT_TRUE(puzzle->IsSolved()) << "before the books have fallen";
    EXPECT_EQ(puzzle->GetHintObject(""), nullptr);
    EXPECT_FALSE(Click(DropX(9), 590)) << "solved: no more picking up";
    // Leaves while the last book has still to fall; the mode is given back once and the prize
    // still comes at the next Step.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(BookShelves, ABookHeldAtTheSaveIsOnItsShelfAfterALoadAndIsTakenAgain)
{
    Start("MG_Knigi_Chas", BookShelfScene());
    ASSERT_TRUE(Click(StartX(5), StartY(5)));
    ASSERT_TRUE(kit::IsHidden(Puzzle().GetBook(5).image));
    // The level is saved with the image of book 5 hidden, because the puzzle draws a held book
    // itself. The load must show it again, as nobody holds it any more.
    ASSERT_TRUE(LoadLevelShowing(SaveLevel(), SaveMinigames(), "puzzle"));
    EXPECT_EQ(Puzzle().GetHeld(), -1);
    EXPECT_FALSE(kit::IsHidden(Puzzle().GetBook(5).image)) << "not an invisible book that can be clicked";
    EXPECT_EQ(Puzzle().CountOn(1), 10);
    ASSERT_TRUE(Click(StartX(5), StartY(5)));
    EXPECT_EQ(Puzzle().GetHeld(), 5);
}

TEST_F(BookShelves, TheSolverPlaysItFromTheStart)
{
    Start("MG_Knigi_Chas", BookShelfScene());
    // No Step follows, so the solver itself has to run the time the prize needs.
    PlayBookShelf(*this);
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test

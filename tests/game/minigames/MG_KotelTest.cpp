// The cauldron played through the manager: taking and dropping ingredients, the judged order (the
// bottle completing once after the right one, the remark and the emptying click after a wrong
// one), the reset button, the swallowed click, the sound of each click, the held image kept in
// the view, the hand cursor, a load that empties the cauldron, and films the scene leaves out.

#include "game/minigames/MG_Kotel.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/ObjectOps.h"
#include "tests/game/minigames/CauldronSolver.h"

namespace hx::game::test
{
namespace
{
using namespace cauldron;

// Puts five ingredients into the cauldron by clicks and checks the puzzle's slots beside the
// images and films shown. A click takes an ingredient and the next one drops it; the fifth drop is
// judged at once. After the right order the puzzle waits for the bottle, and after a wrong one the
// next click anywhere only empties the cauldron. One of three cauldron films shows the state:
// Video_KotelTrue during play, Video_KotelOk after the right order and Video_KotelFalse after a
// wrong one. Clicks are reported as not taken even when they act, so the tests read the state and
// not the result of Click.
class Cauldron : public MinigameWorld
{
public:
    // leaveOut names one scene object to omit; the empty default leaves the scene whole.
    void StartCauldron(const std::string& leaveOut = "") { Start("MG_Kotel", CauldronScene(leaveOut)); }
    CMG_Kotel& Puzzle()
    {
        auto* puzzle = Get<CMG_Kotel>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Shown(const std::string& id) { return !kit::IsHidden(Object(id.c_str())); }
    FloatPoint At(const std::string& id) { return Object(id.c_str())->GetPosition(); }
    // The full picture of an emptied cauldron: images visible at their first places, ingredient
    // films hidden, nothing used, counted or held. It uses EXPECT throughout, so one run reports
    // every ingredient that is off.
    void ExpectAllBackAtStart()
    {
        for (int i = 0; i < 5; ++i)
        {
            SCOPED_TRACE(kNames[i]);
            const std::string image = std::string("Texture_") + kNames[i];
            EXPECT_TRUE(Shown(image));
            EXPECT_FALSE(Shown(std::string("Video_") + kNames[i]));
            EXPECT_EQ(At(image).x, kIngredient[i].x);
            EXPECT_EQ(At(image).y, kIngredient[i].y);
            EXPECT_FALSE(Puzzle().GetIngredient(i).used);
        }
        EXPECT_EQ(Puzzle().GetCount(), 0);
        EXPECT_EQ(Puzzle().GetHeld(), -1);
    }
};

TEST_F(Cauldron, TheRightOrderAndThenTheBottleCompleteTheBlockOnce)
{
    StartCauldron();
    CMG_Kotel& puzzle = Puzzle();
    for (int n = 0; n < 4; ++n)
        PutIntoCauldron(*this, kRightOrder[n]);
    // The bottle acts only on a full, rightly ordered cauldron. This early click must also leave
    // the four ingredients in place, since the fifth drop below still makes the order right.
    EXPECT_FALSE(Click(kBottle.x, kBottle.y)) << "four in: the bottle does nothing";
    EXPECT_EQ(m_Hud.pops, 0);
    PutIntoCauldron(*this, kRightOrder[4]);
    EXPECT_EQ(puzzle.GetCount(), 5);
    EXPECT_TRUE(Shown("Video_KotelOk"));
    EXPECT_FALSE(Shown("Video_KotelTrue"));
    EXPECT_FALSE(Shown("Video_KotelFalse"));
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(puzzle.GetSlot(n), kRightOrder[n]);
    EXPECT_TRUE(m_Hud.said.empty());

    // Neither the floor nor the cauldron may finish or empty it now: the bottle click that follows
    // has to find the right order still there.
    Click(100, 500);
    Click(kCauldron.x, kCauldron.y);
    EXPECT_FALSE(puzzle.IsSolved()) << "only the bottle finishes it";
    EXPECT_FALSE(Click(kBottle.x, kBottle.y)) << "clicks are never taken";
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    // A second bottle click and then leaving, both before the Step, are the two ways the mode
    // could be given back twice.
    Click(kBottle.x, kBottle.y); // before the block has finished it off
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(Cauldron, TheSolverPlaysItFromTheStart)
{
    StartCauldron();
    PlayCauldron(*this);
    EXPECT_TRUE(PrizeShown());
    // The success film is started over; the fixture's films have no file, so that shows as the
    // one box.
    const auto boxes = Boxes();
    // Stops the test when there is no box, because the next line reads the first one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't load opaque WebM video: ");
}

TEST_F(Cauldron, AWrongOrderIsRemarkedOnAndTheNextClickOnlyEmptiesTheCauldron)
{
    // Reading the first case backwards gives the right order 4, 3, 2, 0, 1. The second case
    // differs from it only by swapping 2 and 0, and the third moves the final 1 to the front, so a
    // check of just the set or just the ends would let one through.
    struct Case
    {
        const char* what;
        int order[5];
    } const cases[] = {
        {"all reversed", {1, 0, 2, 3, 4}},
        {"last two of the four swapped", {4, 3, 0, 2, 1}},
        {"the odd one first", {1, 4, 3, 2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StartCauldron();
        // Cleared after the start, so the list compared below holds only what the drops caused:
        // remark 648, once.
        m_Hud.said.clear();
        for (int i : c.order)
            PutIntoCauldron(*this, i);
        EXPECT_EQ(m_Hud.said, (std::vector<std::int32_t>{648}));
        EXPECT_EQ(Puzzle().GetPending(), CMG_Kotel::kEmptyAtClick);
        EXPECT_TRUE(Shown("Video_KotelFalse"));
        EXPECT_FALSE(Shown("Video_KotelTrue"));
        EXPECT_FALSE(Shown("Video_KotelOk"));
        // The bottle is the hardest choice for this click, as it would complete the block after a
        // right order. Here it must do no more than any other point.
        EXPECT_FALSE(Click(kBottle.x, kBottle.y));
        EXPECT_FALSE(Puzzle().IsSolved()) << "the bottle click only empties it";
        ExpectAllBackAtStart();
        EXPECT_TRUE(Shown("Video_KotelTrue"));
        EXPECT_FALSE(Shown("Video_KotelFalse"));
        // The emptying click used up the pending state, so this one takes an ingredient as usual.
        Click(kIngredient[0].x, kIngredient[0].y);
        EXPECT_EQ(Puzzle().GetHeld(), 0) << "and then play goes on";
        TearDown();
    }
}

TEST_F(Cauldron, EveryClickButTheEmptyingOnePlaysTheBadMoveSound)
{
    StartCauldron();
    Click(kIngredient[4].x, kIngredient[4].y); // take
    Click(kCauldron.x, kCauldron.y);           // drop
    // The recipe click makes the puzzle swallow the one after it. The swallowed click still
    // sounds, which brings the count to four: take, drop, recipe, swallowed.
    Click(kRecipe.x, kRecipe.y);               // the next click is swallowed
    Click(kIngredient[3].x, kIngredient[3].y); // swallowed
    EXPECT_EQ(m_Hud.sounds, std::vector<std::string>(4, "MiDoska_BadHod"));
    EXPECT_EQ(Puzzle().GetHeld(), -1) << "the swallowed click took nothing";
    // Ingredient 4 is already in, so the order becomes 4, 3, 2, 1, 0, which is wrong only in its
    // last two places.
    for (int i : {3, 2, 1, 0})
        PutIntoCauldron(*this, i); // wrong: Kokos fourth
    // Removes the sounds of the drops, so the silence below belongs to the emptying click alone.
    m_Hud.sounds.clear();
    Click(kReset.x, kReset.y); // empties, silently
    EXPECT_TRUE(m_Hud.sounds.empty());
    ExpectAllBackAtStart();
}

TEST_F(Cauldron, ADropOutsideTheCauldronReturnsTheIngredientAndMayTakeAnother)
{
    StartCauldron();
    Click(kIngredient[0].x, kIngredient[0].y);
    Move(400, 500);
    EXPECT_EQ(At("Texture_Vodorosli").x, 400.0f) << "it follows the pointer";
    // One click does two things in order: the held ingredient misses the cauldron and goes home,
    // then the one under the pointer is taken.
    Click(kIngredient[2].x, kIngredient[2].y);
    EXPECT_EQ(Puzzle().GetHeld(), 2) << "dropped onto Yasher: Yasher is taken by the same click";
    EXPECT_EQ(At("Texture_Vodorosli").x, kIngredient[0].x);
    EXPECT_EQ(At("Texture_Vodorosli").y, kIngredient[0].y);
    Click(200, 250);
    EXPECT_EQ(Puzzle().GetHeld(), -1) << "dropped on the floor: nothing held";
    EXPECT_EQ(At("Texture_Yasher").x, kIngredient[2].x);
    EXPECT_EQ(Puzzle().GetCount(), 0);
}

TEST_F(Cauldron, TheResetButtonEmptiesItEvenAfterTheRightOrder)
{
    StartCauldron();
    for (int i : kRightOrder)
        PutIntoCauldron(*this, i);
    ASSERT_TRUE(Shown("Video_KotelOk"));
    // Reset must undo a won order as well. The success film goes, the ordinary one returns, and
    // the bottle finds an empty cauldron and no longer completes.
    Click(kReset.x, kReset.y);
    ExpectAllBackAtStart();
    EXPECT_FALSE(Shown("Video_KotelOk")) << "no success film over an empty cauldron";
    EXPECT_TRUE(Shown("Video_KotelTrue"));
    Click(kBottle.x, kBottle.y);
    EXPECT_FALSE(Puzzle().IsSolved());

    // And in the middle of play, with an ingredient held.
    PutIntoCauldron(*this, 4);
    // One ingredient is in and another is in the hand, so the reset has to clear both the slots
    // and the hold.
    Click(kIngredient[3].x, kIngredient[3].y);
    Click(kReset.x, kReset.y);
    ExpectAllBackAtStart();
}

TEST_F(Cauldron, TheHeldImageStaysInsideTheView)
{
    // The image's centre keeps 45 px from each edge of the 1280 by 800 view, giving x 45..1235 and
    // y 45..755. A pointer at (2000, 900) leaves it at (1235, 755), and one at x 5 pulls only x
    // back, to 45.
    struct Case
    {
        int x, y;
        float wantX, wantY;
    } const cases[] = {
        {600, 400, 600, 400}, {5, 400, 45, 400},  {1279, 400, 1235, 400}, {600, 0, 600, 45},
        {600, 799, 600, 755}, {-50, -50, 45, 45}, {2000, 900, 1235, 755},
    };
    StartCauldron();
    Click(kIngredient[1].x, kIngredient[1].y);
    // All cases share one hold, so reaching an edge must not drop the image either.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Move(c.x, c.y);
        EXPECT_EQ(At("Texture_Kokos").x, c.wantX);
        EXPECT_EQ(At("Texture_Kokos").y, c.wantY);
    }
}

TEST_F(Cauldron, TheHandShowsOverFreeIngredientsAndTheResetButtonAndTheHeldImageNeverStops)
{
    StartCauldron();
    CCursorManager& cursors = CCursorManager::Instance();
    // The cursor manager is a single shared object that keeps its last cursor. It is set to the
    // plain pointer before a check, so a hand seen afterwards comes from the move.
    cursors.SetCursor(CCursorManager::kPointer);
    EXPECT_FALSE(Move(200, 250));
    EXPECT_EQ(cursors.GetCursor(), CCursorManager::kPointer);
    EXPECT_TRUE(Move(int(kReset.x), int(kReset.y)));
    EXPECT_EQ(cursors.GetCursor(), CCursorManager::kHand);

    PutIntoCauldron(*this, 4);
    cursors.SetCursor(CCursorManager::kPointer);
    // The point is where the image of ingredient 4 lay. Once used it must no longer react there,
    // though its place is known.
    EXPECT_FALSE(Move(int(kIngredient[4].x), int(kIngredient[4].y))) << "Yagodi is in the cauldron";
    EXPECT_EQ(cursors.GetCursor(), CCursorManager::kPointer);

    Click(kIngredient[0].x, kIngredient[0].y);
    // 10 px off the centre of Kokos, so a held image that snapped to it or stopped on it would
    // show a different x.
    const int overKokos = int(kIngredient[1].x) + 10;
    EXPECT_TRUE(Move(overKokos, int(kIngredient[1].y)));
    EXPECT_EQ(At("Texture_Vodorosli").x, float(overKokos)) << "carried over another ingredient";
}

TEST_F(Cauldron, ALoadEmptiesTheCauldronAndReadsNothing)
{
    StartCauldron();
    PutIntoCauldron(*this, 4);
    PutIntoCauldron(*this, 3);
    // The save is taken with two ingredients in and a third in the hand, so that all three kinds
    // of state have something to lose.
    Click(kIngredient[2].x, kIngredient[2].y);
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    EXPECT_EQ(bytes.size(), 4u) << "the count alone";
    EXPECT_TRUE(LoadMinigames(bytes));
    ExpectAllBackAtStart();
    EXPECT_EQ(Puzzle().GetSlot(0), -1);
    // The count takes four bytes, so three are too few and the load has to report failure.
    EXPECT_FALSE(LoadMinigames(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 3)));
}

TEST_F(Cauldron, FilmsTheSceneLeavesOutDoNotStopPlay)
{
    // An ingredient's film may be missing; a cauldron film is logged and stood in for.
    for (const char* missing : {"Video_Kokos", "Video_KotelOk", "Video_KotelFalse"})
    {
        SCOPED_TRACE(missing);
        StartCauldron(missing);
        // A wrong order on purpose: it uses all five ingredients, Kokos among them, and calls for
        // the wrong-order film. The solver's right order below then calls for the success film, so
        // each missing film is needed at some point.
        for (int i : {1, 4, 3, 2, 0})
            PutIntoCauldron(*this, i);
        // After a wrong order this is the emptying click; without it the solver's first click
        // would be spent on emptying.
        Click(kReset.x, kReset.y);
        PlayCauldron(*this);
        EXPECT_TRUE(PrizeShown());
        TearDown();
    }
}
} // namespace
} // namespace hx::game::test

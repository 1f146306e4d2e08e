// The folder cards played through the manager: a card's straight 200 ms move, clicks refused
// while one moves, a moved card no longer clickable, the first card in name order taking a click
// over two, the hint until the last arrival, clicks through a scaled view, and the solver.

#include "game/minigames/VavevoKorridorShkafPapka.h"

#include "tests/game/minigames/ToyScenes.h"

namespace hx::game::test
{
namespace
{
// Runs the card puzzle in the test world. The start positions laid into the scene are kept, so a
// test can press a card by its index and compare where it is now with where it began.
class FolderCards : public MinigameWorld
{
public:
    void StartCards(const CardPlaces& starts = TestCardStarts())
    {
        m_Starts = starts;
        Start("papka_shkaf", FolderCardsScene(starts));
    }
    CVavevoKorridorShkafPapka& Puzzle()
    {
        auto* puzzle = Get<CVavevoKorridorShkafPapka>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Looks the card's picture up on each call, so it gives the position at that moment, while
    // PressCard aims at the start position even after the card has left it.
    FloatPoint CardAt(int card)
    {
        return Object(("s_" + std::string(CVavevoKorridorShkafPapka::kCardNames[std::size_t(card)])).c_str())
            ->GetPosition();
    }
    bool PressCard(int card) { return Click(m_Starts[std::size_t(card)].x, m_Starts[std::size_t(card)].y); }

    CardPlaces m_Starts{};
};

TEST_F(FolderCards, ACardMovesInAStraightLineAndClicksWaitForIt)
{
    StartCards();
    EXPECT_TRUE(m_Hud.modes.empty());
    // Halfway between the cards at y 200 and their destinations at y 600, so no card is hit.
    EXPECT_FALSE(Click(640, 400));
    EXPECT_TRUE(PressCard(3));
    EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"click"}));
    EXPECT_FALSE(PressCard(4)) << "refused while a card moves";
    Wait(96);
    // 96 of the 200 ms is 0.48 of the way from y 200 to y 600, which is y 392.
    EXPECT_NEAR(CardAt(3).y, 200 + 400 * 0.48f, 0.01f);
    EXPECT_EQ(CardAt(3).x, m_Starts[3].x);
    // Brings the total to 208 ms, just past the end of the move.
    Wait(112);
    EXPECT_EQ(CardAt(3).y, 600.0f);
    EXPECT_FALSE(Puzzle().IsMoving());
    EXPECT_TRUE(Puzzle().IsAvailable(4)) << "the refused click was not kept";
    EXPECT_EQ(Puzzle().GetArrivedCount(), 1);
    EXPECT_FALSE(PressCard(3)) << "a moved card is done with";
    EXPECT_FALSE(Click(CardAt(3).x, CardAt(3).y)) << "wherever it lies";
}

TEST_F(FolderCards, OverlappingCardsGiveTheClickToTheFirstInNameOrder)
{
    CardPlaces starts = TestCardStarts();
    starts[7] = {starts[2].x + 20, starts[2].y};
    StartCards(starts);
    // The 60 px wide cards overlap from 10 px left to 30 px right of card 2's centre, so a click
    // 15 px right lies on both.
    EXPECT_TRUE(Click(starts[2].x + 15, starts[2].y));
    EXPECT_FALSE(Puzzle().IsAvailable(2));
    EXPECT_TRUE(Puzzle().IsAvailable(7));
}

TEST_F(FolderCards, PointsAreTakenIntoTheSceneThroughTheView)
{
    StartCards();
    m_View.SetViewSize(640, 400);
    // Card 0 at (100, 200) is clicked at (50, 100), which would miss it if taken unscaled.
    EXPECT_TRUE(Click(m_Starts[0].x / 2, m_Starts[0].y / 2));
    EXPECT_FALSE(Puzzle().IsAvailable(0));
}

TEST_F(FolderCards, TheTwelfthArrivalCompletesAndEndsTheHint)
{
    StartCards();
    CVavevoKorridorShkafPapka& puzzle = Puzzle();
    for (int card = 0; card < 11; ++card)
    {
        PressCard(card);
        // Outlasts the 200 ms move, since a click during it would be refused.
        Wait(220);
    }
    EXPECT_EQ(puzzle.GetHintObject(""), Object("Line"));
    PressCard(11);
    // Stops 8 ms short of the last arrival, so the next frame is the one that completes the
    // puzzle.
    Wait(192);
    EXPECT_EQ(puzzle.GetAnchorObject(), Object("Line"));
    Step();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(puzzle.GetAnchorObject(), nullptr);
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(FolderCards, ACardWithoutItsDestinationIsNoCrash)
{
    // The scene holds a card but no "e_Cuts", and the card must still count as arrived.
    Start("papka_shkaf", ImageXml("s_Cuts", "block", 100, 200, 60, 60));
    EXPECT_TRUE(Click(100, 200));
    Wait(300);
    EXPECT_EQ(Puzzle().GetArrivedCount(), 1);
}

TEST_F(FolderCards, TheSolverSendsEveryCardHome)
{
    StartCards();
    ASSERT_TRUE(PlayFolderCards(*this, m_Starts));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(FolderCards, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    StartCards();
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test

// The picture pairs played through the manager: the lift toward the screen centre, partners that
// stay up, strangers that slide back, a lone lifted picture waiting, clicks on moving pictures,
// and the five pairs finishing it once.

#include "game/minigames/MG_Final1.h"

#include "qe/SceneObject.h"
#include "tests/game/minigames/PicturePairsSolver.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
// Clicks cards by number and reads where their pictures are. Cards 0 and 6 are partners, as are 1
// and 7, while 0 and 9 are strangers.
class PicturePairs : public MinigameWorld
{
public:
    void StartCards() { Start("MG_Final1", PicturePairsScene()); }
    CMG_Final1& Puzzle()
    {
        auto* puzzle = Get<CMG_Final1>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool ClickCard(int card) { return Click(PairCardX(card), PairCardY(card)); }
    FloatPoint At(int card) { return Object(("img" + std::to_string(card)).c_str())->GetPosition(); }
};

TEST_F(PicturePairs, APictureLiftsFiftyFivePixelsTowardTheScreenCentre)
{
    StartCards();
    // The second pass builds on the first: card 0 is still lifted when card 9 goes up, and that
    // makes both slide back.
    for (int card : {0, 9})
    {
        SCOPED_TRACE(card);
        ASSERT_TRUE(ClickCard(card));
        EXPECT_FALSE(ClickCard(card)) << "a lifting picture ignores clicks";
        Wait(512);
        EXPECT_EQ(Puzzle().GetCardState(card), CMG_Final1::kLifted);
        const float dx = 640.0f - PairCardX(card);
        const float dy = 400.0f - PairCardY(card);
        const float length = std::hypot(dx, dy);
        // The offset is the direction to the centre at 640, 400, scaled to 55 px. A card 300 px
        // left of the centre and 400 px above it is 500 px away, so it would move 33 px right and
        // 44 px down.
        EXPECT_NEAR(At(card).x, PairCardX(card) + dx / length * 55.0f, 0.01f);
        EXPECT_NEAR(At(card).y, PairCardY(card) + dy / length * 55.0f, 0.01f);
        Wait(200);
        EXPECT_EQ(Puzzle().GetCardState(card), card == 0 ? CMG_Final1::kLifted : CMG_Final1::kSliding)
            << "alone it waits; with another lifted stranger both go back";
    }
    EXPECT_FALSE(ClickCard(0)) << "sliding back: not taken";
    Wait(600);
    EXPECT_EQ(Puzzle().GetCardState(0), CMG_Final1::kDown);
    // Compared exactly, as a card that slid back must be on its starting place with no drift left
    // over.
    EXPECT_EQ(At(0).x, PairCardX(0));
    EXPECT_EQ(At(0).y, PairCardY(0));
}

TEST_F(PicturePairs, PartnersStayUpAndALeftOverStrangerWaits)
{
    StartCards();
    // Three cards are clicked with no frame between them, so they rise together. Cards 0 and 6
    // must find each other with card 1 also up, and card 1 then waits for 7 instead of sliding
    // back.
    ASSERT_TRUE(ClickCard(0));
    ASSERT_TRUE(ClickCard(1));
    ASSERT_TRUE(ClickCard(6));
    Wait(600);
    EXPECT_EQ(Puzzle().GetCardState(0), CMG_Final1::kMatched);
    EXPECT_EQ(Puzzle().GetCardState(6), CMG_Final1::kMatched);
    EXPECT_EQ(Puzzle().GetCardState(1), CMG_Final1::kLifted);
    EXPECT_FALSE(ClickCard(6)) << "matched for good";
    ASSERT_TRUE(ClickCard(7));
    Wait(600);
    EXPECT_EQ(Puzzle().GetCardState(1), CMG_Final1::kMatched);
    EXPECT_EQ(Puzzle().GetCardState(7), CMG_Final1::kMatched);
}

TEST_F(PicturePairs, TheFivePairsFinishItOnce)
{
    StartCards();
    PlayPicturePairs(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
    // Counts alongside the single pop above, to show that none was made with nothing left to pop.
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}
} // namespace
} // namespace hx::game::test

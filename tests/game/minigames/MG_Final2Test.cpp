// The three ribbons played through the manager: the eased 99 px move, the buttons and check mark
// while moving, the limits at 130 and 625, the hand over a button, and the ribbons brought into
// the window from several starts finishing it once.

#include "game/minigames/MG_Final2.h"

#include "engine/core/CursorManager.h"
#include "qe/SceneObject.h"
#include "tests/game/minigames/ThreeRibbonsSolver.h"

#include <cmath>
#include <numbers>

namespace hx::game::test
{
namespace
{
// Fixture for the ribbon tests. Puzzle() looks the puzzle up again on each call, so it also serves
// after a level has been loaded in the middle of a test. Height() reads y from the scene object,
// which makes the checks cover what the player sees, not the puzzle's own numbers.
class ThreeRibbons : public MinigameWorld
{
public:
    CMG_Final2& Puzzle()
    {
        auto* puzzle = Get<CMG_Final2>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    float Height(const char* ribbon) { return Object(ribbon)->GetPosition().y; }
};

TEST_F(ThreeRibbons, AButtonMovesItsRibbonNinetyNinePixelsWithAnEaseOut)
{
    Start("MG_Final2", ThreeRibbonsScene(230.0f, 600.0f, 427.0f));
    ASSERT_TRUE(Click(RibbonButtonX(1), kRibbonUpY));
    EXPECT_EQ(Puzzle().GetMoveState(1), CMG_Final2::kMovingUp);
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/bu10"));
    // The refusal belongs to the moving ribbon alone: clicks and hovering on ribbon 1 are turned
    // down, while ribbon 2 starts its own move in the same second.
    EXPECT_FALSE(Click(RibbonButtonX(1), kRibbonDownY)) << "a moving ribbon ignores its buttons";
    EXPECT_FALSE(Move(int(RibbonButtonX(1)), int(kRibbonUpY)));
    ASSERT_TRUE(Click(RibbonButtonX(2), kRibbonDownY)) << "another ribbon moves meanwhile";
    Wait(496);
    // Halfway, a quarter sine gives 0.7071 of the way: 600 - 70.0 = 530.0, where a linear move
    // would stand at 550.5. The wait is 496 ms, just short of half a second, which leaves the
    // ribbon about 0.44 px behind; the tolerance of 0.5 covers that.
    EXPECT_NEAR(Height("lenta_b"), 600.0f - 99.0f * std::sin(0.5f * std::numbers::pi_v<float> / 2.0f), 0.5f);
    // 496 + 512 = 1008 ms, just past the second the move takes, so both ribbons have landed: 600 -
    // 99 = 501 and 427 + 99 = 526.
    Wait(512);
    EXPECT_EQ(Puzzle().GetMoveState(1), CMG_Final2::kResting);
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/bu10"));
    EXPECT_FLOAT_EQ(Height("lenta_b"), 501.0f);
    EXPECT_FLOAT_EQ(Height("lenta_c"), 526.0f);
    EXPECT_TRUE(Move(int(RibbonButtonX(1)), int(kRibbonUpY)));
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::kHand);
    EXPECT_FALSE(Move(640, 400));
}

TEST_F(ThreeRibbons, AButtonPressedAtTheSaveIsShownAfterALoadAndMovesItsRibbon)
{
    Start("MG_Final2", ThreeRibbonsScene(230.0f, 600.0f, 427.0f));
    ASSERT_TRUE(Click(RibbonButtonX(1), kRibbonUpY));
    // The save has to fall inside the move, while the button is still hidden. At 200 ms the ribbon
    // is well short of its end.
    Wait(200);
    ASSERT_TRUE(Hidden(*m_Level, "puzzle/bu10"));
    ASSERT_TRUE(LoadLevelShowing(SaveLevel(), SaveMinigames(), "puzzle"));
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/bu10")) << "not an invisible button that can be clicked";
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/bu11"));
    // The move itself does not survive the load: the ribbon comes back at rest, so its button must
    // be visible and has to work again.
    EXPECT_EQ(Puzzle().GetMoveState(1), CMG_Final2::kResting);
    ASSERT_TRUE(Click(RibbonButtonX(1), kRibbonUpY));
    EXPECT_EQ(Puzzle().GetMoveState(1), CMG_Final2::kMovingUp);
}

TEST_F(ThreeRibbons, RibbonsStopAtTheLimitsAndOnlyARestingRibbonInTheWindowIsCorrect)
{
    Start("MG_Final2", ThreeRibbonsScene(200.0f, 600.0f, 427.0f));
    ASSERT_TRUE(Click(RibbonButtonX(0), kRibbonUpY));
    ASSERT_TRUE(Click(RibbonButtonX(1), kRibbonDownY));
    ASSERT_TRUE(Click(RibbonButtonX(2), kRibbonUpY));
    // Two of the moves would overshoot: 200 - 99 = 101 is held at 130, and 600 + 99 = 699 at 625.
    // The third, 427 - 99 = 328, is free and ends in the window.
    Wait(1008);
    EXPECT_EQ(Height("lenta_a"), 130.0f);
    EXPECT_EQ(Height("lenta_b"), 625.0f);
    EXPECT_FLOAT_EQ(Height("lenta_c"), 328.0f);
    EXPECT_TRUE(Puzzle().IsCorrect(2));
    EXPECT_FALSE(Hidden(*m_Level, "puzzle/check2"));
    EXPECT_FALSE(Puzzle().IsCorrect(0));
    ASSERT_TRUE(Click(RibbonButtonX(2), kRibbonDownY));
    EXPECT_TRUE(Hidden(*m_Level, "puzzle/check2")) << "hidden at once by the click";
    Step();
    EXPECT_FALSE(Puzzle().IsCorrect(2)) << "correct only at rest";
    ASSERT_TRUE(Click(RibbonButtonX(0), kRibbonDownY));
    Wait(1008);
    // 130 + 99 = 229. Had the puzzle kept the unclamped 101 as its position, the ribbon would end
    // at 200 instead.
    EXPECT_FLOAT_EQ(Height("lenta_a"), 229.0f) << "the next move starts from the limit";
}

TEST_F(ThreeRibbons, ARibbonOnItsWayOutOfTheWindowDoesNotCountAsCorrect)
{
    Start("MG_Final2", ThreeRibbonsScene(328.0f, 328.0f, 427.0f));
    EXPECT_TRUE(Puzzle().IsCorrect(0));
    ASSERT_TRUE(Click(RibbonButtonX(2), kRibbonUpY));
    // The two moves overlap on purpose. Ribbon 2 lands about a second after its click, when ribbon
    // 0 has been leaving for roughly half a second. At the check, 1096 ms after the first click,
    // ribbon 2 rests at 328 and ribbon 0 is still moving down.
    Wait(496);
    ASSERT_TRUE(Click(RibbonButtonX(0), kRibbonDownY));
    Wait(600);
    EXPECT_TRUE(Puzzle().IsCorrect(2));
    EXPECT_EQ(Puzzle().GetMoveState(0), CMG_Final2::kMovingDown);
    EXPECT_FALSE(Puzzle().IsSolved());
    // Ribbon 0 now rests at 328 + 99 = 427, outside the window, so its landing must not finish the
    // puzzle either.
    Wait(600);
    EXPECT_FALSE(Puzzle().IsSolved());
    EXPECT_FLOAT_EQ(Height("lenta_a"), 427.0f);
}

TEST_F(ThreeRibbons, FromAnyStartTheRibbonsComeIntoTheWindowAndFinishItOnce)
{
    const float starts[][3] = {{230, 600, 427}, {625, 130, 500}, {150, 331, 610}};
    for (const auto& start : starts)
    {
        SCOPED_TRACE(start[0]);
        Start("MG_Final2", ThreeRibbonsScene(start[0], start[1], start[2]));
        // The HUD's counter runs on from one start to the next, so the finish is measured as one
        // more pop than before.
        const int pops = m_Hud.pops;
        PlayThreeRibbons(*this);
        EXPECT_TRUE(PrizeShown());
        EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
        EXPECT_EQ(m_Hud.pops, pops + 1);
        // Each start needs a fresh world. gtest calls TearDown() once more after the test body, so
        // a second call in a row has to do no harm.
        TearDown();
    }
}
} // namespace
} // namespace hx::game::test

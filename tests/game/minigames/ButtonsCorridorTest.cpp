// The corridor buttons played through the manager: lights toggled by clicks with their sound, a
// wrong four putting all out, the right four in any order, the completing frame, clicks through a
// scaled view, and a scene that lacks its objects.

#include "game/minigames/ButtonsCorridor.h"

#include "game/minigames/kit/ObjectOps.h"
#include "tests/game/minigames/ToyScenes.h"

#include <algorithm>

namespace hx::game::test
{
namespace
{
// Plays the puzzle through clicks and single frames, and checks it from two sides: its own press
// state and what the scene shows. StartButtons comes before the other helpers, since Puzzle and
// LightOn look into the running scene. Press passes back whether the click was taken. Tests that
// play several rounds call TearDown after each one, so that no light or solved state carries over.
class CorridorButtons : public MinigameWorld
{
public:
    void StartButtons() { Start("buttons_vavevo", CorridorButtonsScene()); }
    CButtonsCorridor& Puzzle()
    {
        auto* puzzle = Get<CButtonsCorridor>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Press(int button)
    {
        return Click(kTestButtons[std::size_t(button)].x, kTestButtons[std::size_t(button)].y);
    }
    // Reads the light's picture in the scene, not the puzzle's state, so a test can catch the two
    // disagreeing.
    bool LightOn(int button)
    {
        return !kit::IsHidden(Object(("ZelenyaKnopka" + std::to_string(button)).c_str()));
    }
};

TEST_F(CorridorButtons, ItTakesNoModeAndAClickTogglesALight)
{
    StartButtons();
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_FALSE(m_Hud.skipShown);
    EXPECT_FALSE(LightOn(2)) << "the lights start out";
    EXPECT_EQ(Puzzle().GetHintObject(""), Object("minigame"));
    EXPECT_FALSE(Click(640, 700)) << "outside every button";
    EXPECT_TRUE(m_Hud.sounds.empty());
    EXPECT_TRUE(Press(2));
    EXPECT_TRUE(LightOn(2));
    EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"click"}));
    EXPECT_TRUE(Press(2));
    EXPECT_FALSE(LightOn(2));
    EXPECT_EQ(Puzzle().GetPressedCount(), 0);
}

TEST_F(CorridorButtons, AFourthLightOfAnyOtherSetPutsAllOut)
{
    // The wrong button comes last, first, or as two of the four, so the set is judged at the
    // fourth light and not at the first wrong press.
    for (const std::vector<int>& presses :
         std::vector<std::vector<int>>{{0, 1, 3, 2}, {5, 0, 1, 3}, {2, 5, 4, 1}})
    {
        SCOPED_TRACE(::testing::PrintToString(presses));
        StartButtons();
        for (int i = 0; i < 3; ++i)
            Press(presses[std::size_t(i)]);
        EXPECT_EQ(Puzzle().GetPressedCount(), 3);
        Press(presses[3]);
        EXPECT_EQ(Puzzle().GetPressedCount(), 0);
        for (int button = 0; button < 6; ++button)
        {
            EXPECT_FALSE(LightOn(button)) << button;
            EXPECT_FALSE(Puzzle().IsPressed(button));
        }
        // GoogleTest calls TearDown once more after the body, so it has to bear repeated calls.
        TearDown();
    }
}

TEST_F(CorridorButtons, TheRightFourInAnyOrderOpenTheLockOnTheNextFrame)
{
    // Sorted, because next_permutation climbs from here. The loop ends once 3 would lead, so the
    // 12 orders beginning with 0 or 1 are played.
    std::vector<int> order = {0, 1, 3, 4};
    do
    {
        SCOPED_TRACE(::testing::PrintToString(order));
        StartButtons();
        // Lit and put out again, button 2 must not count towards the four that follow.
        Press(2);
        Press(2);
        for (int button : order)
            Press(button);
        // The fourth click solves it at once, the first frame swaps the pictures, and the prize
        // shows only after the second.
        EXPECT_TRUE(Puzzle().IsSolved());
        EXPECT_FALSE(Press(5)) << "nothing more is taken";
        EXPECT_FALSE(PrizeShown());
        Step();
        for (const char* id :
             {"minigame", "emptybutton", "closeYashikOsnovnoi", "ZelenyaKnopka0", "ZelenyaKnopka4"})
            EXPECT_TRUE(kit::IsHidden(Object(id))) << id;
        EXPECT_FALSE(kit::IsHidden(Object("winLight")));
        Step();
        EXPECT_TRUE(PrizeShown());
        TearDown();
    } while (std::next_permutation(order.begin(), order.end()) && order[0] < 3);
}

TEST_F(CorridorButtons, PointsAreTakenIntoTheSceneThroughTheView)
{
    StartButtons();
    m_View.SetViewSize(640, 400);
    // At half size the view doubles a click's coordinates, so button 4 at (880, 400) is reached
    // from (440, 200).
    EXPECT_FALSE(Press(4)) << "(880, 400) on screen is off the scaled scene's buttons";
    EXPECT_TRUE(Click(kTestButtons[4].x / 2, kTestButtons[4].y / 2));
    EXPECT_TRUE(Puzzle().IsPressed(4));
}

TEST_F(CorridorButtons, AMissingObjectIsNoCrash)
{
    // Only button 0 has an area, centred on (240, 400), and it has no light picture to show.
    Start("buttons_vavevo",
          ImageXml("winLight", "tick", 640, 100, 30, 30, true) + CornerAreaXml("areaClick0", 200, 360, 80, 80));
    EXPECT_TRUE(Click(240, 400));
    EXPECT_TRUE(Puzzle().IsPressed(0));
    Step();
}

TEST_F(CorridorButtons, TheSolverOpensIt)
{
    StartButtons();
    ASSERT_TRUE(PlayCorridorButtons(*this, kTestButtons));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(m_Hud.pops, 0);
}

TEST_F(CorridorButtons, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    StartButtons();
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test

// The three buttons played through the manager: the cross-fade's alphas over 500 ms, presses
// during a fade dropped, each button's cycle, the panel with neither title nor skip, presses in a
// scaled view, and the pattern solving it only as its last fade ends.

#include "game/minigames/MG_Sunduk6.h"

#include "game/minigames/kit/ObjectOps.h"
#include "qe/ImageObject.h"
#include "tests/game/minigames/AtticScenes.h"

namespace hx::game::test
{
namespace
{
using namespace buttons;

// Plays the three buttons in a MinigameWorld. Each button has three pictures, and the tests judge
// them by alpha and by the index GetShown returns.
class ThreeButtons : public MinigameWorld
{
public:
    CMG_Sunduk6& Puzzle()
    {
        auto* puzzle = Get<CMG_Sunduk6>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Reads how far a picture is faded in, from 0 to 255. The cast is not checked at run time, so
    // the name built here must belong to an image object.
    int Alpha(int button, int picture)
    {
        return static_cast<qe::CImageObject*>(Object((kPictures[button] + std::to_string(picture)).c_str()))
            ->GetColor()
            .a;
    }
};

TEST_F(ThreeButtons, AClickCrossFadesTheButtonToItsNextPictureIn500Ms)
{
    Start("MG_Sunduk6", ThreeButtonsScene());
    EXPECT_TRUE(Boxes().empty());
    // All pictures stay unhidden, those of alpha 0 too, so visibility has to be judged by Alpha
    // and not by IsHidden.
    for (int j = 0; j < 3; ++j)
        EXPECT_FALSE(kit::IsHidden(Object((std::string("leftBtn") + std::to_string(j)).c_str())))
            << "all shown";
    EXPECT_EQ(Alpha(0, 0), 255);
    EXPECT_EQ(Alpha(0, 1), 0);
    // The press starts the fade although the answer is false, so a test must look at the state and
    // not at the return value.
    EXPECT_FALSE(Click(kX[0], kY)) << "never taken";
    // Times count from the click. The incoming alpha is 255 * ms / 500 cut to a whole number and
    // the outgoing one is 255 minus that: at 256 ms, 130.56 gives 130 and 125. At 512 ms the fade
    // is over and both sit at their ends.
    struct Frame
    {
        int ms, from, to;
    } const frames[] = {{16, 247, 8}, {256, 125, 130}, {496, 3, 252}, {512, 0, 255}};
    int at = 0;
    for (const Frame& f : frames)
    {
        // The table holds absolute times, so only the difference is waited: 16 ms, then 240, 240
        // and 16.
        Wait(f.ms - at);
        at = f.ms;
        SCOPED_TRACE(f.ms);
        EXPECT_EQ(Alpha(0, 0), f.from);
        EXPECT_EQ(Alpha(0, 1), f.to);
    }
    EXPECT_EQ(Puzzle().GetShown(0), 1);
    EXPECT_EQ(Puzzle().GetState(), CMG_Sunduk6::State::kWaiting);
}

TEST_F(ThreeButtons, APressDuringAFadeIsDroppedAndEachButtonCyclesThroughThree)
{
    Start("MG_Sunduk6", ThreeButtonsScene());
    Click(kX[0], kY);
    Wait(256);
    Click(kX[1], kY);
    // This completes 512 ms since the first press, enough for the left button's fade to end.
    Wait(256);
    EXPECT_EQ(Puzzle().GetShown(0), 1);
    EXPECT_EQ(Puzzle().GetShown(1), 0) << "pressed while the left one faded";
    // Long enough for a whole further fade, so a press that had been stored would show its result
    // by now.
    Wait(512);
    EXPECT_EQ(Puzzle().GetShown(1), 0) << "and not kept for later";

    // The left button already shows picture 1, so these two presses take it to 2 and then round to
    // 0.
    PressButton(*this, 0);
    EXPECT_EQ(Puzzle().GetShown(0), 2);
    PressButton(*this, 0);
    EXPECT_EQ(Puzzle().GetShown(0), 0) << "three clicks round";
    EXPECT_EQ(Alpha(0, 0), 255);
    EXPECT_EQ(Alpha(0, 2), 0);
    Click(kX[0] + 100, kY);
    Step();
    EXPECT_EQ(Puzzle().GetState(), CMG_Sunduk6::State::kWaiting) << "beside the areas";
}

TEST_F(ThreeButtons, ThePanelShowsWithoutTitleOrSkipAtEveryDifficulty)
{
    for (int difficulty : {0, 1})
    {
        SCOPED_TRACE(difficulty);
        m_Hud.difficulty = difficulty;
        Start("MG_Sunduk6", ThreeButtonsScene());
        EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
        EXPECT_EQ(m_Hud.title, -1);
        EXPECT_FALSE(m_Hud.skipShown);
        EXPECT_TRUE(m_Hud.panelShown);
        EXPECT_FALSE(m_Hud.hintEnabled);
        // At this difficulty the panel is also tied to the puzzle, yet the skip must not start
        // charging.
        if (difficulty == 0)
        {
            EXPECT_EQ(m_Hud.panel.GetMinigame(), &Puzzle());
            EXPECT_FALSE(m_Hud.armed) << "a skip that never charges";
        }
        TearDown();
    }
}

TEST_F(ThreeButtons, PressesAreTurnedIntoScenePoints)
{
    Start("MG_Sunduk6", ThreeButtonsScene());
    // At half size a scene point is pressed at half its coordinates. The scene is left and entered
    // again so that the puzzle is activated under the new view.
    m_View.SetViewSize(640, 400);
    Show("hall");
    Show("puzzle");
    Click(kX[2] / 2, kY / 2);
    Wait(512);
    EXPECT_EQ(Puzzle().GetShown(2), 1);
    EXPECT_EQ(Puzzle().GetShown(1), 0);
}

TEST_F(ThreeButtons, ThePatternSolvesItAtTheEndOfItsLastFade)
{
    Start("MG_Sunduk6", ThreeButtonsScene());
    CMG_Sunduk6& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), Object("BackGround"));
    // One press brings the middle button to picture 1 and two bring the right one to picture 2, so
    // with the left one untouched the buttons show 0, 1, 2. The last press is a bare Click so that
    // its fade can be watched.
    PressButton(*this, 1);
    PressButton(*this, 2);
    Click(kX[2], kY);
    // 496 ms is just short of the 500 ms fade, and the single step after it carries the time past
    // the end.
    Wait(496);
    EXPECT_FALSE(puzzle.IsSolved()) << "not in the middle of the fade";
    Step();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(Alpha(2, 2), 255);
    EXPECT_EQ(Alpha(2, 1), 0);
    // The prize needs one more update after solving, and that update must not pop the mode again.
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(ThreeButtons, TheSolverPlaysIt)
{
    Start("MG_Sunduk6", ThreeButtonsScene());
    CMG_Sunduk6& puzzle = Puzzle();
    PlayThreeButtons(*this);
    EXPECT_TRUE(puzzle.IsSolved());
}

TEST_F(ThreeButtons, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    Start("MG_Sunduk6", ThreeButtonsScene());
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test

// The hedgehog search played through the manager: the quiet panel with the counter as its title,
// a find hiding its object and changing the counter, which presses are taken, overlapping areas
// found by one press, the hint object and the corner hint among the objects left, and completion
// only once the last clip has run.

#include "game/hog/MG_Hedgehog.h"
#include "game/hog/MG_HOG_Arhiv.h"

#include "tests/game/minigames/HedgehogSearchSolver.h"

namespace hx::game::test
{
namespace
{
class HedgehogSearch : public MinigameWorld
{
public:
    CMG_Hedgehog& Puzzle()
    {
        auto* puzzle = Get<CMG_Hedgehog>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Objects are numbered from 1 to 12, while the hint targets count from 0.
    bool ObjectHidden(int n) { return Hidden(*m_Level, ("puzzle/Object" + std::to_string(n)).c_str()); }
};

TEST_F(HedgehogSearch, ItTakesTheHudQuietlyWithTheCounterAsTitle)
{
    Start("MG_Hedgehog", HedgehogSearchScene());
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    // The text number with nothing found; each find moves it on by one.
    EXPECT_EQ(m_Hud.title, 1052);
    EXPECT_EQ(m_Hud.tip, CMG_Hedgehog::kTipId);
    EXPECT_NE(m_Hud.tip, CMG_HOG_Arhiv::kTipId) << "the list scenes' tip names things; this panel counts";
    EXPECT_TRUE(m_Hud.hintEnabled) << "the hint button is left on";
    EXPECT_FALSE(m_Hud.skipShown);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_EQ(m_Hud.panel.GetMinigame(), &Puzzle());
    // Leaving takes the mode off again even though the search is not finished.
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    ASSERT_FALSE(Click(HedgehogX(1), HedgehogY(1))) << "not its scene";
    Show("puzzle");
    // Also false, though this one is a find: a press on an object counts without being taken, so
    // only the counter can tell.
    ASSERT_FALSE(Click(HedgehogX(1), HedgehogY(1)));
    // A round trip, so that the title compared is the one given on entering again: 1052 plus one
    // find makes 1053.
    Show("hall");
    Show("puzzle");
    EXPECT_EQ(m_Hud.title, 1053) << "the title follows the count";
}

TEST_F(HedgehogSearch, AFindHidesItsObjectAndOnlyTheBottomBandIsTaken)
{
    Start("MG_Hedgehog", HedgehogSearchScene());
    EXPECT_EQ(Puzzle().GetCounterText(), 1052);
    EXPECT_FALSE(Click(HedgehogX(6), HedgehogY(6))) << "a find in the middle is not taken";
    EXPECT_TRUE(ObjectHidden(6));
    EXPECT_EQ(Puzzle().GetFoundCount(), 1);
    EXPECT_EQ(Puzzle().GetCounterText(), 1053);
    // The object is hidden now, so its area no longer counts and the number stays at 1.
    EXPECT_FALSE(Click(HedgehogX(6), HedgehogY(6))) << "found once only";
    EXPECT_EQ(Puzzle().GetFoundCount(), 1);
    // Pairs on both sides of the band's edges: x 276 and 1003 are inside, 275 and 1004 outside; y
    // 677 is inside, 676 outside.
    struct Case
    {
        int x, y;
        bool taken;
    } const cases[] = {{276, 677, true},   {1003, 799, true}, {275, 700, false},
                       {1004, 700, false}, {640, 676, false}, {100, 700, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Click(float(c.x), float(c.y)), c.taken) << c.x << ", " << c.y;
}

TEST_F(HedgehogSearch, OverlappingAreasAreAllFoundByOnePress)
{
    // The flag asks for a scene in which the areas of objects 11 and 12 overlap.
    Start("MG_Hedgehog", HedgehogSearchScene(true));
    Click(HedgehogX(11), HedgehogY(11));
    EXPECT_EQ(Puzzle().GetFoundCount(), 2);
    EXPECT_TRUE(ObjectHidden(11));
    EXPECT_TRUE(ObjectHidden(12));
}

TEST_F(HedgehogSearch, HintsPointOnlyAtObjectsLeft)
{
    Start("MG_Hedgehog", HedgehogSearchScene());
    // Leaves object 12 as the last one.
    for (int n = 1; n <= 11; ++n)
        Click(HedgehogX(n), HedgehogY(n));
    // Asked several times because one right answer could be luck if the choice varies; with a
    // single object left it must never differ.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Puzzle().GetHintObject(""), Object("Object12"));
    EXPECT_EQ(Puzzle().GetHintTargets().GetCount(), 1);
    // This point is right of the band, which ends at x 1003, so the press is taken by the hint
    // corner and not by the band.
    EXPECT_TRUE(Click(1200, 700)) << "the corner lights the one left";
    // Target 11 is Object12, counted from zero.
    EXPECT_EQ(Puzzle().GetHintTargets().GetGlowing(), 11);
    EXPECT_EQ(m_Hud.hintUses, 1);
    m_Hud.hintReady = false;
    EXPECT_FALSE(Click(1200, 700)) << "refused while the hint button recharges";
}

TEST_F(HedgehogSearch, ItCompletesOnceTheLastClipHasRun)
{
    Start("MG_Hedgehog", HedgehogSearchScene());
    for (int n = 1; n <= 11; ++n)
        Click(HedgehogX(n), HedgehogY(n));
    // Sets the twelfth find apart from the others, so that the times below run from the last
    // click.
    Wait(1000);
    Click(HedgehogX(12), HedgehogY(12));
    // The counter goes at the find itself, well before the scene completes.
    EXPECT_EQ(Puzzle().GetCounterText(), -1) << "no counter once all are found";
    // Together with the 200 ms further down this brackets the end: not yet done 1900 ms after the
    // last click, done by 2100 ms.
    Wait(1900);
    EXPECT_FALSE(PrizeShown());
    ASSERT_NE(Get<CMG_Hedgehog>(), nullptr);
    Wait(200);
    EXPECT_TRUE(PrizeShown());
    // Completion must also make the manager let go of the puzzle and give the HUD mode back once.
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(HedgehogSearch, TheSolverFindsAllTwelve)
{
    Start("MG_Hedgehog", HedgehogSearchScene());
    PlayHedgehogSearch(*this);
    EXPECT_TRUE(PrizeShown());
}

TEST_F(HedgehogSearch, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    Start("MG_Hedgehog", HedgehogSearchScene());
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test

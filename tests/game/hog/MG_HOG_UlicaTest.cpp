// The street scene through the manager: both actions and the items played by real clicks to the
// block's completion, missed drops, the panel's items taking presses first, misses that are not
// taken, the hammer's hint, leaving, loading and a damaged scene.

#include "game/hog/MG_HOG_Ulica.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/StepSceneWorld.h"
#include "tests/game/hog/UlicaSolver.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// Two of these targets share the point (800, 350), so a press there cannot be told apart by
// position alone: what it does depends on how far the play has got. Keep the rest well apart, or a
// press meant for one will land on another.
const UlicaLayout kAt{
    {150, 150}, {150, 350}, {350, 150},
    {420, 350}, {700, 150}, {800, 350},
    {950, 150}, {800, 350}, {{300, 620}, {1000, 620}},
};
// Clear of the layout: the nearest point, (800, 350), is 160 px across and 210 px up, while the
// sizes spelled out in the scene, the background apart, stay at 100 or below.
constexpr HogPoint kMiss{640, 560};

// Builds the scene as XML text. leaveOut names one group, or the background, to drop; a name that
// matches nothing leaves the scene whole. itemOverShears adds a findable item on the very point of
// the shears.
std::string UlicaScene(const std::string& leaveOut = "", bool itemOverShears = false)
{
    std::string xml;
    // The item is centred on the shears, so one press falls on both and the test can see which of
    // them gets it. It reuses the text number of hog_0, 3820.
    if (itemOverShears)
        xml += HogGroup("hog_9", StepImage("image", kAt.tnojn, 30), "3820");
    // A draggable picture is written twice at one point, plain and with "move" in its id. The
    // wedge test shows the pair at work: tstamesmove starts hidden and ends up shown on the
    // statue.
    if (leaveOut != "superhog_0")
        xml += HogGroup("superhog_0",
                        StepImage("tnojnmove", kAt.tnojn) + StepImage("tnojn", kAt.tnojn) +
                            StepImage("tmelmove", kAt.tmelten) + StepImage("tmelten", kAt.tmelten) +
                            StepImage("tkrest", kAt.ameldraw, 40) + StepClip("ccust", kAt.akust) +
                            StepClip("cmeldraw", kAt.ameldraw) + StepClip("cmelend", kAt.ameldraw) +
                            StepArea("akust", kAt.akust, 60) + StepArea("ameldraw", kAt.ameldraw, 50));
    // The clip of the head lies 70 px above the statue's neighbourhood at (800, 350) and starts
    // visible; it is hidden once it has run.
    if (leaveOut != "superhog_1")
        xml +=
            HogGroup("superhog_1", StepImage("tstamesmove", kAt.tstames) + StepImage("tstames", kAt.tstames) +
                                       StepImage("tmol", kAt.tmol) + StepClip("cgolov", {800, 280}) +
                                       StepImage("tleo", kAt.tleo, 100) + StepArea("aleo", kAt.aleo, 60));
    // Ids and text numbers run together: hog_0 carries 3820, hog_1 carries 3821.
    for (std::size_t k = 0; k < kAt.items.size(); ++k)
        xml += HogGroup("hog_" + std::to_string(k), StepImage("image", kAt.items[k], 50),
                        std::to_string(3820 + k));
    // The scene answers with this object when asked for a hint, and with null when it is absent.
    if (leaveOut != "tfon")
        xml += HogImage("tfon", 640, 400, 1280, 800, "", 0, "blue");
    return xml;
}

class Ulica : public StepSceneWorld
{
public:
    // The same name serves as the minigame and as the scene to show, so coming back later is
    // Show("MG_HOG_Ulica") and not Show("puzzle").
    void StartScene(const std::string& leaveOut = "", bool itemOverShears = false)
    {
        Start("MG_HOG_Ulica", UlicaScene(leaveOut, itemOverShears), {}, "MG_HOG_Ulica");
    }
    // Looked up afresh on each call, so it stays right after NewLevel or a second StartScene,
    // where a kept pointer would not.
    CMG_HOG_Ulica* Scene() { return Get<CMG_HOG_Ulica>(); }
};

TEST_F(Ulica, ItTakesTheHudQuietlyInModeSeven)
{
    StartScene();
    // Comparing the whole list also proves that the mode was taken once and nothing else was
    // pushed with it.
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_EQ(m_Hud.tip, CMG_HOG_Ulica::kTipId);
    EXPECT_FALSE(m_Hud.panelShown);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "tfon");
    EXPECT_TRUE(ChildHidden("superhog_0", "tkrest"));
    EXPECT_TRUE(ChildHidden("superhog_1", "tstamesmove"));
    EXPECT_FALSE(ChildHidden("superhog_1", "cgolov"));
}

TEST_F(Ulica, TheSolverPlaysBothActionsAndTheBlockCompletesOnce)
{
    StartScene();
    EXPECT_TRUE(SolveUlica(*this, kAt));
    EXPECT_TRUE(PrizeShown());
    // One pop means the HUD mode was given back exactly once for the one that was taken.
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    // The end picture: the cutting clip is gone, the last drawing clip stays on the wall, and the
    // head has been picked up.
    EXPECT_TRUE(ChildHidden("superhog_0", "ccust"));
    EXPECT_FALSE(ChildHidden("superhog_0", "cmelend"));
    EXPECT_TRUE(ChildHidden("superhog_1", "tleo"));
    // Leaving gives back the mode of an unfinished scene. Here completion has already done so, and
    // the count must stay at 1.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

// Each drag dropped off its area: the picture is back where it was, the press is taken.
TEST_F(Ulica, AMissedDropPutsThePictureBack)
{
    struct Case
    {
        const char* name;
        // Presses that bring the action to the point where the picture can be lifted; the chalk,
        // for example, needs the shears taken and used on the wall first.
        std::vector<HogPoint> before;
        HogPoint take;
        const char* group;
        const char* picture;
    };
    // The hammer appears twice because its drop is refused for two reasons: over the miss point
    // with no wedge placed yet, and over the same point with the wedge already waiting on the
    // statue.
    const std::vector<Case> cases = {
        {"shears", {}, kAt.tnojn, "superhog_0", "tnojn"},
        {"chalk", {kAt.tnojn, kAt.akust}, kAt.tmelten, "superhog_0", "tmelten"},
        {"wedge", {}, kAt.tstames, "superhog_1", "tstames"},
        {"hammer before the wedge", {}, kAt.tmol, "superhog_1", "tmol"},
        {"hammer off the statue", {kAt.tstames, kAt.aleo}, kAt.tmol, "superhog_1", "tmol"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartScene();
        for (const HogPoint& p : c.before)
            Press(p);
        // Lets a clip started by the presses before run out, so that the origin is read from a
        // picture at rest.
        Wait(800);
        const FloatPoint origin = Child(c.group, c.picture)->GetPosition();
        EXPECT_TRUE(Press(c.take));
        // Compared with idle rather than with a named state, since the cases hold different tools.
        EXPECT_NE(Scene()->GetState(), CMG_HOG_Ulica::State::kIdle);
        EXPECT_FALSE(Move(int(kMiss.x), int(kMiss.y))); // a move is never taken
        // A drop over nothing is still taken because a tool was in hand; the same point pressed
        // with empty hands is refused, as the wall test checks.
        EXPECT_TRUE(Press(kMiss));
        EXPECT_EQ(Scene()->GetState(), CMG_HOG_Ulica::State::kIdle);
        EXPECT_FALSE(ChildHidden(c.group, c.picture));
        EXPECT_EQ(Child(c.group, c.picture)->GetPosition().x, origin.x);
        EXPECT_EQ(Child(c.group, c.picture)->GetPosition().y, origin.y);
        EXPECT_FALSE(Scene()->IsBroken());
        // Called by hand so that the next case starts from a new world. The test framework calls
        // it once more after the body, so it has to bear a second call.
        TearDown();
    }
}

TEST_F(Ulica, TheWedgeStaysOnTheStatueAndTheHammerBreaksIt)
{
    StartScene();
    EXPECT_TRUE(Press(kAt.tstames));
    EXPECT_TRUE(Press(kAt.aleo));
    // The first half of the action: the wedge is placed but nothing is broken until the hammer
    // comes down on the same area.
    EXPECT_TRUE(Scene()->IsPlaced());
    EXPECT_FALSE(ChildHidden("superhog_1", "tstamesmove"));
    EXPECT_EQ(Child("superhog_1", "tstamesmove")->GetPosition().x, kAt.aleo.x);
    EXPECT_TRUE(Press(kAt.tmol));
    EXPECT_TRUE(Press(kAt.aleo));
    // The flag is set by the drop itself, while the clip of the fall is still running, so it does
    // not mean that the head can be taken yet.
    EXPECT_TRUE(Scene()->IsBroken());
    EXPECT_TRUE(ChildHidden("superhog_1", "tstamesmove"));
    EXPECT_EQ(Scene()->GetState(), CMG_HOG_Ulica::State::kBreakClip);
    EXPECT_FALSE(Press(kAt.tleo)); // refused while the head falls
    Wait(600);
    EXPECT_TRUE(ChildHidden("superhog_1", "cgolov"));
    EXPECT_TRUE(Press(kAt.tleo));
    // Picking up the fallen head is what finishes action 1, not the breaking.
    EXPECT_TRUE(Scene()->IsActionDone(1));
}

TEST_F(Ulica, AMissInTheWallActionIsNotTaken)
{
    StartScene();
    EXPECT_FALSE(Press(kMiss));
    // The results of these presses are not checked here; IsCut below proves that both reached
    // their targets.
    Press(kAt.tnojn);
    Press(kAt.akust);
    Wait(600);
    EXPECT_TRUE(Scene()->IsCut());
    EXPECT_FALSE(Press(kAt.ameldraw)); // nothing drawn yet
    EXPECT_FALSE(Scene()->IsActionDone(0));
}

TEST_F(Ulica, ThePanelsItemsTakePressesBeforeTheActions)
{
    StartScene("", true);
    // Both the item and the shears lie under this press. The idle state, the running removal and
    // the visible shears show together that the item got it.
    EXPECT_TRUE(Press(kAt.tnojn));
    EXPECT_EQ(Scene()->GetState(), CMG_HOG_Ulica::State::kIdle);
    EXPECT_TRUE(Scene()->GetPanel().IsRemoving());
    EXPECT_FALSE(ChildHidden("superhog_0", "tnojn"));
    // While the find's removal runs the shears cannot be taken either.
    EXPECT_FALSE(Press(kAt.tnojn));
    // Outlasts the removal. With the item gone, the same press now reaches the shears.
    Wait(1100);
    EXPECT_TRUE(Press(kAt.tnojn));
    EXPECT_EQ(Scene()->GetState(), CMG_HOG_Ulica::State::kHoldShears);
}

TEST_F(Ulica, TheHintCornerServesTheActionsFirst)
{
    StartScene();
    // No object but the background lies here, so a taken press can come only from the hint corner.
    EXPECT_TRUE(Press({1200, 700}));
    EXPECT_EQ(m_Hud.hintUses, 1);
    // Either of the first two targets will do, so the test does not depend on which one is picked;
    // a negative or higher index fails and is printed.
    const std::int32_t glowing = Scene()->GetHintTargets().GetGlowing();
    EXPECT_TRUE(glowing == 0 || glowing == 1) << glowing;
}

TEST_F(Ulica, APressAnywhereOnTheDrawnHintButtonAsksForTheHint)
{
    StartScene();
    EXPECT_TRUE(Down(kOnHintButtonX, kOnHintButtonY));
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_GE(Scene()->GetHintTargets().GetGlowing(), 0);
}

TEST_F(Ulica, LeavingGivesTheModeBackAndComingBackGoesOn)
{
    StartScene();
    Press(kAt.tnojn);
    Press(kAt.akust);
    Wait(600);
    Show("hall");
    // The list acts as a stack of modes in force: leaving empties it, and coming back puts one
    // entry on again.
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("MG_HOG_Ulica");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    // The cut survives leaving, because the scene object lives on. A load, in contrast, starts
    // from a new one.
    EXPECT_TRUE(Scene()->IsCut());
    EXPECT_TRUE(Press(kAt.tmelten));
    EXPECT_TRUE(Press(kAt.ameldraw));
    EXPECT_TRUE(Scene()->IsDrawn());
}

TEST_F(Ulica, ALoadedGameStartsTheSceneOver)
{
    StartScene();
    Press(kAt.tnojn);
    Press(kAt.akust);
    Wait(600);
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    // The progress is not carried in these bytes: the wall is cut when they are written and uncut
    // after they are loaded.
    EXPECT_EQ(bytes.size(), 4u);
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    EXPECT_FALSE(Scene()->IsCut());
    // The solver plays from the very first step, which works only if nothing of the old progress
    // is left half applied.
    EXPECT_TRUE(SolveUlica(*this, kAt));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(Ulica, AMissingGroupIsReportedAndTheSceneStillRuns)
{
    // The presses below cover both actions, so in each pass half of them aim at objects that do
    // not exist. Their results are left unchecked: the scene only has to keep running.
    for (const char* missing : {"superhog_0", "superhog_1"})
    {
        SCOPED_TRACE(missing);
        StartScene(missing);
        EXPECT_FALSE(Boxes().empty());
        ASSERT_NE(Scene(), nullptr);
        Press(kAt.tstames);
        Press(kAt.aleo);
        Press(kAt.tnojn);
        Press(kAt.akust);
        Wait(800);
        TearDown();
    }
    // Without its background the scene still starts, and the hint question gets null instead of an
    // object.
    StartScene("tfon");
    EXPECT_EQ(Scene()->GetHintObject(""), nullptr);
}
} // namespace
} // namespace hx::game::test

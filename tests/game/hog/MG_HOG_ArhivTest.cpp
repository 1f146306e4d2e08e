// The archive scene through the manager: its three actions and the items played by real clicks to
// the block's completion, missed drops, refused presses while a clip runs or a removal is busy,
// when the task lines turn green, the hint corner, leaving, loading and a damaged scene.

#include "game/hog/MG_HOG_Arhiv.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/ArhivSolver.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/StepSceneWorld.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// Each test builds scene XML from the points in kAt, starts it through the Arhiv fixture and
// presses those same points, so a point changed here moves the object and the click together. The
// outcome is read from three sides: the state and steps of Scene(), the HUD calls recorded in
// m_Hud, and the hidden flags of child objects. StartScene has to run before Scene() is asked for
// anything. Clips and removals take game time, so a test has to wait them out before the next
// press can count.
const ArhivLayout kAt{
    {200, 200}, {450, 200}, {200, 450}, {500, 450},
    {500, 450}, {800, 200}, {950, 400}, {{300, 620}, {700, 620}},
};
constexpr HogPoint kMiss{640, 560};

// leaveOut names one top-level object to drop from the XML; a name that matches none of the four
// checked here leaves the scene whole.
std::string ArhivScene(const std::string& leaveOut = "")
{
    std::string xml;
    if (leaveOut != "superhog_0")
        xml += HogGroup("superhog_0",
                        StepClip("clampa", kAt.alamp) + StepImage("ttelekruchka", kAt.ttelekruchka) +
                            StepClip("ctelekmerc", {200, 280}) + StepClip("ctelecpower", kAt.ttelekruchka) +
                            StepArea("alamp", kAt.alamp));
    if (leaveOut != "superhog_1")
        xml +=
            HogGroup("superhog_1", StepClip("cmetla", kAt.apautina) + StepImage("tznack", kAt.tznack, 40) +
                                       StepImage("tpautina", kAt.apautina) + StepImage("tmetla", kAt.tmetla) +
                                       StepArea("apautina", kAt.apautina, 50));
    // tkart_c lies at kAt.akart, the same point as the drop area, so one point serves both the
    // drop of tkart and the later click that finishes the action.
    if (leaveOut != "superhog_2")
        xml += HogGroup("superhog_2", StepClip("ckart", kAt.akart) + StepImage("tkart", kAt.tkart) +
                                          StepArea("akart", kAt.akart, 50) +
                                          StepImage("tkart_c", kAt.akart, 50));
    // Item k becomes the group hog_k with number 3810 + k, so the second item is hog_1 with 3811
    // at {700, 620}.
    for (std::size_t k = 0; k < kAt.items.size(); ++k)
        xml += HogGroup("hog_" + std::to_string(k), StepImage("image", kAt.items[k], 50),
                        std::to_string(3810 + k));
    // The background spans the whole 1280 by 800 screen and goes in last, because objects are
    // listed front-most first and it would otherwise lie over the rest.
    if (leaveOut != "tfon")
        xml += HogImage("tfon", 640, 400, 1280, 800, "", 0, "blue");
    return xml;
}

class Arhiv : public StepSceneWorld
{
public:
    void StartScene(const std::string& leaveOut = "")
    {
        Start("MG_HOG_Arhiv", ArhivScene(leaveOut), {}, "MG_HOG_Arhiv");
    }
    // Looked up at each call and not kept, so a test can go on using it after NewLevel has
    // replaced the scene.
    CMG_HOG_Arhiv* Scene() { return Get<CMG_HOG_Arhiv>(); }
};

TEST_F(Arhiv, ItTakesTheHudQuietlyInModeThree)
{
    StartScene();
    // The whole list is compared, so a mode pushed twice fails here as surely as a wrong one.
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_EQ(m_Hud.tip, CMG_HOG_Arhiv::kTipId);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "tfon");
    EXPECT_TRUE(ChildHidden("superhog_1", "tznack"));
    EXPECT_TRUE(ChildHidden("superhog_0", "clampa"));
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), 3);
}

TEST_F(Arhiv, TheSolverPlaysEveryActionAndTheBlockCompletesOnce)
{
    StartScene();
    // The solver gets the layout the scene was built from, which is what makes its clicks land.
    EXPECT_TRUE(SolveArhiv(*this, kAt));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_TRUE(ChildHidden("superhog_0", "clampa"));
    EXPECT_FALSE(ChildHidden("superhog_0", "ctelekmerc"));
    EXPECT_TRUE(ChildHidden("superhog_2", "tkart_c"));
    // Leaving a completed scene must not give the mode back a second time, so the count of pops
    // has to stay at 1.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(Arhiv, AMissedDropPutsTheImageBackAndIsTaken)
{
    const std::vector<std::pair<HogPoint, const char*>> cases = {{kAt.tmetla, "tmetla"},
                                                                 {kAt.tkart, "tkart"}};
    for (const auto& [take, id] : cases)
    {
        SCOPED_TRACE(id);
        StartScene();
        // The id is a plain pointer, so it is wrapped in a string to compare its text and not its
        // address.
        const char* group = std::string(id) == "tkart" ? "superhog_2" : "superhog_1";
        EXPECT_TRUE(Press(take));
        Move(int(kMiss.x), int(kMiss.y));
        EXPECT_EQ(Child(group, id)->GetPosition().x, kMiss.x);
        // A drop that misses is still taken: the press returns true, the state returns to idle and
        // the image is back at its take point on both axes.
        EXPECT_TRUE(Press(kMiss));
        EXPECT_EQ(Scene()->GetState(), CMG_HOG_Arhiv::State::kIdle);
        EXPECT_EQ(Child(group, id)->GetPosition().x, take.x);
        EXPECT_EQ(Child(group, id)->GetPosition().y, take.y);
        EXPECT_FALSE(Scene()->IsStepDone(std::string(id) == "tkart" ? 2 : 1, 0));
        // Each pass needs a fresh world. The framework calls TearDown once more after the body, so
        // it has to bear a second call with no start in between.
        TearDown();
    }
}

TEST_F(Arhiv, TaskLinesTurnGreenAfterTheSwitchAndAtEachDrop)
{
    StartScene();
    HogInventoryAreas& panel = Scene()->GetPanel();
    EXPECT_TRUE(Click(kAt.ttelekruchka.x, kAt.ttelekruchka.y));
    EXPECT_FALSE(panel.IsTaskReady(0));
    // The first task line is marked in an update and not in the click itself, so it needs this
    // step; the other two are ready straight after their drops.
    Step();
    EXPECT_TRUE(panel.IsTaskReady(0));
    // Lets the clip run out, since the next take would be refused while it plays.
    Wait(1200);
    EXPECT_TRUE(Click(kAt.tmetla.x, kAt.tmetla.y));
    EXPECT_TRUE(Click(kAt.apautina.x, kAt.apautina.y));
    EXPECT_TRUE(panel.IsTaskReady(1));
    Wait(1200);
    EXPECT_FALSE(panel.IsTaskReady(2));
    EXPECT_TRUE(Click(kAt.tkart.x, kAt.tkart.y));
    EXPECT_TRUE(Click(kAt.akart.x, kAt.akart.y));
    EXPECT_TRUE(panel.IsTaskReady(2));
}

TEST_F(Arhiv, PressesWhileAClipRunsAreRefused)
{
    StartScene();
    EXPECT_TRUE(Press(kAt.tmetla));
    EXPECT_TRUE(Press(kAt.apautina));
    EXPECT_EQ(Scene()->GetState(), CMG_HOG_Arhiv::State::kBroomClip);
    // The sign under the cobweb is not there to click yet, nor is anything else.
    EXPECT_FALSE(Press(kAt.tznack));
    EXPECT_FALSE(Press(kAt.tkart));
    // The second step of action 1 is the click on tznack, and the refused press above must not
    // have counted as it.
    EXPECT_FALSE(Scene()->IsStepDone(1, 1));
    Wait(600);
    EXPECT_FALSE(ChildHidden("superhog_1", "tznack"));
    EXPECT_TRUE(Press(kAt.tznack));
    EXPECT_TRUE(Scene()->IsStepDone(1, 1));
}

TEST_F(Arhiv, ALastClickDuringAnItemsRemovalEndsNothing)
{
    StartScene();
    EXPECT_TRUE(Press(kAt.tkart));
    EXPECT_TRUE(Press(kAt.akart));
    Wait(600);
    EXPECT_TRUE(Press(kAt.items[0]));
    // The refusal below proves something only while the removal is under way, so the test stops
    // here if it is not.
    ASSERT_TRUE(Scene()->GetPanel().IsRemoving());
    EXPECT_FALSE(Press(kAt.akart));
    EXPECT_FALSE(Scene()->IsStepDone(2, 1));
    EXPECT_FALSE(ChildHidden("superhog_2", "tkart_c"));
    // Outlasts the removal, after which the very press refused above is taken and finishes the
    // action.
    Wait(1100);
    EXPECT_TRUE(Press(kAt.akart));
    EXPECT_TRUE(Scene()->IsStepDone(2, 1));
    EXPECT_TRUE(ChildHidden("superhog_2", "tkart_c"));
}

TEST_F(Arhiv, APressAnywhereOnTheDrawnHintButtonAsksForTheHint)
{
    StartScene();
    EXPECT_TRUE(Down(kOnHintButtonX, kOnHintButtonY));
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_GE(Scene()->GetHintTargets().GetGlowing(), 0);
}

TEST_F(Arhiv, TheHintCornerLightsAnActionWhileOneIsUnfinished)
{
    StartScene();
    // A fixed seed keeps any choice drawn from std::rand the same on each run; the checks still
    // accept any of the three targets, 0 to 2.
    std::srand(3);
    EXPECT_TRUE(Press({1060, 760})); // the strip of the wide corner
    EXPECT_EQ(m_Hud.hintUses, 1);
    const std::int32_t glowing = Scene()->GetHintTargets().GetGlowing();
    EXPECT_GE(glowing, 0);
    EXPECT_LT(glowing, 3);
    EXPECT_TRUE(Press({1110, 630}));
    EXPECT_EQ(m_Hud.hintUses, 2);
    // Beside the corner and the drawn button the press goes on to the panel, which finds nothing there.
    EXPECT_FALSE(Press({1030, 700}));
    EXPECT_EQ(m_Hud.hintUses, 2);
}

TEST_F(Arhiv, LeavingGivesTheModeBackAndComingBackGoesOn)
{
    StartScene();
    Press(kAt.ttelekruchka);
    // The clip is over before the scene is left, so what is tested is a finished step surviving
    // the trip to the hall.
    Wait(1200);
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("MG_HOG_Arhiv");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_TRUE(Scene()->IsStepDone(0, 0));
    EXPECT_TRUE(Press(kAt.alamp));
    EXPECT_TRUE(Scene()->IsStepDone(0, 1));
}

TEST_F(Arhiv, ALoadedGameStartsTheSceneOver)
{
    StartScene();
    Press(kAt.ttelekruchka);
    Wait(1200);
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    EXPECT_EQ(bytes.size(), 4u);
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    // The step done before saving is open again and its picture is back, so the solver below has
    // to play the whole scene.
    EXPECT_FALSE(Scene()->IsStepDone(0, 0));
    EXPECT_FALSE(ChildHidden("superhog_0", "ttelekruchka"));
    EXPECT_TRUE(SolveArhiv(*this, kAt));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(Arhiv, AMissingGroupIsReportedAndTheSceneStillRuns)
{
    for (const char* missing : {"superhog_0", "superhog_2"})
    {
        SCOPED_TRACE(missing);
        StartScene(missing);
        EXPECT_FALSE(Boxes().empty());
        ASSERT_NE(Scene(), nullptr);
        // The results of these presses are ignored, since which of them are taken depends on the
        // missing group. The point is that the scene can be played on without it.
        Press(kAt.ttelekruchka);
        Press(kAt.tkart);
        Press(kAt.akart);
        Wait(1200);
        Press(kAt.akart);
        Wait(1200);
        TearDown();
    }
    // Without the background there is no object to offer for the hint, and the answer has to be
    // null.
    StartScene("tfon");
    EXPECT_EQ(Scene()->GetHintObject(""), nullptr);
}
} // namespace
} // namespace hx::game::test

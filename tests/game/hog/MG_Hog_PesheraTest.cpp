// The cave scene through the manager: the leaves holding play back, the eight items played in
// order by real clicks to the block's completion, the order and the reveals, the strip's slots
// sliding together, a missed put flying back, the hint, leaving, a load and a scene without its leaves.

#include "game/hog/MG_Hog_Peshera.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/PesheraSolver.h"
#include "tests/game/hog/StepSceneWorld.h"

#include <cmath>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
using Peshera = CMG_Hog_Peshera;

// The strip: 1000 x 90 centred on (640, 90), so its slots start at x 140, y 55.
constexpr HogPoint kEdge{640, 90};
constexpr HogPoint kLeaves{640, 650};

PesheraLayout MakeLayout()
{
    PesheraLayout at;
    at.leaves = {kLeaves};
    for (std::size_t i = 0; i < at.take.size(); ++i)
    {
        at.take[i] = {150.0f + 140.0f * float(i), 300.0f};
        at.put[i] = {150.0f + 140.0f * float(i), 500.0f};
    }
    at.firstSlot = {140.0f + 58.0f, 55.0f + 35.0f};
    return at;
}
const PesheraLayout kAt = MakeLayout();

std::string PesheraScene(bool withLeaves = true)
{
    std::string xml;
    if (withLeaves)
        xml += StepClip("clip_lopuh_r", {600, 650}) + StepClip("clip_lopuh_t", {680, 650}) +
               HogArea("leaves", kLeaves.x - 60, kLeaves.y - 30, kLeaves.x + 60, kLeaves.y + 30);
    for (std::size_t i = 0; i < kAt.take.size(); ++i)
    {
        const std::string n = std::to_string(i);
        xml += StepImage("imgTake" + n, kAt.take[i], 50) + StepArea("areaTake" + n, kAt.take[i], 40) +
               StepArea("areaPut" + n, kAt.put[i], 50) + StepClip("clipPut" + n, kAt.put[i]);
    }
    xml += HogImage("EdgeRect", kEdge.x, kEdge.y, 1000, 90);
    xml += HogImage("Object1", 640, 400, 1280, 800, "", 0, "blue");
    return xml;
}

// The scene's own script clears the leaves when the player clicks them.
const std::string kLeafScript =
    "<action_block id=\"clear\" guid=\"B9\" object=\"leaves\"><correct_commands><sequence>"
    "<hide object=\"clip_lopuh_r\"/><hide object=\"clip_lopuh_t\"/></sequence></correct_commands>"
    "</action_block>";

class PesheraTest : public StepSceneWorld
{
public:
    void StartScene(bool withLeaves = true)
    {
        Start("MG_HogPeshera", PesheraScene(withLeaves), {}, "MG_HogPeshera", withLeaves ? kLeafScript : "");
    }
    Peshera* Scene() { return Get<Peshera>(); }
    void ClearLeaves()
    {
        Click(kLeaves.x, kLeaves.y);
        Wait(600);
    }
    // Item i taken and, once its flight is over, waiting in its slot.
    void TakeToSlot(std::size_t i)
    {
        ASSERT_TRUE(Press(kAt.take[i]));
        Wait(kAt.flightMs);
        ASSERT_EQ(Scene()->GetItemState(std::int32_t(i)), Peshera::kInSlot);
    }
    void Finish(std::size_t i)
    {
        TakeToSlot(i);
        ASSERT_TRUE(Press(kAt.firstSlot));
        ASSERT_TRUE(Press(kAt.put[i]));
        Wait(kAt.clipMs);
        ASSERT_EQ(Scene()->GetItemState(std::int32_t(i)), Peshera::kDone);
    }
};

TEST_F(PesheraTest, ItTakesTheHudQuietlyInModeSevenAndHidesTheLaterItems)
{
    StartScene();
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_EQ(m_Hud.tip, Peshera::kTipId);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
    for (const char* id : {"imgTake2", "imgTake4", "imgTake7"})
        EXPECT_TRUE(StateOf(id) & qe::CSceneObject::kHidden) << id;
    for (const char* id : {"imgTake0", "imgTake1", "imgTake3", "imgTake5", "imgTake6"})
        EXPECT_FALSE(StateOf(id) & qe::CSceneObject::kHidden) << id;
    EXPECT_EQ(Scene()->GetStripRect().x, 140.0f);
    EXPECT_EQ(Scene()->GetStripRect().y, 45.0f);
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kAvailable);
    EXPECT_EQ(Scene()->GetItemState(1), Peshera::kItemWaiting);
}

TEST_F(PesheraTest, TheSolverPlaysEveryItemInOrderAndTheBlockCompletesOnce)
{
    StartScene();
    EXPECT_TRUE(SolvePeshera(*this, kAt));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.sounds, std::vector<std::string>{"break_rakushka"}) << "only item 3's put sounds";
    for (const char* id : {"clipPut3", "clipPut6"})
        EXPECT_TRUE(StateOf(id) & qe::CSceneObject::kHidden) << id;
    for (const char* id : {"clipPut0", "clipPut7"})
        EXPECT_FALSE(StateOf(id) & qe::CSceneObject::kHidden) << id;
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(PesheraTest, PressesBeforeTheLeavesAreGoneReachTheScene)
{
    StartScene();
    EXPECT_FALSE(Press(kAt.take[0]));
    EXPECT_EQ(Scene()->GetState(), Peshera::State::kWaiting);
    Object("clip_lopuh_r")->SetState(qe::CSceneObject::kHidden);
    EXPECT_FALSE(Press(kAt.take[0])) << "one leaf still there";
    ClearLeaves();
    EXPECT_TRUE(Press(kAt.take[0])) << "the first press after the leaves starts play and takes";
    EXPECT_EQ(Scene()->GetState(), Peshera::State::kPlaying);
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kFlying);
    EXPECT_TRUE(StateOf("imgTake0") & qe::CSceneObject::kHidden);
}

// Without the leaf clips the scene can still be played (they would be read on the first press).
TEST_F(PesheraTest, ASceneWithoutItsLeavesIsPlayable)
{
    StartScene(false);
    PesheraLayout at = kAt;
    at.leaves.clear();
    EXPECT_TRUE(SolvePeshera(*this, at));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(PesheraTest, OnlyTheCurrentItemIsTakenAndOnlyWhileNothingFlies)
{
    StartScene();
    ClearLeaves();
    EXPECT_FALSE(Press(kAt.take[1])) << "item 1 waits its turn";
    EXPECT_FALSE(Press(kAt.put[0])) << "nothing in hand";
    EXPECT_TRUE(Press(kAt.take[0]));
    EXPECT_FALSE(Press(kAt.take[0])) << "taken already";
    Wait(kAt.flightMs);
    EXPECT_TRUE(Press(kAt.firstSlot));
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kHeld);
    EXPECT_EQ(Scene()->GetSelected(), 0);
    EXPECT_TRUE(Press(kAt.put[0]));
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kPut);
    EXPECT_FALSE(Press(kAt.take[1])) << "not before item 0's clip has run";
    Wait(kAt.clipMs);
    EXPECT_EQ(Scene()->GetItemState(1), Peshera::kAvailable);
    EXPECT_TRUE(StateOf("imgTake2") & qe::CSceneObject::kHidden);
}

// The reveals that follow a finished item, and the next item's turn.
TEST_F(PesheraTest, LaterItemsAppearAfterTheirPredecessors)
{
    struct Case
    {
        std::size_t finished;
        const char* shown;
        const char* hiddenClip;
    };
    const std::vector<Case> cases = {
        {1, "imgTake2", nullptr}, {3, "imgTake4", "clipPut3"}, {6, "imgTake7", "clipPut6"}};
    StartScene();
    ClearLeaves();
    std::size_t next = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        for (; next < c.finished; ++next)
            Finish(next);
        EXPECT_TRUE(StateOf(c.shown) & qe::CSceneObject::kHidden);
        Finish(next++);
        EXPECT_FALSE(StateOf(c.shown) & qe::CSceneObject::kHidden);
        if (c.hiddenClip != nullptr)
        {
            EXPECT_TRUE(StateOf(c.hiddenClip) & qe::CSceneObject::kHidden);
        }
    }
}

TEST_F(PesheraTest, FinishedSlotsLeaveTheStripAndTheRestSlideTogether)
{
    StartScene();
    Wait(2000);
    for (std::int32_t i = 0; i < Peshera::kItemCount; ++i)
    {
        EXPECT_EQ(Scene()->GetSlotRect(i).x, 140.0f + 116.0f * float(i)) << i;
        EXPECT_EQ(Scene()->GetSlotRect(i).y, 55.0f);
        EXPECT_EQ(Scene()->GetSlotRect(i).width, Peshera::kSlotWidth);
        EXPECT_EQ(Scene()->GetSlotRect(i).height, Peshera::kSlotHeight);
    }
    ClearLeaves();
    Finish(0);
    Finish(1);
    // Item 2 slides from 140 + 116 to 140 at half a pixel per ms, not past the left edge.
    ASSERT_TRUE(Press(kAt.take[2]));
    const float before = Scene()->GetSlotRect(3).x;
    Step(16);
    EXPECT_LT(Scene()->GetSlotRect(3).x, before);
    Wait(600);
    EXPECT_EQ(Scene()->GetSlotRect(2).x, 140.0f);
    EXPECT_EQ(Scene()->GetSlotRect(3).x, 256.0f);
    EXPECT_EQ(Scene()->GetSlotRect(7).x, 140.0f + 116.0f * 5.0f);
}

// Drawn on the GL device and read back: dark silhouettes inside the strip only, the item's own
// picture over its slot once it has landed.
TEST_F(PesheraTest, TheStripDrawsSilhouettesClippedToItsRect)
{
    StartScene();
    auto dark = [](std::uint32_t pixel)
    { return (pixel & 0xFFu) < 0x30u && ((pixel >> 8) & 0xFFu) < 0x30u && ((pixel >> 16) & 0xFFu) < 0x30u; };
    std::vector<std::uint32_t> frame = DrawFrame();
    // Slot 4 starts at x 1100 and reaches past the strip's right edge at 1140.
    EXPECT_TRUE(dark(At(frame, 1120, 90))) << std::hex << At(frame, 1120, 90);
    EXPECT_EQ(At(frame, 1160, 90), 0xFF0000FFu) << "clipped: the background shows";
    ClearLeaves();
    Wait(2000);
    TakeToSlot(0);
    frame = DrawFrame();
    EXPECT_EQ(At(frame, 198, 90), 0xFFFFFFFFu) << "item 0's picture on its slot";
    EXPECT_TRUE(dark(At(frame, 314, 90))) << "item 1's silhouette";
}

TEST_F(PesheraTest, AnItemInItsSlotStaysWhereItsFlightEndedWhileTheSlotsSlide)
{
    StartScene();
    ClearLeaves();
    ASSERT_TRUE(Press(kAt.take[0]));
    // The slots are still sliding when the flight ends.
    Wait(1100);
    ASSERT_EQ(Scene()->GetItemState(0), Peshera::kInSlot);
    const FloatRect landed = Scene()->GetMovingRect(0);
    Wait(1000);
    EXPECT_EQ(Scene()->GetMovingRect(0).x, landed.x);
    EXPECT_EQ(Scene()->GetMovingRect(0).y, landed.y);
    EXPECT_EQ(landed.width, Peshera::kSlotWidth);
}

TEST_F(PesheraTest, AMissedPutFliesBackToTheSlotFromTheClickPoint)
{
    StartScene();
    ClearLeaves();
    TakeToSlot(0);
    ASSERT_TRUE(Press(kAt.firstSlot));
    constexpr HogPoint kMiss{900, 600};
    Move(int(kMiss.x), int(kMiss.y));
    Step();
    EXPECT_TRUE(Press(kMiss)) << "a miss is taken";
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kFlying);
    EXPECT_EQ(Scene()->GetSelected(), 0);
    // One frame into the flight the picture is still by the click point.
    const FloatRect moving = Scene()->GetMovingRect(0);
    EXPECT_LT(std::abs(moving.x + moving.width / 2 - kMiss.x), 40.0f);
    EXPECT_LT(std::abs(moving.y + moving.height / 2 - kMiss.y), 40.0f);
    Wait(kAt.flightMs);
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kInSlot);
    EXPECT_EQ(Scene()->GetSelected(), -1);
    EXPECT_TRUE(Press(kAt.firstSlot));
    EXPECT_TRUE(Press(kAt.put[0]));
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kPut);
}

TEST_F(PesheraTest, TheHintPointsAtTheAvailableItemOrGlowsTheSlotAndItsPlace)
{
    StartScene();
    ClearLeaves();
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "imgTake0");
    EXPECT_TRUE(Scene()->GetHintTargets().IsEmpty());
    TakeToSlot(0);
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "Object1");
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), 1);
    EXPECT_EQ(Scene()->GetHintTargets().GetGlowing(), 0);
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "Object1");
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), 1) << "asking again does not pile up targets";
}

TEST_F(PesheraTest, LeavingKeepsThePlayAndComingBackTakesTheHudAgain)
{
    StartScene();
    ClearLeaves();
    Finish(0);
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("MG_HogPeshera");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kDone);
    EXPECT_EQ(Scene()->GetItemState(1), Peshera::kAvailable);
    // Nothing is saved: a save through the manager loads back without touching the play.
    const std::vector<std::uint8_t> saved = SaveMinigames();
    EXPECT_TRUE(LoadMinigames(saved));
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kDone);
}

// The cave keeps no record: a load starts it afresh, but the leaves are the room's, whose script
// keeps them cleared. Once, the fresh start grew them back over a clearing the script would not
// run again, and nothing could be taken.
TEST_F(PesheraTest, AfterALoadTheClearedLeavesStayClearedAndThePlayStartsAgain)
{
    StartScene();
    ClearLeaves();
    Finish(0);
    ASSERT_TRUE(LoadLevelShowing(SaveLevel(), SaveMinigames(), "MG_HogPeshera"));
    for (const char* leaf : {"clip_lopuh_r", "clip_lopuh_t"})
        EXPECT_TRUE(StateOf(leaf) & qe::CSceneObject::kHidden) << leaf;
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->GetItemState(0), Peshera::kAvailable);
    EXPECT_FALSE(StateOf("imgTake0") & qe::CSceneObject::kHidden)
        << "the first thing lies on its place again";
    EXPECT_TRUE(SolvePeshera(*this, kAt));
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test

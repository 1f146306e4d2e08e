// The lamp close-up list through the manager: the close-up's tools put in either order and its
// last clip, the items' flights and strikes to the block's completion, the frozen list while the
// close-up moves, the object the HUD holds, a dropped take item, the hint corner and the hint
// question, leaving, loading and missing objects.

#include "game/hog/MG_HogDrovosek.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/DrovosekSolver.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/StepSceneWorld.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
using Drovosek = CMG_HogDrovosek;

// The arc test samples fixed pixels worked out from the second item at (400, 300), so moving that
// item means working out its points again.
const DrovosekLayout kAt{{150, 150}, {200, 560}, {350, 560},
                         {640, 400}, {540, 300}, {{200, 300}, {400, 300}, {600, 620}, {1000, 500}}};
// Used only when the scene is built with the take item; it lies 200 px from the nearest find item.
constexpr HogPoint kTake{800, 620};
// Outside the close-up, whose 400 px background ends at x 840, and clear of the items and of the
// list, which ends at y 150.
constexpr HogPoint kNowhere{1000, 300};

struct SceneOptions
{
    // Works for areaKP, the three clips and fon, the pieces wrapped in unless below; another id
    // changes nothing.
    std::string leaveOut;
    // A group hidden by its content, listed after the first.
    bool hiddenGroup = false;
    // Adds a group with an imgTake picture, listed after the find items, so its record is the last
    // one.
    bool takeItem = false;
};

// The child's id decides the kind of record: imgFind gives an item to find, imgTake one that is
// picked up and carried. The area is smaller than the picture, 30 against 50, and flags of 2 write
// the group as hidden.
std::string ItemGroup(const std::string& id, const char* child, HogPoint at, int flags = 0)
{
    return HogGroup(id,
                    StepImage(child, at, 50) + HogImage("shadow", at.x + 5, at.y + 5, 50, 50) +
                        StepArea("area", at, 30),
                    "3810", flags);
}

std::string DrovosekScene(const SceneOptions& options = {})
{
    // Gives the piece back unless its id is the one left out. It holds options by reference, so it
    // is for use inside this function only.
    auto unless = [&](const char* id, const std::string& xml) { return options.leaveOut == id ? "" : xml; };
    std::string xml;
    for (std::size_t k = 0; k < kAt.items.size(); ++k)
    {
        xml += ItemGroup("hog_" + std::to_string(k), "imgFind", kAt.items[k]);
        // Placed between hog_0 and hog_1 on purpose: counting it would shift every later item by
        // one, which the hint slot test would notice.
        if (k == 0 && options.hiddenGroup)
            xml += ItemGroup("hog_hidden", "imgFind", {900, 200}, 2);
    }
    if (options.takeItem)
        xml += ItemGroup("hog_take", "imgTake", kTake);
    xml += unless("areaKP", StepArea("areaKP", kAt.areaKP, 50));
    // The parts of the close-up are written hidden, since it starts closed.
    xml += HogImage("kpBtn", 640, 200, 40, 40, "", 2) + HogImage("kpRama", 640, 400, 300, 300, "", 2) +
           HogImage("kpFon", 640, 400, 400, 400, "", 2);
    for (const char* clip : {"clipkp0", "clipkp1", "clipkp2"})
        xml += unless(clip, StepClip(clip, {640, 400}));
    // Both put areas share one point, so the same press serves either tool and the tool in hand
    // decides which clip runs.
    xml += StepArea("areaPutLamp", kAt.put, 60) + StepArea("areaPutAbajur", kAt.put, 60);
    xml += StepImage("imgTake3", kAt.take3) + StepArea("areaTake3", kAt.take3) +
           StepImage("imgTake4", kAt.take4) + StepArea("areaTake4", kAt.take4);
    // Written without the hidden flag. The scene itself hides imgLamp and imgAbajurLight when it
    // starts, which the first test checks.
    xml += HogImage("imgLamp", 640, 400) + HogImage("imgAbajur", 640, 360) +
           HogImage("imgAbajurLight", 640, 300);
    // Centred on (900, 100) and 300 by 100 in size, so the list starts at (750, 50). The slots
    // expected below and the arc test follow from this.
    xml += HogImage("RectRange", 900, 100, 300, 100) + HogImage("inventory", 900, 100, 300, 100);
    xml += unless("fon", HogImage("fon", 640, 400, 1280, 800, "", 0, "blue"));
    return xml;
}

class DrovosekTest : public StepSceneWorld
{
public:
    void StartScene(const SceneOptions& options = {})
    {
        Start("MG_HogDrovosek", DrovosekScene(options), {}, "MG_HogDrovosek");
    }
    Drovosek* Scene() { return Get<Drovosek>(); }
    // Looks at the hidden bit alone, so other bits in the state do not matter.
    bool ObjectHidden(const char* id) const { return (StateOf(id) & qe::CSceneObject::kHidden) != 0; }
    // The first tool put and the close-up closed again.
    void PutLamp()
    {
        // Waits for the clip of the tool to end before pressing away, because a press during a
        // clip changes nothing and the close-up would stay open.
        PutDrovosekTool(*this, kAt, kAt.take3, kAt.clipMs);
        Press(kAt.away);
        Wait(600);
    }
};

TEST_F(DrovosekTest, ItTakesTheHudQuietlyWithTheInventoryLive)
{
    StartScene();
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_EQ(m_Hud.tip, Drovosek::kTipId);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
    EXPECT_FALSE(m_Hud.cursorSwitch);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->GetMainObject(), nullptr);
    // The hidden hog_0 has a record too, so this is 4 while the hint targets below number 3.
    EXPECT_EQ(Scene()->GetRecordCount(), 4);
    EXPECT_TRUE(ObjectHidden("hog_0"));
    EXPECT_FALSE(ObjectHidden("hog_1"));
    EXPECT_TRUE(ObjectHidden("imgLamp"));
    EXPECT_TRUE(ObjectHidden("imgAbajurLight"));
    // The first entry is not pointed at while it is hidden.
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), 3);
    EXPECT_EQ(Scene()->GetHintTargets().GetState(0), CHintTargets::kFree);
    // Three columns across the list's rect (x 750, width 300), rows 20 apart from its top.
    const std::vector<std::pair<std::int32_t, FloatPoint>> slots = {
        {0, {800, 50}}, {2, {1000, 50}}, {3, {800, 70}}, {7, {900, 90}}};
    for (const auto& [record, at] : slots)
    {
        EXPECT_FLOAT_EQ(Scene()->SlotOf(record).x, at.x) << record;
        EXPECT_FLOAT_EQ(Scene()->SlotOf(record).y, at.y) << record;
    }
}

TEST_F(DrovosekTest, TheSolverPlaysTheCloseUpAndEveryItemAndTheBlockCompletesOnce)
{
    StartScene();
    EXPECT_TRUE(SolveDrovosek(*this, kAt));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    // The switch is off during play and has to be back on once the block is done.
    EXPECT_TRUE(m_Hud.cursorSwitch);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    // What the last clip leaves behind: the light and both parts of the lamp are shown.
    EXPECT_FALSE(ObjectHidden("imgAbajurLight"));
    EXPECT_FALSE(ObjectHidden("imgLamp"));
    EXPECT_FALSE(ObjectHidden("imgAbajur"));
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(DrovosekTest, TheToolsGoInEitherOrderAndTheLastClipWaitsForBoth)
{
    const std::vector<std::pair<HogPoint, HogPoint>> orders = {{kAt.take3, kAt.take4},
                                                               {kAt.take4, kAt.take3}};
    for (const auto& [first, second] : orders)
    {
        SCOPED_TRACE(first.x);
        StartScene();
        // Waits the full length of the clip, so the checks below see the close-up at rest after
        // one tool: still open, with clip 2 not started.
        EXPECT_TRUE(PutDrovosekTool(*this, kAt, first, kAt.clipMs));
        EXPECT_EQ(Scene()->GetHeldTool(), -1);
        EXPECT_FALSE(Scene()->IsClipPlaying());
        EXPECT_FALSE(Scene()->IsClipDone(2));
        EXPECT_EQ(Scene()->GetPanelState(), Drovosek::kOpen);
        EXPECT_TRUE(Press(kAt.away));
        Wait(600);
        EXPECT_EQ(Scene()->GetPanelState(), Drovosek::kClosed);
        // One tool gives no light yet, so the first item has to stay hidden.
        EXPECT_TRUE(ObjectHidden("hog_0"));
        // Waits only 100 ms, to catch the second tool's clip while it is running.
        EXPECT_TRUE(PutDrovosekTool(*this, kAt, second, 100));
        EXPECT_TRUE(Scene()->IsClipPlaying());
        // The tool from take3 runs clip 0 and the one from take4 clip 1, so after take3 went first
        // it is clip 1 that plays now.
        EXPECT_EQ(Scene()->GetCurrentClip(), first.x == kAt.take3.x ? 1 : 0);
        // A press while a clip plays is taken and changes nothing.
        EXPECT_TRUE(Press(kNowhere));
        EXPECT_EQ(Scene()->GetPanelState(), Drovosek::kOpen);
        // With the 100 ms already spent, this passes the end of the second tool's clip, and clip 2
        // must have followed without a press.
        Wait(kAt.clipMs);
        EXPECT_EQ(Scene()->GetCurrentClip(), 2);
        EXPECT_TRUE(Scene()->IsClipDone(0));
        EXPECT_TRUE(Scene()->IsClipDone(1));
        EXPECT_TRUE(ObjectHidden("imgAbajurLight"));
        Wait(kAt.clipMs);
        EXPECT_TRUE(Scene()->IsClipDone(2));
        // The light and the first item appear when clip 2 ends, not when it starts.
        EXPECT_FALSE(ObjectHidden("imgAbajurLight"));
        EXPECT_FALSE(ObjectHidden("hog_0"));
        EXPECT_TRUE(Scene()->IsPanelFinished());
        // No press closes the close-up this time; once finished it fades out by itself.
        Wait(600);
        // A finished close-up does not open again.
        EXPECT_FALSE(Press(kAt.areaKP));
        EXPECT_EQ(Scene()->GetPanelState(), Drovosek::kClosed);
        TearDown();
    }
}

TEST_F(DrovosekTest, AFoundItemFliesInAnArcToItsNameAndFades)
{
    StartScene();
    const std::vector<std::uint32_t> before = DrawFrame();
    // (650, 175) is the middle of the straight line from (400, 300) to (900, 50). It is sampled
    // before the flight so that it can be compared afterwards.
    const std::uint32_t wall = At(before, 650, 175);
    // From (400, 300) to its slot (900, 50): halfway, the arc has lifted it 50 px off the line.
    EXPECT_TRUE(Press(kAt.items[1]));
    // About half of the flight, which is over before 1080 ms.
    Wait(480);
    const std::vector<std::uint32_t> halfway = DrawFrame();
    EXPECT_EQ(At(halfway, 650, 175), wall);
    // The line rises 250 px over 500 px, so 50 px square to it is about 22 px left and 45 px up:
    // from (650, 175) to about (628, 130). The 50 px picture there ends near y 155 and leaves the
    // middle of the line bare.
    const std::uint32_t item = At(halfway, 628, 131);
    EXPECT_NE(item, wall);
    // Faded to about half: neither the wall nor the opaque white picture.
    EXPECT_NE(item, 0xFFFFFFFFu);
    // Where it was found only the wall is left.
    EXPECT_EQ(At(halfway, 400, 300), At(halfway, 400, 380));
    Wait(600);
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kStriking);
    // The picture has faded away at the end of the flight, so nothing stays behind on the path.
    EXPECT_EQ(At(DrawFrame(), 628, 131), wall);
}

TEST_F(DrovosekTest, AWrongPressInTheOpenCloseUpClosesIt)
{
    StartScene();
    // Without a tool, on the put area.
    EXPECT_TRUE(Press(kAt.areaKP));
    Wait(600);
    EXPECT_EQ(Scene()->GetPanelState(), Drovosek::kOpen);
    EXPECT_EQ(Scene()->GetPanelAlpha(), 255);
    // The put area counts as a wrong press here because no tool is in hand.
    EXPECT_TRUE(Press(kAt.put));
    EXPECT_EQ(Scene()->GetPanelState(), Drovosek::kClosing);
    // Closing starts to fade with the press itself, before any wait.
    EXPECT_LT(Scene()->GetPanelAlpha(), 255);
    Wait(600);
    EXPECT_EQ(Scene()->GetPanelState(), Drovosek::kClosed);
    EXPECT_EQ(Scene()->GetPanelAlpha(), 0);
    EXPECT_FALSE(Scene()->IsToolPlaced(0));
    EXPECT_FALSE(Scene()->IsToolPlaced(1));
}

TEST_F(DrovosekTest, TheListStandsStillWhileTheCloseUpIsOpen)
{
    StartScene();
    EXPECT_TRUE(Press(kAt.items[1]));
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kFlying);
    EXPECT_EQ(Scene()->GetSelected(), 1);
    // The close-up can be opened while an item is still on its way, which is what freezes that
    // item.
    EXPECT_TRUE(Press(kAt.areaKP));
    // Longer than a whole flight, so an item that kept moving would have landed by now.
    Wait(1500);
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kFlying);
    // An item under the open close-up is not found through it.
    EXPECT_TRUE(Press(kAt.items[2]));
    EXPECT_EQ(Scene()->GetRecordState(2), Drovosek::kToFind);
    // That press was taken as a wrong one and closes the close-up. The list moves again only when
    // the closing is over, hence two waits: 600 ms for the fade, then 1100 ms for the flight.
    Wait(600);
    Wait(1100);
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kStriking);
    // The selection is dropped when the item lands, before its name has been struck through.
    EXPECT_EQ(Scene()->GetSelected(), -1);
    Wait(1000);
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kFinished);
}

TEST_F(DrovosekTest, AHeldHudObjectIsOnlyReleasedByATakeAreaOrTheHintCorner)
{
    StartScene();
    // Stands for an object carried by the HUD.
    m_Hud.holding = true;
    EXPECT_TRUE(Press(kAt.take3));
    // The first press does nothing but release the HUD's object; the tool is taken by a second
    // press on the same spot.
    EXPECT_EQ(m_Hud.releases, 1);
    EXPECT_EQ(Scene()->GetHeldTool(), -1);
    EXPECT_TRUE(m_Hud.hintSearch);
    EXPECT_TRUE(Press(kAt.take3));
    EXPECT_EQ(Scene()->GetHeldTool(), 0);
    // The hint search is off as long as a tool is in hand and comes back when the tool is put
    // down.
    EXPECT_FALSE(m_Hud.hintSearch);
    // Carried along, and put back home by a press elsewhere.
    Move(500, 500);
    // The move only gives the new position; a step is run before the picture is read.
    Step();
    EXPECT_FLOAT_EQ(Object("imgTake3")->GetPosition().x, 500);
    EXPECT_TRUE(Press(kNowhere));
    EXPECT_EQ(Scene()->GetHeldTool(), -1);
    EXPECT_TRUE(m_Hud.hintSearch);
    EXPECT_FLOAT_EQ(Object("imgTake3")->GetPosition().x, kAt.take3.x);

    m_Hud.holding = true;
    // The corner releases the HUD's object as well, but this press is not taken and spends no
    // hint. The next one asks for it.
    EXPECT_FALSE(Press({1200, 700}));
    EXPECT_EQ(m_Hud.releases, 2);
    EXPECT_EQ(m_Hud.hintUses, 0);
    EXPECT_TRUE(Press({1200, 700}));
    EXPECT_EQ(m_Hud.hintUses, 1);
}

TEST_F(DrovosekTest, ADroppedTakeItemFliesHomeAndTheListGoesOn)
{
    StartScene({"", false, true});
    // The take item is listed last, so with four find items its record is 4.
    const std::int32_t take = Scene()->GetRecordCount() - 1;
    EXPECT_TRUE(Press(kTake));
    EXPECT_EQ(Scene()->GetRecordState(take), Drovosek::kHeld);
    // Nothing else is found while it is held; the press drops it.
    EXPECT_TRUE(Press(kAt.items[1]));
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kToFind);
    EXPECT_EQ(Scene()->GetRecordState(take), Drovosek::kGoingHome);
    // Covers the flight home. Afterwards the item can be taken again and the selection is free for
    // others.
    Wait(1100);
    EXPECT_EQ(Scene()->GetRecordState(take), Drovosek::kToTake);
    EXPECT_EQ(Scene()->GetSelected(), -1);
    EXPECT_TRUE(Press(kAt.items[1]));
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kFlying);
    // The take item does not stand in the way of the end.
    Wait(2000);
    SolveDrovosek(*this, kAt);
    EXPECT_TRUE(PrizeShown());
}

TEST_F(DrovosekTest, AFoundItemTakesItsOwnHintSlotWhenAGroupWasListedHidden)
{
    StartScene({"", true, false});
    CHintTargets& hints = Scene()->GetHintTargets();
    // hog_1, hog_2, hog_3 listed in slots 1 to 3; the hidden group after hog_0 has no slot.
    ASSERT_EQ(hints.GetCount(), 3);
    EXPECT_EQ(Scene()->GetNameColour(1), (Color16{255, 100, 100, 255}));
    // Item 3 belongs to slot 3. By the order of groups in the scene it would be the fifth, slot 4,
    // because the hidden group stands before it.
    EXPECT_TRUE(Press(kAt.items[3]));
    EXPECT_EQ(hints.GetCount(), 2);
    // The neighbours are checked too, since a shifted index would free one of them instead.
    EXPECT_EQ(hints.GetState(3), CHintTargets::kFree);
    EXPECT_EQ(hints.GetState(2), CHintTargets::kListed);
    EXPECT_EQ(hints.GetState(1), CHintTargets::kListed);
}

TEST_F(DrovosekTest, TheHintQuestionNamesAFindableItemThenAToolAndShowsNothing)
{
    StartScene();
    // Asked eight times because the answer may differ from one call to the next while three items
    // can be found.
    for (int k = 0; k < 8; ++k)
    {
        qe::CSceneObject* hint = Scene()->GetHintObject("");
        ASSERT_NE(hint, nullptr);
        // Every item has a child of this id, so the id does not tell them apart and the position
        // has to.
        EXPECT_STREQ(hint->GetId().c_str(), "imgFind");
        // Never the first entry's, whose group is hidden.
        EXPECT_NE(hint->GetPosition().x, kAt.items[0].x);
    }
    // Asking for a hint object is a question only: it must not count as using the hint button.
    EXPECT_EQ(m_Hud.hintUses, 0);
    // Starts at 1, since hog_0 is hidden until the light is on. Each wait covers the flight and
    // the strike.
    for (std::size_t k = 1; k < kAt.items.size(); ++k)
    {
        Press(kAt.items[k]);
        Wait(2000);
    }
    // Only the hidden first entry is left: the lamp is the next step.
    EXPECT_EQ(Scene()->GetHintObject(""), Object("imgTake3"));
    EXPECT_TRUE(Scene()->GetHintTargets().IsEmpty());
    EXPECT_EQ(m_Hud.hintUses, 0);
    PutLamp();
    EXPECT_EQ(Scene()->GetHintObject(""), Object("imgTake4"));
    // Shown by the light, the first entry is the hint corner's target.
    PutDrovosekTool(*this, kAt, kAt.take4, 2 * kAt.clipMs + 700);
    ASSERT_FALSE(ObjectHidden("hog_0"));
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), 1);
    EXPECT_EQ(Scene()->GetHintObject("")->GetPosition().x, kAt.items[0].x);
    EXPECT_TRUE(Press({1200, 700}));
    EXPECT_GE(Scene()->GetHintTargets().GetGlowing(), 0);
}

TEST_F(DrovosekTest, LeavingGivesBackTheModeCursorAndToolAndComingBackGoesOn)
{
    StartScene();
    Press(kAt.items[1]);
    Wait(2000);
    Press(kAt.take3);
    // Leaves with a tool in hand on purpose, so that leaving has to put it back.
    ASSERT_EQ(Scene()->GetHeldTool(), 0);
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_TRUE(m_Hud.cursorSwitch);
    EXPECT_TRUE(m_Hud.hintSearch);
    // Away from the scene the hint question answers with the background instead of an item or a
    // tool.
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "fon");
    EXPECT_FLOAT_EQ(Object("imgTake3")->GetPosition().x, kAt.take3.x);
    Show("MG_HogDrovosek");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_FALSE(m_Hud.cursorSwitch);
    // A finished item stays finished across leaving; the tool, put back on the way out, has to be
    // taken again.
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kFinished);
    EXPECT_EQ(Scene()->GetHeldTool(), -1);
}

TEST_F(DrovosekTest, ALoadedGameStartsTheSceneOver)
{
    StartScene();
    Press(kAt.items[1]);
    Wait(2000);
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    // The item found before saving is to be found again, so the solver has to play the whole
    // scene.
    EXPECT_EQ(Scene()->GetRecordState(1), Drovosek::kToFind);
    EXPECT_TRUE(SolveDrovosek(*this, kAt));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(DrovosekTest, AMissingObjectIsReportedAndTheSceneStillRuns)
{
    for (const char* missing : {"areaKP", "clipkp1", "fon"})
    {
        SCOPED_TRACE(missing);
        StartScene({missing, false, false});
        // For the background no report is asked for; its absence shows in the hint question
        // further down.
        if (std::string(missing) != "fon")
        {
            EXPECT_FALSE(Boxes().empty());
        }
        ASSERT_NE(Scene(), nullptr);
        // The result is not checked: with a piece missing, the point is that playing on does no
        // harm.
        SolveDrovosek(*this, kAt);
        Show("hall");
        if (std::string(missing) == "fon")
        {
            // The hint object away from the scene would be the background. The scene itself may be
            // gone if the solver got to the end, and null is accepted in that case too.
            EXPECT_EQ(Scene() != nullptr ? Scene()->GetHintObject("") : nullptr, nullptr);
        }
        TearDown();
    }
}
} // namespace
} // namespace hx::game::test

// The placement scene through the manager: the three unlocking carries, the zoom window's rules,
// placements to the block's completion with the dump after each, locks found by item number as
// the slots move, the picked item cleared at its drop, presses refused while a clip runs, the hint
// corner, the skip, the pictures fitted in their cells, leaving, loading and missing objects.

#include "game/hog/MG_HOG_Kareta.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/GroupObject.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/KaretaSolver.h"
#include "tests/game/hog/StepSceneWorld.h"

#include <sstream>
#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// The slot dump the scene writes to the log after each placement, one "[slot]: locked" a line.
std::string SlotDump(const hx::test::CLogCapture& log)
{
    std::string dump;
    std::istringstream lines(log.Text());
    for (std::string line; std::getline(lines, line);)
    {
        // The mark is 8 characters long, so at + 8 is where the slot text begins: a line ending in
        // "]: slot [3]: 1" adds "[3]: 1" to the dump. Lines without the mark are skipped.
        const std::size_t at = line.find("]: slot ");
        if (at != std::string::npos)
            dump += line.substr(at + 8) + "\n";
    }
    return dump;
}

using Kareta = CMG_HOG_Kareta;

// The values are matched to the fields by position, so their order matters. The ten places at the
// end are indexed by item number: 0 to 7 lie in the scene itself, 8 and 9 inside the zoom window.
// The length of a clip, clipMs, is not set here and comes from KaretaLayout.
const KaretaLayout kAt{{150, 400},
                       {150, 150},
                       {900, 400},
                       {900, 150},
                       {300, 600},
                       {150, 600},
                       {500, 450},
                       {{{150, 150},
                         {300, 150},
                         {450, 150},
                         {600, 150},
                         {750, 150},
                         {900, 150},
                         {1050, 150},
                         {150, 600},
                         {650, 450},
                         {750, 450}}}};
// The centre of k1 and k2, in the upper right part of the zoom window.
constexpr HogPoint kClose{800, 340};
// A point off the window and off the drop places: a carry let go here misses, and a press here
// closes an open window.
constexpr HogPoint kNowhere{1000, 500};

std::string KaretaScene(const std::string& leaveOut = "")
{
    // Drops the piece whose name is leaveOut. It wraps only h5_cz, win and tfon, so another name
    // leaves the scene whole.
    auto unless = [&](const char* id, const std::string& xml) { return leaveOut == id ? "" : xml; };
    std::string xml;
    // Items 0 to 7 each get a drop area 40 in size and a 60 by 60 picture at the same point.
    // Neighbouring places are at least 150 apart, so one press cannot hit two of them.
    for (int k = 0; k < 8; ++k)
    {
        const std::string n = std::to_string(k);
        // Items 1 and 2 get pictures that are not square, which the test of fitting in cells
        // relies on: 2:1 for the first and 1:2 for the second.
        const char* picture = k == 1 ? "wide" : k == 2 ? "tall" : "white";
        xml += StepArea("a" + n, kAt.places[std::size_t(k)], 40) +
               HogImage("h" + n, kAt.places[std::size_t(k)].x, kAt.places[std::size_t(k)].y, 60, 60, "", 0,
                        picture);
    }
    xml += StepImage("h0_2", kAt.h0From) + StepArea("h0_3", kAt.h0From) + StepClip("h0_cr", kAt.h0To);
    // c5a stands at place 3, {600, 150}: it is what shows when item 3 is placed, whatever the
    // digit in its name.
    xml += StepClip("c5a", kAt.places[3]);
    xml += StepImage("h5_0", {900, 300}, 40) + StepImage("h5_1", {960, 300}, 40) +
           StepImage("h5_4", kAt.h5From) + StepArea("h5_5", kAt.h5From) +
           unless("h5_cz", StepClip("h5_cz", kAt.h5To)) + StepClip("h5_cp", kAt.h5To);
    xml += StepImage("h6_3", {1050, 300}, 40) + StepClip("h6_ck", {1050, 300});
    // h7_5 starts at the same point as h7_4, because it takes over from that picture when the
    // carry begins.
    xml += StepImage("h7_4", kAt.h7From) + HogImage("h7_5", kAt.h7From.x, kAt.h7From.y, 60, 60, "", 2) +
           StepClip("h7_cn", kAt.h7To);
    // Places 8 and 9 exist only as children of win, so the items 8 and 9 cannot be placed without
    // it. The window is 260 in size around {700, 450}, so it covers 570 to 830 across and 320 to
    // 580 down.
    xml += unless(
        "win", HogGroup("win", StepImage("k1", kClose, 30) + StepImage("k2", kClose, 30) +
                                   StepArea("azoom", kAt.zoom, 30) + StepArea("a1", kAt.places[8], 30) +
                                   StepImage("h1", kAt.places[8], 40) + StepArea("a2", kAt.places[9], 30) +
                                   StepImage("h2", kAt.places[9], 40) + StepImage("ramka", {700, 450}, 260) +
                                   StepImage("kp_fon", {700, 450}, 260)));
    xml += unless("tfon", HogImage("tfon", 640, 400, 1280, 800, "", 0, "blue"));
    return xml;
}

class KaretaTest : public StepSceneWorld
{
public:
    void StartScene(const std::string& leaveOut = "")
    {
        Start("MG_HOG_Kareta", KaretaScene(leaveOut), {}, "MG_HOG_Kareta");
    }
    Kareta* Scene() { return Get<Kareta>(); }
    // Looks only among the children of win. The names a1, h1, a2 and h2 exist both there and
    // outside: Object("h1") is the picture of item 1, while Zoom("h1") is that of item 8. Null if
    // the window is absent, is not a group or has no such child.
    qe::CSceneObject* Zoom(const char* id) const
    {
        auto* win = dynamic_cast<qe::CGroupObject*>(Object("win"));
        return win != nullptr ? win->FindChild(NameKey(id)) : nullptr;
    }
    // Needs the window and the named child to exist, as the pointer is used unchecked.
    bool ZoomHidden(const char* id) const { return (Zoom(id)->GetState() & qe::CSceneObject::kHidden) != 0; }
    bool ObjectHidden(const char* id) const { return (StateOf(id) & qe::CSceneObject::kHidden) != 0; }
    // The cell holding the item, picked, then its place pressed.
    void PlaceItem(std::int32_t item, int waitMs = 32)
    {
        // Slots close up as items leave, so the cell has to be searched for each time: with items
        // 1 and 2 gone, item 5 is in cell 3.
        std::int32_t cell = 0;
        while (cell < Kareta::kCells && Scene()->GetItemInSlot(cell) != item)
            ++cell;
        // An item no longer in the panel ends this helper only; the calling test carries on with
        // its next line.
        ASSERT_LT(cell, Kareta::kCells) << item;
        // Picking an item from its cell reports the press as not taken, even though the pick
        // happens.
        EXPECT_FALSE(Press(KaretaCell(cell)));
        // The result is not checked, because callers also use this for a locked item or a closed
        // window, where the item must stay in the panel. They look at the slots or pictures
        // afterwards.
        Press(kAt.places[std::size_t(item)]);
        Wait(waitMs);
    }
    // Plays the three carries that free items 0, 7 and 5. Each wait is needed because presses are
    // refused while the clip of the previous carry runs.
    void UnlockAll()
    {
        Press(kAt.h0From);
        Press(kAt.h0To);
        Wait(kAt.clipMs);
        Press(kAt.h7From);
        Press(kAt.h7To);
        Wait(kAt.clipMs);
        Press(kAt.h5From);
        Press(kAt.h5To);
        Wait(kAt.clipMs);
    }
};

TEST_F(KaretaTest, ItTakesTheHudQuietlyAndFillsThePanel)
{
    StartScene();
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_EQ(m_Hud.tip, Kareta::kTipId);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "tfon");
    EXPECT_EQ(Scene()->GetSlotCount(), 10);
    for (std::int32_t item = 0; item < 10; ++item)
    {
        // Before anything is placed, slot number and item number are the same; this holds only
        // until the first item leaves.
        EXPECT_EQ(Scene()->GetItemInSlot(item), item);
        EXPECT_EQ(Scene()->IsItemLocked(item), item == 0 || item == 5 || item == 7) << item;
    }
    for (const char* id : {"h0", "h1", "h5", "h7", "h7_5"})
        EXPECT_TRUE(ObjectHidden(id)) << id;
    for (const char* id : {"k1", "k2", "kp_fon", "ramka", "a1", "h1", "a2", "h2"})
        EXPECT_TRUE(ZoomHidden(id)) << id;
    EXPECT_FALSE(ObjectHidden("h0_2"));
    // Three carries and the cell of the next item; the hint test shows the carries going away and
    // index 3 staying for the cell.
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), 4);
}

TEST_F(KaretaTest, TheSolverPlacesEveryItemAndTheBlockCompletesOnceWithADumpAfterEachPlacement)
{
    StartScene();
    // Opened after the scene has started, so only what is logged during the solving is counted.
    const hx::test::CLogCapture log;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SolveKareta(*this, kAt));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the dump goes to the log";
    const std::string dump = SlotDump(log);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    for (const char* id : {"h0", "h2", "h4", "h6", "h7"})
        EXPECT_FALSE(ObjectHidden(id)) << id;
    // Items 3 and 5 play their clips in place of themselves.
    EXPECT_TRUE(ObjectHidden("h3"));
    EXPECT_FALSE(ObjectHidden("c5a"));
    EXPECT_TRUE(ObjectHidden("h5"));
    EXPECT_FALSE(ZoomHidden("h1"));
    EXPECT_FALSE(ZoomHidden("h2"));
    // Twenty lines a placement; after the first every slot from the ninth on is free and locked.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 200);
    // Each line is 7 characters with its line break, so 28 characters are the first four lines; 0
    // stands for a slot that is not locked.
    EXPECT_EQ(dump.substr(0, 28), "[0]: 0\n[1]: 0\n[2]: 0\n[3]: 0\n");
    EXPECT_NE(dump.find("[9]: 1\n[10]: 1\n"), std::string::npos);
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(KaretaTest, LocksAreFoundByItemNumberAfterTheSlotsMove)
{
    StartScene();
    // Item 1 leaves: item 5 moves to slot 4 and item 6 to slot 5.
    PlaceItem(1);
    PlaceItem(2);
    // With items 1 and 2 gone the slots hold 0, 3, 4, 5, 6, 7, 8, 9, so item 5 is in slot 3 and
    // slot 5 holds item 7.
    ASSERT_EQ(Scene()->GetItemInSlot(3), 5);
    EXPECT_TRUE(Scene()->IsItemLocked(5));
    // Locked: the press on its place leaves it in the panel.
    PlaceItem(5);
    EXPECT_EQ(Scene()->GetSlotCount(), 8);
    EXPECT_TRUE(ObjectHidden("h5"));
    Press(kAt.h5From);
    EXPECT_EQ(Scene()->GetCarried(), Object("h5_4"));
    EXPECT_TRUE(Press(kAt.h5To));
    EXPECT_EQ(Scene()->GetAction(), Kareta::kBirdCage);
    EXPECT_TRUE(ObjectHidden("h5_0"));
    // Unlocked only once its clip has played.
    EXPECT_TRUE(Scene()->IsItemLocked(5));
    Wait(kAt.clipMs);
    EXPECT_FALSE(Scene()->IsItemLocked(5));
    EXPECT_FALSE(Scene()->IsItemLocked(6));
    // Item 7 now sits in slot 5, so a lock cleared by slot number 5 instead of by item would show
    // up here.
    EXPECT_TRUE(Scene()->IsItemLocked(7));
    EXPECT_TRUE(Scene()->IsItemLocked(0));
    // No wait, so that the checks below see the scene while the clip of the placement still runs.
    PlaceItem(5, 0);
    // The picked item goes at the drop, while the bird's clip still plays.
    EXPECT_EQ(Scene()->GetAction(), Kareta::kBirdPlaced);
    EXPECT_EQ(Scene()->GetPicked(), -1);
    EXPECT_FALSE(ObjectHidden("h5_cp"));
    EXPECT_TRUE(ObjectHidden("h5_cz"));
}

TEST_F(KaretaTest, PressesWhileAClipRunsAreRefused)
{
    StartScene();
    Press(kAt.h0From);
    EXPECT_TRUE(Press(kAt.h0To));
    EXPECT_EQ(Scene()->GetAction(), Kareta::kItem0Clip);
    // Item 0 is unlocked at the drop itself, while its clip has only begun; item 5 has to wait for
    // the end of its clip.
    EXPECT_FALSE(Scene()->IsItemLocked(0));
    EXPECT_FALSE(Press(KaretaCell(0)));
    EXPECT_FALSE(Press(kAt.zoom));
    EXPECT_FALSE(Scene()->IsZoomOpen());
    // A press on a cell returns false even when it picks, so the refusal above is proved only by
    // nothing being picked.
    EXPECT_EQ(Scene()->GetPicked(), -1);
    Wait(kAt.clipMs);
    EXPECT_EQ(Scene()->GetAction(), Kareta::kIdle);
    PlaceItem(0);
    EXPECT_FALSE(ObjectHidden("h0"));
}

TEST_F(KaretaTest, MissedCarriesGoBackAndTheCarriedLookKeepsItsPlace)
{
    StartScene();
    const std::size_t clicks = m_Hud.sounds.size();
    EXPECT_TRUE(Press(kAt.h0From));
    Move(int(kNowhere.x), int(kNowhere.y));
    EXPECT_FLOAT_EQ(Object("h0_2")->GetPosition().x, kNowhere.x);
    EXPECT_TRUE(Press(kNowhere));
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_FLOAT_EQ(Object("h0_2")->GetPosition().x, kAt.h0From.x);
    // One sound for the take and one for the missed drop.
    EXPECT_EQ(m_Hud.sounds.size(), clicks + 2);

    // The carried look of item 7 takes over from its picture and stays where it was let go.
    EXPECT_FALSE(Press(kAt.h7From));
    // The take of item 7 reports the press as not taken, unlike that of item 0, so the carried
    // object is what shows that it worked.
    EXPECT_EQ(Scene()->GetCarried(), Object("h7_5"));
    EXPECT_TRUE(ObjectHidden("h7_4"));
    Move(700, 250);
    EXPECT_TRUE(Press({700, 250}));
    EXPECT_FALSE(ObjectHidden("h7_4"));
    EXPECT_FLOAT_EQ(Object("h7_5")->GetPosition().x, 700);
    EXPECT_TRUE(Scene()->IsItemLocked(7));
}

TEST_F(KaretaTest, TheZoomWindowOpensClosesAndHoldsItsTwoItems)
{
    StartScene();
    // Closed: item 8 is not placed, its place being hidden.
    for (int k = 0; k < 5; ++k)
        PlaceItem(std::int32_t(k == 0 ? 1 : k == 1 ? 2 : k == 2 ? 3 : k == 3 ? 4 : 6));
    // Items 1, 2, 3, 4 and 6 are gone, which leaves 0, 5, 7, 8, 9 and puts item 8 in slot 3.
    ASSERT_EQ(Scene()->GetItemInSlot(3), 8);
    PlaceItem(8);
    EXPECT_EQ(Scene()->GetItemInSlot(3), 8);

    Move(int(kAt.zoom.x), int(kAt.zoom.y));
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), Kareta::kCursorZoom);
    EXPECT_TRUE(Press(kAt.zoom));
    EXPECT_TRUE(Scene()->IsZoomOpen());
    EXPECT_FALSE(ZoomHidden("a1"));
    // The window opens with the drop area of item 8 shown and its picture still hidden, as the
    // item is not placed yet.
    EXPECT_TRUE(ZoomHidden("h1"));
    EXPECT_TRUE(ZoomHidden("k2"));
    Move(int(kClose.x), int(kClose.y));
    // k2 shows only once the pointer is over it.
    EXPECT_FALSE(ZoomHidden("k2"));
    // A press on the window or the panel goes on to the rules; elsewhere it closes the window.
    EXPECT_FALSE(Press({600, 520}));
    EXPECT_TRUE(Scene()->IsZoomOpen());
    // The first press of this is on a panel cell, outside the window, and must leave the window
    // open or the place could not be hit.
    PlaceItem(8);
    EXPECT_FALSE(ZoomHidden("h1"));
    EXPECT_TRUE(Scene()->IsZoomOpen());
    EXPECT_TRUE(Press(kNowhere));
    EXPECT_FALSE(Scene()->IsZoomOpen());
    EXPECT_TRUE(ZoomHidden("h1"));
    EXPECT_TRUE(Press(kAt.zoom));
    // A placement outlives the closing: the picture of item 8 comes back with the window and its
    // drop area stays away.
    EXPECT_FALSE(ZoomHidden("h1"));
    EXPECT_TRUE(ZoomHidden("a1"));
    EXPECT_TRUE(Press(kClose));
    EXPECT_FALSE(Scene()->IsZoomOpen());
}

TEST_F(KaretaTest, APickIsNotTakenAndTheNextPressIsItsDropWhateverItHits)
{
    StartScene();
    EXPECT_FALSE(Press(KaretaCell(1)));
    EXPECT_EQ(Scene()->GetPicked(), 1);
    // On the take area of a carry: it is the drop, and nothing is carried.
    EXPECT_FALSE(Press(kAt.h0From));
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_EQ(Scene()->GetPicked(), -1);
    // The missed drop lets go of the pick but takes nothing out of the panel.
    EXPECT_EQ(Scene()->GetSlotCount(), 10);
    // A cell with no slot picks nothing.
    for (int k = 0; k < 4; ++k)
        PlaceItem(std::int32_t(k + 1));
    EXPECT_FALSE(Press(KaretaCell(5)));
    // Items 0, 5, 6, 7, 8 and 9 remain, so slot 5 holds item 9. GetPicked then answers 5, which is
    // the slot and not the item.
    EXPECT_EQ(Scene()->GetItemInSlot(5), 9);
    EXPECT_EQ(Scene()->GetPicked(), 5);
}

TEST_F(KaretaTest, APressAnywhereOnTheDrawnHintButtonAsksForTheHint)
{
    StartScene();
    EXPECT_TRUE(Down(kOnHintButtonX, kOnHintButtonY));
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_GE(Scene()->GetHintTargets().GetGlowing(), 0);
}

TEST_F(KaretaTest, TheHintCornerLightsTheCarriesFirstThenTheNextItemsCell)
{
    StartScene();
    CHintTargets& hints = Scene()->GetHintTargets();
    EXPECT_TRUE(Press({1060, 760}));
    EXPECT_EQ(hints.GetGlowing(), 0);
    EXPECT_EQ(m_Hud.hintUses, 1);
    Wait(5100);
    UnlockAll();
    // The three carries no longer count as targets, which leaves the cell. It keeps its index 3,
    // as targets are not renumbered when others go.
    EXPECT_EQ(hints.GetCount(), 1);
    EXPECT_TRUE(Press({1110, 630}));
    EXPECT_EQ(hints.GetGlowing(), 3);
    // Beside the corner and the drawn button nothing glows.
    Wait(5100);
    EXPECT_FALSE(Press({1030, 700}));
    EXPECT_EQ(m_Hud.hintUses, 2);
}

TEST_F(KaretaTest, TheSkipCompletesAndGivesTheModeBackOnce)
{
    StartScene();
    Scene()->Skip();
    // The prize is checked after one update following the skip, and the later trip to the hall
    // must not pop the mode again.
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(KaretaTest, PicturesAreFittedInTheirCellsNotStretched)
{
    struct Case
    {
        // Width over height: 2 is twice as wide as tall.
        float aspect;
        FloatRect expected;
    };
    const FloatRect cell{100, 200, 90, 60};
    // For the 90 by 60 cell, aspect 2 fills the width: 90 by 45, moved down (60 - 45) / 2 to
    // 207.5. Aspect 1 also takes the full width, so it is 90 high and spills 15 above and below,
    // from 185. Aspect 0.5 fills the height instead: 30 by 60, moved right (90 - 30) / 2 to 130.
    // Aspect 0 is treated as a square.
    const std::vector<Case> cases = {{2.0f, {100, 207.5f, 90, 45}},
                                     {1.0f, {100, 185, 90, 90}},
                                     {0.5f, {130, 200, 30, 60}},
                                     {0.0f, {100, 185, 90, 90}}};
    for (const Case& c : cases)
    {
        const FloatRect got = Kareta::FitInCell(cell, c.aspect);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.aspect;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.aspect;
        EXPECT_FLOAT_EQ(got.width, c.expected.width) << c.aspect;
        EXPECT_FLOAT_EQ(got.height, c.expected.height) << c.aspect;
    }

    StartScene();
    const std::vector<std::uint32_t> frame = DrawFrame();
    // Left of the first cell, whose square picture spills above and below it.
    const std::uint32_t panel = At(frame, 342, 750);
    const FloatRect wideCell = Kareta::CellRect(1);
    const FloatRect tallCell = Kareta::CellRect(2);
    const float wideMid = wideCell.x + wideCell.width / 2.0f;
    const float tallMid = tallCell.x + tallCell.width / 2.0f;
    // The wide picture (2:1) spans its cell's width and half of it in height, around the middle.
    const std::uint32_t red = At(frame, wideMid, 750);
    EXPECT_NE(red, panel);
    EXPECT_EQ(At(frame, wideCell.x + 3, 750), red);
    // A 2:1 picture as wide as the cell is half that in height, so it reaches a quarter of the
    // width up from the middle. Sampling 3 pixels to either side of that edge keeps clear of the
    // edge itself.
    EXPECT_EQ(At(frame, wideMid, 750 - wideCell.width / 4 + 3), red);
    EXPECT_EQ(At(frame, wideMid, 750 - wideCell.width / 4 - 3), panel);
    EXPECT_EQ(At(frame, wideMid, 723), panel);
    // The tall one (1:2) is as tall as its cell and half as wide as that.
    const std::uint32_t green = At(frame, tallMid, 750);
    EXPECT_NE(green, panel);
    EXPECT_EQ(At(frame, tallMid, 723), green);
    // The side edge of the tall picture has to fall between 12 and 18 pixels from its middle.
    EXPECT_EQ(At(frame, tallMid + 12, 750), green);
    EXPECT_EQ(At(frame, tallMid + 18, 750), panel);
    EXPECT_EQ(At(frame, tallCell.x + 5, 750), panel);

    // Picked, it is drawn faint in its cell and whole at the pointer.
    EXPECT_FALSE(Press(KaretaCell(1)));
    Move(640, 300);
    const std::vector<std::uint32_t> picked = DrawFrame();
    // Neither the full colour nor the bare panel: the faint picture is blended with what lies
    // behind it.
    EXPECT_NE(At(picked, wideMid, 750), red);
    EXPECT_NE(At(picked, wideMid, 750), panel);
    EXPECT_EQ(At(picked, 640, 300), red);
    // The picture at the pointer has the size it has in the cell, half the width to each side and
    // a quarter of it upwards.
    EXPECT_EQ(At(picked, 640 - wideCell.width / 2 + 3, 300), red);
    EXPECT_NE(At(picked, 640, 300 - wideCell.width / 4 - 3), red);
}

TEST_F(KaretaTest, LeavingGivesTheModeBackAndDropsWhatIsCarried)
{
    StartScene();
    Press(kAt.zoom);
    ASSERT_TRUE(Scene()->IsZoomOpen());
    Press(kAt.h0From);
    ASSERT_FALSE(Scene()->IsZoomOpen());
    // The press before this one only closed the zoom window, so the same point has to be pressed
    // again to start the carry.
    Press(kAt.h0From);
    Move(700, 250);
    ASSERT_EQ(Scene()->GetCarried(), Object("h0_2"));
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_FALSE(Scene()->IsZoomOpen());
    // Leaving counts as letting go: the picture is back at its start and not where the pointer had
    // it.
    EXPECT_FLOAT_EQ(Object("h0_2")->GetPosition().x, kAt.h0From.x);
    Show("MG_HOG_Kareta");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
}

TEST_F(KaretaTest, ALoadedGameStartsTheSceneOver)
{
    StartScene();
    PlaceItem(1);
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    // All ten items are back, including the one placed before the save.
    EXPECT_EQ(Scene()->GetSlotCount(), 10);
    EXPECT_TRUE(SolveKareta(*this, kAt));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(KaretaTest, AMissingObjectIsReportedAndTheSceneStillRuns)
{
    for (const char* missing : {"win", "h5_cz", "tfon"})
    {
        SCOPED_TRACE(missing);
        StartScene(missing);
        // A report is required only for the window and the clip; for the background the check is
        // the null hint object below.
        if (std::string(missing) != "tfon")
        {
            EXPECT_FALSE(Boxes().empty());
        }
        ASSERT_NE(Scene(), nullptr);
        // The result is not checked, because with the window left out items 8 and 9 have no place
        // to go to.
        SolveKareta(*this, kAt);
        if (std::string(missing) == "tfon")
        {
            EXPECT_EQ(Scene() != nullptr ? Scene()->GetHintObject("") : nullptr, nullptr);
        }
        TearDown();
    }
}
} // namespace
} // namespace hx::game::test

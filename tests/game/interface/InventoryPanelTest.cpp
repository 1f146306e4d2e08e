// The inventory panel, the object on the pointer, the take-item popup and the interface's commands
// on a running game window with the engine clock stepped by the test: the panel's slide, hit area,
// close countdown, pin and scrolling; the cells as items come, fly, go and are picked; the held
// object's hidden flag; the popup's timeline; and "remove" and "print_hog" run by the script.

#include "game/interface/Interface.h"
#include "qe/SceneObject.h"
#include "tests/game/interface/HudGame.h"

#include <cmath>
#include <numbers>

namespace hx::game::test
{
namespace
{
// Drives the game's interface on a running window and checks the inventory panel, the held object,
// the take-item popup and two script commands against a clock stepped by hand. The fixture opens
// the HUD quest with no save present, and the tests look scene objects up by their path under
// hall0. Input goes in either straight to the interface, which reports whether it took the event,
// or through the game window, so that the scene's script runs. State is then read back through
// getters after stepping frames. Messages pile up until Shown() fetches them, so tests that
// compare exact lists need the earlier ones drained first.
class InventoryWorld : public GameWorld
{
protected:
    void SetUp() override
    {
        DeclareHudImages();
        GameWorld::SetUp();
        UseHudQuest(&GameWorld::WriteQuest);
        // A save left by an earlier run must be gone before Open(), so that each test starts from
        // the quest's own state.
        fs::remove(SavePath());
        Open();
        Frame();
        // Fetching the messages of the opening here keeps them out of the exact lists that tests
        // compare later.
        Shown();
    }
    CInterface& Hud() { return m_Window->GetInterface(); }
    CInventoryPanel& Inventory() { return Hud().GetInventory(); }
    CActiveObject& Held() { return Hud().GetActiveObject(); }
    qe::CSceneObject* Object(const std::string& id)
    {
        return Level().FindObjectByPath(NameKey(("hall0/" + id).c_str()));
    }
    // Item n gets text id 2500 + n, so a cell's text id tells which item sits in it after a shift.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Fill(int n, bool flyIn = false)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(Inventory().AddItem(Object("i" + std::to_string(i)), 2500 + i, flyIn));
    }
    void OpenPanel()
    {
        Inventory().Open(false);
        // Forty default frames have to outlast the half-second slide; the assertion below stops
        // here if they do not.
        Frame(40);
        ASSERT_EQ(Inventory().GetSlideState(), CInventoryPanel::kOpen);
    }
    static gui::WidgetPoint Centre(const FloatRect& r)
    {
        return {std::int32_t(r.x + r.width / 2), std::int32_t(r.y + r.height / 2)};
    }
    // Skips the window and its widget tree, so the result is the interface's own answer: true when
    // it took the press. The rectangle has to be fetched when the press is made, because the panel
    // slides.
    bool PressHud(const FloatRect& r)
    {
        const gui::WidgetPoint p = Centre(r);
        return Hud().OnMouseDown(p.x, p.y);
    }
    // A press on the scene through the game window, as the widget tree gives it.
    void Press(int x, int y)
    {
        // The frames on both sides matter: the second gives commands started by the press a frame
        // to finish in before the caller checks, since print_hog, for one, sets its task a frame
        // late.
        Frame();
        const gui::WidgetPoint point{x, y};
        m_Window->OnMouseMove(point, 0, false);
        m_Window->OnMouseDown(point, 0, 0, false);
        m_Window->OnMouseDown(point, 0, 0, true);
        m_Window->OnMouseUp(point, 0, 0, false);
        Frame();
    }
};

// The offset runs from 0 when closed to this value when open; the strip that stays in view is not
// part of the way.
constexpr int kTravel = kPanelHeight - CInventoryPanel::kClosedStrip;
} // namespace

TEST_F(InventoryWorld, ThePanelSlidesOnASineOverHalfASecond)
{
    struct Step
    {
        int ms;
        std::int32_t state;
        int offset;
    };
    Inventory().Open(false);
    // The offset is the travel times the sine of a quarter turn spread over 500 ms, cut to a whole
    // pixel. At 250 ms that is sin(45 degrees), about 0.707 of the way. The zero-length first step
    // shows that no time has counted yet, so the two steps of 250 add up to exactly 500.
    const std::vector<Step> opening = {
        {0, CInventoryPanel::kOpening, 0},
        {250, CInventoryPanel::kOpening, int(kTravel * std::sin(std::numbers::pi / 4))},
        {250, CInventoryPanel::kOpen, kTravel}};
    for (const Step& s : opening)
    {
        Frame(1, s.ms);
        EXPECT_EQ(Inventory().GetSlideState(), s.state) << s.ms;
        EXPECT_EQ(Inventory().GetOffset(), s.offset) << s.ms;
    }
    Inventory().Close();
    Frame(1, 0);
    Frame(1, 250);
    // Closing uses one minus the same sine, so it also starts fast: halfway through its time only
    // about 0.293 of the travel is left.
    EXPECT_EQ(Inventory().GetOffset(), int(kTravel * (1 - std::sin(std::numbers::pi / 4))));
    Frame(1, 250);
    EXPECT_EQ(Inventory().GetSlideState(), CInventoryPanel::kClosed);
    EXPECT_EQ(Inventory().GetOffset(), 0);
}

TEST_F(InventoryWorld, ThePointerOpensThePanelAndLeavingItClosesItFourSecondsLater)
{
    const FloatRect panel = Inventory().GetPanelRect();
    const int x = int(panel.x) + 100;
    struct Case
    {
        const char* name;
        int y;
        bool hit;
    };
    // Closed, the hit area is a band of 100 from five above the strip.
    for (const Case& c : std::vector<Case>{{"above the band", int(panel.y) - 6, false},
                                           {"on the band's top row", int(panel.y) - 5, true},
                                           {"on the strip", int(panel.y) + 20, true}})
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hud().OnMouseMove(x, c.y), c.hit);
        if (c.hit)
        {
            EXPECT_EQ(Inventory().GetSlideState(), CInventoryPanel::kOpening);
            EXPECT_FALSE(Hud().OnMouseMove(x, c.y)) << "opening, it takes no pointer";
            // A hit has started the panel opening, and an opening panel ignores the pointer. It is
            // closed and left to settle so that the next case meets the closed hit area again.
            Inventory().Close();
            Frame(40);
        }
    }
    OpenPanel();
    // Read again after opening, because the rectangle taken at the start was the closed panel's.
    const int top = int(Inventory().GetPanelRect().y);
    EXPECT_TRUE(Hud().OnMouseMove(x, top + 160)) << "open, the band is 170 high";
    EXPECT_FALSE(Hud().OnMouseMove(x, top - 10));
    EXPECT_EQ(Inventory().GetCountdown(), CInventoryPanel::kCloseDelayMs);
    // This uses up 3990 of the 4000 ms, leaving 10. The move back then sets the countdown to 0
    // instead of pausing it, and the next exit has to start a new one.
    Frame(1, 3990);
    EXPECT_EQ(Inventory().GetSlideState(), CInventoryPanel::kOpen);
    EXPECT_TRUE(Hud().OnMouseMove(x, top + 50)) << "back in time: the countdown stops";
    EXPECT_EQ(Inventory().GetCountdown(), 0);
    Hud().OnMouseMove(x, top - 10);
    Frame(1, 4000);
    EXPECT_EQ(Inventory().GetSlideState(), CInventoryPanel::kClosing);
}

TEST_F(InventoryWorld, ThePinWorksOnlyWhileOpenAndKeepsThePanelOpen)
{
    EXPECT_FALSE(PressHud(Inventory().GetPinRect())) << "closed: the panel takes no press";
    Inventory().Open(false);
    // At 100 of 500 ms the slide is still under way, so the press must be refused and must leave
    // the pin unset. The thirty frames further down cover the remaining 400 ms.
    Frame(1, 100);
    EXPECT_FALSE(PressHud(Inventory().GetPinRect())) << "opening";
    EXPECT_FALSE(Inventory().IsPinned());
    Frame(30);
    EXPECT_TRUE(PressHud(Inventory().GetPinRect()));
    EXPECT_TRUE(Inventory().IsPinned());
    Inventory().Close();
    Frame(40);
    EXPECT_EQ(Inventory().GetSlideState(), CInventoryPanel::kOpen) << "pinned, it stays open";
}

TEST_F(InventoryWorld, TheArrowsScrollOnlyWhileItemsLieBeyondTheWindow)
{
    struct Case
    {
        int items;
        std::vector<int> presses; // +1 right, -1 left
        int first;
    };
    // Seven cells fit in the window, so the first visible cell can reach at most the item count
    // minus seven: 0 for 7 items, 1 for 8. The second press to the right with 8 items therefore
    // changes nothing. An arrow takes its press even when there is nothing to scroll.
    const std::vector<Case> cases = {
        {7, {+1}, 0}, {8, {+1}, 1}, {8, {+1, +1}, 1}, {8, {+1, -1, -1}, 0}, {20, {+1, +1, +1}, 3},
    };
    OpenPanel();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.items);
        // Clears the previous case's items so that Fill can begin again at i0; the panel has to
        // stay open through it, as a closed one would refuse the arrow presses.
        Hud().ResetLevel();
        Fill(c.items);
        for (int step : c.presses)
            EXPECT_TRUE(
                PressHud(step > 0 ? Inventory().GetRightArrowRect() : Inventory().GetLeftArrowRect()));
        EXPECT_EQ(Inventory().GetFirstVisible(), c.first);
    }
    // Continues from the last case, with 20 items and cell 3 first. Cell 15 lies beyond cells 3 to
    // 9, so the window moves just far enough to end on it: 15 - 7 + 1 = 9.
    Inventory().RevealCell(15);
    EXPECT_EQ(Inventory().GetFirstVisible(), 9) << "a cell right of the window becomes its last";
    Inventory().RevealCell(2);
    EXPECT_EQ(Inventory().GetFirstVisible(), 2) << "a cell left of it becomes its first";
}

TEST_F(InventoryWorld, CellsFillWithoutGapsAndARemovalMovesTheRestForward)
{
    Fill(3, true);
    ASSERT_TRUE(Inventory().GetCell(1).flying);
    // The item in flight goes; the one behind it takes its cell, its flight and its flag with it.
    ASSERT_TRUE(Inventory().RemoveItem(Object("i1")));
    EXPECT_TRUE(Inventory().ConsumeRemovalMark());
    EXPECT_FALSE(Inventory().ConsumeRemovalMark()) << "once";
    EXPECT_EQ(Inventory().GetCount(), 2);
    EXPECT_EQ(Inventory().GetItem(1), Object("i2"));
    EXPECT_TRUE(Inventory().GetCell(1).flying);
    EXPECT_EQ(Inventory().GetCell(1).textId, 2502);
    EXPECT_EQ(Inventory().GetItem(2), nullptr);
    EXPECT_TRUE(Inventory().GetFlight(1).IsIdle()) << "the removed item's flight let it go";
    Frame(120);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(Inventory().GetCell(i).flying) << "both landed: " << i;
    EXPECT_FALSE(Inventory().RemoveItem(Object("i1"))) << "not there any more";
}

// The name shown over a hovered cell is that cell's item's: once the item goes, by its removal or
// by the level's reset, no cell is hovered until the pointer moves over one again.
TEST_F(InventoryWorld, AnItemThatGoesTakesItsHoverWithIt)
{
    Fill(2);
    OpenPanel();
    const gui::WidgetPoint last = Centre(Inventory().GetCellRect(1));
    Hud().OnMouseMove(last.x, last.y);
    Frame(20);
    ASSERT_EQ(Inventory().GetHoveredCell(), 1);
    ASSERT_TRUE(Inventory().RemoveItem(Object("i1")));
    EXPECT_EQ(Inventory().GetHoveredCell(), -1) << "the cell it left is empty";
    const gui::WidgetPoint first = Centre(Inventory().GetCellRect(0));
    // The move itself sets the hovered cell, so no frame is needed before the check.
    Hud().OnMouseMove(first.x, first.y);
    ASSERT_EQ(Inventory().GetHoveredCell(), 0);
    Inventory().Empty();
    EXPECT_EQ(Inventory().GetHoveredCell(), -1) << "a new level starts with an empty inventory";
    Hud().OnMouseMove(first.x, first.y);
    EXPECT_EQ(Inventory().GetHoveredCell(), -1) << "an empty cell takes no hover";
}

TEST_F(InventoryWorld, AFifthFlyInLandsTheOldestAtOnce)
{
    Fill(4, true);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Inventory().GetCell(i).flying);
    // Flights 0 to 3 are taken by cells 0 to 3. The new item sits in cell 4 but reuses flight 0,
    // so i0, the first to take off, has to land to free it.
    ASSERT_TRUE(Inventory().AddItem(Object("i4"), 2504, true));
    EXPECT_FALSE(Inventory().GetCell(0).flying) << "drawn in its cell from now on";
    EXPECT_EQ(Inventory().GetFlight(0).GetObject(), Object("i4"));
    EXPECT_TRUE(Inventory().GetCell(1).flying);
}

TEST_F(InventoryWorld, PickingACellHoldsItsItemAndPickingItAgainPutsItBack)
{
    Fill(2);
    // The bag lands in cell 2 behind i0 and i1, which leaves cell 4, pressed below, empty. That
    // press is still taken and puts the held bag back.
    ASSERT_TRUE(Inventory().AddItem(Object("bag"), 2550, false));
    OpenPanel();
    EXPECT_TRUE(PressHud(Inventory().GetCellRect(0)));
    EXPECT_EQ(Held().GetObject(), Object("i0"));
    EXPECT_TRUE(PressHud(Inventory().GetCellRect(1)));
    EXPECT_EQ(Held().GetObject(), Object("i1")) << "the held item went back for the other";
    EXPECT_TRUE(PressHud(Inventory().GetCellRect(1)));
    EXPECT_TRUE(Held().IsEmpty()) << "its own cell only puts it back";
    EXPECT_TRUE(PressHud(Inventory().GetCellRect(2)));
    EXPECT_EQ(Held().GetObject(), Object("bag"));
    EXPECT_EQ(Held().GetForm()->GetId().View(), "__inv") << "a group is carried in its inventory form";
    EXPECT_TRUE(PressHud(Inventory().GetCellRect(4))) << "an empty cell";
    EXPECT_TRUE(Held().IsEmpty());

    // Picked up again first, so that the removal has a held item to clear from the pointer.
    PressHud(Inventory().GetCellRect(0));
    ASSERT_TRUE(Inventory().RemoveItem(Object("i0")));
    EXPECT_TRUE(Held().IsEmpty()) << "a removed item leaves the pointer too";

    // A group without its inventory form: in its cell, never drawn or carried.
    Shown();
    // Adding succeeds despite the missing form, but the fly-in asked for is dropped: the cell
    // keeps a null form, and pressing it puts nothing on the pointer.
    ASSERT_TRUE(Inventory().AddItem(Object("crate"), 2551, true));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: __inv state is not found in group 'crate'."});
    const std::int32_t crate = Inventory().GetCount() - 1;
    EXPECT_EQ(Inventory().GetCell(crate).form, nullptr);
    EXPECT_FALSE(Inventory().GetCell(crate).flying);
    PressHud(Inventory().GetCellRect(crate));
    EXPECT_TRUE(Held().IsEmpty());
}

TEST_F(InventoryWorld, TheHeldObjectShowsAgainWhereOnlyItsTakeHidItAndALoadDropsIt)
{
    struct Case
    {
        const char* name;
        const char* object;
        const char* form;
        bool hide;
        bool held;
        bool hiddenAfterRelease;
    };
    // Release shows an object again only if its take both succeeded and hid it. The mist is hidden
    // although the take fails, so nothing is held to undo that and it stays hidden. The crate is
    // refused without being hidden, even though hiding was asked for.
    const std::vector<Case> cases = {
        {"taken hidden, released", "key", "key", true, true, false},
        {"taken without hiding, released", "key", "key", false, true, false},
        {"a group's inventory form", "bag", "bag", true, true, false},
        {"an area cannot be carried but is hidden", "mist", "mist", true, false, true},
        {"a group without its form takes nothing", "crate", "crate", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Held().Take(Object(c.object), Object(c.form), c.hide);
        EXPECT_EQ(Held().GetObject() == Object(c.object), c.held);
        Held().Release();
        EXPECT_EQ(Hidden(("hall0/" + std::string(c.object)).c_str()), c.hiddenAfterRelease);
        // The mist leaves its case hidden; resetting the state keeps one case from leaking into
        // the checks that follow.
        Object(c.object)->SetState(0);
    }
    Shown();

    // A second take drops the first; RemoveIfHeld forgets without showing.
    Held().TakeObject(Object("key"), true);
    // Taking the lamp releases the key first, which shows the key again. RemoveIfHeld leaves the
    // lamp hidden, so its state is put back by hand below.
    Held().TakeObject(Object("lamp"), true);
    EXPECT_FALSE(Hidden("hall0/key"));
    EXPECT_TRUE(Held().RemoveIfHeld(Object("lamp")));
    EXPECT_TRUE(Hidden("hall0/lamp"));
    EXPECT_FALSE(Held().RemoveIfHeld(Object("lamp")));
    Object("lamp")->SetState(0);

    // Saved while on the pointer, the key comes back in its scene and the pointer is empty.
    Held().TakeObject(Object("key"), true);
    qe::CStateWriter writer;
    writer.Allocate(8192);
    Hud().SaveState(writer);
    // The reader is bounded by what was written, not by the 8192 bytes allocated. The load goes
    // into the same interface, which still has the key on its pointer, so it must also drop a live
    // hold.
    qe::CStateReader reader(writer.GetData(), writer.GetPosition());
    ASSERT_TRUE(Hud().LoadState(reader, Level()));
    EXPECT_TRUE(Held().IsEmpty());
    EXPECT_FALSE(Hidden("hall0/key"));
}

TEST_F(InventoryWorld, ThePopupTakesAPressOnlyOnceShownAndClosesAfterPressAndFade)
{
    CTakePopup& popup = Hud().GetTakePopup();
    popup.Show(2401);
    // At 200 ms the press is refused; another 100 ms, 300 in total, is enough for the popup to
    // count as shown.
    Frame(1, 200);
    EXPECT_FALSE(popup.OnMouseDown(10, 10)) << "still fading in";
    Frame(1, 100);
    EXPECT_TRUE(popup.OnMouseDown(10, 10)) << "shown: a press anywhere";
    int frames = 0;
    // Counts 50 ms frames from the accepted press until the popup reports closed, which must take
    // the confirm time plus the fade. The limit of 100 turns a popup that never closes into a
    // failed count instead of a hang.
    while (!popup.IsClosed() && frames < 100)
    {
        Frame(1, 50);
        ++frames;
    }
    EXPECT_EQ(frames, (CTakePopup::kConfirmMs + CTakePopup::kFadeMs) / 50);
    // The closed state stays set until it is cleared here, so whoever polls it has to acknowledge
    // it.
    popup.ClearDone();
    EXPECT_FALSE(popup.IsClosed());
}

TEST_F(InventoryWorld, RemoveTakesFromTheInventoryOrThePointerAndWarnsOtherwise)
{
    // The take hides the key. The script's remove then empties the pointer without showing it,
    // unlike Release, which would bring it back into the scene.
    Held().TakeObject(Object("key"), true);
    Press(30, 680);
    EXPECT_TRUE(Held().IsEmpty()) << "off the pointer";
    EXPECT_TRUE(Hidden("hall0/key")) << "and its hidden bit as it was";
    EXPECT_TRUE(Shown().empty());
    // The lamp is neither in a cell nor on the pointer, so the command changes nothing there and
    // names the object's full path in its warning.
    Press(100, 680);
    EXPECT_EQ(Shown(),
              std::vector<std::string>{
                  "Warning: Remove command failed. Object 'hall0/lamp' is not in inventory or cursor."});
}

TEST_F(InventoryWorld, PrintHogRecordsTheTargetAtOnceAndShowsTheTaskAFrameLater)
{
    Frame();
    const gui::WidgetPoint point{170, 680};
    // The events are sent by hand because Press() ends with a frame, and that would hide the
    // moment checked here: the notepad already has its target while the panel's task is still -1.
    m_Window->OnMouseMove(point, 0, false);
    m_Window->OnMouseDown(point, 0, 0, false);
    m_Window->OnMouseDown(point, 0, 0, true);
    EXPECT_TRUE(Hud().GetNotepad().HasOpenTarget());
    EXPECT_EQ(Inventory().GetTask(), -1);
    Frame();
    EXPECT_EQ(Inventory().GetTask(), 2410);
    EXPECT_TRUE(Inventory().GetTaskBox().IsActive()) << "the announcement box starts";
    Hud().GetNotepad().CloseTarget(2410);
    EXPECT_FALSE(Hud().GetNotepad().HasOpenTarget());
}
} // namespace hx::game::test

// The HUD played through the running game window: real window messages take an item through the
// take-item popup, fly it into its cell on the engine clock, pick it from the open panel onto the
// pointer and use it on a wrong and on the right object; each interface mode draws its own parts,
// read back as pixels; and an item taken into a full inventory stays where it lay.

#include "engine/core/CursorManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "game/interface/Interface.h"
#include "qe/SceneObject.h"
#include "tests/game/interface/HudAppWorld.h"
#include "tests/game/interface/HudGame.h"

#include <cmath>

namespace hx::game::test
{
namespace
{
class HudPlay : public HudAppWorld
{
protected:
    void SetUp() override
    {
        DeclareHudImages();
        StartHudGame();
    }
    CInventoryPanel& Inventory() { return Hud().GetInventory(); }
    qe::CSceneObject* Object(const std::string& id)
    {
        return Level().FindObjectByPath(NameKey(("hall0/" + id).c_str()));
    }
    // Frames until the test holds, at most limit; the count.
    template <typename Done> int FramesUntil(Done&& done, int limit = 200)
    {
        int frames = 0;
        while (!done() && frames < limit)
        {
            Frame();
            ++frames;
        }
        return frames;
    }
};

constexpr std::uint32_t Rgb(std::uint32_t argb)
{
    return argb & 0xFFFFFFu;
}
// A point on the closed panel's strip that no other part covers.
constexpr int kStripX = 250;
constexpr int kStripY = 790;
} // namespace

TEST_F(HudPlay, AnItemIsTakenFliesInIsPickedAndUsedOnAWrongAndTheRightObject)
{
    // The key: the popup presents it in the middle of the scene.
    Click(300, 300);
    ASSERT_EQ(Hud().GetMode(), CInterface::kModeTakePopup);
    EXPECT_EQ(Object("key")->GetPosition().x, 640.0f);
    EXPECT_EQ(Object("key")->GetPosition().y, 400.0f);
    EXPECT_TRUE(Level().IsScriptBusy());
    Frame(20);
    EXPECT_EQ(Pixel(500, 300), Rgb(kPopupColour)) << "the popup over the scene";
    EXPECT_EQ(Pixel(640, 400), Rgb(kKeyColour)) << "the item's picture in the middle";
    EXPECT_EQ(Pixel(kStripX, kStripY), Rgb(kPanelColour)) << "the inventory under the popup";

    // A press anywhere confirms; the item goes in only once the popup has faded out.
    Click(100, 100);
    const int closing = FramesUntil([&] { return Hud().GetMode() == CInterface::kModePlay; });
    EXPECT_NEAR(closing, (CTakePopup::kConfirmMs + CTakePopup::kFadeMs) / 16, 2) << "pressed, then faded out";
    EXPECT_TRUE(Hidden("hall0/key"));
    ASSERT_EQ(Inventory().GetCount(), 1);
    EXPECT_EQ(Inventory().GetItem(0), Object("key"));
    EXPECT_FALSE(Level().IsScriptBusy()) << "the take's block ended with it";

    // The fly-in: from the scene to the panel at 700 pixels a second.
    ASSERT_TRUE(Inventory().GetCell(0).flying);
    const CInventoryFlight& flight = Inventory().GetFlight(0);
    const FloatPoint target = Inventory().GetFlightTarget();
    const float distance = std::hypot(target.x - flight.GetX(), target.y - flight.GetY());
    Frame(3);
    EXPECT_EQ(Pixel(int(flight.GetX()), int(flight.GetY())), Rgb(kKeyColour)) << "the key drawn on its way";
    const int flying = FramesUntil([&] { return !Inventory().GetCell(0).flying; }) + 3;
    EXPECT_NEAR(flying, distance / (CInventoryPanel::kFlightSpeed * 0.016f), 1.5f);

    // The pointer near the strip opens the panel; the key shows in its cell.
    Move(640, 780);
    Frame(CInventoryPanel::kSlideMs / 16 + 2);
    ASSERT_EQ(Inventory().GetSlideState(), CInventoryPanel::SlideState::kOpen);
    EXPECT_EQ(Inventory().GetOffset(), kPanelHeight - CInventoryPanel::kClosedStrip);
    const FloatRect cell = Inventory().GetCellRect(0);
    const int cellX = int(cell.x) + 39;
    const int cellY = int(cell.y) + 39;
    EXPECT_EQ(Pixel(cellX, cellY), Rgb(kKeyColour));

    // Picked from its cell it follows the pointer; the scene keeps it hidden.
    Click(cellX, cellY);
    ASSERT_EQ(Hud().GetActiveObject().GetObject(), Object("key"));
    Move(640, 200);
    EXPECT_EQ(Pixel(640, 200), Rgb(kKeyColour)) << "the held key under the pointer";
    EXPECT_TRUE(Hidden("hall0/key"));

    // On the lamp: only a remark, and the key stays on the pointer.
    Click(1000, 300);
    FramesUntil([&] { return !Level().IsScriptBusy(); });
    EXPECT_EQ(Hud().GetSayBox().GetLastTextId(), 2403);
    EXPECT_EQ(Hud().GetActiveObject().GetObject(), Object("key"));
    EXPECT_FALSE(Hidden("hall0/chest"));

    // On the chest: the correct use runs, and the key is used up.
    Click(700, 300);
    FramesUntil([&] { return !Level().IsScriptBusy(); });
    EXPECT_TRUE(Hidden("hall0/chest"));
    EXPECT_EQ(Inventory().GetCount(), 0);
    EXPECT_TRUE(Hud().GetActiveObject().IsEmpty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(HudPlay, EachModeDrawsItsOwnParts)
{
    Move(640, 200);
    Hud().GetActiveObject().TakeObject(Object("key"), false);
    Hud().GetTakePopup().Show(2401);
    Frame(20);
    struct Case
    {
        std::int32_t mode;
        bool panel;
        bool popup;
        bool held;
    };
    const std::vector<Case> cases = {
        {1, true, false, true},  {2, true, false, true}, {3, false, false, true}, {4, false, false, false},
        {5, false, false, true}, {6, true, true, true},  {7, false, false, true}, {8, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        if (c.mode != 1)
            Hud().PushMode(c.mode);
        ASSERT_EQ(Hud().GetMode(), c.mode);
        Frame();
        EXPECT_EQ(Pixel(kStripX, kStripY) == Rgb(kPanelColour), c.panel) << "inventory";
        EXPECT_EQ(Pixel(500, 300) == Rgb(kPopupColour), c.popup) << "take popup";
        EXPECT_EQ(Pixel(640, 200) == Rgb(kKeyColour), c.held) << "held object";
        while (Hud().GetDepth() > 1)
            Hud().PopMode();
    }
}

TEST_F(HudPlay, AnItemTakenWithTheInventoryFullStaysInItsScene)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Inventory().AddItem(Object("i" + std::to_string(i)), 2500 + i, false));
    Click(ItemX(20), kItemY);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: No free cells left in inventory."});
    EXPECT_EQ(Inventory().GetCount(), 20);
    EXPECT_FALSE(Hidden("hall0/i20")) << "not lost: the item is still there to take";

    // The popup's take keeps the key where it lay.
    Frame();
    Click(300, 300);
    ASSERT_EQ(Hud().GetMode(), CInterface::kModeTakePopup);
    Frame(20);
    Click(640, 400);
    FramesUntil([&] { return Hud().GetMode() == CInterface::kModePlay; });
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: No free cells left in inventory."});
    EXPECT_FALSE(Hidden("hall0/key"));
    EXPECT_EQ(Object("key")->GetPosition().x, 300.0f);
    EXPECT_EQ(Object("key")->GetPosition().y, 300.0f);
    EXPECT_FALSE(Level().IsScriptBusy());

    // Room again: a removal closes the gap and the next item goes into the last cell.
    ASSERT_TRUE(Inventory().RemoveItem(Object("i0")));
    EXPECT_EQ(Inventory().GetItem(0), Object("i1"));
    EXPECT_EQ(Inventory().GetItem(19), nullptr);
    EXPECT_TRUE(Inventory().AddItem(Object("i20"), 2520, false));
    EXPECT_EQ(Inventory().GetItem(19), Object("i20"));
}
TEST_F(HudPlay, ATakeTornDownWithItsLevelLeavesNoPopupBehind)
{
    Click(300, 300);
    ASSERT_EQ(Hud().GetMode(), CInterface::kModeTakePopup);
    Frame(20);
    ASSERT_TRUE(m_Window->StartLevelByIndex(0));
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);
    EXPECT_FALSE(Hud().GetTakePopup().IsOpen());
    EXPECT_EQ(Inventory().GetCount(), 0);
    Frame();
    EXPECT_NE(Pixel(500, 300), Rgb(kPopupColour)) << "nothing of the popup is drawn";
    Click(300, 300);
    EXPECT_EQ(Hud().GetMode(), CInterface::kModeTakePopup) << "the new level's key can be taken";
}

TEST_F(HudPlay, ANewTaskIsAnnouncedAndTheTaskIconShowsTheTargets)
{
    Click(170, 680);
    Frame(2);
    ASSERT_TRUE(Inventory().GetTaskBox().IsActive());
    Frame(70); // past the second the box takes to come in
    EXPECT_EQ(Inventory().GetTaskBox().GetStage(), 2);
    EXPECT_EQ(Pixel(420, 330), Rgb(kTaskBoxColour)) << "the announcement in the middle of the screen";
    Click(640, 200);
    EXPECT_EQ(Inventory().GetTaskBox().GetStage(), 3) << "a press cuts its rest short";
    FramesUntil([&] { return !Inventory().GetTaskBox().IsActive(); }, 400);
    EXPECT_FALSE(Inventory().GetTaskBox().IsActive());
    Frame();
    EXPECT_NE(Pixel(420, 330), Rgb(kTaskBoxColour));

    // The task icon switches the open panel to the newest targets and back.
    Move(640, 780);
    Frame(CInventoryPanel::kSlideMs / 16 + 2);
    const FloatRect task = Inventory().GetTaskRect();
    Click(int(task.x) + 5, int(task.y) + 5);
    ASSERT_TRUE(Inventory().IsTargetsView());
    const FloatRect panel = Inventory().GetPanelRect();
    EXPECT_EQ(Pixel(int(panel.x) + 600, int(panel.y) + 140), Rgb(kTargetsColour)) << "the targets view";
    Click(int(task.x) + 5, int(task.y) + 5);
    EXPECT_FALSE(Inventory().IsTargetsView());
    EXPECT_EQ(Pixel(int(panel.x) + 600, int(panel.y) + 140), Rgb(kPanelColour)) << "the cells again";
}

TEST_F(HudPlay, TheCursorTellsWhatAClickWouldDo)
{
    CCursorManager& cursors = CCursorManager::Instance();
    struct Case
    {
        const char* name;
        bool switching;
        int x;
        int y;
        std::int32_t cursor;
    };
    const std::vector<Case> cases = {
        {"a puzzle's door by its hint, whatever its hover kind", true, 930, 530, CGameCursor::kPuzzleCursor},
        {"a hidden-object scene's door by its hint", true, 1130, 530, CGameCursor::kMagnifierCursor},
        {"another hint text goes by the hover kind", true, 730, 530, CGameCursor::kHandCursor},
        {"nothing under the pointer", true, 640, 200, CGameCursor::kPointerCursor},
        {"switching off shows the plain pointer everywhere", false, 930, 530, CGameCursor::kPointerCursor},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Window->SetCursorSwitch(c.switching);
        Move(c.x, c.y);
        EXPECT_EQ(cursors.GetCursor(), c.cursor);
    }
    // The hourglass shows while the script works, with switching off too.
    Click(170, 680);
    ASSERT_TRUE(Level().IsScriptBusy());
    EXPECT_EQ(cursors.GetCursor(), CGameCursor::kHourglassCursor);
}

// A script that waits for the player's press is busy too, but the player sees the pointer then,
// and the hand over the button that answers; the hourglass of the frames before goes.
TEST_F(HudPlay, WhileATakeWaitsForThePressThePointerShowsNotTheHourglass)
{
    CCursorManager& cursors = CCursorManager::Instance();
    Click(300, 300);
    ASSERT_TRUE(Level().IsScriptBusy());
    cursors.SetCursor(CGameCursor::kHourglassCursor);
    Frame();
    EXPECT_EQ(cursors.GetCursor(), CGameCursor::kPointerCursor) << "the popup waits for the player";
    FramesUntil([&] { return Hud().GetTakePopup().GetFadeTime() == CTakePopup::kFadeMs; });
    const FloatRect ok = Hud().GetTakePopup().GetButtonRect();
    Move(int(ok.x + ok.width / 2), int(ok.y + ok.height / 2));
    EXPECT_EQ(cursors.GetCursor(), CGameCursor::kHandCursor);
    Move(int(ok.x + ok.width / 2), int(ok.y - 20));
    EXPECT_EQ(cursors.GetCursor(), CGameCursor::kPointerCursor);
}

TEST_F(HudPlay, TheGameCursorsAreRegisteredOncePerProcess)
{
    const std::size_t count = CCursorManager::Instance().GetCursorCount();
    Open();
    Open();
    EXPECT_EQ(CCursorManager::Instance().GetCursorCount(), count);
}
} // namespace hx::game::test

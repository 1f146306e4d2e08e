/*
 * Exercises the behaviour that widgets share: following a resized holder by anchors, passing
 * events and focus requests upward, ordering by layer, and the tool tip helper. The tests build
 * small trees of probe widgets by hand and change or notify one end, then read the effect at the
 * other. Positions are relative to the holder, so expected values are sums along the chain of
 * parents. The tool tip tests also need time, which a manual clock supplies: it is moved forward
 * first and the window updated afterwards.
 */
#include "engine/gui/Widget.h"

#include "engine/gui/ToolTipHelperWidget.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/engine/video/ManualClock.h"

#include <cmath>

#include <gtest/gtest.h>

namespace hx::gui
{
namespace
{
using test::CProbeWidget;
using test::CTestBaseWindow;
using test::CTestWindow;

TEST(WidgetAnchors, FollowTheHolderByTheirAnchors)
{
    struct Case
    {
        std::uint32_t anchors;
        float x, w, y, h;
    };
    // A 50 x 20 control at (100, 40) in a 400 x 100 holder that grows to 500 x 200.
    const Case cases[] = {
        {anchor::Right | anchor::Top, 200, 50, 40, 20},
        {anchor::Left | anchor::Right | anchor::Top, 100, 150, 40, 20},
        {anchor::Top, 125, 62.5f, 40, 20},
        {anchor::Left | anchor::Top, 100, 50, 40, 20},
        {anchor::Left | anchor::Bottom, 100, 50, 140, 20},
        {anchor::Left | anchor::Top | anchor::Bottom, 100, 50, 40, 120},
        {anchor::Left, 100, 50, 80, 40},
    };
    for (const Case& c : cases)
    {
        RefPtr<CProbeWidget> holder = new CProbeWidget("holder");
        holder->SetSize(400, 100);
        RefPtr<CProbeWidget> control = new CProbeWidget("control");
        control->SetPosition(100, 40);
        control->SetSize(50, 20);
        control->SetAnchors(c.anchors);
        // The control joins while the holder is still 400 x 100. Only the later SetSize may move
        // it, so this order matters.
        holder->AddChild(control);
        holder->SetSize(500, 200);
        EXPECT_EQ(control->GetLocalPosition().x, c.x) << c.anchors;
        EXPECT_EQ(control->GetSize().width, c.w) << c.anchors;
        EXPECT_EQ(control->GetLocalPosition().y, c.y) << c.anchors;
        EXPECT_EQ(control->GetSize().height, c.h) << c.anchors;
    }
}

TEST(WidgetAnchors, AnEmptyHolderGivesNoScaleInsteadOfNaN)
{
    RefPtr<CProbeWidget> holder = new CProbeWidget("scroll");
    RefPtr<CProbeWidget> thumb = new CProbeWidget("thumb");
    thumb->SetPosition(3, 4);
    thumb->SetSize(5, 6);
    thumb->SetAnchors(anchor::Left | anchor::Right); // nothing vertical
    // The holder is still 0 x 0 here. Scaling the free vertical axis would divide by that zero, so
    // position 4 and height 6 must stay as they are.
    holder->AddChild(thumb);
    holder->SetSize(10, 80);
    EXPECT_FALSE(std::isnan(thumb->GetLocalPosition().y));
    EXPECT_EQ(thumb->GetLocalPosition().y, 4.0f);
    EXPECT_EQ(thumb->GetSize().height, 6.0f);
    // The old right margin is 0 - 3 - 5 = -8, so the new width is 10 - 3 + 8 = 15.
    EXPECT_EQ(thumb->GetSize().width, 15.0f) << "left and right keep both margins (the old right one was -8)";
}

TEST(Widget, EventsAndFocusRequestsClimbToTheWindowWithTheInnerSender)
{
    RefPtr<CTestBaseWindow> window = new CTestBaseWindow;
    RefPtr<CProbeWidget> container = new CProbeWidget("list");
    RefPtr<CProbeWidget> inner = new CProbeWidget("scroll");
    window->AddChild(container);
    container->AddChild(inner);
    container->SetPosition(10, 20);
    inner->SetPosition(1, 2);
    window->SetPosition(100, 200);

    // The list between the two passes the event on without putting itself in as the sender, so the
    // window can tell which inner control spoke.
    inner->OnEvent("value_changed", inner.Get());
    EXPECT_EQ(window->events, (std::vector<std::string>{"value_changed:scroll"}));
    inner->SetFocus(inner.Get());
    EXPECT_EQ(window->GetFocusedWidget(), inner.Get());
    EXPECT_EQ(inner->focusChanges, (std::vector<bool>{true}));
    // The offsets add up along the parents: 10 + 1 = 11 up to the window, and 200 + 20 + 2 = 222
    // once the window's own position is counted.
    EXPECT_EQ(inner->GetPosition(false).x, 11.0f) << "relative to the window";
    EXPECT_EQ(inner->GetPosition(true).y, 222.0f) << "on the screen";

    RefPtr<CProbeWidget> loose = new CProbeWidget("loose");
    loose->OnEvent("pressed", loose.Get()); // no holder: goes nowhere
    loose->SetFocus(loose.Get());
    EXPECT_EQ(window->events.size(), 1u);
}

TEST(Widget, LayerKeysAndTheirAutomaticAssignment)
{
    test::RegisterProbeKind();
    test::GuiDescription gui("<GUITemplates/>",
                             "<GUI><window id=\"w\"><probe_widget id=\"high\" layer=\"7\"/>"
                             "<probe_widget id=\"empty\" layer=\"\"/></window></GUI>");
    RefPtr<CTestBaseWindow> window = new CTestBaseWindow;
    window->Load(gui.Window("w"), gui.Templates());
    EXPECT_EQ(window->FindChild("high", false)->GetLayer(), 7);
    EXPECT_EQ(window->FindChild("empty", false)->GetLayer(), 7) << "0 takes the first sibling's layer";
    // Both controls now have layer 7, and of the two the one added later stands first in the list.
    EXPECT_EQ(test::IdOf(window->GetChildren()[0].Get()), "empty");
}

// A window holds one owner at (100, 100) sized 50 x 20, whose tool tip helper is fetched as a
// direct child. The tests see the helper's state through IsShown, as no tip is drawn.
class ToolTipHelper : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Window = new CTestWindow;
        m_Window->SetSize(400, 300);
        m_Owner = new CProbeWidget("owner");
        m_Owner->SetPosition(100, 100);
        m_Owner->SetSize(50, 20);
        m_Window->AddChild(m_Owner);
        m_Owner->CreateToolTip(u"Tip");
        m_Helper = m_Owner->FindChild("ToolTipHelperWidget", false);
        ASSERT_TRUE(m_Helper);
    }
    // The root holder's two passes over the window.
    void Move(int x, int y)
    {
        m_Window->OnMouseMove({x, y}, 0, false);
        m_Window->OnMouseMove({x, y}, 0, true);
    }
    // The clock has to move before the update, because it is in the update that the helper can
    // notice the elapsed time.
    void Frame(int ms)
    {
        m_Clock.Tick(ms);
        m_Window->Update();
    }
    bool Shown() const { return static_cast<CToolTipHelperWidget*>(m_Helper.Get())->IsShown(); }

    test::ManualClock m_Clock;
    RefPtr<CTestWindow> m_Window;
    RefPtr<CProbeWidget> m_Owner;
    RefPtr<CWidget> m_Helper;
};

TEST_F(ToolTipHelper, ShowsOnceAfterMoreThanTheDelayAndResetsWhenThePointerLeaves)
{
    EXPECT_EQ(m_Helper->GetAnchors(), 15u);
    EXPECT_EQ(m_Helper->GetSize(), (WidgetSize{50, 20}));
    Move(110, 105);
    Frame(500);
    EXPECT_FALSE(Shown()) << "500 ms is not yet more than the delay";
    Frame(1);
    EXPECT_TRUE(Shown());
    Move(120, 106);
    Frame(600);
    EXPECT_TRUE(Shown()) << "moving inside offers the tip no second time";
    Move(10, 10);
    EXPECT_FALSE(Shown());
    // The new hover starts here. The move after 300 ms must not restart the wait: 300 + 201 = 501
    // ms passes the 500, whereas counting from the second move would give only 201.
    Move(111, 101);
    Frame(300);
    Move(112, 101);
    Frame(201);
    EXPECT_TRUE(Shown()) << "the wait runs from the first move of the new hover";
}

TEST_F(ToolTipHelper, TheOwnerResizingCarriesTheHelperAlong)
{
    m_Owner->SetSize(80, 40);
    EXPECT_EQ(m_Helper->GetSize(), (WidgetSize{80, 40}));
}

TEST_F(ToolTipHelper, AControlInFrontStillGetsTheMove)
{
    test::CallLog log;
    // This probe ends at (110, 110), so the pointer at (140, 110) misses it. The point lies over
    // the owner and its helper, and behind them over the large probe.
    RefPtr<CProbeWidget> front = new CProbeWidget("front", &log, 0, 9);
    front->SetPosition(100, 100);
    front->SetSize(10, 10);
    RefPtr<CProbeWidget> behind = new CProbeWidget("behind", &log, 0, 1);
    behind->SetSize(400, 300);
    behind->accept = true;
    m_Window->AddChild(front);
    m_Window->AddChild(behind);
    front->accept = false;
    // One pass is sent instead of calling Move, so a single log entry is expected.
    m_Window->OnMouseMove({140, 110}, 0, false);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "behind") << "the helper over the owner refused the move, so it went on";
}
} // namespace
} // namespace hx::gui

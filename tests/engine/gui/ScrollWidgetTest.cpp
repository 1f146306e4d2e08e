// The scroll bar: the value kept in 0..(maximum - page), the thumb's length and place, paging on
// the track, the step buttons, dragging, the wheel, the size it keeps across its axis, and the
// keys of its description.

#include "engine/gui/ScrollWidget.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlTreeFixture.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
using gui::CScrollWidget;

// Drives a scroll bar with simulated presses, moves and wheel notches and compares its value, its
// thumb and the events it sends with worked numbers. The tests on this fixture share one vertical
// bar of known geometry, and Configure sets its ranges and empties the event list, so that what is
// counted afterwards comes from the input under test. Pointer positions are given in the parent's
// space, hence the 50 added to the bar's own y. Further fixtures load bars from XML to check
// sounds and drawn pixels.
class ScrollBar : public ControlTree
{
protected:
    // A vertical bar at (100, 50), 16 wide and 132 high: decrement 0..16, track 16..116 (100
    // long), increment 116..132. Button strips are four frames wide, so a 64-pixel strip gives a
    // 16-pixel button.
    void SetUp() override
    {
        ControlTree::SetUp();
        m_Bar = MakeBar(true);
        // The zero width has no effect: across its axis the bar keeps the 16 it takes from its
        // images.
        m_Bar->SetSize(0, 132);
        m_Bar->SetPosition(100, 50);
        m_Root->AddChild(RefPtr<gui::CWidget>(m_Bar));
    }
    RefPtr<CScrollWidget> MakeBar(bool vertical)
    {
        return new CScrollWidget(MakeImage(16, 8), MakeImage(64, 10), MakeImage(64, 16), MakeImage(64, 16),
                                 vertical, "bar", 0, 0);
    }
    void Configure(float maximum, float page, float value)
    {
        // The order matters. The page is limited by the maximum and the value by maximum - page,
        // while changing the maximum rescales the value already there, so the value has to come
        // last. SetValue also reports a change, which is why the events are cleared after it.
        m_Bar->SetMaxValue(maximum);
        m_Bar->SetPageSize(page);
        m_Bar->SetValue(value);
        Events().clear();
    }
    // Measured from the top of the bar, not of the track, so a thumb at value 0 is at 16.
    float ThumbY() const { return m_Bar->GetThumb()->GetLocalPosition().y; }
    float ThumbLength() const { return m_Bar->GetThumb()->GetSize().height; }

    RefPtr<CScrollWidget> m_Bar;
};

TEST_F(ScrollBar, PartsAreLaidOutAlongTheAxis)
{
    EXPECT_EQ(m_Bar->GetSize(), (gui::WidgetSize{16, 132})) << "a vertical bar keeps its width";
    // Along the axis the two buttons and the thumb strip add up to 16 + 10 + 16 = 42. The
    // horizontal bar below gets 16 + 16 + 16 = 48 in the same way.
    EXPECT_EQ(m_Bar->GetContentSize(), (gui::WidgetSize{16, 42}));
    EXPECT_FLOAT_EQ(m_Bar->GetTrack()->GetLocalPosition().y, 16);
    EXPECT_FLOAT_EQ(m_Bar->GetTrack()->GetSize().height, 100);
    EXPECT_FLOAT_EQ(m_Bar->GetIncrementButton()->GetLocalPosition().y, 116);
    EXPECT_FLOAT_EQ(ThumbLength(), 100) << "page 1 of maximum 1 fills the track";

    // Extra length goes to the track while the buttons keep their 16, so the increment button
    // moves to 200 - 16 = 184. The requested width of 50 is dropped.
    m_Bar->SetSize(50, 200);
    EXPECT_EQ(m_Bar->GetSize(), (gui::WidgetSize{16, 200}));
    EXPECT_FLOAT_EQ(m_Bar->GetIncrementButton()->GetLocalPosition().y, 184);

    RefPtr<CScrollWidget> across = MakeBar(false);
    EXPECT_EQ(across->GetContentSize(), (gui::WidgetSize{48, 16}));
    across->SetSize(150, 90);
    EXPECT_EQ(across->GetSize(), (gui::WidgetSize{150, 16})) << "a horizontal bar keeps its height";
    // 150 - 16 - 16 leaves 118 for the track, and the last button starts at 150 - 16 = 134.
    EXPECT_FLOAT_EQ(across->GetTrack()->GetSize().width, 118);
    EXPECT_FLOAT_EQ(across->GetIncrementButton()->GetLocalPosition().x, 134);
}

TEST_F(ScrollBar, ValueMaximumAndPageKeepTheirRanges)
{
    struct Case
    {
        float maximum, page, value;
        float newMaximum;
        float wantMaximum, wantPage, wantValue;
    } const cases[] = {
        {10, 4, 9, 10, 10, 4, 6},   // the value stops at maximum - page
        {10, 4, -2, 10, 10, 4, 0},  //
        {10, 4, 3, 20, 20, 4, 6},   // the value scales with the maximum
        {10, 4, 3, 0, 1, 1, 0.3f},  // the maximum is at least 1, the page follows it down
        {10, 50, 0, 10, 10, 10, 0}, // the page is at most the maximum
        {10, 0, 0, 10, 10, 1, 0},   // and at least 1
    };
    // The ranges are set first, then the maximum alone is changed and the results are compared. In
    // the third case, value 3 of 10 becomes 3 x 20 / 10 = 6 when the maximum doubles.
    for (const Case& c : cases)
    {
        Configure(c.maximum, c.page, c.value);
        m_Bar->SetMaxValue(c.newMaximum);
        EXPECT_FLOAT_EQ(m_Bar->GetMaxValue(), c.wantMaximum) << c.value;
        EXPECT_FLOAT_EQ(m_Bar->GetPageSize(), c.wantPage) << c.value;
        EXPECT_FLOAT_EQ(m_Bar->GetValue(), c.wantValue) << c.value;
        EXPECT_TRUE(Events().empty()) << "only value changes are reported";
        // Returns to 1, 1 and 0 so that the cases start from the same ranges. The event this
        // SetValue sends is discarded by the next Configure.
        m_Bar->SetMaxValue(1);
        m_Bar->SetPageSize(1);
        m_Bar->SetValue(0);
    }
    Configure(10, 4, 6);
    m_Bar->SetValue(6);
    EXPECT_EQ(Events(), std::vector<std::string>{"value_changed:bar"}) << "also when the value stays";
}

TEST_F(ScrollBar, ThumbShowsPageAndValue)
{
    Configure(10, 4, 3);
    // Page 4 of 10 on a track of 100 gives a length of 40 and leaves 60 of travel. Value 3 is half
    // of the range 0..6, so the thumb stands 30 below the start of the track.
    EXPECT_FLOAT_EQ(ThumbLength(), 40);
    EXPECT_FLOAT_EQ(ThumbY(), 16 + 30);
    m_Bar->SetPageSize(3.3f);
    EXPECT_FLOAT_EQ(ThumbLength(), 33) << "ceil(3.3 / 10 x 100)";
    // 33.1 becomes 34, which tells rounding up apart from rounding to the nearest unit.
    m_Bar->SetPageSize(3.31f);
    EXPECT_FLOAT_EQ(ThumbLength(), 34);
}

TEST_F(ScrollBar, TrackClicksPageTowardsThePoint)
{
    Configure(10, 4, 5); // thumb at 16 + 50 = 66 .. 106
    // 110 lies between the thumb's end at 106 and the track's end at 116. Adding the page gives 5
    // + 4 = 9, which is cut to 6.
    Click(108, 50 + 110);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 6) << "one page forward stops at maximum - page";
    EXPECT_EQ(Events(), std::vector<std::string>{"value_changed:bar"});
    Configure(10, 4, 5);
    // 20 is on the track above the thumb, so the value goes back by one page, 5 - 4 = 1.
    Click(108, 50 + 20);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 1);
    Configure(10, 4, 5);
    // The bar spans x 100..116, so 120 misses it although the height matches the track.
    Click(100 + 20, 50 + 20);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 5) << "beside the bar";
    EXPECT_TRUE(Events().empty());
}

TEST_F(ScrollBar, StepButtonsStepOnReleaseOverThem)
{
    Configure(10, 4, 2);
    m_Bar->SetButtonStep(1.5f);
    // 124 is in the increment button at 116..132, and 2 + 1.5 = 3.5.
    Click(108, 50 + 124);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 3.5f);
    EXPECT_EQ(CountEvents("value_changed:bar"), 1u);
    // Three steps back run 3.5, 2, 0.5 and then 0, as the last one is cut off at the start of the
    // range.
    Click(108, 50 + 8);
    Click(108, 50 + 8);
    Click(108, 50 + 8);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0);
    EXPECT_EQ(CountEvents("value_changed:bar"), 4u) << "a step at the end still reports";

    Events().clear();
    Press(108, 50 + 124);
    Release(300, 300);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0) << "a release away from the button does not step";
    EXPECT_EQ(CountEvents("value_changed:bar"), 0u);
}

TEST_F(ScrollBar, DraggingTheThumbMapsTravelToValue)
{
    Configure(10, 4, 0); // thumb 16..56, travel 60 for values 0..6
    Press(108, 50 + 20);
    ASSERT_EQ(m_Bar->GetThumb()->GetState(), gui::CButtonWidget::Pressed);
    // Travel counts from the point of the press at 20, so the thumb does not jump to the pointer.
    // A move to 50 is 30 of the 60 units and gives 3. Overshooting to 300 or -100 does not shift
    // that origin: 40 still gives 20 / 60 x 6 = 2.
    const std::pair<int, float> moves[] = {{50, 3}, {80, 6}, {300, 6}, {-100, 0}, {40, 2}};
    for (std::size_t k = 0; k < std::size(moves); ++k)
    {
        Move(108, 50 + moves[k].first);
        EXPECT_FLOAT_EQ(m_Bar->GetValue(), moves[k].second) << moves[k].first;
        EXPECT_EQ(CountEvents("value_changed:bar"), k + 1) << "one change per move";
    }
    Release(400, 400);
    EXPECT_NE(m_Bar->GetThumb()->GetState(), gui::CButtonWidget::Pressed);
    // With the button up, a move to 80, which gave 6 during the drag, must leave the value alone.
    Move(108, 50 + 80);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 2) << "the drag ended with the release";
}

TEST_F(ScrollBar, FullLengthThumbCannotBeDragged)
{
    // With the page equal to the maximum the thumb fills the track, so there is neither travel nor
    // a range of values to map a move onto. The drag must then send nothing at all.
    Configure(4, 4, 0);
    Press(108, 50 + 20);
    Move(108, 50 + 90);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0);
    EXPECT_TRUE(Events().empty());
    Release(108, 50 + 90);
}

TEST_F(ScrollBar, WheelNotchesMoveAgainstTheirSign)
{
    Configure(10, 4, 3);
    m_Bar->SetWheelFactor(2);
    // One notch is worth the wheel factor and is subtracted: 3 - 1 x 2 = 1, then 1 + 2 x 2 = 5.
    Wheel(108, 50 + 60, 1);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 1);
    Wheel(108, 50 + 60, -2);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 5);
    EXPECT_EQ(CountEvents("value_changed:bar"), 2u);

    Configure(1, 1, 0);
    Wheel(108, 50 + 60, -3);
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 0);
    EXPECT_EQ(CountEvents("value_changed:bar"), 1u) << "page 1 of 1: nothing moves, the change is still sent";
}

TEST_F(ScrollBar, LoadReadsTemplateAndNodeKeys)
{
    // Bar a fills in most keys and bar b leaves them out, which brings out the defaults. An empty
    // wheel key gives 0 whereas a missing one gives 1, and an empty page size ends at the minimum
    // of 1.
    GuiDescription gui(
        "<GUITemplates><scroll_template id=\"s\" vertical=\"false\" sound_on_drag_and_drop=\"drag\" "
        "sound_on_button_press=\"step\" sound_on_set_value=\"page\"/>"
        "<scroll_template id=\"v\"/></GUITemplates>",
        "<GUI><window id=\"w\">"
        "<scroll_widget id=\"a\" scroll_template=\"s\" max_value=\"10\" page_size=\"4\" value=\"9\" "
        "mouse_wheel_k=\"\" button_value=\"2.5\"/>"
        "<scroll_widget id=\"b\" scroll_template=\"v\" max_value=\"0.5\" page_size=\"\"/>"
        "</window></GUI>");
    RefPtr<CScrollWidget> a = new CScrollWidget();
    // Added to the tree before loading, so that the event sent during the load reaches the
    // recorder.
    m_Root->AddChild(RefPtr<gui::CWidget>(a));
    a->Load(gui.Window("w").FindChildByAttribute("scroll_widget", "id", "a"), gui.Templates());
    EXPECT_FALSE(a->IsVertical());
    EXPECT_FLOAT_EQ(a->GetMaxValue(), 10);
    EXPECT_FLOAT_EQ(a->GetPageSize(), 4);
    // The description asks for 9, but 10 - 4 leaves 6 as the highest value.
    EXPECT_FLOAT_EQ(a->GetValue(), 6);
    EXPECT_FLOAT_EQ(a->GetWheelFactor(), 0) << "present but empty";
    EXPECT_FLOAT_EQ(a->GetButtonStep(), 2.5f);
    EXPECT_EQ(a->GetDragSound().View(), "drag");
    EXPECT_EQ(a->GetButtonSound().View(), "step");
    EXPECT_EQ(a->GetSetValueSound().View(), "page");
    EXPECT_EQ(CountEvents("value_changed:"), 1u) << "sent while loading, before the id is read";
    // Track, thumb and two buttons. Parts left over from the constructor would raise the count
    // above 4.
    EXPECT_EQ(a->GetChildren().size(), 4u) << "the constructor's parts were replaced";

    RefPtr<CScrollWidget> b = new CScrollWidget();
    b->Load(gui.Window("w").FindChildByAttribute("scroll_widget", "id", "b"), gui.Templates());
    EXPECT_TRUE(b->IsVertical());
    EXPECT_FLOAT_EQ(b->GetMaxValue(), 1);
    EXPECT_FLOAT_EQ(b->GetPageSize(), 1);
    EXPECT_FLOAT_EQ(b->GetWheelFactor(), 1);
    EXPECT_FLOAT_EQ(b->GetButtonStep(), 1);
    // Without images the parts have no size; resizing must not give them NaN places.
    b->SetSize(0, 80);
    const FloatPoint thumb = b->GetThumb()->GetLocalPosition();
    // NaN is the one value that does not equal itself, so comparing a coordinate with itself
    // detects it.
    EXPECT_EQ(thumb.x, thumb.x);
    EXPECT_EQ(thumb.y, thumb.y);
}

class ScrollSounds : public ControlFixture
{
protected:
    // Built from the world's images: strip4 buttons are 12 x 8, the box24 track is 24 wide; at
    // (0, 0) and 120 high: decrement 0..8, track 8..112, increment 112..120.
    gui::CScrollWidget* Make()
    {
        m_Xml = std::make_unique<GuiXml>(
            "<scroll_widget scroll_template=\"s\" max_value=\"10\" page_size=\"4\"/>",
            "<scroll_template id=\"s\" thumb_image=\"strip4\" back_image=\"box24\" top_image=\"strip4\" "
            "bottom_image=\"strip4\" sound_on_drag_and_drop=\"snd_toggle\" "
            "sound_on_button_press=\"snd_press\" "
            "sound_on_set_value=\"snd_over\"/>");
        RefPtr<CScrollWidget> bar = new CScrollWidget();
        bar->Load(m_Xml->Element(), m_Xml->Templates());
        Add(bar, 0, 0);
        bar->SetSize(0, 120);
        return bar.Get();
    }
    std::unique_ptr<GuiXml> m_Xml;
};

TEST_F(ScrollSounds, EachInputPlaysItsOwnSound)
{
    CScrollWidget* bar = Make();
    ASSERT_FLOAT_EQ(bar->GetTrack()->GetSize().height, 104);
    // Page 4 of 10 on a track of 104 makes the thumb 42 long, at 8..50, so 100 is below it and
    // pages from 0 to 4.
    Click(12, 100); // the track below the thumb
    EXPECT_FLOAT_EQ(bar->GetValue(), 4);
    EXPECT_EQ(Playing("snd_over"), 1);
    EXPECT_EQ(Playing("snd_press"), 0);

    // Stopping the sounds lets the next counts start from zero. Otherwise the paging sound could
    // still be counted after the button click.
    StopAllSounds();
    Click(12, 116); // the increment button
    EXPECT_FLOAT_EQ(bar->GetValue(), 5);
    EXPECT_EQ(Playing("snd_press"), 1) << "the button's own press sound is empty, the bar's plays";
    EXPECT_EQ(Playing("snd_over"), 0);

    StopAllSounds();
    // At value 5 the thumb starts at a fractional y, about 59.7. Its place is therefore read back,
    // and the 2 added after truncation puts the press inside it.
    const float thumbY = bar->GetThumb()->GetLocalPosition().y;
    Press(12, int(thumbY) + 2);
    EXPECT_EQ(Playing("snd_toggle"), 1) << "the drag starts";
    Move(12, int(thumbY) + 12);
    EXPECT_EQ(Playing("snd_toggle"), 1) << "no sound while dragging";
    Release(12, int(thumbY) + 12);
    EXPECT_EQ(Playing("snd_toggle"), 2) << "and ends";
}

class ScrollDraw : public ControlDrawFixture
{
};

// A 24 x 48 bar of the world's images: red strip4 buttons 12 x 8 centred at x 6..18, the blue
// box24 track from y 8 to 40 (32 long); page 4 of 10 gives a thumb ceil(12.8) = 13 long.
TEST_F(ScrollDraw, ThumbIsDrawnWhereTheValuePutsIt)
{
    GuiXml xml("<scroll_widget scroll_template=\"s\" max_value=\"10\" page_size=\"4\"/>",
               "<scroll_template id=\"s\" thumb_image=\"strip4\" back_image=\"box24\" top_image=\"strip4\" "
               "bottom_image=\"strip4\"/>");
    RefPtr<CScrollWidget> bar = new CScrollWidget();
    bar->Load(xml.Element(), xml.Templates());
    Add(bar, 0, 0);
    bar->SetSize(0, 48);
    // The length drives the pixels below: the thumb covers y 8..21 at value 0. Its travel is 32 -
    // 13 = 19, so at value 6 it covers 27..40.
    ASSERT_FLOAT_EQ(bar->GetThumb()->GetSize().height, 13);
    Frame();
    EXPECT_EQ(At(12, 10), kRed) << "the thumb at the top of the track";
    EXPECT_EQ(At(12, 25), kBlue) << "the track below it";
    EXPECT_EQ(At(2, 10), kBlue) << "the track beside the thumb";
    bar->SetValue(6);
    Frame();
    EXPECT_EQ(At(12, 10), kBlue);
    EXPECT_EQ(At(12, 35), kRed) << "the thumb at the end of its travel";
}

TEST(ScrollFactory, ScrollKindIsRegistered)
{
    // Registers the kinds here so that the test does not depend on another one having run first.
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("scroll_widget")));
    auto* bar = dynamic_cast<CScrollWidget*>(made.Get());
    ASSERT_NE(bar, nullptr);
    // A bar made by the factory has loaded no description, so this is the constructor's default
    // direction.
    EXPECT_TRUE(bar->IsVertical());
}
} // namespace
} // namespace hx::test

// The slider: travel between the insets, the press on the thumb or the track, dragging past the
// ends, its fixed height and the keys of its description.

#include "engine/gui/SliderWidget.h"

#include "engine/gui/ImageWidget.h"
#include "tests/engine/gui/ControlTreeFixture.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
using gui::CSliderWidget;

// Checks how a slider turns a value into a thumb position and pointer input back into a value,
// along with the events and sounds that go with it. The tests on this fixture share one slider
// with round numbers: the travel is 200 - 10 - 10 - 20 = 160 and the thumb's left edge is at 10 +
// value x 160. Changes from code pass a flag that decides whether an event is sent, while presses
// and drags report by themselves. Separate fixtures load sliders from XML for the sounds and the
// drawn pixels.
class Slider : public ControlTree
{
protected:
    // 200 wide at (100, 50), insets 10 left and right, thumb 20 x 16 over a track 12 high: L = 160.
    void SetUp() override
    {
        ControlTree::SetUp();
        m_Slider = new CSliderWidget(MakeSprite(120, 12), MakeSprite(20, 16), "slider", 0, 0);
        m_Slider->SetInsets({10, 10, 0, 0});
        // The height of 0 is ignored, and the slider takes 16 from its thumb, the taller of the
        // two sprites.
        m_Slider->SetSize(200, 0);
        m_Slider->SetPosition(100, 50);
        m_Root->AddChild(RefPtr<gui::CWidget>(m_Slider));
    }
    float ThumbX() const { return m_Slider->GetThumb()->GetLocalPosition().x; }

    RefPtr<CSliderWidget> m_Slider;
};

TEST_F(Slider, ValuePlacesTheThumbAlongTheTravel)
{
    EXPECT_EQ(m_Slider->GetSize(), (gui::WidgetSize{200, 16}));
    EXPECT_FLOAT_EQ(m_Slider->GetTrack()->GetSize().width, 200);
    // (16 - 12) / 2 = 2 above and below the track.
    EXPECT_FLOAT_EQ(m_Slider->GetTrack()->GetLocalPosition().y, 2) << "track centred in the height";
    // Thumb positions follow 10 + value x 160, so 0.5 gives 90. Values outside 0..1 stop at 10 and
    // 170.
    const std::pair<float, float> cases[] = {{0.5f, 90}, {0.0f, 10}, {1.0f, 170}, {1.7f, 170}, {-3.0f, 10}};
    for (const auto& [value, x] : cases)
    {
        m_Slider->SetValue(value, false);
        EXPECT_FLOAT_EQ(ThumbX(), x) << value;
    }
    EXPECT_TRUE(Events().empty()) << "SetValue without notify sends nothing";
    m_Slider->SetValue(0.25f, true);
    EXPECT_EQ(Events(), std::vector<std::string>{"value_changed:slider"});
}

TEST_F(Slider, PressOnTheTrackJumpsThere)
{
    struct Case
    {
        int x;
        float value;
    } const cases[] = {{100, 0.5f}, {5, 0.0f}, {195, 1.0f}, {60, 0.25f}};
    // A track press centres the thumb on the pointer: for x 60, (60 - 10 - 10) / 160 = 0.25. At x
    // 5 the result is negative and becomes 0, and at 195 it exceeds 1 and becomes 1.
    for (const Case& c : cases)
    {
        // Puts the thumb back at 10..30, clear of the points pressed here, so that a press lands
        // on the track and not on the thumb left by the previous case. It also makes x 5 a press
        // that leaves the value at 0 yet still reports.
        m_Slider->SetValue(0.0f, false);
        Events().clear();
        Press(100 + c.x, 50 + 8);
        EXPECT_FLOAT_EQ(m_Slider->GetValue(), c.value) << c.x;
        EXPECT_EQ(Events(), std::vector<std::string>{"value_changed:slider"}) << c.x;
        EXPECT_FALSE(m_Slider->IsDragging()) << "a track press is not a drag";
        Release(100 + c.x, 58);
        EXPECT_EQ(Events().size(), 1u) << "a release after a track press changes nothing";
    }
}

TEST_F(Slider, PressesOutsideTheTrackBandAreNotTaken)
{
    // Thumb at 10..30; the track's band is y 2..14 of the slider's 16.
    Press(100 + 100, 50 + 1);
    // 14 is the band's lower edge itself, which counts as outside.
    Press(100 + 100, 50 + 14);
    EXPECT_FLOAT_EQ(m_Slider->GetValue(), 0.0f);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Slider, DraggingTheThumbFollowsThePointerAndStopsAtTheEnds)
{
    Press(100 + 15, 50 + 8); // on the thumb
    EXPECT_TRUE(m_Slider->IsDragging());
    EXPECT_FLOAT_EQ(m_Slider->GetValue(), 0.0f) << "grabbing does not move the value";
    EXPECT_TRUE(Events().empty());

    // While dragging, the thumb's centre follows the pointer and the point where it was grabbed is
    // not kept. The grab at 15 was 5 left of the centre, yet 100 gives exactly (100 - 20) / 160 =
    // 0.5.
    const std::pair<int, float> moves[] = {{100, 0.5f}, {-50, 0.0f}, {500, 1.0f}, {60, 0.25f}};
    for (std::size_t k = 0; k < std::size(moves); ++k)
    {
        Move(100 + moves[k].first, 50 + 8);
        EXPECT_FLOAT_EQ(m_Slider->GetValue(), moves[k].second) << moves[k].first;
        EXPECT_EQ(Events().size(), k + 1) << "each move while dragging sends exactly one change";
    }
    Release(100 + 700, 300); // far away: the drag still ends
    EXPECT_FALSE(m_Slider->IsDragging());
    // The last move left 0.25, so the 1 comes from the release point far to the right.
    EXPECT_FLOAT_EQ(m_Slider->GetValue(), 1.0f);
    // Counted after the release, which has just changed the value, so that the comparison covers
    // the later move alone.
    const std::size_t sent = Events().size();
    Move(100 + 100, 58);
    EXPECT_FLOAT_EQ(m_Slider->GetValue(), 1.0f);
    EXPECT_EQ(Events().size(), sent);
}

TEST_F(Slider, HeightIsAlwaysTheContentHeight)
{
    RefPtr<CSliderWidget> slider = new CSliderWidget(MakeSprite(80, 12), MakeSprite(10, 20), "", 0, 0);
    // The natural size is the track's width by the taller of the two heights, 80 x 20. Resizing
    // changes the width but not the content size.
    EXPECT_EQ(slider->GetSize(), (gui::WidgetSize{80, 20}));
    slider->SetSize(300, 50);
    EXPECT_EQ(slider->GetSize(), (gui::WidgetSize{300, 20}));
    EXPECT_EQ(slider->GetContentSize(), (gui::WidgetSize{80, 20}));
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetLocalPosition().y, 0);
    EXPECT_FLOAT_EQ(slider->GetTrack()->GetLocalPosition().y, 4);
}

TEST_F(Slider, ThumbWiderThanTheRoomStaysAtTheLeftInset)
{
    // The travel would be -10, so the thumb has nowhere to go and even value 1 leaves it at the
    // inset.
    m_Slider->SetSize(30, 0); // 30 - 10 - 10 - 20 < 0
    m_Slider->SetValue(1.0f, false);
    EXPECT_FLOAT_EQ(ThumbX(), 10);
    Press(100 + 5, 58); // beside the thumb, on the track
    // Dividing by the negative travel would give (5 - 20) / -10 = 1.5 and clamp to 1. The expected
    // 0 shows that a slider without room does not use that quotient.
    EXPECT_FLOAT_EQ(m_Slider->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(ThumbX(), 10);
}

TEST(SliderLoad, ReadsTheTemplateAndClampsTheValue)
{
    GuiDescription gui("<GUITemplates><slider_template id=\"s\" sound=\"grab\" sound_up=\"drop\">"
                       "<named_object name=\"insets\"><insets left=\"7\" right=\"3\"/></named_object>"
                       "</slider_template></GUITemplates>",
                       "<GUI><window id=\"w\">"
                       "<slider_widget id=\"high\" slider_template=\"s\" value=\"1.7\"/>"
                       "<slider_widget id=\"low\" slider_template=\"s\" value=\"-1\"/>"
                       "<slider_widget id=\"mid\" slider_template=\"s\" value=\"0.4\" x=\"12\"/>"
                       "<slider_widget id=\"none\" slider_template=\"missing\"/>"
                       "</window></GUI>");
    // Values are clamped on loading just as in SetValue. The last entry names a template that does
    // not exist, and the slider must still load with its id, value 0 and both parts.
    const std::pair<const char*, float> cases[] = {
        {"high", 1.0f}, {"low", 0.0f}, {"mid", 0.4f}, {"none", 0.0f}};
    for (const auto& [id, value] : cases)
    {
        RefPtr<CSliderWidget> slider = new CSliderWidget();
        slider->Load(gui.Window("w").FindChildByAttribute("slider_widget", "id", id), gui.Templates());
        EXPECT_FLOAT_EQ(slider->GetValue(), value) << id;
        EXPECT_EQ(IdOf(slider.Get()), id);
        EXPECT_EQ(slider->GetChildren().size(), 2u) << id << ": the old track and thumb are gone";
    }
    RefPtr<CSliderWidget> slider = new CSliderWidget();
    slider->Load(gui.Window("w").FindChildByAttribute("slider_widget", "id", "mid"), gui.Templates());
    EXPECT_FLOAT_EQ(slider->GetInsets().left, 7);
    EXPECT_FLOAT_EQ(slider->GetInsets().right, 3);
    // The template gives no top inset, so it reads as 0.
    EXPECT_FLOAT_EQ(slider->GetInsets().top, 0);
    EXPECT_EQ(slider->GetGrabSound().View(), "grab");
    EXPECT_EQ(slider->GetReleaseSound().View(), "drop");
    EXPECT_FLOAT_EQ(slider->GetLocalPosition().x, 12);
}

class SliderSounds : public ControlFixture
{
protected:
    // wide40 is the 40 x 10 track, check16 the 16 x 16 thumb; at (0, 0) the thumb starts at 0.
    CSliderWidget* Make()
    {
        m_Xml = std::make_unique<GuiXml>(
            "<slider_widget slider_template=\"s\"/>",
            "<slider_template id=\"s\" slider_image=\"wide40\" thumb_image=\"check16\" "
            "sound=\"snd_on\" sound_up=\"snd_off\"/>");
        RefPtr<CSliderWidget> slider = new CSliderWidget();
        slider->Load(m_Xml->Element(), m_Xml->Templates());
        return Add(slider, 0, 0);
    }
    std::unique_ptr<GuiXml> m_Xml;
};

TEST_F(SliderSounds, GrabPlaysOnEveryPressAndReleaseOnlyAfterADrag)
{
    CSliderWidget* slider = Make();
    ASSERT_EQ(slider->GetSize(), (gui::WidgetSize{40, 16})) << "the taller thumb sets the height";
    // (16 - 10) / 2 = 3 centres the track on the thumb's height.
    EXPECT_FLOAT_EQ(slider->GetTrack()->GetLocalPosition().y, 3);
    Press(8, 8);
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(Playing("snd_on"), 1);
    EXPECT_EQ(Playing("snd_off"), 0);
    // The pointer is at the thumb's centre, so the value stays 0 and the thumb at 0..16. The press
    // at 35 further down then meets the track.
    Release(8, 8);
    EXPECT_EQ(Playing("snd_off"), 1);

    StopAllSounds();
    Press(35, 8); // the track, right of the thumb
    EXPECT_FALSE(slider->IsDragging());
    // (35 - 8) / 24 is above 1 and is clamped.
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    EXPECT_EQ(Playing("snd_on"), 1);
    Release(35, 8);
    EXPECT_EQ(Playing("snd_off"), 0) << "a press on the track has no release sound";
}

class SliderDraw : public ControlDrawFixture
{
};

// The cyan 40 x 10 track under the green 16 x 16 thumb: 24 units of travel.
TEST_F(SliderDraw, ThumbIsDrawnOverTheTrackAtItsValue)
{
    GuiXml xml("<slider_widget slider_template=\"s\" value=\"0.5\"/>",
               "<slider_template id=\"s\" slider_image=\"wide40\" thumb_image=\"check16\"/>");
    RefPtr<CSliderWidget> slider = new CSliderWidget();
    slider->Load(xml.Element(), xml.Templates());
    Add(slider, 0, 0);
    Frame();
    // Half of the 24 units puts the thumb at 12. At value 1 it covers 24..40, which turns x 35
    // green and uncovers the track at x 20.
    EXPECT_EQ(At(20, 8), kGreen) << "the thumb at 12..28";
    EXPECT_EQ(At(5, 8), kCyan);
    EXPECT_EQ(At(35, 8), kCyan);
    EXPECT_EQ(At(5, 1), 0xFF000000u) << "the track is centred: nothing above it beside the thumb";
    slider->SetValue(1.0f, false);
    Frame();
    EXPECT_EQ(At(35, 8), kGreen);
    EXPECT_EQ(At(20, 8), kCyan);
}

TEST(SliderFactory, SliderKindIsRegistered)
{
    // Registration comes first because the factory looks the kind up by its name.
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("slider_widget")));
    EXPECT_NE(dynamic_cast<CSliderWidget*>(made.Get()), nullptr);
}
} // namespace
} // namespace hx::test

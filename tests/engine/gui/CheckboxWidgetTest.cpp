// The check box: the layout of caption, box and mark, toggling by real presses with its event and
// sounds in order, hover events, the fade of the mark on the engine clock, the gray images of a
// disabled box, and what is drawn, read back as pixels.

#include "engine/gui/CheckboxWidget.h"

#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
using gui::CCheckboxWidget;

// box24 is blue, check16 green, graybox24 grey, graycheck16 cyan.
constexpr const char* kTemplate =
    "<checkbox_template id=\"c\" box_image=\"box24\" check_image=\"check16\" gray_box_image=\"graybox24\" "
    "gray_check_image=\"graycheck16\" font=\"block\" sound_on_check=\"snd_toggle\" "
    "sound_on_check_true=\"snd_on\" "
    "sound_on_check_false=\"snd_off\" EXTRA/>";

// EXTRA is swapped for further template attributes in a copy of the text, or for nothing. The call
// needs no window, so a box can be measured straight after loading and joins a holder only when a
// test adds it.
RefPtr<CCheckboxWidget> LoadCheckbox(const std::string& attributes, const std::string& extra = "")
{
    std::string templ = kTemplate;
    templ.replace(templ.find("EXTRA"), 5, extra);
    GuiXml xml("<checkbox_widget checkbox_template=\"c\" " + attributes + "/>", templ);
    RefPtr<CCheckboxWidget> box = new CCheckboxWidget();
    box->Load(xml.Element(), xml.Templates());
    return box;
}

// Compares exactly, which suits the whole pixel positions used here. The tests call it inside
// EXPECT_TRUE, because the templates behind EXPECT_EQ would not find an operator that lives in
// this unnamed namespace.
bool operator==(const FloatPoint& a, const FloatPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// A missing part counts as not shown, so a failing test reports it and does not crash.
bool Shown(const gui::CWidget* widget)
{
    return widget != nullptr && (widget->GetFlags() & gui::widget_flags::Hidden) == 0;
}

class Checkbox : public ControlFixture
{
};

// The width is caption, indent and box together: 80 + 10 + 24 = 114. With the text on the left the
// box starts at 80 + 10 = 90, on the right the caption starts at 24 + 10 = 34. The 16 pixel mark
// is centred in the 24 pixel box, (24 - 16) / 2 = 4 from its edges, hence 94 or 4. The content
// size leaves the indent out: 104.
TEST_F(Checkbox, PartsAreLaidOutOnEitherSide)
{
    struct Case
    {
        const char* location;
        float caption, box, checkX;
    } const cases[] = {{"left", 0, 90, 94}, {"right", 34, 0, 4}};
    for (const Case& c : cases)
    {
        // Ten block letters measure 80 wide.
        const RefPtr<CCheckboxWidget> box =
            LoadCheckbox("text=\"AAAAAAAAAA\"", std::string("indent=\"10\" text_loc=\"") + c.location + "\"");
        EXPECT_EQ(box->GetSize(), (gui::WidgetSize{114, 24})) << c.location;
        EXPECT_FLOAT_EQ(box->GetCaption()->GetLocalPosition().x, c.caption) << c.location;
        EXPECT_FLOAT_EQ(box->GetBox()->GetLocalPosition().x, c.box) << c.location;
        EXPECT_TRUE(box->GetCheck()->GetLocalPosition() == (FloatPoint{c.checkX, 4})) << c.location;
        EXPECT_TRUE(box->GetGrayBox()->GetLocalPosition() == box->GetBox()->GetLocalPosition());
        EXPECT_TRUE(box->GetGrayCheck()->GetLocalPosition() == box->GetCheck()->GetLocalPosition());
        EXPECT_EQ(box->GetCaption()->GetSize(), (gui::WidgetSize{80, 24}));
        EXPECT_EQ(box->GetContentSize(), (gui::WidgetSize{104, 24}));
    }
    // The value is compared with its case, so "Left" is not "left" and is ignored.
    const RefPtr<CCheckboxWidget> odd = LoadCheckbox("", "text_loc=\"Left\"");
    EXPECT_EQ(odd->GetTextLocation(), CCheckboxWidget::TextRight) << "other texts leave the default";
}

TEST_F(Checkbox, ChildrenAreDrawnCaptionFirstGrayBoxLast)
{
    const RefPtr<CCheckboxWidget> box = LoadCheckbox("text=\"A\"");
    // Index 0 is the front and is drawn last. Each mark has to come before its box in this list,
    // or the box would be painted over the mark.
    const std::vector<gui::CWidget*> frontToBack = {box->GetGrayBox(), box->GetGrayCheck(), box->GetCheck(),
                                                    box->GetBox(), box->GetCaption()};
    ASSERT_EQ(box->GetChildren().size(), frontToBack.size()) << "the factory's parts are gone after loading";
    for (std::size_t k = 0; k < frontToBack.size(); ++k)
        EXPECT_EQ(box->GetChildren()[k].Get(), frontToBack[k]) << k;
    EXPECT_EQ(box->GetCaption()->GetJustification(), 0x220u) << "left, vertically centred";
}

// Unlike the button, the box acts on the press itself and does not wait for the release.
TEST_F(Checkbox, PressTogglesThenSoundsTheToggleAndTheNewState)
{
    RefPtr<CCheckboxWidget> box = LoadCheckbox("text=\"AB\"");
    Add(box, 50, 50);
    std::vector<int> soundsAtEvent;
    m_Window->onEvent = [&](const std::string& name, gui::CWidget*)
    {
        // Sounds already running are counted too. The first event sees 0, and the second sees 1,
        // which is the sound left from the first press; if the sound started before the event, the
        // list would read 1 and 2.
        if (name == "check_changed")
            soundsAtEvent.push_back(Playing("snd_toggle"));
    };
    Press(55, 55);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(box->m_Checked, 1);
    EXPECT_EQ(Playing("snd_toggle"), 1);
    EXPECT_EQ(Playing("snd_on"), 1);
    EXPECT_EQ(Playing("snd_off"), 0);
    Release(55, 55);
    Press(55, 55, 1);
    EXPECT_FALSE(box->IsChecked()) << "any button toggles";
    EXPECT_EQ(Playing("snd_toggle"), 2);
    EXPECT_EQ(Playing("snd_off"), 1);
    EXPECT_EQ(soundsAtEvent, (std::vector<int>{0, 1})) << "the event goes out before the sounds";
    for (const RaisedEvent& event : m_Window->raised)
        EXPECT_EQ(event.sender, box.Get());
}

TEST_F(Checkbox, HoverEventsOnEnteringAndLeaving)
{
    RefPtr<CCheckboxWidget> box = LoadCheckbox("text=\"AB\"");
    Add(box, 50, 50);
    Move(10, 10);
    Move(55, 55);
    Move(60, 55);
    EXPECT_EQ(box->GetHover(), 1);
    // The box starts at x 50 and is 40 wide, so its last column is 89 and this move to 90 leaves
    // it. The move after that is outside as well and must not raise a second "lost_over".
    Move(50 + 40, 55); // box 24 + caption 16: x 40 is just outside
    Move(200, 200);
    EXPECT_EQ(m_Window->Names(), (std::vector<std::string>{"overed", "lost_over"}));
    EXPECT_EQ(box->GetHover(), 0);
}

TEST_F(Checkbox, NotifyingSetCheckedAlwaysSendsTheEvent)
{
    RefPtr<CCheckboxWidget> box = LoadCheckbox("text=\"AB\" checked=\"true\"");
    EXPECT_TRUE(box->IsChecked());
    Add(box, 50, 50);
    EXPECT_TRUE(m_Window->raised.empty()) << "loading happens before the box has a holder";
    // The second argument alone decides about the event. The first call changes nothing and still
    // notifies, the second changes the state silently, the third again notifies without a change:
    // two events in all.
    box->SetChecked(true, true);
    box->SetChecked(false, false);
    box->SetChecked(false, true);
    EXPECT_EQ(m_Window->Names(), (std::vector<std::string>{"check_changed", "check_changed"}));
    EXPECT_EQ(Playing("snd_toggle"), 0) << "only presses sound";
}

// Without a check time the mark is switched through its Hidden flag, so it is right straight after
// the press and needs no Tick.
TEST_F(Checkbox, WithoutCheckTimeTheMarkSwitchesAtOnce)
{
    RefPtr<CCheckboxWidget> box = LoadCheckbox("text=\"AB\"");
    Add(box, 50, 50);
    EXPECT_FALSE(Shown(box->GetCheck()));
    Press(55, 55);
    EXPECT_TRUE(Shown(box->GetCheck()));
    Tick(1000);
    EXPECT_EQ(box->GetCheck()->GetColor().a, 255) << "no fade: the mark keeps its own colour";
    Press(55, 55);
    EXPECT_FALSE(Shown(box->GetCheck()));
}

TEST_F(Checkbox, CheckTimeFadesTheMarkAndAPressReversesItMidway)
{
    // The time is kept as a whole number, so 300.7 becomes 300 and the alphas below are shares of
    // 300.
    RefPtr<CCheckboxWidget> box = LoadCheckbox("text=\"AB\"", "check_time=\"300.7\"");
    EXPECT_EQ(box->GetCheckTime(), 300);
    Add(box, 50, 50);
    Tick(16);
    EXPECT_EQ(box->GetCheck()->GetColor().a, 0);
    Press(55, 55);
    // Half of 300 gives 127.5, cut to 127. The second press turns the fade around at 150, and 50
    // later it stands at 100 of 300, which is 85. Longer ticks stop at the ends, 0 and 255, and do
    // not run past them.
    Tick(150);
    EXPECT_EQ(box->GetCheck()->GetColor().a, 127);
    Press(55, 55);
    Tick(50);
    EXPECT_EQ(box->GetCheck()->GetColor().a, 85) << "back from where it stood";
    Tick(500);
    EXPECT_EQ(box->GetCheck()->GetColor().a, 0);
    Press(55, 55);
    Tick(1000);
    EXPECT_EQ(box->GetCheck()->GetColor().a, 255);
}

TEST_F(Checkbox, MultilineCaptionKeepsTheWidgetWidth)
{
    // The text needs 12 letters of 8 pixels, 96 at the least, and must wrap. The caption gets what
    // the fixed width leaves over: 100 - 24 - 10 = 66.
    const RefPtr<CCheckboxWidget> box =
        LoadCheckbox("width=\"100\" text=\"AAAA AAAA AAAA\"",
                     "indent=\"10\" multi_string_flag=\"true\" text_loc=\"right\"");
    EXPECT_TRUE(box->IsMultiline());
    EXPECT_FLOAT_EQ(box->GetSize().width, 100) << "each layout would otherwise add the indent";
    EXPECT_FLOAT_EQ(box->GetCaption()->GetSize().width, 66);
}

TEST_F(Checkbox, FactoryMakesCheckboxes)
{
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("checkbox_widget")));
    auto* box = dynamic_cast<CCheckboxWidget*>(made.Get());
    // Stops the test on a wrong type, since the next lines use the pointer. They look at a box
    // that was made but never loaded, so it must already be in a valid empty state.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize(), (gui::WidgetSize{0, 0}));
    EXPECT_FALSE(box->IsChecked());
}

class CheckboxDraw : public ControlDrawFixture
{
};

TEST_F(CheckboxDraw, GrayImagesStandInWhileDisabled)
{
    RefPtr<CCheckboxWidget> box = LoadCheckbox("");
    Add(box, 4, 4);
    // Box 4..27, mark 8..23: the centre (16, 16) shows the mark when checked, the box otherwise.
    Frame();
    EXPECT_EQ(At(16, 16), kBlue);
    box->AddFlags(gui::widget_flags::Disabled);
    Frame();
    EXPECT_EQ(At(16, 16), kGrey);
    // This point lies inside the box but outside the mark, so it shows the box colour whether or
    // not the box is checked. Together with the centre it tells a box without a mark from one with
    // a mark.
    EXPECT_EQ(At(5, 5), kGrey);
    // The silent call while disabled must not bring back the normal parts: setting the state also
    // decides which images are visible, and it has to respect the disabled flag.
    box->SetChecked(false, false);
    Frame();
    EXPECT_EQ(At(16, 16), kGrey) << "a disabled, unchecked box shows no mark";
    EXPECT_FALSE(Shown(box->GetCheck()));
    box->RemoveFlags(gui::widget_flags::Disabled);
    Frame();
    EXPECT_EQ(At(16, 16), kBlue) << "enabled again, the normal box is back";
    box->SetChecked(true, false);
    Frame();
    EXPECT_EQ(At(16, 16), kGreen);
    EXPECT_EQ(At(5, 5), kBlue);
}
} // namespace
} // namespace hx::test

// The button: state images cut from the strip by the states mask, the caption in front, the state
// machine driven by real input through the root holder with its events, sounds and cursor, the
// fades on the engine clock, tile steps, and the drawn state read back as pixels.

#include "engine/gui/ButtonWidget.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace hx::test
{
namespace
{
using gui::CButtonWidget;

// FADE marks the spot where LoadButton puts an extra attribute. Colours list alpha first, then
// red, green and blue, and each state's colour differs from the others in its channels, so a test
// can tell from one or two channels of the caption which state it shows or how far it is between
// two.
constexpr const char* kTemplates =
    "<label_template id=\"cap\" font=\"block\"/>"
    "<button_template id=\"b\" image=\"strip4\" label_template=\"cap\" sound_on_press=\"snd_press\" "
    "sound_on_over=\"snd_over\" sound_on_disabled_press=\"snd_denied\" color_normal=\"#255 255 0 0\" "
    "color_over=\"#255 0 255 0\" color_pressed=\"#255 0 0 255\" color_disabled=\"#255 128 128 128\" "
    "FADE/>";

// The template text is copied before the placeholder is replaced, so kTemplates stays as it was
// for the next test. With the default empty fade the placeholder just vanishes, leaving a button
// without a fade time. The XML lives only inside this function while the button is used long after
// it, so a loaded button must not lean on the parsed elements.
RefPtr<CButtonWidget> LoadButton(const std::string& attributes, const std::string& fade = "")
{
    std::string templates = kTemplates;
    templates.replace(templates.find("FADE"), 4, fade);
    GuiXml xml("<button_widget button_template=\"b\" " + attributes + "/>", templates);
    RefPtr<CButtonWidget> button = new CButtonWidget();
    button->Load(xml.Element(), xml.Templates());
    return button;
}

// Here the button gets a template of its own with nothing but the given attributes. Keys left out
// therefore show their defaults, and there is no label template to make a caption from.
RefPtr<CButtonWidget> LoadWithTemplate(const std::string& templateAttributes)
{
    GuiXml xml("<button_widget button_template=\"t\"/>",
               "<button_template id=\"t\" " + templateAttributes + "/>");
    RefPtr<CButtonWidget> button = new CButtonWidget();
    button->Load(xml.Element(), xml.Templates());
    return button;
}

// Reads only the Hidden flag, so an image can count as shown while its alpha is 0. The state image
// must exist: a button without images would be dereferenced through null here.
bool Shown(const CButtonWidget& button, std::int32_t state)
{
    return (button.GetStateImage(state)->GetFlags() & gui::widget_flags::Hidden) == 0;
}

// Tells how far an image has faded, which Shown cannot. It needs an existing state image, like
// Shown, and the value is current only after a Tick, since the fade is applied by the update and
// not by the state change.
std::int16_t Alpha(const CButtonWidget& button, std::int32_t state)
{
    return button.GetStateImage(state)->GetColor().a;
}

class Button : public ControlFixture
{
protected:
    // A loaded "OK" button at (100, 100): 16 x 10 (the caption is larger than a 12 x 8 frame).
    CButtonWidget* Place(const std::string& attributes = "text=\"OK\" id=\"ok\"",
                         const std::string& fade = "")
    {
        // The fixture keeps its own reference, so the raw pointer returned below stays valid until
        // the test ends or Place is called again.
        m_Button = LoadButton(attributes, fade);
        return Add(m_Button, 100, 100);
    }
    RefPtr<CButtonWidget> m_Button;
};

TEST_F(Button, LoadCutsTheStripAndPutsTheCaptionInFront)
{
    CButtonWidget* button = Place();
    EXPECT_EQ(button->GetSize(), (gui::WidgetSize{16, 10}));
    ASSERT_EQ(button->GetChildren().size(), 5u);
    EXPECT_EQ(button->GetChildren()[0].Get(), button->GetCaption()) << "the caption is the front child";
    // Child 0 is the front, so the images sit behind the caption in state order. With k = 0 the
    // disabled image (state 3) is expected at index 4, the very back, and with k = 3 the normal
    // image (state 0) at index 1, right behind the caption.
    const gui::CWidget* backToFront[4] = {button->GetStateImage(3), button->GetStateImage(2),
                                          button->GetStateImage(1), button->GetStateImage(0)};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(button->GetChildren()[std::size_t(4 - k)].Get(), backToFront[k]) << k;
    // Two images are shown even at rest: the normal one lies in front of the over one, and fading
    // the front image out is what uncovers the next look. The pressed and disabled images stay
    // hidden until their states need them.
    EXPECT_TRUE(Shown(*button, 0));
    EXPECT_TRUE(Shown(*button, 1));
    EXPECT_FALSE(Shown(*button, 2));
    EXPECT_FALSE(Shown(*button, 3));
    EXPECT_EQ(button->GetCaption()->GetText(), u"OK");
    EXPECT_EQ(button->GetCaption()->GetSize(), button->GetSize());
    EXPECT_EQ(IdOf(button), "ok");
    for (std::int32_t state = 0; state < 4; ++state)
    {
        // The 48 pixel strip is cut into four columns of 12, so state 2 starts at 24. The source
        // stays 12 x 8 although the widget is 16 x 10: the caption enlarges the button, not the
        // cut.
        const PixelRect src = button->GetStateImage(state)->GetSprite().GetSourceRect();
        EXPECT_EQ(src.x, 12 * state) << state;
        EXPECT_EQ(src.w, 12);
        EXPECT_EQ(src.h, 8);
        EXPECT_EQ(button->GetStateImage(state)->GetAnchors(), 15u);
        EXPECT_EQ(button->GetStateImage(state)->GetSize(), button->GetSize());
    }
    EXPECT_EQ(button->GetStateColor(2).b, 255);
}

// The number of known letters in the mask sets the column width, and a state missing from the mask
// falls back to column 0. With "nd" on 48 pixels the width is 48 / 2 = 24, disabled starts at 24,
// and over and pressed share the normal picture at 0. "dn" gives the same cut, so columns follow
// the fixed state order and not the order of the letters.
TEST_F(Button, StatesMaskChoosesTheColumns)
{
    struct Case
    {
        const char* image;
        const char* mask;
        int width;
        int x[4];
    } const cases[] = {
        {"strip4", "nopd", 12, {0, 12, 24, 36}}, {"strip2", "no", 12, {0, 12, 0, 0}},
        {"strip4", "nd", 24, {0, 0, 0, 24}},     {"strip4", "dn", 24, {0, 0, 0, 24}},
        {"strip4", "xyz", 48, {0, 0, 0, 0}}, // names no state: one frame, no division by zero
    };
    for (const Case& c : cases)
    {
        const RefPtr<CButtonWidget> button =
            LoadWithTemplate(std::string("image=\"") + c.image + "\" states_mask=\"" + c.mask + "\"");
        for (std::int32_t state = 0; state < 4; ++state)
        {
            const PixelRect src = button->GetStateImage(state)->GetSprite().GetSourceRect();
            EXPECT_EQ(src.x, c.x[state]) << c.mask << " state " << state;
            EXPECT_EQ(src.w, c.width) << c.mask;
        }
    }
}

// A strip is cut in texture pixels: a first frame that is no number or lies off its texture (a
// damaged record, a handle of a former table) gives no state images rather than wild positions.
TEST_F(Button, AFrameOffItsTextureGivesNoStateImages)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        UVRect frame;
        bool images;
    } const cases[] = {
        {"the whole texture", {0, 0, 1, 1}, true},
        {"its left half", {0, 0, 0.5f, 1}, true},
        {"no number on the left", {nan, 0, 1, 1}, false},
        {"no number at the bottom", {0, 0, 1, nan}, false},
        {"endless on the right", {0, 0, inf, 1}, false},
        {"past the right edge", {0.5f, 0, 1.5f, 1}, false},
        {"above the top", {0, -0.25f, 1, 1}, false},
        {"left and right swapped", {0.75f, 0, 0.25f, 1}, false},
    };
    // All cases borrow the texture of a good image, so the frame rectangle alone decides whether
    // the strip can be cut.
    CImage* strip = CTextureManager::Instance().GetImage("strip4");
    ASSERT_NE(strip, nullptr);
    for (const Case& c : cases)
    {
        // The image description is laid out by hand in raw bytes, with room for one frame behind
        // the header. The buffer is declared before the image and the button and so is destroyed
        // after both, which keeps the pointer given to SetSharedInfo valid for as long as either
        // of them lives.
        std::vector<std::uint8_t> record(ImageInfo::ByteSize(1), 0);
        auto* info = reinterpret_cast<ImageInfo*>(record.data());
        new (&info->m_Id) NameKey("broken");
        info->m_Flags = kImageFlagShared;
        info->m_Width = 48;
        info->m_Height = 8;
        info->m_FrameCount = 1;
        info->Frames()[0] = c.frame;
        CImage image;
        image.SetTexture(strip->GetTexture());
        image.SetSharedInfo(info);
        // Building the button from a sprite cuts the strip in the constructor, with no XML
        // involved. A frame over half the texture is still accepted: it must only be finite,
        // ordered and inside the edges.
        const RefPtr<CButtonWidget> button =
            new CButtonWidget(CSprite(&image), RefPtr<gui::CLabelWidget>(), "b", 0, 0);
        for (std::int32_t state = 0; state < 4; ++state)
            EXPECT_EQ(button->GetStateImage(state) != nullptr, c.images) << c.what << " state " << state;
    }
}

// Three sources are covered in turn: defaults of an empty template, keys given in the template,
// and switches given on the button element itself. An image view of 1 tiles the parts and 0
// stretches them, as the sprite flags show, and an empty tile step reads as 0.
TEST_F(Button, TemplateKeysAndDefaults)
{
    const RefPtr<CButtonWidget> plain = LoadWithTemplate("");
    EXPECT_EQ(plain->GetStatesMask().View(), "nopd");
    EXPECT_EQ(plain->GetImageView(), 1);
    EXPECT_EQ(plain->GetStateImage(0), nullptr) << "no image, no state images";
    EXPECT_EQ(plain->GetCaption(), nullptr);
    EXPECT_TRUE(plain->GetCursorSwitching());
    EXPECT_FALSE(plain->GetUseAlpha());
    const RefPtr<CButtonWidget> loaded =
        LoadWithTemplate("image=\"strip4\" image_view=\"stretched\" tile_step_x=\"\" tile_step_y=\"4\" "
                         "image_fade_time=\"150\" "
                         "use_alpha=\"true\"");
    EXPECT_EQ(loaded->GetImageView(), 0);
    EXPECT_EQ(loaded->GetStateImage(0)->GetSprite().GetFlags(), kSpriteSnap)
        << "stretched parts are not tiled";
    EXPECT_EQ(loaded->GetTileStepX(), 0);
    EXPECT_EQ(loaded->GetTileStepY(), 4);
    EXPECT_FLOAT_EQ(loaded->GetFadeTime(), 150);
    EXPECT_TRUE(loaded->GetUseAlpha());
    EXPECT_EQ(LoadWithTemplate("image=\"strip4\"")->GetStateImage(0)->GetSprite().GetFlags(),
              kSpriteSnap | kSpriteTiled);
    // These switches are read from the button element, not from its template, and "no" counts as
    // false just as "false" does.
    const RefPtr<CButtonWidget> element = LoadButton("use_alpha=\"false\" enable_cursor_switching=\"no\"");
    EXPECT_FALSE(element->GetUseAlpha());
    EXPECT_FALSE(element->GetCursorSwitching());
}

TEST_F(Button, HoverSendsOveredOnceAndLostOverOnLeaving)
{
    CButtonWidget* button = Place();
    // The pointer is parked off the button first, so that the next move is certain to be an entry.
    Move(300, 300);
    // A known cursor is set beforehand because hovering is expected to change it relative to the
    // current one: 100 becomes 101.
    CCursorManager::Instance().SetCursor(100);
    Move(105, 105);
    EXPECT_EQ(button->GetState(), CButtonWidget::Over);
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), 101);
    EXPECT_EQ(Playing("snd_over"), 1);
    Move(106, 105);
    EXPECT_EQ(m_Window->Names(), std::vector<std::string>{"overed"}) << "entering only";
    EXPECT_EQ(Playing("snd_over"), 1);
    Move(300, 300);
    EXPECT_EQ(button->GetState(), CButtonWidget::Normal);
    EXPECT_EQ(m_Window->Names(), (std::vector<std::string>{"overed", "lost_over"}));
    for (const RaisedEvent& event : m_Window->raised)
        EXPECT_EQ(event.sender, button);
}

TEST_F(Button, PressAndReleaseOnTheButtonFiresOnceAfterThePressSound)
{
    CButtonWidget* button = Place();
    std::vector<int> pressSoundsAtEvent;
    // The handler notes how many press sounds are running at the moment the event arrives.
    // Checking the count after the release could not tell which of the two came first.
    m_Window->onEvent = [&](const std::string& name, gui::CWidget*)
    {
        if (name == "pressed")
            pressSoundsAtEvent.push_back(Playing("snd_press"));
    };
    Move(105, 105);
    Press(105, 105);
    EXPECT_EQ(button->GetState(), CButtonWidget::Pressed);
    // Pressing moves the visible pair one step along the strip: the over image now lies in front
    // of the pressed one, and the normal image is hidden so that it cannot cover them.
    EXPECT_TRUE(Shown(*button, 1));
    EXPECT_TRUE(Shown(*button, 2));
    EXPECT_FALSE(Shown(*button, 0));
    Release(105, 105);
    EXPECT_EQ(pressSoundsAtEvent, std::vector<int>{1}) << "one pressed, with its sound already started";
    EXPECT_EQ(button->GetState(), CButtonWidget::Over);
    EXPECT_TRUE(Shown(*button, 0));
    EXPECT_FALSE(Shown(*button, 2));

    // Inside this loop the name button is the mouse button number and hides the widget pointer.
    // Each round adds one entry to the list, so 1 from the first click plus 2 makes 3.
    for (const int button : {1, 2})
    {
        Press(105, 105, button);
        Release(105, 105, button);
    }
    EXPECT_EQ(pressSoundsAtEvent.size(), 3u) << "every mouse button presses";
}

// The press is settled on release: dragging off leaves the button pressed, and letting go outside
// drops it without an event. The press sound belongs to the completed press as well, which is why
// it must still be at 0 here.
TEST_F(Button, ReleaseElsewhereSendsNothingAndRestoresTheNormalState)
{
    CButtonWidget* button = Place();
    Move(105, 105);
    Press(105, 105);
    Move(300, 300);
    EXPECT_EQ(button->GetState(), CButtonWidget::Pressed) << "dragged off, still pressed";
    EXPECT_EQ(button->GetFadeDirection(), 1);
    Release(300, 300);
    EXPECT_EQ(button->GetState(), CButtonWidget::Normal);
    // Entering and leaving raise hover events of their own, so the test counts "pressed" among the
    // names and cannot ask for an empty list.
    const std::vector<std::string> names = m_Window->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "pressed"), 0);
    EXPECT_EQ(Playing("snd_press"), 0);
    EXPECT_TRUE(Shown(*button, 0) && Shown(*button, 1) && !Shown(*button, 2));
}

TEST_F(Button, DoubleClickCountsAsAPress)
{
    CButtonWidget* button = Place();
    // No ordinary press comes before this call. The double click has to put the button into the
    // pressed state by itself, or the release that follows would find nothing to complete.
    m_Holder.OnDoubleClick({105, 105}, 0);
    EXPECT_EQ(button->GetState(), CButtonWidget::Pressed);
    Release(105, 105);
    EXPECT_EQ(m_Window->Names().back(), "pressed");
}

// A disabled button takes no part in hovering either: the move onto it raises no event and plays
// no over sound. Its one reaction is the refusal, and that is tied to a release over the button,
// as the last release at (300, 300) shows.
TEST_F(Button, DisabledButtonIsSilentButForOneRefusalPerRelease)
{
    CButtonWidget* button = Place("text=\"OK\" disabled=\"true\"");
    EXPECT_EQ(button->GetState(), CButtonWidget::DisabledState);
    EXPECT_TRUE(Shown(*button, 3));
    EXPECT_FALSE(Shown(*button, 0) || Shown(*button, 1) || Shown(*button, 2));
    EXPECT_EQ(button->GetCaption()->GetColor().r, 128);
    Move(105, 105);
    Press(105, 105);
    Release(105, 105);
    EXPECT_TRUE(m_Window->raised.empty());
    EXPECT_EQ(Playing("snd_denied"), 1) << "the release reaches it in both passes, the refusal sounds once";
    EXPECT_EQ(Playing("snd_press"), 0);
    EXPECT_EQ(Playing("snd_over"), 0);
    Release(300, 300);
    EXPECT_EQ(Playing("snd_denied"), 1) << "a release elsewhere is no press";
}

// The handler changes the state in the middle of the button's own release. That click was already
// accepted, so the rest of its handling must not see the fresh disabled state and answer the same
// click with a refusal.
TEST_F(Button, HandlerThatDisablesTheButtonHearsNoRefusal)
{
    CButtonWidget* button = Place();
    m_Window->onEvent = [button](const std::string& name, gui::CWidget*)
    {
        if (name == "pressed")
            button->SetDisabled(true);
    };
    Press(105, 105);
    Release(105, 105);
    EXPECT_EQ(button->GetState(), CButtonWidget::DisabledState);
    EXPECT_EQ(Playing("snd_press"), 1);
    EXPECT_EQ(Playing("snd_denied"), 0);
}

TEST_F(Button, EnablingReturnsToNormalFromAnyState)
{
    CButtonWidget* button = Place();
    Move(105, 105);
    ASSERT_EQ(button->GetState(), CButtonWidget::Over);
    // The button was never disabled here, yet the call still resets it to Normal while the pointer
    // rests on it. SetDisabled(false) is thus a full reset and does nothing to keep the hover
    // state.
    button->SetDisabled(false);
    EXPECT_EQ(button->GetState(), CButtonWidget::Normal);
    button->SetDisabled(true);
    button->SetDisabled(false);
    EXPECT_EQ(button->GetState(), CButtonWidget::Normal);
    // Disabling in the middle of a press must forget the press. If the pressed state were kept
    // aside and restored, the button would come back held down, with its pressed image showing.
    Press(105, 105);
    button->SetDisabled(true);
    button->SetDisabled(false);
    EXPECT_EQ(button->GetState(), CButtonWidget::Normal);
    EXPECT_TRUE(Shown(*button, 0) && Shown(*button, 1) && !Shown(*button, 2) && !Shown(*button, 3));
}

// Even without a fade time the new alphas appear on the next update, so each state change needs a
// Tick before it is checked. Both images of the pair carry the shown flag all along; their alphas,
// 255 and 0 or the reverse, decide which one is seen.
TEST_F(Button, WithoutFadeTimeStatesSwitchAtOnce)
{
    CButtonWidget* button = Place();
    Tick(16);
    EXPECT_EQ(Alpha(*button, 0), 255);
    EXPECT_EQ(Alpha(*button, 1), 0);
    EXPECT_EQ(button->GetCaption()->GetColor().r, 255);
    Move(105, 105);
    Tick(16);
    EXPECT_EQ(Alpha(*button, 0), 0);
    EXPECT_EQ(Alpha(*button, 1), 255);
    EXPECT_EQ(button->GetCaption()->GetColor().g, 255);
    EXPECT_EQ(button->GetCaption()->GetColor().r, 0);
    Move(300, 300);
    Tick(16);
    EXPECT_EQ(Alpha(*button, 0), 255);
    EXPECT_EQ(button->GetCaption()->GetColor().r, 255);
}

TEST_F(Button, FadeFollowsTheClockAndStopsWhileItIsPaused)
{
    CButtonWidget* button = Place("text=\"OK\"", "image_fade_time=\"200\"");
    Tick(250);
    EXPECT_EQ(Alpha(*button, 0), 255) << "after loading it fades into its normal look";
    Move(105, 105);
    // Half of the 200 fade time has passed, so the front image is at 255 * 0.5 = 127.5, cut to
    // 127. The image behind it is already at full alpha, which keeps the background from shining
    // through in mid-fade. The caption blends from red to green by the same share.
    Tick(100);
    EXPECT_EQ(Alpha(*button, 0), 127);
    EXPECT_EQ(Alpha(*button, 1), 255);
    const Color16 half = button->GetCaption()->GetColor();
    EXPECT_EQ(half.r, 127);
    EXPECT_EQ(half.g, 127);
    // A step of 500 would finish the fade several times over if it counted. The pause acts on the
    // one shared clock, so it has to be lifted again before the test goes on.
    CTimeSystem::Instance().PauseAll(true);
    Tick(500);
    EXPECT_EQ(Alpha(*button, 0), 127) << "paused clock time does not count";
    CTimeSystem::Instance().PauseAll(false);
    // In all 150 of 200 have now run: a quarter of 255 is 63.75, cut to 63. Going back for 50
    // after leaving returns to the halfway point, 127, where a fade that started afresh would give
    // another value.
    Tick(50);
    EXPECT_EQ(Alpha(*button, 0), 63);
    Move(300, 300);
    Tick(50);
    EXPECT_EQ(Alpha(*button, 0), 127) << "leaving turns the fade around where it stands";
    Tick(300);
    EXPECT_EQ(Alpha(*button, 0), 255);
    EXPECT_EQ(Alpha(*button, 1), 0);
    EXPECT_EQ(button->GetCaption()->GetColor().r, 255);
}

// Sizes grow from a base of 20 in whole steps of 8, and whatever falls between two steps goes up
// to the next. A width of 50 is 30 above the base, which takes 4 steps: 20 + 32 = 52. A width of
// 29 is 9 above it, takes 2 steps and gives 36, while 28 is exactly one step and stays.
TEST_F(Button, TileStepsRoundTheSizeUp)
{
    const RefPtr<CButtonWidget> button =
        LoadWithTemplate("image=\"tile30\" tile_step_x=\"8\" tile_step_y=\"8\"");
    const std::pair<gui::WidgetSize, gui::WidgetSize> cases[] = {
        {{50, 41}, {52, 44}}, {{52, 44}, {52, 44}}, {{28, 20}, {28, 20}}, {{29, 20}, {36, 20}}};
    for (const auto& [asked, got] : cases)
    {
        // One button goes through all the cases, so a result may depend only on the size asked for
        // and not on the size left by the case before.
        button->SetSize(asked.width, asked.height);
        EXPECT_EQ(button->GetSize(), got) << asked.width << "x" << asked.height;
        EXPECT_EQ(button->GetStateImage(0)->GetSize(), got) << "the parts follow";
    }
}

TEST_F(Button, HugeSizesWithTileStepsStopAfterOneStep)
{
    // Content can ask for any size: beyond 2^24 a float cannot hold every stepped size, and beyond
    // 2^31 a truncated size would not fit 32 bits.
    const RefPtr<CButtonWidget> button =
        LoadWithTemplate("image=\"tile30\" tile_step_x=\"3\" tile_step_y=\"3\"");
    // Near 1.0e8 neighbouring floats are 8 apart, so adding a step of 3 changes nothing, and a
    // loop that grows the size until it is large enough would never end. The values of 3.0e9 in
    // both directions lie outside a signed 32 bit integer.
    const float sizes[] = {1.0e8f, 3.0e9f, -3.0e9f, 1.0e38f};
    for (const float asked : sizes)
    {
        button->SetSize(asked, asked);
        const gui::WidgetSize got = button->GetSize();
        EXPECT_TRUE(std::isfinite(got.width) && std::isfinite(got.height)) << asked;
        if (asked > 0)
        {
            // The button may cap a huge size, so at least 2.0e9 is enough for 3.0e9 and 1.0e38,
            // while 1.0e8 must be reached in full. Negative requests only have to end in a finite
            // size.
            EXPECT_GE(got.width, std::min(asked, 2.0e9f)) << asked;
            EXPECT_EQ(got.width, got.height) << asked;
        }
    }
    button->SetSize(50, 41);
    EXPECT_EQ(button->GetSize(), (gui::WidgetSize{50, 41})) << "20 + 30 by 20 + 21: both whole steps";
    button->SetSize(51, 41);
    EXPECT_EQ(button->GetSize(), (gui::WidgetSize{53, 41})) << "the button still steps afterwards";
}

TEST_F(Button, CodeBuiltButtonShowsItsOverImageUntilTheFirstMoveAway)
{
    CSprite strip;
    strip.ConstructByName(NameKey("strip4"));
    // With no caption to enlarge it, the button takes the size of a single frame: 48 / 4 = 12 wide
    // and 8 high.
    RefPtr<CButtonWidget> button = new CButtonWidget(strip, nullptr, "up", 0, 0);
    EXPECT_EQ(button->GetSize(), (gui::WidgetSize{12, 8}));
    // Masking before the comparison demands that all these bits are set and leaves the button free
    // to have others as well.
    EXPECT_EQ(button->GetOwnEventMask() & 0x8848u, 0x8848u);
    Add(button, 10, 10);
    Tick(16);
    EXPECT_EQ(Alpha(*button, 0), 0);
    Move(300, 300);
    Tick(16);
    EXPECT_EQ(Alpha(*button, 0), 255);
}

TEST_F(Button, FactoryMakesButtons)
{
    // The factory knows a widget name only after this call. The check box and clip tests make it
    // too, so registration has to bear being repeated when the tests share a process.
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("button_widget")));
    EXPECT_NE(dynamic_cast<CButtonWidget*>(made.Get()), nullptr);
}

class ButtonDraw : public ControlDrawFixture
{
};

TEST_F(ButtonDraw, EachStateShowsItsFrame)
{
    RefPtr<CButtonWidget> button = LoadButton("width=\"24\" height=\"16\"");
    Add(button, 10, 10);
    // The button covers 24 x 16 from (10, 10), so its centre is (10 + 12, 10 + 8) = (22, 18). It
    // has no text, so no caption pixel can hide the state image there.
    const auto centre = [this] { return At(22, 18); };
    // The order matters for every state checked here: the Tick brings the alphas up to date, and
    // only then does Frame draw them into the pixels that At reads.
    Tick(16);
    Frame();
    EXPECT_EQ(centre(), kRed);
    Move(22, 18);
    Tick(16);
    Frame();
    EXPECT_EQ(centre(), kGreen);
    Press(22, 18);
    Tick(16);
    Frame();
    EXPECT_EQ(centre(), kBlue);
    Release(22, 18);
    button->SetDisabled(true);
    Tick(16);
    Frame();
    EXPECT_EQ(centre(), kYellow);
    EXPECT_EQ(At(8, 18), 0xFF000000u) << "nothing outside the button";
}

TEST_F(ButtonDraw, AlphaHitTestIgnoresTransparentPixels)
{
    GuiXml xml("<button_widget button_template=\"r\" use_alpha=\"true\"/>",
               "<button_template id=\"r\" image=\"round4\"/>");
    RefPtr<CButtonWidget> button = new CButtonWidget();
    button->Load(xml.Element(), xml.Templates());
    Add(button, 10, 10);
    Tick(16);
    Frame(); // the strip's texture exists once drawn
    // Written as button position plus offset: this press lands 9 pixels into the frame and 4 down,
    // the next one 2 in and 4 down. No release is needed between them, because the first press
    // never reaches the button.
    Press(10 + 9, 14);
    EXPECT_EQ(button->GetState(), CButtonWidget::Normal) << "a transparent pixel of the normal frame";
    Press(10 + 2, 14);
    EXPECT_EQ(button->GetState(), CButtonWidget::Pressed);
}
} // namespace
} // namespace hx::test

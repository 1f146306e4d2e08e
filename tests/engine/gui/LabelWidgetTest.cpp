// The label: justification texts, the automatic scale modes, the fixed font scale and its limits,
// loading from a template, and the text drawn in the block font (every glyph a 6 x 8 block with an
// advance of 8, 10 high), read back as pixels.

#include "engine/gui/LabelWidget.h"

#include "engine/graphics/TextRender.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
using gui::CLabelWidget;

graphics::CFont* Block()
{
    return core::CFontManager::Instance().FindFont("block");
}

WString Letters(std::size_t count)
{
    return WString(count, u'A');
}

// The strings are spliced in as raw attributes, of the element and of its template, so a test
// names just the keys it is about. The parsed text is destroyed on return, so the label must have
// taken what it needs during Load.
RefPtr<CLabelWidget> LoadLabel(const std::string& attributes, const std::string& templ = "")
{
    GuiXml xml("<label_widget label_template=\"t\" " + attributes + "/>",
               "<label_template id=\"t\" font=\"block\" " + templ + "/>");
    RefPtr<CLabelWidget> label = new CLabelWidget();
    label->Load(xml.Element(), xml.Templates());
    return label;
}

class Label : public ControlFixture
{
};

// The bits can be read off the table: left 0x20, right 0x80, top 0x100, bottom 0x400. A lone
// "center" sets both axes, 0x40 + 0x200 = 0x240, but beside "top" just the horizontal one, 0x100 +
// 0x40 = 0x140. The words may come in either order, and "right" alone leaves the vertical axis
// without a flag.
TEST_F(Label, JustificationTextsPickOneFlagPerAxis)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"center", 0x240},     {"left bottom", 0x420},  {"", 0}, {"left top", 0x120}, {"right", 0x80},
        {"top center", 0x140}, {"bottom right", 0x480},
    };
    for (const auto& [text, flags] : cases)
    {
        EXPECT_EQ(CLabelWidget::ParseJustification(text), flags) << text;
        const RefPtr<CLabelWidget> label = LoadLabel(std::string("justification=\"") + text + "\"");
        EXPECT_EQ(label->GetJustification(), flags) << text;
    }
    RefPtr<CLabelWidget> label = new CLabelWidget(Block(), u"A", "", 0, 0);
    // One label takes these calls in turn, so each must replace the flags of the one before. A
    // number other than -1, 0 or 1 drops the flag of its own axis alone: -1, 5 still gives left,
    // 0x20.
    const struct
    {
        int h, v;
        std::uint32_t flags;
    } calls[] = {{-1, -1, 0x120}, {0, 0, 0x240}, {1, 1, 0x480}, {2, 7, 0}, {-1, 5, 0x20}};
    for (const auto& c : calls)
    {
        label->SetJustification(c.h, c.v);
        EXPECT_EQ(label->GetJustification(), c.flags) << c.h << "," << c.v;
    }
}

TEST_F(Label, MeasuresTheTextInTheBlockFont)
{
    RefPtr<CLabelWidget> label = new CLabelWidget(Block(), u"AAAAA", "", 0, 0);
    EXPECT_EQ(label->MeasureText(), (gui::WidgetSize{40, 10}));
    EXPECT_EQ(label->GetSize(), (gui::WidgetSize{40, 10})) << "a new label grows to its text";
    // Without a font there is nothing to measure with: the size has to stay zero and the null
    // pointer must not be followed.
    RefPtr<CLabelWidget> fontless = new CLabelWidget(nullptr, u"AAAAA", "", 0, 0);
    EXPECT_EQ(fontless->GetContentSize(), (gui::WidgetSize{0, 0}));
    EXPECT_EQ(fontless->GetSize(), (gui::WidgetSize{0, 0}));
}

// The fit is the smaller of the two ratios: min(200 / 400, 40 / 10) = 0.5 for 50 letters, min(200
// / 160, 40 / 10) = 1.25 for 20. "full" takes it as it is, "minor" just when it shrinks the text,
// "major" just when it enlarges it; otherwise the scale stays 1.
TEST_F(Label, AutoScaleModesFitTheTextIntoTheInnerSize)
{
    // Inner 200 x 40. 50 letters measure 400 x 10 (fit 0.5); 20 letters 160 x 10 (fit 1.25).
    struct Case
    {
        const char* mode;
        std::size_t letters;
        float scale;
        std::int32_t modeValue;
    } const cases[] = {
        {"full", 50, 0.5f, 1},  {"minor", 50, 0.5f, 2}, {"major", 50, 1.0f, 3},
        {"full", 20, 1.25f, 1}, {"minor", 20, 1.0f, 2}, {"major", 20, 1.25f, 3},
    };
    for (const Case& c : cases)
    {
        const std::string text(c.letters, 'A');
        const RefPtr<CLabelWidget> label =
            LoadLabel("width=\"200\" height=\"40\" text=\"" + text + "\" auto_scale=\"" + c.mode + "\"");
        EXPECT_EQ(label->GetAutoScale(), c.modeValue) << c.mode;
        EXPECT_FLOAT_EQ(label->GetScale(), c.scale) << c.mode << " " << c.letters;
        EXPECT_EQ(label->GetSize(), (gui::WidgetSize{200, 40})) << "fitting never resizes the label";
        EXPECT_FLOAT_EQ(label->GetTransform().m00, c.scale) << "the scale is the widget's transform";
    }
}

TEST_F(Label, AutoScaleComesFromTheTemplateUnlessTheElementHasTheKey)
{
    const std::string sized = "width=\"200\" height=\"40\" text=\"AA\" ";
    EXPECT_EQ(LoadLabel(sized, "auto_scale=\"full\"")->GetAutoScale(), 1);
    EXPECT_EQ(LoadLabel(sized + "auto_scale=\"minor\"", "auto_scale=\"full\"")->GetAutoScale(), 2);
    // The names are matched by case, and a key that is present but unknown or empty gives mode 0
    // instead of falling back to the template.
    EXPECT_EQ(LoadLabel(sized + "auto_scale=\"Full\"", "auto_scale=\"full\"")->GetAutoScale(), 0);
    EXPECT_EQ(LoadLabel(sized + "auto_scale=\"\"", "auto_scale=\"major\"")->GetAutoScale(), 0);
}

TEST_F(Label, FontScaleIsClampedAndTinyValuesAreIgnored)
{
    // Two rules meet here: 0.0005 counts as not given and leaves 1, while 0.05 is raised to the
    // lower limit 0.1 and 250 is cut to 100.
    const std::pair<const char*, float> cases[] = {
        {"0.0005", 1.0f}, {"250", 100.0f}, {"0.05", 0.1f}, {"2", 2.0f}, {"", 1.0f}};
    for (const auto& [value, scale] : cases)
    {
        const RefPtr<CLabelWidget> label =
            LoadLabel("text=\"AAAAA\"", std::string("label_font_scale=\"") + value + "\"");
        EXPECT_FLOAT_EQ(label->GetScale(), scale) << value;
    }
    // The element's value is applied after the template's.
    EXPECT_FLOAT_EQ(LoadLabel("text=\"A\" label_font_scale=\"3\"", "label_font_scale=\"2\"")->GetScale(),
                    3.0f);
    RefPtr<CLabelWidget> label = new CLabelWidget(Block(), u"AAAAA", "", 0, 0);
    label->SetFontScale(2.0f);
    label->SetFontScale(4.0f);
    EXPECT_FLOAT_EQ(label->GetTransform().m00, 4.0f)
        << "a new scale replaces the old one, it does not compound";
    EXPECT_EQ(label->GetContentSize(), (gui::WidgetSize{160, 40}));
}

TEST_F(Label, LabelWithoutRoomDropsItsModeAndGrowsToItsText)
{
    // With no width or height given there is no inner size to fit into, so the size comes from the
    // text, 5 x 8 = 40 wide.
    const RefPtr<CLabelWidget> label = LoadLabel("text=\"AAAAA\" auto_scale=\"full\"");
    EXPECT_EQ(label->GetAutoScale(), 0);
    EXPECT_EQ(label->GetSize(), (gui::WidgetSize{40, 10}));
    EXPECT_FLOAT_EQ(label->GetScale(), 1.0f);
}

TEST_F(Label, EmptyTextKeepsItsScaleInsteadOfBlowingUp)
{
    // An empty text has no width, so a ratio taken from it would divide by zero.
    const RefPtr<CLabelWidget> label = LoadLabel("width=\"200\" height=\"40\" text=\"\" auto_scale=\"full\"");
    EXPECT_FLOAT_EQ(label->GetScale(), 1.0f);
    label->SetText(Letters(50));
    EXPECT_FLOAT_EQ(label->GetScale(), 0.5f) << "the mode still applies to the next text";
}

TEST_F(Label, NewTextNeverShrinksALabelWithoutAutoScale)
{
    RefPtr<CLabelWidget> label = new CLabelWidget(Block(), Letters(10), "", 0, 0);
    EXPECT_EQ(label->GetSize(), (gui::WidgetSize{80, 10}));
    // Two letters need 16, but the label keeps its 80; twelve need 96 and widen it.
    label->SetText(u"AA");
    EXPECT_EQ(label->GetSize(), (gui::WidgetSize{80, 10}));
    label->SetText(Letters(12));
    EXPECT_EQ(label->GetSize(), (gui::WidgetSize{96, 10}));
    EXPECT_EQ(label->GetText(), Letters(12));
}

TEST_F(Label, MultilineMeasuresToTheLastCharacter)
{
    // 10 letters in two words wrap inside 48 units: two lines, 12 apart, the last 10 high.
    const RefPtr<CLabelWidget> label =
        LoadLabel("width=\"48\" height=\"5\" text=\"AAAA AAAA\" multi_string_flag=\"true\"");
    EXPECT_TRUE(label->IsMultiline());
    // The width reported is the 48 the text wraps in, not the 32 of a four letter word. The
    // height, 12 + 10 = 22, then overrides the 5 asked for.
    EXPECT_EQ(label->MeasureText(), (gui::WidgetSize{48, 22}));
    EXPECT_EQ(label->GetSize(), (gui::WidgetSize{48, 22}));
}

TEST_F(Label, LoadReadsFontUnderlineAndText)
{
    // The escapes are UTF-8, two bytes a letter, so Load has to decode the attribute: six bytes
    // become four UTF-16 units.
    const RefPtr<CLabelWidget> label =
        LoadLabel("id=\"caption\" text=\"Gr\xc3\xbc\xc3\x9f\"", "label_underline=\"true\"");
    EXPECT_EQ(label->GetFont(), Block());
    EXPECT_TRUE(label->IsUnderlined());
    EXPECT_EQ(label->GetText(), u"Gr\u00fc\u00df");
    EXPECT_FALSE(LoadLabel("", "label_underline=\"yes\"")->IsUnderlined());
    GuiXml unknown("<label_widget label_template=\"t\" text=\"A\"/>",
                   "<label_template id=\"t\" font=\"nope\"/>");
    RefPtr<CLabelWidget> fontless = new CLabelWidget();
    fontless->Load(unknown.Element(), unknown.Templates());
    EXPECT_EQ(fontless->GetFont(), nullptr);
    EXPECT_EQ(fontless->GetContentSize(), (gui::WidgetSize{0, 0}));
}

TEST_F(Label, FactoryMakesLabels)
{
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("label_widget")));
    EXPECT_NE(dynamic_cast<CLabelWidget*>(made.Get()), nullptr);
}

class LabelDraw : public ControlDrawFixture
{
};

TEST_F(LabelDraw, TextIsTintedByTheWidgetColourAndScaled)
{
    RefPtr<CLabelWidget> label = LoadLabel("text=\"AB\" color=\"#255 255 0 0\"");
    Add(label, 8, 8);
    Frame();
    // Glyph blocks: x 8..13 and 16..21, y 9..16.
    EXPECT_EQ(At(10, 12), kRed);
    EXPECT_EQ(At(17, 12), kRed);
    EXPECT_EQ(At(15, 12), 0xFF000000u) << "the gap between the glyphs";
    EXPECT_EQ(At(10, 18), 0xFF000000u) << "below the glyphs";

    // At scale 2 the first glyph covers x 8 to 19 and y 10 to 25, so the point 19, 24 is inside
    // it; 21, 20 lies in the doubled gap, x 20 to 23.
    label->SetFontScale(2.0f);
    Frame();
    EXPECT_EQ(At(8 + 11, 8 + 16), kRed) << "twice as large";
    EXPECT_EQ(At(8 + 13, 8 + 12), 0xFF000000u);
}

TEST_F(LabelDraw, FrameAndLineBackground)
{
    RefPtr<CLabelWidget> label = LoadLabel("text=\"A\" width=\"30\" height=\"20\"");
    // The second colour is drawn behind the text: a glyph is 6 wide in an advance of 8, so columns
    // 6 and 7 show it.
    label->SetSecondColor(Color16{0, 0, 255, 255});
    Add(label, 4, 4);
    Frame();
    EXPECT_EQ(At(4 + 7, 4 + 3), kBlue) << "the line background fills the advance beside the block";
    EXPECT_EQ(At(4 + 2, 4 + 4), 0xFFFFFFFFu) << "the glyph in opaque white";
    EXPECT_EQ(At(4 + 15, 4 + 15), 0xFF000000u) << "no frame yet";
    label->SetFrame(true);
    Frame();
    // The label's own pixels end at offsets 29 and 19, so these edges lie just beyond them.
    EXPECT_EQ(At(4 + 15, 4 + 20), 0xFFFFFFFFu) << "the frame's bottom edge";
    EXPECT_EQ(At(4 + 30, 4 + 10), 0xFFFFFFFFu) << "the frame's right edge";
}
} // namespace
} // namespace hx::test

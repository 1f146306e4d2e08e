// The edit control built from its description: template and element keys, the text rectangle
// beside the scroll bars, the bars following the caret, presses on the bars, and the drawing of
// background, text and selection read back from the GL device.

#include "engine/gui/EditWidget.h"

#include "engine/gui/ScrollWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

#include <string>
#include <tuple>

namespace hx::test
{
namespace
{
using gui::CEditWidget;

// Scroll templates: a vertical bar 16 wide (its track is check16) and a horizontal one 10 high
// (its track is wide40).
constexpr const char* kScrollTemplates =
    "<scroll_template id=\"v\" back_image=\"check16\"/>"
    "<scroll_template id=\"h\" vertical=\"false\" back_image=\"wide40\"/>";

std::string EditTemplate(const std::string& attributes, const std::string& insets = "")
{
    std::string xml = "<edit_template id=\"t\" font=\"block\" " + attributes + ">";
    if (!insets.empty())
        xml += "<named_object name=\"insets\"><insets " + insets + "/></named_object>";
    xml +=
        "<named_object name=\"vertical_scroll\"><vertical_scroll scroll_template=\"v\"/></named_object>"
        "<named_object name=\"horizontal_scroll\"><horizontal_scroll scroll_template=\"h\"/></named_object>"
        "</edit_template>";
    return xml + kScrollTemplates;
}

RefPtr<CEditWidget> LoadEdit(const std::string& element, const std::string& templates)
{
    GuiXml xml("<edit_widget edit_template=\"t\" " + element + "/>", templates);
    RefPtr<CEditWidget> edit(
        static_cast<CEditWidget*>(gui::CWidgetFactory::Instance().Create(NameKey("edit_widget"))));
    EXPECT_TRUE(edit);
    if (edit)
        edit->Load(xml.Element(), xml.Templates());
    return edit;
}

std::tuple<int, int, int, int> Rect(const IntRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

std::pair<float, float> PlaceOf(const gui::CWidget& w)
{
    return {w.GetLocalPosition().x, w.GetLocalPosition().y};
}

std::pair<float, float> Size(const gui::CWidget& w)
{
    return {w.GetSize().width, w.GetSize().height};
}

class EditLayout : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        gui::RegisterWidgetTypes();
    }
    RefPtr<CEditWidget> Place(const RefPtr<CEditWidget>& edit, float x = 0, float y = 0)
    {
        Add(edit, x, y);
        m_Window->SetFocus(edit.Get());
        m_Window->raised.clear();
        return edit;
    }
    // The test window records keys without routing them; its window base routes them to the focus.
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            m_Window->gui::CBaseWindow::OnChar(std::uint16_t(c), 0, 0, false);
    }
    void Key(int key) { m_Window->gui::CBaseWindow::OnKeyDown(key, 0, 0, false); }
};

TEST_F(EditLayout, LoadReadsTheTemplateAndTheElement)
{
    RefPtr<CEditWidget> edit = LoadEdit(
        "text=\"Hello\" max_chars=\"12\" multiline=\"true\" width=\"20\"",
        EditTemplate(
            "justification=\"right\" color_text=\"#255 255 0 0\" color_selected_text=\"#255 0 255 0\" "
            "color_selection=\"#255 0 0 255\" cursor_image=\"check16\" back_image=\"tile30\"",
            "left=\"3\" top=\"2\" right=\"4\""));
    ASSERT_TRUE(edit);
    EXPECT_NE(edit->GetFont(), nullptr);
    EXPECT_EQ(edit->GetText(), u"Hello");
    EXPECT_EQ(edit->GetHistoryCount(), 0) << "the loaded text cannot be undone";
    EXPECT_EQ(edit->GetMaxChars(), 12);
    EXPECT_TRUE(edit->IsMultiLine());
    EXPECT_EQ(edit->GetTextFlags(), 0x80u | 0x100u);
    EXPECT_EQ(edit->GetTextColor(), (Color16{255, 0, 0, 255}));
    EXPECT_EQ(edit->GetSelectedTextColor(), (Color16{0, 255, 0, 255}));
    EXPECT_EQ(edit->GetSelectionColor(), (Color16{0, 0, 255, 255}));
    // Width: the text (40) and the insets (7) beat the background (30); height: the background
    // beats the font (10) and the insets (2).
    EXPECT_EQ(Size(*edit), std::make_pair(47.0f, 30.0f));
    EXPECT_EQ(Size(*edit->GetBackground()), std::make_pair(47.0f, 30.0f));
    EXPECT_EQ(edit->GetBackground()->GetSprite().GetFlags(), 3);
    EXPECT_EQ(edit->GetBackground()->GetAnchors(), 15u);
    EXPECT_EQ(Size(*edit->GetCaretImage()), std::make_pair(16.0f, 16.0f));
    EXPECT_NE(edit->GetCaretImage()->GetFlags() & gui::widget_flags::Hidden, 0u);
    EXPECT_EQ(edit->GetCaret(), 5);
    EXPECT_EQ(Rect(edit->GetTextRect()), std::make_tuple(3, 2, 40, 28));
    EXPECT_FALSE(edit->GetHorizontalScroll());
    EXPECT_FALSE(edit->GetVerticalScroll());
}

TEST_F(EditLayout, JustificationAndMissingKeys)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"left", 0x20}, {"right", 0x80}, {"center", 0x40}, {"centre", 0x20}, {"Right", 0x20}, {"", 0x20}};
    for (const auto& [text, flag] : cases)
    {
        RefPtr<CEditWidget> edit = LoadEdit("", EditTemplate(std::string("justification=\"") + text + "\""));
        EXPECT_EQ(edit->GetTextFlags(), flag | 0x200u) << text;
    }
    // A template that is not there: no font, transparent colours, only the element's keys.
    RefPtr<CEditWidget> bare = LoadEdit("text=\"abc\" multiline=\"yes\"", "");
    EXPECT_EQ(bare->GetFont(), nullptr);
    EXPECT_FALSE(bare->IsMultiLine());
    EXPECT_EQ(bare->GetTextColor(), (Color16{0, 0, 0, 0}));
    EXPECT_EQ(bare->GetSelectionColor(), (Color16{0, 0, 0, 0}));
    EXPECT_EQ(Size(*bare), std::make_pair(0.0f, 0.0f));
}

TEST_F(EditLayout, TextRectangleLeavesRoomForTheBars)
{
    const std::string tmpl = EditTemplate("", "left=\"5\" top=\"5\" right=\"5\" bottom=\"5\"");
    RefPtr<CEditWidget> edit = LoadEdit("width=\"200\" height=\"100\" vert_scroll=\"true\"", tmpl);
    ASSERT_TRUE(edit->GetVerticalScroll());
    EXPECT_EQ(Rect(edit->GetTextRect()), std::make_tuple(5, 5, 174, 90));
    EXPECT_EQ(PlaceOf(*edit->GetVerticalScroll()), std::make_pair(184.0f, 0.0f));
    EXPECT_EQ(Size(*edit->GetVerticalScroll()), std::make_pair(16.0f, 100.0f));
    EXPECT_EQ(edit->GetVerticalScroll()->GetAnchors(), 14u);
    EXPECT_FLOAT_EQ(edit->GetVerticalScroll()->GetButtonStep(), 20.0f);

    RefPtr<CEditWidget> both =
        LoadEdit("width=\"200\" height=\"100\" vert_scroll=\"true\" horz_scroll=\"true\"", tmpl);
    ASSERT_TRUE(both->GetHorizontalScroll());
    EXPECT_EQ(Rect(both->GetTextRect()), std::make_tuple(5, 5, 174, 80));
    EXPECT_EQ(PlaceOf(*both->GetHorizontalScroll()), std::make_pair(0.0f, 90.0f));
    EXPECT_EQ(Size(*both->GetHorizontalScroll()), std::make_pair(184.0f, 10.0f));
    EXPECT_EQ(both->GetHorizontalScroll()->GetAnchors(), 11u);
    EXPECT_EQ(Size(*both->GetVerticalScroll()), std::make_pair(16.0f, 90.0f));

    // The bar value shifts the rectangle; a removed bar counts as none.
    both->GetVerticalScroll()->SetValue(7);
    EXPECT_EQ(both->GetTextRect().y, 5 - int(both->GetVerticalScroll()->GetValue()));
    both->RemoveChild(both->GetHorizontalScroll().Get());
    EXPECT_EQ(both->GetTextRect().height, 90);
}

TEST_F(EditLayout, HorizontalBarFollowsTheCaret)
{
    // 40 wide with no insets: the text area is 40 x 20 above a 10 high bar.
    RefPtr<CEditWidget> edit =
        Place(LoadEdit("width=\"40\" height=\"30\" horz_scroll=\"true\"", EditTemplate("")));
    gui::CScrollWidget& bar = *edit->GetHorizontalScroll();
    Type(u"abcde");
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
    EXPECT_EQ(edit->GetText(), u"abcde");
    EXPECT_EQ(Rect(edit->GetTextRect()), std::make_tuple(0, 0, 40, 20));
    Type(u"f");
    EXPECT_FLOAT_EQ(bar.GetMaxValue(), 48.0f) << "the bar's range is the measured text";
    EXPECT_FLOAT_EQ(bar.GetPageSize(), 40.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 8.0f) << "the character before the caret reached 8 past the area";
    Type(u"g");
    EXPECT_FLOAT_EQ(bar.GetValue(), 16.0f);
    EXPECT_EQ(edit->GetCaretImage()->GetLocalPosition().x, 40.0f)
        << "the caret sits at the area's right edge";
    Key(gui::key::Home);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
    Key(gui::key::End);
    EXPECT_FLOAT_EQ(bar.GetValue(), 16.0f);
    // Moving back inside the visible part leaves the bar; past its left edge it follows.
    Key(gui::key::Left);
    EXPECT_FLOAT_EQ(bar.GetValue(), 16.0f);
    edit->MoveCaret(2, true);
    EXPECT_FLOAT_EQ(bar.GetValue(), 8.0f);

    // A longer text set at once, or brought back by undo, is followed to its end as well.
    edit->SetText(u"abcdefghij");
    EXPECT_FLOAT_EQ(bar.GetValue(), 40.0f);
    edit->SetText(u"ab");
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
    m_Window->gui::CBaseWindow::OnKeyDown('Z', gui::modifier::Ctrl, 0, false);
    EXPECT_EQ(edit->GetText(), u"abcdefghij");
    edit->MoveCaret(10, true);
    EXPECT_FLOAT_EQ(bar.GetValue(), 40.0f);
    edit->SetText(u"abcdefg");
    edit->MoveCaret(2, true);
    EXPECT_FLOAT_EQ(bar.GetValue(), 8.0f);

    // The bar moved by hand re-places the caret image without scrolling back.
    bar.SetValue(0);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
    EXPECT_EQ(edit->GetCaretImage()->GetLocalPosition().x, 16.0f);
}

TEST_F(EditLayout, VerticalBarFollowsTheCaretDownTheLines)
{
    // Two lines (12 apart, 10 high) fit the 24 high text area.
    RefPtr<CEditWidget> edit = Place(
        LoadEdit("width=\"100\" height=\"24\" vert_scroll=\"true\" multiline=\"true\"", EditTemplate("")));
    gui::CScrollWidget& bar = *edit->GetVerticalScroll();
    Type(u"a");
    Key(gui::key::Enter);
    Type(u"b");
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
    Key(gui::key::Enter);
    Type(u"c");
    EXPECT_EQ(edit->GetText(), u"a\nb\nc");
    EXPECT_FLOAT_EQ(bar.GetMaxValue(), 34.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 10.0f) << "the third line's bottom was 10 below the area";
    EXPECT_EQ(Rect(edit->GetTextRect()), std::make_tuple(0, -10, 84, 24));
    Key(gui::key::PageUp);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
}

TEST_F(EditLayout, CaretFollowKeepsClearOfTheInsetBands)
{
    // Left inset 6: the visible text runs from 6 to 46.
    RefPtr<CEditWidget> edit = Place(LoadEdit("width=\"52\" height=\"30\" horz_scroll=\"true\"",
                                              EditTemplate("", "left=\"6\" right=\"6\"")));
    gui::CScrollWidget& bar = *edit->GetHorizontalScroll();
    Type(u"abcde");
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f) << "five characters end at 46";
    Type(u"f");
    EXPECT_FLOAT_EQ(bar.GetValue(), 8.0f);
    edit->MoveCaret(2, true);
    // The character before the caret ('b') started at 6 + 8 - 8 = 6: still visible.
    EXPECT_FLOAT_EQ(bar.GetValue(), 8.0f);
    edit->MoveCaret(1, true);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f) << "'a' would start under the inset band";
}

TEST_F(EditLayout, PressOnABarLeavesTheCaret)
{
    RefPtr<CEditWidget> edit = Place(
        LoadEdit("width=\"200\" height=\"40\" vert_scroll=\"true\" multiline=\"true\"", EditTemplate("")), 10,
        10);
    edit->SetText(u"abc");
    edit->MoveCaret(1, true);
    m_Holder.OnMouseDown({10 + 190, 10 + 20}, 0, 0);
    m_Holder.OnMouseUp({10 + 190, 10 + 20}, 0, 0);
    EXPECT_EQ(edit->GetCaret(), 1);
    EXPECT_FALSE(edit->IsSelecting());
    m_Holder.OnMouseDown({10 + 20, 10 + 5}, 0, 0);
    EXPECT_EQ(edit->GetCaret(), 3) << "a press on the text area does move it";
}

class EditDraw : public ControlDrawFixture
{
protected:
    void SetUp() override
    {
        ControlDrawFixture::SetUp();
        if (IsSkipped())
            return;
        gui::RegisterWidgetTypes();
    }
};

constexpr const char* kColours =
    "color_text=\"#255 255 0 0\" color_selected_text=\"#255 0 255 0\" "
    "color_selection=\"#255 0 0 255\" back_image=\"tile30\" cursor_image=\"check16\"";

TEST_F(EditDraw, BackgroundTextAndSelectionWhileFocused)
{
    RefPtr<CEditWidget> edit = LoadEdit("text=\"AB\" multiline=\"true\" width=\"40\" height=\"20\"",
                                        EditTemplate(kColours, "left=\"2\" top=\"2\""));
    Add(edit, 4, 4);
    Frame();
    // The first glyph block covers x 6..11 and y 7..14; the background shows beside it.
    EXPECT_EQ(At(8, 10), kRed);
    EXPECT_EQ(At(16, 10), kRed) << "the second glyph";
    EXPECT_EQ(At(13, 10), kMagenta) << "between the glyphs";
    EXPECT_EQ(At(40, 20), kMagenta);
    EXPECT_EQ(At(50, 10), 0xFF000000u) << "outside the widget";

    edit->SetSelection(1, 2);
    Frame();
    EXPECT_EQ(At(16, 10), kRed) << "no selection without the focus";
    EXPECT_EQ(At(28, 18), kMagenta) << "no caret without the focus";
    m_Window->SetFocus(edit.Get());
    edit->SetSelection(1, 2);
    Frame();
    EXPECT_EQ(At(8, 10), kRed);
    EXPECT_EQ(At(16, 10), kGreen) << "selected text";
    EXPECT_EQ(At(21, 10), kBlue) << "the selection fill beside the selected block";
    EXPECT_EQ(At(13, 10), kMagenta) << "nothing selected before it";
    // The 16 x 16 caret image is centred on the caret behind 'B': x 14..29, y 3..18.
    EXPECT_EQ(At(28, 18), kGreen) << "the caret shows with the focus";
    EXPECT_EQ(At(30, 18), kMagenta);
}

TEST_F(EditDraw, TextIsClippedToTheTextArea)
{
    RefPtr<CEditWidget> edit = LoadEdit("text=\"ABCDEFGH\" multiline=\"true\" width=\"30\" height=\"20\"",
                                        EditTemplate(kColours, "left=\"2\" top=\"2\" right=\"6\""));
    // The text (64 wide) makes the widget wider; shrink it again to cut the text.
    edit->SetSize(30, 20);
    Add(edit, 0, 0);
    Frame();
    EXPECT_EQ(At(3, 5), kRed);
    EXPECT_EQ(At(19, 5), kRed) << "the third glyph, 18..23, ends inside the area";
    EXPECT_EQ(At(26, 5), kMagenta) << "the fourth glyph lies in the right inset band";
    EXPECT_EQ(At(32, 5), 0xFF000000u) << "nor beyond the widget";
}

TEST_F(EditDraw, WithoutAFontNothingIsDrawn)
{
    RefPtr<CEditWidget> edit = LoadEdit("text=\"AB\" width=\"40\" height=\"20\"",
                                        std::string("<edit_template id=\"t\" ") + kColours + "/>");
    Add(edit, 4, 4);
    Frame();
    EXPECT_EQ(At(8, 10), 0xFF000000u);
    EXPECT_EQ(At(30, 20), 0xFF000000u) << "not even the background";
}
} // namespace
} // namespace hx::test

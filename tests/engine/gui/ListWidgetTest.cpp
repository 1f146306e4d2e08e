// The list: lines from the description, the default selection, colours by state, clicks and
// hovering, the scroll bar's thresholds and the shift it gives the lines, the wheel, clearing,
// and the drawn selection fill.

#include "engine/gui/ListWidget.h"

#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

#include <functional>
#include <set>

namespace hx::test
{
namespace
{
using gui::CListWidget;

// Block font lines are 10 high; the scroll bar is 24 wide (its track image) and 40 high.
const char* const kTemplates =
    "<list_template id=\"l\" font=\"block\" sound_on_select=\"snd_press\" background=\"tile30\" "
    "color_text_normal=\"#255 255 0 0\" color_text_selected=\"#255 0 255 0\" color_text_over=\"#255 0 0 "
    "255\" "
    "color_selection=\"#255 255 255 0\" justification=\"left top\" scroll_template=\"s\"/>"
    "<list_template id=\"plain\" font=\"block\" background=\"tile30\"/>"
    "<list_template id=\"inset\" font=\"block\" background=\"tile30\" scroll_template=\"s\">"
    "<named_object name=\"insets\"><insets top=\"5\" bottom=\"5\"/></named_object></list_template>"
    "<list_template id=\"nofont\" font=\"nosuchfont\" background=\"tile30\"/>"
    "<scroll_template id=\"s\" thumb_image=\"strip4\" back_image=\"box24\" top_image=\"strip4\" "
    "bottom_image=\"strip4\" mouse_wheel_k=\"7\"/>";

// Color16 is written with alpha last, while the texts in the templates put it first: "#255 255 0
// 0" is the red here.
const Color16 kNormal{255, 0, 0, 255};
const Color16 kSelected{0, 255, 0, 255};
const Color16 kOver{0, 0, 255, 255};

// Each text is five characters, 40 wide in the block font, as long as the count stays at ten or
// less.
std::string Strings(int count)
{
    std::string out = "<strings>";
    for (int i = 0; i < count; ++i)
        out += "<string text=\"Line" + std::to_string(i) + "\"/>";
    return out + "</strings>";
}

class List : public ControlFixture
{
protected:
    CListWidget* Load(const std::string& attributes, int lines, const char* tmpl = "l")
    {
        m_Xml = std::make_unique<GuiXml>("<list_widget id=\"list\" list_template=\"" + std::string(tmpl) +
                                             "\" " + attributes + ">" + Strings(lines) + "</list_widget>",
                                         kTemplates);
        RefPtr<CListWidget> list = new CListWidget();
        list->Load(m_Xml->Element(), m_Xml->Templates());
        return Add(list, 100, 50);
    }
    void Wheel(int x, int y, int notches) { m_Holder.OnMouseWheel({x, y}, notches, 0); }
    Color16 LineColor(const CListWidget& list, std::size_t i) const { return list.GetLine(i)->GetColor(); }

    // Replaced by each Load, so where a test loads two lists the first lives on after its own
    // description is gone.
    std::unique_ptr<GuiXml> m_Xml;
};

TEST_F(List, LoadsLinesAndSelectsTheFirst)
{
    CListWidget* list = Load("", 3);
    ASSERT_NE(list->GetFont(), nullptr);
    EXPECT_FLOAT_EQ(list->GetLineHeight(), 10);
    ASSERT_EQ(list->GetLineCount(), 3u);
    EXPECT_EQ(list->GetLineText(1), u"Line1");
    // An index outside the lines, on either side, gives an empty text instead of failing.
    EXPECT_EQ(list->GetLineText(3), u"");
    EXPECT_EQ(list->GetLineText(-1), u"");
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(LineColor(*list, 0), kSelected);
    EXPECT_EQ(LineColor(*list, 1), kNormal);
    EXPECT_EQ(list->GetSize(), (gui::WidgetSize{64, 50})) << "5 lines high; widest line 40 plus the bar";
    EXPECT_FLOAT_EQ(list->GetLine(2)->GetLocalPosition().y, 20);
    ASSERT_NE(list->GetScrollBar(), nullptr);
    EXPECT_NE(list->GetScrollBar()->GetFlags() & gui::widget_flags::Hidden, 0u) << "three lines fit";
    EXPECT_FLOAT_EQ(list->GetBackground()->GetSize().width, 64);
    EXPECT_TRUE(m_Window->raised.empty()) << "events while loading reach nobody";
}

TEST_F(List, SelectedAttributeOutOfRangeSelectsNothing)
{
    const std::pair<const char*, int> cases[] = {
        {"selected=\"2\"", 2}, {"selected=\"5\"", -1}, {"selected=\"-1\"", -1}, {"selected=\"\"", 0}};
    for (const auto& [attribute, want] : cases)
        EXPECT_EQ(Load(attribute, 3)->GetSelectedIndex(), want) << attribute;
}

TEST_F(List, ClicksSelectLinesAndHoverWinsOverSelection)
{
    CListWidget* list = Load("", 3);
    Click(105, 50 + 15);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(m_Window->Names(), std::vector<std::string>{"line_selected"});
    EXPECT_EQ(m_Window->raised[0].sender, list);
    EXPECT_EQ(Playing("snd_press"), 1);

    Click(105, 50 + 15);
    EXPECT_EQ(m_Window->Names().size(), 2u) << "a click on the selected line sends again";

    // 45 down is still inside the list, which is 50 high, but where a fifth line would be; there
    // are three.
    Click(105, 50 + 45);
    EXPECT_EQ(list->GetSelectedIndex(), 1) << "below the last line nothing changes";
    EXPECT_EQ(m_Window->Names().size(), 2u);

    Move(105, 50 + 15);
    EXPECT_EQ(list->GetHoveredIndex(), 1);
    EXPECT_EQ(LineColor(*list, 1), kOver);
    Move(105, 50 + 5);
    EXPECT_EQ(LineColor(*list, 0), kOver);
    EXPECT_EQ(LineColor(*list, 1), kSelected);
    Move(400, 400);
    EXPECT_EQ(list->GetHoveredIndex(), -1) << "the mask pass clears the hover off the list";
    EXPECT_EQ(LineColor(*list, 0), kNormal);
    EXPECT_EQ(LineColor(*list, 1), kSelected);
}

// Five lines of 10 exactly fill the 50 high list and already bring the bar; with four it is hidden
// and disabled. The maximum is the number of lines and the page the number in view. The background
// gives up the bar's 24 while it shows.
TEST_F(List, ScrollBarShowsOnlyWhenLinesOverflow)
{
    CListWidget* list = Load("", 0);
    // Fetched once and used for each case: the list keeps the same bar through Clear and through
    // hiding. The counts go down, from 6 to 4, so the last case also checks that hiding undoes
    // what showing did.
    gui::CScrollWidget* bar = list->GetScrollBar();
    struct Case
    {
        int lines;
        bool shown;
        float maximum, page;
    } const cases[] = {{6, true, 6, 5}, {5, true, 5, 5}, {4, false, 0, 0}};
    for (const Case& c : cases)
    {
        list->Clear();
        for (int i = 0; i < c.lines; ++i)
            list->AddLine(u"Row");
        EXPECT_EQ((bar->GetFlags() & gui::widget_flags::Hidden) == 0, c.shown) << c.lines;
        EXPECT_EQ((bar->GetFlags() & gui::widget_flags::Disabled) == 0, c.shown) << c.lines;
        if (c.shown)
        {
            EXPECT_FLOAT_EQ(bar->GetMaxValue(), c.maximum) << c.lines;
            EXPECT_FLOAT_EQ(bar->GetPageSize(), c.page) << c.lines;
            EXPECT_FLOAT_EQ(list->GetBackground()->GetSize().width, list->GetSize().width - 24);
        }
        else
        {
            EXPECT_FLOAT_EQ(list->GetBackground()->GetSize().width, list->GetSize().width);
        }
    }
}

TEST_F(List, ScrollValueShiftsLinesAndTheWheelMovesOneLine)
{
    CListWidget* list = Load("", 8);
    gui::CScrollWidget* bar = list->GetScrollBar();
    EXPECT_FLOAT_EQ(bar->GetWheelFactor(), 1) << "the list overrides the template's wheel factor";
    // Drops whatever was raised so far, so that the count below is of the bar's change alone.
    m_Window->raised.clear();
    bar->SetValue(2);
    EXPECT_FLOAT_EQ(list->GetLine(0)->GetLocalPosition().y, -20);
    EXPECT_FLOAT_EQ(list->GetLine(3)->GetLocalPosition().y, 10);
    ASSERT_EQ(m_Window->raised.size(), 1u) << "the owner sees the bar's change too";
    EXPECT_EQ(m_Window->raised[0].sender, bar);

    // The mouse is 20, 20 into the list, over its lines and not over the bar. A negative notch
    // scrolls down: -1 takes the value from 2 to 3, and then +2 takes it back to 1, an offset of
    // 10.
    Wheel(120, 70, -1);
    EXPECT_FLOAT_EQ(bar->GetValue(), 3);
    Wheel(120, 70, 2);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1);
    EXPECT_FLOAT_EQ(list->GetScrollOffset(), 10);
}

TEST_F(List, LinesAddedOneByOneStandWhereAFullLayoutPutsThem)
{
    // Each AddLine lays out only the new line; the lines already there must still be exactly where
    // laying out every line again puts them, across the bar appearing, a scroll and a clear.
    CListWidget* grown = Load("list_height=\"3\"", 0);
    CListWidget* reference = Load("list_height=\"3\"", 0);
    const auto add = [&](int from, int to)
    {
        for (int i = from; i < to; ++i)
        {
            const WString text = u"Line" + WString(1, char16_t(u'0' + i % 10));
            grown->AddLine(text);
            reference->AddLine(text);
        }
    };
    // Lays out just the reference anew; the grown list has to match as it stands, or the
    // comparison would prove nothing. A difference in line count returns from this lambda before
    // the loop, which would otherwise index past the shorter list, but the test itself goes on.
    const auto expectSame = [&](const char* when)
    {
        // A width change and back lays every line of the reference out again.
        const gui::WidgetSize size = reference->GetSize();
        reference->SetSize(size.width + 1, size.height);
        reference->SetSize(size.width, size.height);
        ASSERT_EQ(grown->GetLineCount(), reference->GetLineCount()) << when;
        for (std::size_t i = 0; i < grown->GetLineCount(); ++i)
        {
            const gui::CLabelWidget& a = *grown->GetLine(i);
            const gui::CLabelWidget& b = *reference->GetLine(i);
            EXPECT_EQ(a.GetLocalPosition().x, b.GetLocalPosition().x) << when << " line " << i;
            EXPECT_EQ(a.GetLocalPosition().y, b.GetLocalPosition().y) << when << " line " << i;
            EXPECT_EQ(a.GetSize(), b.GetSize()) << when << " line " << i;
            EXPECT_EQ(a.GetInsets().left, b.GetInsets().left) << when << " line " << i;
            EXPECT_EQ(a.GetInsets().top, b.GetInsets().top) << when << " line " << i;
        }
    };
    add(0, 2);
    expectSame("two lines, no bar");
    add(2, 9);
    expectSame("the bar came with the fourth line");
    grown->GetScrollBar()->SetValue(2);
    reference->GetScrollBar()->SetValue(2);
    add(9, 14);
    expectSame("lines added while scrolled");
    EXPECT_FLOAT_EQ(grown->GetLine(13)->GetLocalPosition().y, 13 * 10 - 20);
    // The clear happens while both are scrolled by two lines, so an offset left over in one of
    // them would show in the lines added next.
    grown->Clear();
    reference->Clear();
    add(0, 5);
    expectSame("after a clear");
}

TEST_F(List, EveryLineShowsItsStatesColourThroughEveryChange)
{
    // Only the lines whose state changes are coloured again: after each step every line must still
    // show the colour its state gives (hovered over selected over normal).
    CListWidget* list = Load("list_height=\"3\"", 4);
    // The wanted colour is worked out from the list's own hovered and selected index, so this
    // checks that colours and indices agree, not which line the mouse has reached. Hover is asked
    // first because it wins when one line is both.
    const auto expectColours = [&](const char* when)
    {
        for (std::size_t i = 0; i < list->GetLineCount(); ++i)
        {
            const auto index = std::int32_t(i);
            const Color16 want = index == list->GetHoveredIndex()    ? kOver
                                 : index == list->GetSelectedIndex() ? kSelected
                                                                     : kNormal;
            EXPECT_EQ(LineColor(*list, i), want) << when << ", line " << i;
        }
    };
    // The steps share one list and run in this order, each starting from the state the last one
    // left, so a colour forgotten in one step also shows up in later ones. Moving or inserting a
    // step changes what the following ones check: index 5, for example, exists just because two
    // lines were added to the first four.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"loaded", [] {}},
        {"hovering line 2", [&] { Move(105, 50 + 25); }},
        {"clicking line 1", [&] { Click(105, 50 + 15); }},
        {"lines added while hovering", [&] { list->AddLine(u"Four"), list->AddLine(u"Five"); }},
        {"selecting a line added later", [&] { list->SetSelectedIndex(5, false); }},
        {"hovering the selected line", [&] { Move(105, 50 + 5); }},
        {"clearing the selection", [&] { list->SetSelectedIndex(-1, true); }},
        {"leaving the list", [&] { Move(400, 400); }},
        {"cleared and filled again", [&] { list->Clear(), list->AddLine(u"A"), list->AddLine(u"B"); }},
        {"selecting after the clear", [&] { list->SetSelectedIndex(1, false); }},
        {"hovering after the clear", [&] { Move(105, 50 + 5); }},
    };
    for (const auto& [when, step] : steps)
    {
        step();
        expectColours(when);
    }
}

TEST_F(List, LinesReturnToTheTopWhenTheBarHides)
{
    CListWidget* list = Load("", 6);
    list->GetScrollBar()->SetValue(1);
    ASSERT_FLOAT_EQ(list->GetLine(0)->GetLocalPosition().y, -10);
    list->SetSize(list->GetSize().width, 100); // ten lines fit now
    EXPECT_NE(list->GetScrollBar()->GetFlags() & gui::widget_flags::Hidden, 0u);
    EXPECT_FLOAT_EQ(list->GetScrollOffset(), 0);
    EXPECT_FLOAT_EQ(list->GetLine(0)->GetLocalPosition().y, 0);
    // Read and compared instead of assumed, because the point is just that the wheel leaves it as
    // it is.
    const float value = list->GetScrollBar()->GetValue();
    Wheel(120, 70, -1);
    EXPECT_FLOAT_EQ(list->GetScrollBar()->GetValue(), value) << "a hidden bar scrolls nothing";
}

// The template's insets of 5 above and below add to five lines of 10, hence the height of 60, and
// the text area starts 5 down.
TEST_F(List, InsetBandsHideScrolledLinesFromClicks)
{
    CListWidget* list = Load("", 8, "inset");
    ASSERT_FLOAT_EQ(list->GetSize().height, 60);
    list->GetScrollBar()->SetValue(1); // line 0 now lies at -5..5, above the text area
    m_Window->raised.clear();
    Click(105, 50 + 2);
    EXPECT_TRUE(m_Window->raised.empty()) << "the top inset band shows no line";
    Click(105, 50 + 8);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
}

TEST_F(List, ClearDropsLinesAndSelection)
{
    CListWidget* list = Load("", 3);
    Move(105, 55);
    list->Clear();
    EXPECT_EQ(list->GetLineCount(), 0u);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(list->GetHoveredIndex(), -1);
    list->AddLine(u"New");
    EXPECT_EQ(LineColor(*list, 0), kNormal) << "a new line takes the template's colour at once";
    list->SetSelectedIndex(0, false);
    EXPECT_EQ(LineColor(*list, 0), kSelected);
    // Out of range here, with one line in the list, and so ignored: the old selection stays. That
    // differs from the attribute read while loading, where such a number selects nothing.
    list->SetSelectedIndex(7, true);
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    for (const RaisedEvent& event : m_Window->raised)
        EXPECT_NE(event.name, "line_selected") << "only the bar's value reset is reported";
}

// The three strings in the description are dropped, since a line cannot be measured without a
// font. The template names no scroll template either. With no lines to give a size, the list takes
// that of its background, and a click inside it raises nothing.
TEST_F(List, WithoutAFontTheListHoldsNoLines)
{
    CListWidget* list = Load("", 3, "nofont");
    EXPECT_EQ(list->GetFont(), nullptr);
    EXPECT_EQ(list->GetLineCount(), 0u);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(list->GetScrollBar(), nullptr);
    EXPECT_EQ(list->GetSize(), (gui::WidgetSize{30, 30})) << "the background's size";
    Click(110, 60);
    EXPECT_TRUE(m_Window->raised.empty());
}

TEST(ListFactory, ListKindIsRegistered)
{
    gui::RegisterWidgetTypes();
    // The reference takes over the new widget, so it is released at the end of the test. A null
    // from the factory fails the check as well, since a cast of null gives null.
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("list_widget")));
    EXPECT_NE(dynamic_cast<CListWidget*>(made.Get()), nullptr);
}

class ListDraw : public ControlDrawFixture
{
};

TEST_F(ListDraw, SelectedLineIsFilledOverTheBackground)
{
    GuiXml xml("<list_widget list_template=\"drawn\" list_height=\"3\">" + Strings(2) + "</list_widget>",
               std::string(kTemplates) +
                   "<list_template id=\"drawn\" font=\"block\" background=\"tile30\" "
                   "color_selection=\"#255 255 255 0\" color_text_selected=\"#255 0 255 0\"/>");
    RefPtr<CListWidget> list = new CListWidget();
    list->Load(xml.Element(), xml.Templates());
    Add(list, 0, 0);
    list->SetSize(60, 30);
    Frame();
    // The text is 40 wide in a list of 60, and x 58 is clear of it. This template has no bar, so
    // the fill reaches the right edge.
    EXPECT_EQ(At(58, 5), kYellow) << "the selected line's rectangle, right of its text";
    EXPECT_EQ(At(58, 15), kMagenta) << "the background under the second line";
    // The template sets no justification, so the whole band of the first line is searched for the
    // text colour instead of one fixed pixel.
    bool textInSelectedColour = false;
    for (int x = 0; x < 60 && !textInSelectedColour; ++x)
        for (int y = 0; y < 10; ++y)
            textInSelectedColour = textInSelectedColour || At(x, y) == kGreen;
    EXPECT_TRUE(textInSelectedColour);
}
// Filled as the game's dialogs fill a list: cleared, the lines added one by one and the selection
// set between them. Every line is drawn in its state's colour from the template, also the lines
// added after the selection.
TEST_F(ListDraw, LinesAddedOneByOneAreDrawnInTheTemplatesColours)
{
    GuiXml xml(
        "<list_widget list_template=\"drawn\" list_height=\"3\"/>",
        std::string(kTemplates) +
            "<list_template id=\"drawn\" font=\"block\" background=\"tile30\" justification=\"left top\" "
            "scroll_template=\"s\" "
            "color_text_normal=\"#255 255 0 0\" color_text_selected=\"#255 0 255 0\" "
            "color_selection=\"#255 255 255 0\"/>");
    RefPtr<CListWidget> list = new CListWidget();
    list->Load(xml.Element(), xml.Templates());
    Add(list, 0, 0);
    list->SetSize(60, 30);
    list->Clear();
    list->AddLine(u"AB");
    // Set while the list holds a single line, so the two that follow are added with a selection
    // already in place and must not take over its colour.
    list->SetSelectedIndex(0, false);
    list->AddLine(u"CD");
    list->AddLine(u"EF");
    Frame();
    // The colours found in each line's band left of x 30: its two letters, clear of the bar.
    auto coloursOfLine = [&](int line)
    {
        std::set<std::uint32_t> found;
        for (int y = line * 10; y < line * 10 + 10; ++y)
            for (int x = 0; x < 30; ++x)
                found.insert(At(x, y));
        return found;
    };
    const std::set<std::uint32_t> selected = coloursOfLine(0);
    EXPECT_TRUE(selected.count(kGreen)) << "the selected text";
    EXPECT_TRUE(selected.count(kYellow)) << "over the selection fill";
    for (int line : {1, 2})
    {
        SCOPED_TRACE(line);
        const std::set<std::uint32_t> normal = coloursOfLine(line);
        EXPECT_TRUE(normal.count(kRed)) << "the normal text colour";
        // White is what a glyph shows when no colour is applied to it, so finding it would mean a
        // line was added without its state's colour.
        EXPECT_FALSE(normal.count(0xFFFFFFFFu)) << "no white text";
        EXPECT_FALSE(normal.count(kGreen));
    }
}
} // namespace
} // namespace hx::test

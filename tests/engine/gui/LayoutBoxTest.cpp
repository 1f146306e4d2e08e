/*
 * Builds small windows from XML descriptions, lays them out and compares the place and size of
 * each named widget with values worked out by hand. The fixture keeps one description and one
 * window; a new build replaces both, and rectangles are read back by id. Reading does not lay
 * anything out, so a test first calls SetSize, DoLayout or Measure. Positions are relative to the
 * parent widget; a vbox or hbox is a box without a widget of its own, so its children are placed
 * in the window's coordinates.
 */
#include "engine/gui/LayoutBox.h"

#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace hx::gui
{
namespace
{
// Compared exactly, without a tolerance, which works because the expected values are whole numbers
// that a float holds exactly.
struct Rect
{
    float x, y, w, h;
    friend bool operator==(const Rect&, const Rect&) = default;
};
// GoogleTest prints a failed comparison through this operator and finds it by the argument's type,
// so it has to stay in the namespace of Rect.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "{" << r.x << "," << r.y << "," << r.w << "," << r.h << "}";
}

// One window built from a description whose content is the given elements.
class LayoutBoxTest : public testing::Test
{
protected:
    // The probe kind must be registered before Load, which creates the widgets from the element
    // names. May be called repeatedly within one test.
    void Build(const std::string& content)
    {
        test::RegisterProbeKind();
        m_Gui = std::make_unique<test::GuiDescription>("<GUITemplates/>", "<GUI><window id=\"w\">" + content +
                                                                              "</window></GUI>");
        m_Window = new test::CTestBaseWindow;
        m_Window->Load(m_Gui->Window("w"), m_Gui->Templates());
    }
    // A missing id fails the test but does not stop it, and null is returned. RectOf checks for
    // that and yields a zero rectangle; a caller that uses the result directly needs an id that
    // exists.
    RefPtr<CWidget> Get(const char* id) const
    {
        RefPtr<CWidget> widget = m_Window->FindChild(id, true);
        EXPECT_TRUE(widget) << id;
        return widget;
    }
    Rect RectOf(const char* id) const
    {
        RefPtr<CWidget> widget = Get(id);
        if (!widget)
            return {};
        const FloatPoint p = widget->GetLocalPosition();
        const WidgetSize s = widget->GetSize();
        return {p.x, p.y, s.width, s.height};
    }

    // Declared before the window, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<test::GuiDescription> m_Gui;
    RefPtr<test::CTestBaseWindow> m_Window;
};

// Takes 10 off the width and 20 off the height, and puts the first child at 5, 10.
const char* kInsets =
    "<named_object name=\"insets\"><insets left=\"5\" right=\"5\" top=\"10\" bottom=\"10\"/>"
    "</named_object>";

TEST_F(LayoutBoxTest, FlexibleChildrenShareTheRoomLeftByFixedOnes)
{
    Build(std::string("<probe_widget id=\"box\" orient=\"vertical\" width=\"120\" height=\"200\">") +
          kInsets +
          "<probe_widget id=\"a\" height=\"50\"/><probe_widget id=\"b\" height=\"30\"/>"
          "<probe_widget id=\"c\" flex=\"1\"/></probe_widget>"
          "<probe_widget id=\"row\" width=\"400\" height=\"10\">"
          "<probe_widget id=\"one\" flex=\"1\"/><probe_widget id=\"three\" flex=\"3\"/></probe_widget>");
    // Inside the insets 110 x 180 remain. The fixed children use 50 + 30, so the flexible one gets
    // 180 - 80 = 100; across the axis each is stretched to 110.
    Get("box")->SetSize(120, 200);
    EXPECT_EQ(RectOf("a"), (Rect{5, 10, 110, 50}));
    EXPECT_EQ(RectOf("b"), (Rect{5, 60, 110, 30}));
    EXPECT_EQ(RectOf("c"), (Rect{5, 90, 110, 100}));
    EXPECT_EQ(Get("box")->GetInsets().top, 10.0f) << "the widget takes the box's insets";

    Get("row")->SetSize(400, 10);
    EXPECT_EQ(RectOf("one"), (Rect{0, 0, 100, 10}));
    EXPECT_EQ(RectOf("three"), (Rect{100, 0, 300, 10}));
}

TEST_F(LayoutBoxTest, MeasureGivesEveryFlexibleChildAtLeastItsSizeAtItsShare)
{
    Build(std::string("<probe_widget id=\"row\">") + kInsets +
          "<probe_widget id=\"thin\" flex=\"1\" width=\"30\" height=\"4\"/>"
          "<probe_widget id=\"wide\" flex=\"2\" width=\"50\" height=\"7\"/></probe_widget>");
    // One flex unit must satisfy the neediest child: 30 / 1 for thin, 50 / 2 = 25 for wide, so it
    // is 30. Three units give 90, and wide grows from 50 to 60. The height is the larger one, 7,
    // plus insets of 20.
    const std::shared_ptr<CBaseWidget::CLayoutBox> box = Get("row")->GetLayoutBox();
    const WidgetSize preferred = box->ComputePreferredSize();
    Get("row")->DoLayout();
    EXPECT_EQ(Get("row")->GetSize(), (WidgetSize{100, 27})) << "90 for the children plus the insets";
    EXPECT_EQ(preferred, Get("row")->GetSize()) << "the preferred size is what measuring gives";
    EXPECT_EQ(RectOf("thin"), (Rect{5, 10, 30, 7}));
    EXPECT_EQ(RectOf("wide"), (Rect{35, 10, 60, 7}));
}

TEST_F(LayoutBoxTest, PackAndAlignPlaceChildrenOnBothAxes)
{
    struct Case
    {
        const char* keys;
        Rect first;
        Rect second;
    };
    // The children fill 100 of 300, which leaves 200 free: "center" puts half of it in front,
    // "end" all of it, and an unknown word packs at the start.
    const Case cases[] = {
        {"pack=\"center\"", {0, 100, 100, 40}, {0, 140, 100, 60}},
        {"pack=\"end\"", {0, 200, 100, 40}, {0, 240, 100, 60}},
        {"pack=\"sideways\"", {0, 0, 100, 40}, {0, 40, 100, 60}},
    };
    for (const Case& c : cases)
    {
        Build(std::string("<probe_widget id=\"col\" orient=\"vertical\" width=\"100\" height=\"300\" ") +
              c.keys +
              "><probe_widget id=\"p\" height=\"40\"/><probe_widget id=\"q\" height=\"60\"/></probe_widget>");
        Get("col")->SetSize(100, 300);
        EXPECT_EQ(RectOf("p"), c.first) << c.keys;
        EXPECT_EQ(RectOf("q"), c.second) << c.keys;
    }

    Build(std::string("<vbox width=\"100\" height=\"50\">") + kInsets +
          "<probe_widget id=\"end\" align=\"end\" width=\"20\" height=\"5\"/>"
          "<probe_widget id=\"start\" align=\"start\" width=\"20\" height=\"5\"/>"
          "<probe_widget id=\"mid\" align=\"center\" width=\"20\" height=\"5\"/></vbox>");
    m_Window->SetSize(100, 50);
    m_Window->DoLayout();
    // The vbox's own room: 100 wide less the insets 5 and 5.
    EXPECT_EQ(RectOf("end"), (Rect{75, 10, 20, 5}));
    EXPECT_EQ(RectOf("start"), (Rect{5, 15, 20, 5}));
    // Centred in the 90 wide room: 5 + (90 - 20) / 2 = 40.
    EXPECT_EQ(RectOf("mid"), (Rect{40, 20, 20, 5}));
}

TEST_F(LayoutBoxTest, SpacersAbsoluteChildrenAndNestedBoxes)
{
    Build("<vbox id=\"outer\"><probe_widget id=\"top\" height=\"10\" width=\"40\"/>"
          "<spacer height=\"20\"/><probe_widget id=\"below\" height=\"10\"/>"
          "<hbox orient=\"vertical\"><probe_widget id=\"stacked1\" height=\"5\"/>"
          "<probe_widget id=\"stacked2\" height=\"5\"/></hbox>"
          "<mystery_widget><probe_widget id=\"lost\"/></mystery_widget>"
          "<probe_widget id=\"free\" abs_pos=\"true\" x=\"300\" y=\"400\" width=\"500\" height=\"500\"/>"
          "<spacer flex=\"1\"/><probe_widget id=\"bottom\" height=\"10\"/></vbox>");
    // The natural height is 10 + 20 + 10 + 5 + 5 + 10 = 60; the flexible spacer adds nothing until
    // the window is given more, and at 100 it takes the 40 left over.
    m_Window->DoLayout();
    EXPECT_EQ(RectOf("top"), (Rect{0, 0, 40, 10}));
    EXPECT_EQ(RectOf("below"), (Rect{0, 30, 40, 10})) << "the spacer keeps its 20";
    EXPECT_EQ(RectOf("stacked1"), (Rect{0, 40, 40, 5})) << "orient turned the hbox vertical";
    EXPECT_EQ(RectOf("stacked2"), (Rect{0, 45, 40, 5}));
    EXPECT_EQ(RectOf("free"), (Rect{300, 400, 500, 500})) << "absolute: not placed, not counted";
    EXPECT_EQ(m_Window->GetSize(), (WidgetSize{40, 60}));
    EXPECT_EQ(m_Window->FindChild("lost", true).Get(), nullptr) << "unknown elements and their contents";
    EXPECT_EQ(m_Window->GetChildren().size(), 6u) << "widgets inside boxes are children of the window";

    m_Window->SetSize(40, 100);
    EXPECT_EQ(RectOf("bottom"), (Rect{0, 90, 40, 10})) << "the flexible spacer takes the free room";
}

TEST_F(LayoutBoxTest, APreferredSizeCountsFixedSpacersAsMeasuringDoes)
{
    Build("<hbox><spacer width=\"20\" height=\"3\"/><probe_widget id=\"cell\" width=\"30\" height=\"5\"/>"
          "<spacer flex=\"1\"/></hbox>");
    const auto& hbox = m_Window->GetLayoutBox()->GetChildren().at(0);
    const WidgetSize preferred = hbox->ComputePreferredSize();
    EXPECT_EQ(preferred, (WidgetSize{50, 5}));
    hbox->Measure();
    EXPECT_EQ(hbox->GetSize(), preferred);
}

TEST_F(LayoutBoxTest, WidthIsAMinimumAndTheNaturalSizeWins)
{
    Build("<probe_widget id=\"label\" width=\"10\" height=\"4\" content_width=\"64\" content_height=\"2\"/>");
    m_Window->DoLayout();
    // Each axis takes the larger of the declared and the content size: max(10, 64) by max(4, 2).
    EXPECT_EQ(Get("label")->GetSize(), (WidgetSize{64, 4}));
    Get("label")->GetLayoutBox()->SetSize(1, 1);
    EXPECT_EQ(Get("label")->GetSize(), (WidgetSize{10, 4})) << "the box never goes below its minimum";
}

TEST_F(LayoutBoxTest, APurgedWidgetLeavesTheBoxTree)
{
    Build("<vbox><probe_widget id=\"gone\" height=\"10\"/><probe_widget id=\"kept\" height=\"10\"/></vbox>");
    m_Window->DoLayout();
    // This reference keeps the removed widget alive through Update, so the tree is checked before
    // the widget goes. The following DoLayout then runs without it, and the kept one moves up from
    // y 10 to 0.
    RefPtr<CWidget> gone = Get("gone");
    m_Window->RemoveChild(gone.Get());
    m_Window->Update();
    const auto& vbox = m_Window->GetLayoutBox()->GetChildren().at(0);
    ASSERT_EQ(vbox->GetChildren().size(), 1u);
    EXPECT_EQ(vbox->GetChildren()[0]->GetWidget(), Get("kept").Get());
    gone.Reset(); // destroyed: the tree must not reach it
    m_Window->DoLayout();
    EXPECT_EQ(RectOf("kept"), (Rect{0, 0, 0, 10}));
}
} // namespace
} // namespace hx::gui

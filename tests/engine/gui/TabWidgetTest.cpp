// The tab widget: tab buttons placed along the strip with their overlap, layers that put earlier
// tabs over later ones and the selected one over all, panels shown one at a time and all of one
// size, and the events of a switch.

#include "engine/gui/TabWidget.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ImageWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
using gui::CTabWidget;

// Tab buttons are 12 x 8 (one frame of the strip); the background is 30 x 30.
const char* const kTemplates = "<button_template id=\"tabbtn\" image=\"strip4\"/>"
                               "<tab_template id=\"top\" button_template=\"tabbtn\" back_image=\"tile30\" "
                               "tab_offset_left=\"10\" tab_space=\"4\" "
                               "tab_offset_right=\"5\"><named_object name=\"tab_insets\"><tab_insets "
                               "left=\"3\" top=\"2\"/></named_object>"
                               "</tab_template>"
                               "<tab_template id=\"side\" button_template=\"tabbtn\" back_image=\"tile30\" "
                               "alignment_left=\"true\" tab_space=\"2\"/>";

// Builds the tabs element with the given number of tabs. They are captioned T0, T1 and so on, and
// each holds one box24 image with an id of its own. A count of 0 gives an element without tabs.
std::string Tabs(int count)
{
    std::string out = "<tabs>";
    for (int i = 0; i < count; ++i)
        out += "<tab caption=\"T" + std::to_string(i) + "\"><image_widget id=\"content" + std::to_string(i) +
               "\" image=\"box24\"/></tab>";
    return out + "</tabs>";
}

class Tabs3 : public ControlFixture
{
protected:
    // Loads a tab widget from one of the templates above and adds it at (100, 50), the origin of
    // the click positions in the tests. Extra attributes go on the widget's own node, which is how
    // a test sets the selected tab. Calling it again replaces the stored description.
    CTabWidget* Load(const char* tmpl, int count, const std::string& attributes = "")
    {
        m_Xml = std::make_unique<GuiXml>("<tab_widget id=\"tabs\" tab_template=\"" + std::string(tmpl) +
                                             "\" " + attributes + ">" + Tabs(count) + "</tab_widget>",
                                         kTemplates);
        RefPtr<CTabWidget> tabs = new CTabWidget();
        tabs->Load(m_Xml->Element(), m_Xml->Templates());
        return Add(tabs, 100, 50);
    }
    // A panel counts as shown when it is neither hidden nor disabled. Having either flag set is
    // enough to make this false.
    static bool Shown(const gui::CWidget& panel)
    {
        return (panel.GetFlags() & (gui::widget_flags::Hidden | gui::widget_flags::Disabled)) == 0;
    }

    std::unique_ptr<GuiXml> m_Xml;
};

TEST_F(Tabs3, ButtonsOverlapAlongTheTopWithDescendingLayers)
{
    CTabWidget* tabs = Load("top", 3);
    ASSERT_EQ(tabs->GetTabCount(), 3u);
    // Buttons start at the left offset of 10 and advance by their width less the overlap, 12 - 4 =
    // 8.
    const float xs[] = {10, 18, 26};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(tabs->GetTab(i).button->GetLocalPosition().x, xs[i]) << i;
        // The panels begin below the strip, whose height is the 8 of a button.
        EXPECT_FLOAT_EQ(tabs->GetTab(i).panel->GetLocalPosition().y, 8) << i;
        EXPECT_FLOAT_EQ(tabs->GetTab(i).panel->GetInsets().left, 3) << i;
        EXPECT_EQ(tabs->GetTab(i).panel->GetLayer(), 2);
    }
    EXPECT_EQ(tabs->GetSelectedTab(), 0) << "the first tab by default";
    // With three tabs, an unselected button i has layer 5 - i, which gives 4 and 3 here. The
    // selected one gets -1 instead, and its 5 returns once another tab is chosen.
    EXPECT_EQ(tabs->GetTab(0).button->GetLayer(), -1);
    EXPECT_EQ(tabs->GetTab(1).button->GetLayer(), 4);
    EXPECT_EQ(tabs->GetTab(2).button->GetLayer(), 3);
    // The selected tab's button is disabled, so it shows the strip's disabled frame and takes no
    // further clicks.
    EXPECT_EQ(tabs->GetTab(0).button->GetState(), gui::CButtonWidget::DisabledState);
    EXPECT_TRUE(Shown(*tabs->GetTab(0).panel));
    EXPECT_FALSE(Shown(*tabs->GetTab(1).panel));
    EXPECT_FALSE(Shown(*tabs->GetTab(2).panel));
    ASSERT_NE(tabs->GetBackground(), nullptr);
    EXPECT_EQ(tabs->GetBackground()->GetLayer(), 1);
    EXPECT_EQ(tabs->GetId().Length(), 4u);
}

TEST_F(Tabs3, PanelsShareTheLargestSize)
{
    CTabWidget* tabs = Load("top", 3);
    const gui::WidgetSize first = tabs->GetTab(0).panel->GetSize();
    // The last button starts at 26 and is 12 wide. With the right offset of 5 the strip needs 43,
    // more than the 30 of the background or the 24 of the content plus its left inset of 3.
    EXPECT_GE(first.width, 26 + 12 + 5) << "the strip plus the right offset";
    EXPECT_GE(first.height, 30) << "the background";
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(tabs->GetTab(i).panel->GetSize(), first) << i;
    // The widget is one panel plus the strip of 8 above it. The background starts below the strip
    // as well.
    EXPECT_EQ(tabs->GetSize(), (gui::WidgetSize{first.width, first.height + 8}));
    EXPECT_FLOAT_EQ(tabs->GetBackground()->GetLocalPosition().y, 8);
}

TEST_F(Tabs3, PressingATabSwitchesPanelsAndReports)
{
    CTabWidget* tabs = Load("top", 3);
    Click(100 + 24, 50 + 4); // only the second button lies there
    EXPECT_EQ(tabs->GetSelectedTab(), 1);
    // The order is part of the check: the button reports its press first, then the tab widget
    // reports the switch. The second entry must therefore name the tab widget as its sender.
    EXPECT_EQ(m_Window->Names(), (std::vector<std::string>{"pressed", "panel_selected"}));
    EXPECT_EQ(m_Window->raised[1].sender, tabs);
    EXPECT_TRUE(Shown(*tabs->GetTab(1).panel));
    EXPECT_FALSE(Shown(*tabs->GetTab(0).panel));
    EXPECT_EQ(tabs->GetTab(0).button->GetLayer(), 5);
    EXPECT_EQ(tabs->GetTab(1).button->GetLayer(), -1);
    EXPECT_NE(tabs->GetTab(0).button->GetState(), gui::CButtonWidget::DisabledState);

    // Clearing the list makes the second click stand alone. It hits the same button, now disabled,
    // so neither event may appear.
    m_Window->raised.clear();
    Click(100 + 24, 50 + 4);
    EXPECT_EQ(tabs->GetSelectedTab(), 1);
    EXPECT_TRUE(m_Window->raised.empty()) << "the selected tab's button is disabled";
}

TEST_F(Tabs3, SelectedOutOfRangeSelectsNothing)
{
    // The valid indices are 0..2, so 3 and -1 lie just outside. Both leave -1 as the selection
    // with no panel shown, instead of falling back to the first tab as a missing attribute does.
    for (const char* attribute : {"selected=\"3\"", "selected=\"-1\""})
    {
        CTabWidget* tabs = Load("top", 3, attribute);
        EXPECT_EQ(tabs->GetSelectedTab(), -1) << attribute;
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_FALSE(Shown(*tabs->GetTab(i).panel)) << attribute;
    }
    EXPECT_EQ(Load("top", 3, "selected=\"2\"")->GetSelectedTab(), 2);
}

TEST_F(Tabs3, TabsOnTheLeftStackDownwards)
{
    CTabWidget* tabs = Load("side", 2);
    EXPECT_TRUE(tabs->AreTabsOnTheLeft());
    EXPECT_FLOAT_EQ(tabs->GetTab(0).button->GetLocalPosition().y, 0);
    // On the left the overlap applies to the height: 8 - 2 = 6. This template gives no offset, so
    // the first button starts at 0.
    EXPECT_FLOAT_EQ(tabs->GetTab(1).button->GetLocalPosition().y, 6);
    // Panels and background stand to the right of the button column, which is 12 wide. The same 12
    // is added to the widget's width, while its height is the panel's alone.
    EXPECT_FLOAT_EQ(tabs->GetTab(1).panel->GetLocalPosition().x, 12);
    EXPECT_FLOAT_EQ(tabs->GetBackground()->GetLocalPosition().x, 12);
    const gui::WidgetSize panel = tabs->GetTab(0).panel->GetSize();
    EXPECT_EQ(tabs->GetSize(), (gui::WidgetSize{panel.width + 12, panel.height}));
}

TEST_F(Tabs3, NoTabsMeansNothingButTheBaseKeys)
{
    GuiXml xml("<tab_widget id=\"tabs\" tab_template=\"top\" x=\"7\"><tabs/></tab_widget>", kTemplates);
    RefPtr<CTabWidget> tabs = new CTabWidget();
    tabs->Load(xml.Element(), xml.Templates());
    EXPECT_EQ(tabs->GetContentSize(), (gui::WidgetSize{0, 0}));
    // Without tabs no background is made, although the template names one. The id and position are
    // still read, so the widget remains addressable and in its place.
    EXPECT_EQ(tabs->GetBackground(), nullptr);
    EXPECT_EQ(tabs->GetSelectedTab(), -1);
    EXPECT_EQ(tabs->GetId().Length(), 4u);
    EXPECT_FLOAT_EQ(tabs->GetLocalPosition().x, 7);
}

class TabDraw : public ControlDrawFixture
{
};

// Tab buttons at x 10..22, 18..30 and 26..38 overlap by 4; the disabled frame of the strip is
// yellow and marks the selected tab.
TEST_F(TabDraw, SelectedTabIsDrawnOverItsNeighbours)
{
    GuiXml xml("<tab_widget tab_template=\"top\">" + Tabs(3) + "</tab_widget>", kTemplates);
    RefPtr<CTabWidget> tabs = new CTabWidget();
    tabs->Load(xml.Element(), xml.Templates());
    Add(tabs, 0, 0);
    m_Holder.Update();
    Frame();
    // x 20 lies in 18..22, which the first two buttons share, so its colour tells which one is on
    // top. x 24 belongs to the second button alone, and 28 lies in 26..30, shared by the second
    // and third.
    EXPECT_EQ(At(20, 4), kYellow) << "the first tab, selected, over the second";
    EXPECT_NE(At(24, 4), kYellow);
    EXPECT_NE(At(28, 4), kYellow) << "the second tab over the third";

    tabs->SelectTab(1);
    m_Holder.Update();
    Frame();
    // Both shared strips now show the selected button's yellow, which proves it covers its
    // neighbours on either side. x 12 belongs to the first button alone and must have lost the
    // colour.
    EXPECT_EQ(At(20, 4), kYellow) << "now the second tab lies over the first";
    EXPECT_EQ(At(28, 4), kYellow) << "and over the third";
    EXPECT_NE(At(12, 4), kYellow);
}

TEST(TabFactory, TabKindIsRegistered)
{
    // Makes the kind known to the factory before it is asked for by name, whatever tests ran
    // earlier.
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("tab_widget")));
    EXPECT_NE(dynamic_cast<CTabWidget*>(made.Get()), nullptr);
}
} // namespace
} // namespace hx::test

// Tool tips of windows built from templates: the label and its background from the window template,
// placement kept inside the window, the hover helper showing and hiding the tip through a real root
// holder, and the tip drawn over everything on the GL device.
#include "engine/gui/ImageWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/Window.h"
#include "tests/engine/gui/ControlWorld.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace hx::gui
{
namespace
{
// The framed template's negative insets push the background outwards past the label, by 2 at the
// left and right and by 1 at the top and bottom. Colours are written with alpha first, so "#255
// 255 0 0" is opaque red.
const char* kTemplates =
    "<GUITemplates><label_template id=\"tipfont\" font=\"block\"/>"
    "<window_template id=\"framed\" label_template=\"tipfont\" tool_tip_background=\"tile30\" "
    "label_justification=\"right bottom\" tool_tip_color=\"#255 255 0 0\" tool_tip_bkcolor=\"#255 0 0 255\">"
    "<named_object name=\"tool_tip_background_insets\"><tool_tip_background_insets left=\"-2\" right=\"-2\" "
    "top=\"-1.9\" bottom=\"-1\"/></named_object></window_template>"
    "<window_template id=\"plain\" label_template=\"tipfont\" label_justification=\"left top\"/>"
    "<window_template id=\"none\"/></GUITemplates>";

// Builds one window per template, all of the given size. In the framed one the probe covers the
// same 24 by 24 square as the icon, from 20 to 44 on both axes, and carries the tip text, so hover
// points and pixel checks must be chosen against that square.
std::string Gui(int width, int height)
{
    const std::string size =
        "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    return "<GUI><window id=\"framed\" window_template=\"framed\" moveable=\"false\" " + size +
           "><image_widget id=\"icon\" image=\"box24\" x=\"20\" y=\"20\" abs_pos=\"true\" "
           "/><probe_widget id=\"hot\" x=\"20\" y=\"20\" width=\"24\" height=\"24\" abs_pos=\"true\" "
           "tool_tip_text=\"Hi\"/></window>"
           "<window id=\"plain\" window_template=\"plain\" " +
           size + "/><window id=\"none\" window_template=\"none\" " + size + "/></GUI>";
}

// Builds windows from one shared description, 200 by 100, which is the size behind the expected
// positions in the placement and hover tests. The probe kind is registered before any window is
// loaded, because the framed window contains a probe_widget.
class WindowToolTip : public testing::Test
{
protected:
    void SetUp() override
    {
        test::SetUpControlWorld();
        test::RegisterProbeKind();
        m_Gui = std::make_unique<test::GuiDescription>(kTemplates, Gui(200, 100));
    }
    // Load comes before DoLayout, since there is nothing to lay out until the window has its
    // contents. The returned reference keeps the window alive, and the tests borrow its label and
    // background from it.
    RefPtr<test::CTestWindow> Build(const char* id, test::GuiDescription& gui)
    {
        RefPtr<test::CTestWindow> window = new test::CTestWindow;
        window->Load(gui.Window(id), gui.Templates());
        window->DoLayout();
        return window;
    }
    RefPtr<test::CTestWindow> Build(const char* id) { return Build(id, *m_Gui); }

    std::unique_ptr<test::GuiDescription> m_Gui;
};

TEST_F(WindowToolTip, TheTemplateGivesTheLabelItsFontColoursAndAlignment)
{
    RefPtr<test::CTestWindow> framed = Build("framed");
    ASSERT_NE(framed->GetToolTipLabel(), nullptr);
    ASSERT_NE(framed->GetToolTipBackground(), nullptr);
    CLabelWidget& label = *framed->GetToolTipLabel();
    // A freshly loaded tip starts hidden, and shows only once ShowToolTip clears the flag.
    EXPECT_EQ(label.GetFlags(), widget_flags::Hidden);
    EXPECT_NE(label.GetFont(), nullptr);
    EXPECT_EQ(label.GetColor(), (Color16{255, 0, 0, 255}));
    EXPECT_TRUE(label.GetJustification() & 0x80) << "right";
    EXPECT_TRUE(label.GetJustification() & 0x400) << "bottom";
    EXPECT_TRUE(framed->GetToolTipBackground()->GetSprite().GetFlags() & kSpriteTiled);
    EXPECT_EQ(framed->FindChild("icon", false)->GetParent(), framed.Get()) << "the tip is no child";
    EXPECT_EQ(framed->GetChildren().size(), 3u);

    RefPtr<test::CTestWindow> plain = Build("plain");
    ASSERT_NE(plain->GetToolTipLabel(), nullptr);
    // The plain template asks for "left top", but only the vertical half is kept: without a
    // background the label is expected to carry the centre bit 0x40 instead of left.
    EXPECT_TRUE(plain->GetToolTipLabel()->GetJustification() & 0x40) << "no background: centred";
    EXPECT_TRUE(plain->GetToolTipLabel()->GetJustification() & 0x100) << "and top-aligned";

    RefPtr<test::CTestWindow> none = Build("none");
    EXPECT_EQ(none->GetToolTipLabel(), nullptr);
    // A window without a label template has no label to show, so both calls must do nothing rather
    // than reach through the null pointer.
    none->ShowToolTip({5, 5}, u"ignored");
    none->HideToolTip();
}

// The expected x starts from the point less half the text width, then moves so that the outer box
// fits. For the framed tip at 195 that gives 187, whose box would end at 187 + 16 + 2 = 205;
// moving it back by 5 puts the label at 182. The plain tip at 3 starts at -5 and is moved to 0.
TEST_F(WindowToolTip, ThePlacedTipStaysInsideTheWindow)
{
    struct Case
    {
        const char* window;
        WidgetPoint point;
        FloatPoint expected;
    };
    // "Hi" in the block font is 16 wide; the framed tip's box reaches 2 beyond it left and right
    // and 1 above (the inset -1.9 truncates to -1).
    const Case cases[] = {
        {"framed", {100, 40}, {92, 40}},  // centred on the point, top edge at it
        {"framed", {195, 40}, {182, 40}}, // box pushed left to end at 200
        {"framed", {0, 0}, {2, 1}},       // box moved to 0, 0
        {"plain", {195, 40}, {184, 40}},  // no background: the label itself ends at 200
        {"plain", {3, -7}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        // A fresh window for each case keeps one placement from influencing the next.
        RefPtr<test::CTestWindow> window = Build(c.window);
        window->ShowToolTip(c.point, u"Hi");
        CLabelWidget& label = *window->GetToolTipLabel();
        EXPECT_EQ(label.GetFlags(), 0u);
        EXPECT_EQ(label.GetText(), u"Hi");
        EXPECT_EQ(label.GetSize().width, 16.0f);
        EXPECT_EQ(label.GetLocalPosition().x, c.expected.x) << c.window << " " << c.point.x;
        EXPECT_EQ(label.GetLocalPosition().y, c.expected.y) << c.window << " " << c.point.x;
        window->HideToolTip();
        EXPECT_EQ(label.GetFlags(), widget_flags::Hidden);
    }

    RefPtr<test::CTestWindow> framed = Build("framed");
    framed->ShowToolTip({100, 40}, u"Hi");
    // The background is measured only after Update, which fits it to the label. With the label at
    // 92, 40 the box begins at 92 - 2 = 90 and 40 - 1 = 39, and is 16 + 2 + 2 = 20 wide.
    framed->Update();
    CImageWidget& background = *framed->GetToolTipBackground();
    EXPECT_EQ(background.GetLocalPosition().x, 90.0f);
    EXPECT_EQ(background.GetLocalPosition().y, 39.0f);
    EXPECT_EQ(background.GetSize().width, 20.0f);
    EXPECT_EQ(background.GetSize().height, framed->GetToolTipLabel()->GetSize().height + 2.0f);
}

TEST_F(WindowToolTip, HoveringAControlShowsItsTipThroughTheRootHolder)
{
    CGuiManager holder;
    holder.SetViewRect({0, 0, 200, 100}, 1, 1);
    RefPtr<test::CTestWindow> window = Build("framed");
    holder.SetPendingRoot(window.Get());
    // The root is set as pending, so an Update has to run before pointer moves are sent to the
    // window.
    holder.Update();
    CLabelWidget& label = *window->GetToolTipLabel();

    holder.OnMouseMove({30, 25}, 0);
    // The tip needs both time and an Update after the move. The label then lands at 30 - 8 = 22
    // and 25 + 30 = 55, where its box fits without being shifted.
    test::AdvanceClock(501);
    holder.Update();
    EXPECT_EQ(label.GetFlags(), 0u);
    EXPECT_EQ(label.GetText(), u"Hi");
    EXPECT_EQ(label.GetLocalPosition().x, 22.0f) << "centred on the pointer";
    EXPECT_EQ(label.GetLocalPosition().y, 55.0f) << "30 below it";

    // No Update follows this move: hiding has to happen within the mouse handling itself.
    holder.OnMouseMove({5, 5}, 0);
    EXPECT_EQ(label.GetFlags(), widget_flags::Hidden) << "leaving the control hides it";

    // With a dialog open the owner is not the active window: no tip.
    holder.OnMouseMove({30, 25}, 0);
    window->ShowModal(new test::CTestWindow);
    // Longer than the 501 that was enough above, so a tip that stays hidden is due to the dialog
    // and not to a short wait.
    test::AdvanceClock(600);
    holder.Update();
    EXPECT_EQ(label.GetFlags(), widget_flags::Hidden);
    holder.ReleaseWindows();
}

class WindowToolTipDraw : public test::ControlDrawFixture
{
};

TEST_F(WindowToolTipDraw, TheTipDrawsOverTheControls)
{
    // The drawing fixture does not derive from WindowToolTip, so the probe kind has to be
    // registered again here before the GUI text is loaded.
    test::RegisterProbeKind();
    test::GuiDescription gui(kTemplates, Gui(64, 48));
    RefPtr<test::CTestWindow> window = new test::CTestWindow;
    window->Load(gui.Window("framed"), gui.Templates());
    window->DoLayout();
    m_Holder.SetPendingRoot(window.Get());
    m_Holder.Update();
    // The first frame, without a tip, proves that the sampled pixel belongs to the control before
    // the tip covers it.
    Frame();
    EXPECT_EQ(At(26, 30), test::kBlue) << "the control";

    window->ShowToolTip({36, 28}, u"Hi");
    m_Holder.Update(); // fits the background to the label
    Frame();
    EXPECT_EQ(At(26, 30), test::kMagenta) << "the tip's background over the control";
    EXPECT_NE(At(30, 30), test::kMagenta) << "the label over its background";
    // The label starts at 36 - 8 = 28 and its background at 26, so column 25 is the last one
    // outside the tip and must still show the control.
    EXPECT_EQ(At(25, 30), test::kBlue);
}
} // namespace
} // namespace hx::gui

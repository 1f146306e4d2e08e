// Controls where players meet them: inside windows built from a GUI description, as the root of a
// real root holder or in a dialog shown over it, fed the main window's own mouse messages. The
// window's modal routing, its tool tips and the two passes of every pointer event all take part.

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/ComboBoxWidget.h"
#include "engine/gui/ImageBoxWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/gui/Window.h"
#include "engine/platform/window/Message.h"
#include "tests/engine/gui/ControlWorld.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <algorithm>

namespace hx::test
{
namespace
{
namespace msg = platform::msg;
using gui::CButtonWidget;
using gui::CComboBoxWidget;

// Block font lines are 10 high and 8 per letter; the drop-down button is 12 x 8; the scroll bar
// is 24 wide.
const char* const kTemplates =
    "<GUITemplates>"
    "<label_template id=\"tipfont\" font=\"block\"/>"
    "<window_template id=\"w\" background=\"tile30\" label_template=\"tipfont\"/>"
    "<button_template id=\"drop\" image=\"strip4\"/>"
    "<button_template id=\"b\" image=\"strip4\" sound_on_over=\"snd_over\"/>"
    "<label_template id=\"field\" font=\"block\"/>"
    "<scroll_template id=\"s\" thumb_image=\"strip4\" back_image=\"box24\" top_image=\"strip4\" "
    "bottom_image=\"strip4\"/>"
    "<list_template id=\"items\" font=\"block\" background=\"tile30\" scroll_template=\"s\"/>"
    "<combobox_template id=\"c\" button_template=\"drop\" label_template=\"field\" list_template=\"items\" "
    "back_image=\"tile30\"/>"
    "<imagebox_template id=\"ib\"/>"
    "</GUITemplates>";

std::string Lines(int count)
{
    std::string out = "<strings>";
    for (int i = 0; i < count; ++i)
        out += "<string text=\"Line" + std::to_string(i) + "\"/>";
    return out + "</strings>";
}

// "upper" at (100, 50) is in front (layer 9), so its open list (y 58..98, x 100..164 with the bar,
// four of its twelve lines in view)
// lies over "lower", whose drop-down button covers x 130..142, y 62..70. "box" is an image box at
// (300, 100) holding the button "inner" at (5, 5) of it. "tipped" has a tool tip.
std::string Gui()
{
    return "<GUI><window id=\"main\" window_template=\"w\" moveable=\"false\" width=\"640\" height=\"480\">"
           "<combobox_widget id=\"upper\" combobox_template=\"c\" list_height=\"3\" x=\"100\" y=\"50\" "
           "abs_pos=\"true\" layer=\"9\">" +
           Lines(12) +
           "</combobox_widget>"
           "<combobox_widget id=\"lower\" combobox_template=\"c\" list_height=\"3\" x=\"90\" y=\"62\" "
           "abs_pos=\"true\" layer=\"2\">" +
           Lines(2) +
           "</combobox_widget>"
           "<image_box_widget id=\"box\" imagebox_template=\"ib\" frame_image=\"tile30\" x=\"300\" y=\"100\" "
           "width=\"60\" height=\"40\" abs_pos=\"true\" tool_tip_text=\"Box\">"
           "<button_widget id=\"inner\" button_template=\"b\" x=\"5\" y=\"5\" abs_pos=\"true\"/>"
           "</image_box_widget>"
           "<button_widget id=\"tipped\" button_template=\"b\" x=\"400\" y=\"300\" abs_pos=\"true\" "
           "tool_tip_text=\"Tip\"/>"
           "</window></GUI>";
}

// Where the controls' window sits: the root itself, or a dialog at (200, 120) over an empty root.
enum class Host
{
    Root,
    Dialog,
};

class ControlsInWindows : public ::testing::TestWithParam<Host>
{
protected:
    void SetUp() override
    {
        SetUpControlWorld();
        RegisterProbeKind();
        StopAllSounds();
        m_Gui = std::make_unique<GuiDescription>(kTemplates, Gui());
        m_Holder.SetViewRect({0, 0, 1280, 800}, 1, 1);
        m_Controls = Build();
        if (GetParam() == Host::Root)
        {
            m_Holder.SetPendingRoot(m_Controls.Get());
            m_Holder.Update();
            return;
        }
        m_Root = Build();
        m_Holder.SetPendingRoot(m_Root.Get());
        m_Holder.Update();
        m_Controls->SetPosition(200, 120);
        m_Root->ShowModal(RefPtr<gui::CBaseWindow>(m_Controls.Get()));
        m_Offset = {200, 120};
    }
    void TearDown() override
    {
        m_Holder.ReleaseWindows();
        StopAllSounds();
    }

    RefPtr<CTestWindow> Build()
    {
        RefPtr<CTestWindow> window = new CTestWindow;
        window->Load(m_Gui->Window("main"), m_Gui->Templates());
        window->DoLayout();
        return window;
    }
    template <typename T> T* Find(const char* id) const
    {
        return dynamic_cast<T*>(m_Controls->FindChild(id, true).Get());
    }

    // The main window's messages, at a point of the controls' window.
    std::intptr_t At(int x, int y) const { return platform::MakeLParam(x + m_Offset.x, y + m_Offset.y); }
    void Move(int x, int y) { m_Holder.OnWindowMessage(msg::MouseMove, 0, At(x, y)); }
    void Click(int x, int y)
    {
        m_Holder.OnWindowMessage(msg::LButtonDown, platform::mk::LButton, At(x, y));
        m_Holder.OnWindowMessage(msg::LButtonUp, 0, At(x, y));
    }
    // Backward notches (negative) scroll down.
    void Wheel(int x, int y, int notches)
    {
        m_Holder.OnWindowMessage(msg::MouseWheel, platform::MakeWParam(0, notches * platform::kWheelStep),
                                 At(x, y));
    }
    void Tick(std::int32_t ms)
    {
        AdvanceClock(ms);
        m_Holder.Update();
    }
    std::size_t Count(const std::string& event) const
    {
        return std::size_t(std::count(m_Controls->events.begin(), m_Controls->events.end(), event));
    }
    // The tool-tip label of the window the player is looking at.
    gui::CLabelWidget& Tip() const { return *m_Controls->GetToolTipLabel(); }
    bool TipShown() const { return (Tip().GetFlags() & gui::widget_flags::Hidden) == 0; }

    gui::CGuiManager m_Holder;
    std::unique_ptr<GuiDescription> m_Gui;
    RefPtr<CTestWindow> m_Controls;
    RefPtr<CTestWindow> m_Root;
    gui::WidgetPoint m_Offset;
};

TEST_P(ControlsInWindows, ChoosingALineOverAnotherComboboxPressesOnlyTheLine)
{
    CComboBoxWidget& upper = *Find<CComboBoxWidget>("upper");
    CComboBoxWidget& lower = *Find<CComboBoxWidget>("lower");
    Click(105, 53);
    ASSERT_TRUE(upper.IsListOpen());
    m_Controls->events.clear();

    Click(135, 66); // Line0 of the open list, over the lower drop-down button
    EXPECT_FALSE(upper.IsListOpen());
    EXPECT_EQ(upper.GetLabel()->GetText(), u"Line0");
    EXPECT_EQ(Count("line_selected:upper"), 1u);
    EXPECT_FALSE(lower.IsListOpen()) << "the button under the list took the press too";
    EXPECT_NE(lower.GetButton()->GetState(), CButtonWidget::Pressed);
    EXPECT_EQ(Count("list_showed:lower"), 0u);
    EXPECT_EQ(Count("line_selected:lower"), 0u);

    Click(135, 66); // with the list closed the lower button is pressed for real
    EXPECT_TRUE(lower.IsListOpen());
    EXPECT_FALSE(upper.IsListOpen());
}

TEST_P(ControlsInWindows, OneWheelNotchOverAnOpenListScrollsOneLineAndNowhereElse)
{
    CComboBoxWidget& upper = *Find<CComboBoxWidget>("upper");
    gui::CScrollWidget& bar = *upper.GetList()->GetScrollBar();
    Click(105, 53);
    ASSERT_TRUE(upper.IsListOpen());
    ASSERT_EQ(bar.GetFlags() & gui::widget_flags::Hidden, 0u) << "twelve lines in four: the bar shows";

    Wheel(110, 70, -1);
    EXPECT_FLOAT_EQ(bar.GetValue(), 1);
    EXPECT_FLOAT_EQ(upper.GetList()->GetScrollOffset(), 10);
    Wheel(600, 400, -1); // far from the list, inside the window
    EXPECT_FLOAT_EQ(bar.GetValue(), 1);
    Wheel(110, 70, 1);
    EXPECT_FLOAT_EQ(bar.GetValue(), 0);
    EXPECT_TRUE(upper.IsListOpen());

    // The list's bar hangs past the combobox's own 52 units, where no hit pass brings the turn.
    Wheel(158, 70, -1);
    EXPECT_FLOAT_EQ(bar.GetValue(), 1);
}

TEST_P(ControlsInWindows, TheDropDownBarPastTheComboboxStillTakesPresses)
{
    CComboBoxWidget& upper = *Find<CComboBoxWidget>("upper");
    gui::CScrollWidget& bar = *upper.GetList()->GetScrollBar();
    Click(105, 53);
    ASSERT_TRUE(upper.IsListOpen());
    m_Controls->events.clear();

    Click(158, 77); // the bar's track below its thumb, 6 units right of the combobox
    EXPECT_FLOAT_EQ(bar.GetValue(), 4) << "one page down, once";
    EXPECT_TRUE(upper.IsListOpen());
    EXPECT_EQ(upper.GetList()->GetSelectedIndex(), 0) << "no line was chosen";
    EXPECT_EQ(Count("line_selected:upper"), 0u);
}

TEST_P(ControlsInWindows, AnImageBoxKeepsThePointerFromItsChildrenButShowsItsOwnTip)
{
    CButtonWidget& inner = *Find<CButtonWidget>("inner");
    Move(310, 110); // over the inner button
    Move(311, 111);
    EXPECT_EQ(inner.GetState(), CButtonWidget::Normal);
    EXPECT_EQ(Count("overed:inner"), 0u);
    EXPECT_EQ(Playing("snd_over"), 0);

    Tick(501);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(Tip().GetText(), u"Box");
    Move(10, 10);
    EXPECT_FALSE(TipShown()) << "leaving the box hides its tip";

    Click(320, 120);
    EXPECT_EQ(Count("on_mouse_down:box"), 1u);
    Click(10, 10);
    EXPECT_EQ(Count("on_mouse_down:box"), 1u) << "a press elsewhere is not the box's";
    EXPECT_NE(inner.GetState(), CButtonWidget::Pressed);
}

TEST_P(ControlsInWindows, ATipShowingWhenADialogOpensLeavesWithIt)
{
    Move(404, 303);
    Tick(501);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip().GetText(), u"Tip");

    RefPtr<CTestWindow> dialog = Build();
    m_Controls->ShowModal(RefPtr<gui::CBaseWindow>(dialog.Get()));
    EXPECT_FALSE(TipShown()) << "no tip of the owner while its dialog is open";
    Tick(600);
    EXPECT_FALSE(TipShown());

    dialog->AddFlags(gui::widget_flags::Removed);
    Tick(16);
    ASSERT_FALSE(m_Controls->GetModalWindow());
    Move(10, 10);
    Move(404, 303);
    Tick(501);
    EXPECT_TRUE(TipShown()) << "a new hover after the dialog shows the tip again";
}

INSTANTIATE_TEST_SUITE_P(Hosts, ControlsInWindows, ::testing::Values(Host::Root, Host::Dialog),
                         [](const ::testing::TestParamInfo<Host>& info)
                         { return info.param == Host::Root ? std::string("Root") : std::string("Dialog"); });
} // namespace
} // namespace hx::test

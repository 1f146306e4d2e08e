// The combobox: opening from the text or the button, choosing a line, closing on a press
// elsewhere, the height that follows the list, the events and sounds in their order.

#include "engine/gui/ComboBoxWidget.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/gui/ScrollWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/platform/window/Message.h"
#include "tests/engine/gui/ControlWorld.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <algorithm>

namespace hx::test
{
namespace
{
using gui::CButtonWidget;
using gui::CComboBoxWidget;

// The button strip gives a 12 x 8 button; block font lines are 10 high and 8 per letter.
const char* const kTemplates =
    "<button_template id=\"drop\" image=\"strip4\"/>"
    "<label_template id=\"field\" font=\"block\"/>"
    "<list_template id=\"items\" font=\"block\" background=\"tile30\" sound_on_select=\"snd_over\" "
    "color_text_normal=\"#255 255 0 0\"/>"
    "<combobox_template id=\"c\" button_template=\"drop\" label_template=\"field\" list_template=\"items\" "
    "back_image=\"tile30\" sound_on_open=\"snd_on\" sound_on_select=\"snd_toggle\"/>";

class ComboBox : public ControlFixture
{
protected:
    // At (100, 50): field 0..40, button 40..52, height 8; the open list covers y 8..38.
    CComboBoxWidget* Load(const std::string& attributes = "")
    {
        m_Xml = std::make_unique<GuiXml>(
            "<combobox_widget id=\"combo\" combobox_template=\"c\" list_height=\"3\" " + attributes +
                "><strings><string text=\"Line0\"/><string text=\"Line1\"/>"
                "<string text=\"Line2\"/></strings></combobox_widget>",
            kTemplates);
        RefPtr<CComboBoxWidget> combo = new CComboBoxWidget();
        combo->Load(m_Xml->Element(), m_Xml->Templates());
        return Add(combo, 100, 50);
    }

    std::unique_ptr<GuiXml> m_Xml;
};

TEST_F(ComboBox, LoadsClosedShowingTheSelectedLine)
{
    CComboBoxWidget* combo = Load();
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(combo->GetSize(), (gui::WidgetSize{52, 8}));
    EXPECT_EQ(combo->GetLabel()->GetText(), u"Line0");
    EXPECT_EQ(combo->GetLabel()->GetColor(), (Color16{255, 0, 0, 255})) << "the list's normal colour";
    EXPECT_EQ(combo->GetList()->GetLineCount(), 3u);
    EXPECT_EQ(combo->GetList()->GetSize(), (gui::WidgetSize{40, 30}));
    EXPECT_FLOAT_EQ(combo->GetButton()->GetLocalPosition().x, 40);
    EXPECT_TRUE(m_Window->raised.empty());

    CComboBoxWidget* none = Load("selected=\"7\"");
    EXPECT_EQ(none->GetList()->GetSelectedIndex(), -1);
    EXPECT_EQ(none->GetLabel()->GetText(), u"");
}

TEST_F(ComboBox, TextClickOpensWithSoundAndClosesWithout)
{
    CComboBoxWidget* combo = Load();
    Click(105, 53);
    EXPECT_TRUE(combo->IsListOpen());
    EXPECT_EQ(combo->GetSize(), (gui::WidgetSize{52, 38}));
    EXPECT_FLOAT_EQ(combo->GetList()->GetLocalPosition().y, 8);
    EXPECT_EQ(m_Window->Names(), std::vector<std::string>{"list_showed"});
    EXPECT_EQ(Playing("snd_on"), 1);

    combo->SetSize(90, 300);
    EXPECT_EQ(combo->GetSize(), (gui::WidgetSize{90, 38})) << "the requested height is ignored";

    StopAllSounds();
    Click(105, 53);
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(combo->GetSize().height, 8);
    EXPECT_EQ(Playing("snd_on"), 0);
    EXPECT_EQ(m_Window->Names().size(), 1u) << "closing sends nothing";
}

TEST_F(ComboBox, ButtonTogglesTheListSilently)
{
    CComboBoxWidget* combo = Load();
    Click(146, 53);
    EXPECT_TRUE(combo->IsListOpen());
    EXPECT_EQ(Playing("snd_on"), 0);
    Click(146, 53);
    EXPECT_FALSE(combo->IsListOpen());
    std::vector<std::string> names = m_Window->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "list_showed"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "pressed"), 2) << "the button's own events pass through";
}

TEST_F(ComboBox, ChoosingALineClosesAndReportsTwice)
{
    CComboBoxWidget* combo = Load();
    Click(105, 53);
    m_Window->raised.clear();
    StopAllSounds();
    Click(105, 50 + 8 + 15);
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(combo->GetLabel()->GetText(), u"Line1");
    ASSERT_EQ(m_Window->raised.size(), 2u);
    EXPECT_EQ(m_Window->raised[0], (RaisedEvent{"line_selected", combo->GetList()}));
    EXPECT_EQ(m_Window->raised[1], (RaisedEvent{"line_selected", combo}));
    EXPECT_EQ(Playing("snd_over"), 1) << "the list's select sound";
    EXPECT_EQ(Playing("snd_toggle"), 1) << "and the combobox's";
}

TEST_F(ComboBox, PressElsewhereClosesWithoutEvents)
{
    CComboBoxWidget* combo = Load();
    Click(105, 53);
    m_Window->raised.clear();
    Press(400, 300);
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(combo->GetSize().height, 8);
    EXPECT_TRUE(m_Window->raised.empty());
    Release(400, 300);
}

class ComboBoxDraw : public ControlDrawFixture
{
};

TEST_F(ComboBoxDraw, OpenListIsDrawnBelowTheField)
{
    GuiXml xml("<combobox_widget combobox_template=\"c\" list_height=\"3\"><strings><string text=\"A\"/>"
               "</strings></combobox_widget>",
               kTemplates);
    RefPtr<CComboBoxWidget> combo = new CComboBoxWidget();
    combo->Load(xml.Element(), xml.Templates());
    Add(combo, 0, 0);
    Frame();
    EXPECT_EQ(At(15, 4), kMagenta) << "the field's background";
    EXPECT_EQ(At(15, 20), 0xFF000000u) << "nothing below while closed";
    combo->ShowList(true);
    Frame();
    EXPECT_EQ(At(15, 4), kMagenta);
    EXPECT_EQ(At(15, 20), kMagenta) << "the list's background below the field";
    combo->ShowList(false);
    Frame();
    EXPECT_EQ(At(15, 20), 0xFF000000u);
}

// One press over a pop-up that covers a control reaches one taker: the pop-up where it shows on
// top, the control where the control stands in front of it. The windows are real, built from a
// GUI description, held by a real root holder and fed the main window's own mouse messages.
const char* const kPopUpTemplates =
    "<GUITemplates>"
    "<window_template id=\"w\" background=\"tile30\"/>"
    "<button_template id=\"drop\" image=\"strip4\"/>"
    "<label_template id=\"field\" font=\"block\"/>"
    "<scroll_template id=\"s\" thumb_image=\"strip4\" back_image=\"box24\" top_image=\"strip4\" "
    "bottom_image=\"strip4\"/>"
    "<list_template id=\"items\" font=\"block\" background=\"tile30\" scroll_template=\"s\"/>"
    "<combobox_template id=\"c\" button_template=\"drop\" label_template=\"field\" list_template=\"items\" "
    "back_image=\"tile30\"/>"
    "</GUITemplates>";

// "top" opens its list of twelve lines, four in view, below its field: the lines cover x 100..140
// and y 58..98 of its window, the bar x 140..164. Line0 is y 58..68. The list takes its id from
// the template, "c", and so does every drop-down button; the list's bar is "items".
std::string TopCombobox(const std::string& place)
{
    std::string lines = "<strings>";
    for (int i = 0; i < 12; ++i)
        lines += "<string text=\"Line" + std::to_string(i) + "\"/>";
    return "<combobox_widget id=\"top\" combobox_template=\"c\" list_height=\"3\" abs_pos=\"true\" " + place +
           ">" + lines + "</strings></combobox_widget>";
}

std::string Button(const char* id, int x, int y, const std::string& more = "")
{
    return std::string("<button_widget id=\"") + id + "\" button_template=\"drop\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" abs_pos=\"true\" " + more + "/>";
}

struct PopUpCase
{
    const char* name;
    std::string controls; // of the root window
    std::string dialog;   // of a dialog shown over it at (0, 0), or empty
    gui::WidgetPoint press;
    std::vector<std::string> taken; // the events of the press, in both windows, over-events left out
    float barValue = 0;             // of top's list after the press
};

void PrintTo(const PopUpCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<PopUpCase> PopUpCases()
{
    const std::string under = Button("under", 130, 62, "layer=\"2\"");
    return {
        {"DropDownInFront",
         TopCombobox("x=\"100\" y=\"50\" layer=\"9\"") + under,
         "",
         {135, 63},
         {"line_selected:c", "line_selected:top"}},
        // The holder's rectangle is the closed field's; the list shows past it, over the button.
        {"DropDownPastItsHolder",
         "<probe_widget id=\"holder\" x=\"100\" y=\"50\" abs_pos=\"true\" layer=\"9\" width=\"52\" "
         "height=\"8\">" +
             TopCombobox("x=\"0\" y=\"0\"") + "</probe_widget>" + under,
         "",
         {135, 63},
         {"line_selected:c", "line_selected:top"}},
        // The bar's track below its thumb, six units right of the combobox's own rectangle.
        {"DropDownBarPastTheCombobox",
         TopCombobox("x=\"100\" y=\"50\" layer=\"9\"") + Button("under", 154, 72, "layer=\"2\""),
         "",
         {158, 77},
         {"value_changed:items"},
         4},
        // The button stands in front and is drawn over the list: it is the one pressed.
        {"ControlInFrontOfTheDropDown",
         TopCombobox("x=\"100\" y=\"50\" layer=\"2\"") + Button("under", 130, 62, "layer=\"9\""),
         "",
         {135, 63},
         {"pressed:under"}},
        // Two comboboxes of one layer, the later right below the first's field, so in front of its
        // list: the later one's drop-down button takes the press and opens its own list.
        {"LaterComboboxBelowTheField",
         TopCombobox("x=\"100\" y=\"50\"") +
             "<combobox_widget id=\"next\" combobox_template=\"c\" list_height=\"3\" x=\"100\" y=\"58\" "
             "abs_pos=\"true\"><strings><string text=\"A\"/></strings></combobox_widget>",
         "",
         {135, 62},
         {"pressed:c", "list_showed:next"}},
        {"DialogOverTheWindow", under, Button("ok", 130, 62), {135, 63}, {"pressed:ok"}},
        // A dialog's open drop-down over the owner's button: only the dialog's list is reached.
        {"DropDownOfADialog",
         under,
         TopCombobox("x=\"100\" y=\"50\""),
         {135, 63},
         {"line_selected:c", "line_selected:top"}},
    };
}

class PopUpOverAControl : public ::testing::TestWithParam<PopUpCase>
{
protected:
    void SetUp() override
    {
        SetUpControlWorld();
        RegisterProbeKind();
        StopAllSounds();
        const PopUpCase& c = GetParam();
        m_Gui = std::make_unique<GuiDescription>(kPopUpTemplates, "<GUI>" + Window("main", c.controls) +
                                                                      Window("dialog", c.dialog) + "</GUI>");
        m_Holder.SetViewRect({0, 0, 640, 480}, 1, 1);
        m_Root = Build("main");
        m_Holder.SetPendingRoot(m_Root.Get());
        m_Holder.Update();
        if (!c.dialog.empty())
        {
            m_Dialog = Build("dialog");
            m_Root->ShowModal(RefPtr<gui::CBaseWindow>(m_Dialog.Get()));
        }
    }
    void TearDown() override
    {
        m_Holder.ReleaseWindows();
        StopAllSounds();
    }
    static std::string Window(const char* id, const std::string& controls)
    {
        return std::string("<window id=\"") + id +
               "\" window_template=\"w\" moveable=\"false\" width=\"640\" height=\"480\">" + controls +
               "</window>";
    }
    RefPtr<CTestWindow> Build(const char* id)
    {
        RefPtr<CTestWindow> window = new CTestWindow;
        window->Load(m_Gui->Window(id), m_Gui->Templates());
        window->DoLayout();
        return window;
    }
    CTestWindow& Front() const { return m_Dialog ? *m_Dialog : *m_Root; }
    void Click(gui::WidgetPoint p)
    {
        m_Holder.OnWindowMessage(platform::msg::MouseMove, 0, platform::MakeLParam(p.x, p.y));
        m_Holder.OnWindowMessage(platform::msg::LButtonDown, platform::mk::LButton,
                                 platform::MakeLParam(p.x, p.y));
        m_Holder.OnWindowMessage(platform::msg::LButtonUp, 0, platform::MakeLParam(p.x, p.y));
    }
    std::vector<std::string> Taken() const
    {
        std::vector<std::string> out;
        for (const CTestWindow* window : {m_Root.Get(), m_Dialog.Get()})
        {
            if (window == nullptr)
                continue;
            for (const std::string& e : window->events)
            {
                if (e.rfind("overed:", 0) != 0 && e.rfind("lost_over:", 0) != 0)
                    out.push_back(e);
            }
        }
        return out;
    }
    void ClearEvents()
    {
        m_Root->events.clear();
        if (m_Dialog)
            m_Dialog->events.clear();
    }

    gui::CGuiManager m_Holder;
    std::unique_ptr<GuiDescription> m_Gui;
    RefPtr<CTestWindow> m_Root;
    RefPtr<CTestWindow> m_Dialog;
};

TEST_P(PopUpOverAControl, OnePressHasOneTaker)
{
    auto* top = dynamic_cast<CComboBoxWidget*>(Front().FindChild("top", true).Get());
    if (top != nullptr)
    {
        Click({105, 53});
        ASSERT_TRUE(top->IsListOpen());
    }
    ClearEvents();

    Click(GetParam().press);
    EXPECT_EQ(Taken(), GetParam().taken);
    const auto* under = dynamic_cast<CButtonWidget*>(m_Root->FindChild("under", true).Get());
    if (under != nullptr && GetParam().taken != std::vector<std::string>{"pressed:under"})
    {
        EXPECT_NE(under->GetState(), CButtonWidget::Pressed);
    }
    if (top != nullptr)
    {
        EXPECT_FLOAT_EQ(top->GetList()->GetScrollBar()->GetValue(), GetParam().barValue) << "pages, once";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PopUpOverAControl, ::testing::ValuesIn(PopUpCases()),
                         [](const ::testing::TestParamInfo<PopUpCase>& info) { return info.param.name; });

TEST(ComboBoxUnloaded, FactoryFormIsSafeBeforeLoad)
{
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("combobox_widget")));
    auto* combo = dynamic_cast<CComboBoxWidget*>(made.Get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetContentSize(), (gui::WidgetSize{0, 0}));
    combo->SetSize(40, 40);
    EXPECT_EQ(combo->GetSize(), (gui::WidgetSize{40, 0}));
    EXPECT_FALSE(combo->OnMouseDown({1, 1}, 0, 0, false));
    combo->ShowList(true);
    EXPECT_TRUE(combo->IsListOpen());
}
} // namespace
} // namespace hx::test

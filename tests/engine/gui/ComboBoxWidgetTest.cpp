// The combobox: opening from the text or the button, choosing a line, closing on a press
// elsewhere, the height that follows the list, the events and sounds in their order.

#include "engine/gui/ComboBoxWidget.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/LabelWidget.h"
#include "engine/gui/ListWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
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

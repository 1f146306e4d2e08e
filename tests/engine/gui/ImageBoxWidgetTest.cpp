// The image box: its frame drawn over its children, presses reported as "on_mouse_down" and kept
// from the children, and the keys of its description.

#include "engine/gui/ImageBoxWidget.h"

#include "engine/gui/ButtonWidget.h"
#include "engine/gui/WidgetFactory.h"
#include "tests/engine/gui/ControlWorld.h"

namespace hx::test
{
namespace
{
using gui::CImageBoxWidget;

// Builds an image box from a written description, the way a GUI file would, and hands it back
// outside any window. The tests then either read what Load stored, such as size, insets and
// stretch mode, or add the box to the fixture's window to press it or read back drawn pixels. The
// box's attributes and the template's content are pasted into the XML as they stand, so they must
// be well formed.
RefPtr<CImageBoxWidget> LoadBox(const std::string& attributes, const std::string& templ = "")
{
    GuiXml xml("<image_box_widget imagebox_template=\"ib\" " + attributes + "/>",
               "<imagebox_template id=\"ib\">" + templ + "</imagebox_template>");
    RefPtr<CImageBoxWidget> box = new CImageBoxWidget();
    box->Load(xml.Element(), xml.Templates());
    return box;
}

class ImageBox : public ControlFixture
{
};

TEST_F(ImageBox, PressesAreReportedAndKeptFromTheChildren)
{
    RefPtr<CImageBoxWidget> box = LoadBox("frame_image=\"tile30\" id=\"panel\"");
    CSprite strip;
    strip.ConstructByName(NameKey("strip4"));
    RefPtr<gui::CButtonWidget> inner = new gui::CButtonWidget(strip, nullptr, "inner", 0, 0);
    inner->SetPosition(5, 5);
    box->AddChild(RefPtr<gui::CWidget>(inner.Get()));
    Add(box, 100, 100);
    // The button's corner is at (105, 105), so this point would reach it if the box passed presses
    // on. The later press at (125, 125) is still inside the 30 x 30 box.
    Press(107, 107);
    Release(107, 107);
    Press(125, 125);
    // Two presses and one release give two events, so the release reports nothing. The count is
    // asserted first because the loop would pass on an empty list.
    ASSERT_EQ(m_Window->raised.size(), 2u);
    for (const RaisedEvent& event : m_Window->raised)
        EXPECT_EQ(event, (RaisedEvent{"on_mouse_down", box.Get()}));
    EXPECT_NE(inner->GetState(), gui::CButtonWidget::Pressed) << "the child never sees the press";
}

TEST_F(ImageBox, LoadReadsInsetsStretchAndTheNaturalSize)
{
    // Without width and height the box takes the frame image's size, and the inset left out,
    // bottom, reads as 0.
    const RefPtr<CImageBoxWidget> natural =
        LoadBox("frame_image=\"tile30\"",
                "<named_object name=\"insets\"><insets left=\"3\" top=\"4\" right=\"5\"/></named_object>");
    EXPECT_EQ(natural->GetSize(), (gui::WidgetSize{30, 30}));
    EXPECT_FLOAT_EQ(natural->GetInsets().left, 3);
    EXPECT_FLOAT_EQ(natural->GetInsets().top, 4);
    EXPECT_FLOAT_EQ(natural->GetInsets().right, 5);
    EXPECT_FLOAT_EQ(natural->GetInsets().bottom, 0);
    EXPECT_EQ(natural->GetFrame().GetFlags(), kSpriteTiled);
    const RefPtr<CImageBoxWidget> sized = LoadBox("frame_image=\"tile30\" width=\"90\" height=\"45\"");
    EXPECT_EQ(sized->GetSize(), (gui::WidgetSize{90, 45}));
    EXPECT_EQ(sized->GetFrame().GetRect().width, 90) << "the frame covers the whole widget";
    // Names are matched by exact case: "FILL" is unknown and, like an empty value, gives the same
    // mode as "fit".
    const std::pair<const char*, std::uint32_t> modes[] = {
        {"no", 0}, {"fit", 1}, {"width", 2}, {"height", 3}, {"fill", 4}, {"FILL", 1}, {"", 1}};
    for (const auto& [text, mode] : modes)
        EXPECT_EQ(LoadBox(std::string("stretch=\"") + text + "\"")->GetStretchMode(), mode) << text;
    EXPECT_EQ(LoadBox("")->GetSize(), (gui::WidgetSize{0, 0})) << "no frame image, no size";
}

TEST_F(ImageBox, FactoryMakesImageBoxes)
{
    // The kinds have to be registered before the factory is asked for one by name.
    gui::RegisterWidgetTypes();
    RefPtr<gui::CWidget> made(gui::CWidgetFactory::Instance().Create(NameKey("image_box_widget")));
    EXPECT_NE(dynamic_cast<CImageBoxWidget*>(made.Get()), nullptr);
}

class ImageBoxDraw : public ControlDrawFixture
{
};

TEST_F(ImageBoxDraw, FrameIsDrawnOverTheChildren)
{
    RefPtr<CImageBoxWidget> box = LoadBox("frame_image=\"tile30\"");
    box->AddChild(RefPtr<gui::CWidget>(new gui::CImageWidget("box24")));
    Add(box, 4, 4);
    Frame();
    // The child is at the box's corner under this point, yet the frame's colour must show. The box
    // covers 4 to 33, so the next check reads its last pixel and the final one, at x = 35, the
    // untouched background.
    EXPECT_EQ(At(10, 10), kMagenta);
    EXPECT_EQ(At(4 + 29, 4 + 29), kMagenta);
    EXPECT_EQ(At(4 + 31, 4 + 10), 0xFF000000u);
}
} // namespace
} // namespace hx::test

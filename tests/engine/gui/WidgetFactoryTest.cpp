/*
 * Checks how widgets come into being from their kind names, and where they end up in the tree. The
 * first test works on the factory directly: it registers kinds, looks them up by key and creates
 * bare widgets from them. The second goes through a window description, so the factory is used
 * from inside the loading code. The factory is one shared instance, so the probe kinds added here
 * remain registered for later tests in the same process, and sizes are compared with a value read
 * beforehand.
 */
#include "engine/gui/WidgetFactory.h"

#include "engine/gui/ImageWidget.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace hx::gui
{
namespace
{
TEST(WidgetFactory, LooksKindsUpByteForByteAndKeepsTheFirstRegistration)
{
    RegisterWidgetTypes();
    RegisterWidgetTypes(); // a second start-up registers nothing twice
    CWidgetFactory& factory = CWidgetFactory::Instance();
    const std::size_t size = factory.Size();
    EXPECT_TRUE(factory.Holds(NameKey("image_widget")));
    for (const char* name : {"Image_Widget", "image_widgets", "image", "", "IMAGE_WIDGET"})
        EXPECT_FALSE(factory.Holds(NameKey(name))) << name;
    // The trailing space makes this a different key. An unknown kind gives null, not a default
    // widget.
    EXPECT_EQ(factory.Create(NameKey("label_widget ")), nullptr);

    // The repeated name must neither replace the first creator nor add an entry, so three calls
    // raise the size by 2 and a created "zz_probe" calls itself "first".
    factory.Register(NameKey("zz_probe"), [] { return new test::CProbeWidget("first"); });
    factory.Register(NameKey("zz_probe"), [] { return new test::CProbeWidget("second"); });
    factory.Register(NameKey("aa_probe"), [] { return new test::CProbeWidget("early"); });
    EXPECT_EQ(factory.Size(), size + 2);
    RefPtr<CWidget> made = factory.Create(NameKey("zz_probe"));
    EXPECT_EQ(test::IdOf(made.Get()), "first");
    EXPECT_EQ(made->RefCount(), 1) << "handed over with no holder of its own";
    EXPECT_TRUE(factory.Holds(NameKey("image_widget"))) << "still found after inserts on both sides";

    // A widget fresh from the factory has not read any description, so these are its defaults:
    // layer 0, no events asked for, no size.
    RefPtr<CWidget> image = factory.Create(NameKey("image_widget"));
    ASSERT_NE(dynamic_cast<CImageWidget*>(image.Get()), nullptr);
    EXPECT_EQ(image->GetLayer(), 0);
    EXPECT_EQ(image->GetOwnEventMask(), 0u);
    EXPECT_EQ(image->GetSize(), (WidgetSize{0, 0}));
}

TEST(WidgetFactory, ControlsInBoxesBelongToTheWindowAndControlsInControlsToTheirHolder)
{
    test::RegisterProbeKind();
    test::GuiDescription gui("<GUITemplates/>",
                             "<GUI><menus><window id=\"deep\"><vbox><hbox><probe_widget id=\"button\">"
                             "<probe_widget id=\"caption\"/><image_widget id=\"icon\"/></probe_widget>"
                             "</hbox></vbox><named_object name=\"insets\"><insets left=\"2\"/></named_object>"
                             "<image_box_template id=\"misplaced\"/></window></menus></GUI>");
    RefPtr<test::CTestBaseWindow> window = new test::CTestBaseWindow;
    window->Load(gui.Window("deep"), gui.Templates());
    // The single child is the button: the boxes, the insets object and the misplaced template
    // leave no widget behind in the window.
    ASSERT_EQ(window->GetChildren().size(), 1u);
    RefPtr<CWidget> button = window->FindChild("button", false);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetParent(), window.Get());
    // With false the search stays at the direct children, so null here proves that the caption did
    // not also land in the window.
    EXPECT_EQ(window->FindChild("caption", false).Get(), nullptr);
    ASSERT_TRUE(button->FindChild("caption", false));
    EXPECT_EQ(button->FindChild("caption", false)->GetParent(), button.Get());
    EXPECT_TRUE(button->FindChild("icon", false));
    EXPECT_EQ(window->GetInsets().left, 2.0f);
}
} // namespace
} // namespace hx::gui

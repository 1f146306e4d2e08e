/*
 * Covers windows as the place where input, dialogs and loading meet. The input tests send events
 * into a root holder, which offers them to the root window and from there to a modal dialog, the
 * focused control or the children; probes write what reaches them into a shared log that is
 * compared as a whole, order included. Root switches and removals take effect in Update, so many
 * checks come in pairs before and after it. The loading tests build windows from descriptions and
 * read back their sizes, backgrounds and children, including sizes rounded to tile steps.
 */
#include "engine/gui/Window.h"

#include "engine/core/GuiManager.h"
#include "engine/gui/ImageWidget.h"
#include "tests/engine/gui/GuiImages.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace hx::gui
{
namespace
{
using test::Call;
using test::CallLog;
using test::CProbeWidget;
using test::CTestBaseWindow;
using test::CTestWindow;

// A mask of 0 leaves the probe to the ordinary pass. With mask bits it is also called in the
// second pass, which goes by the bits and not by position, and is logged with true as the last
// value.
RefPtr<CProbeWidget> AddProbe(CBaseWidget& parent, const char* id, float x, float y, float w, float h,
                              CallLog* log, std::uint32_t mask = 0)
{
    RefPtr<CProbeWidget> probe = new CProbeWidget(id, log, mask);
    probe->SetPosition(x, y);
    probe->SetSize(w, h);
    parent.AddChild(probe);
    return probe;
}

// A root window in a root holder that shows the design space 1:1.
class WindowInput : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Holder.SetViewRect({0, 0, 1280, 800}, 1, 1);
        m_Root = new CTestWindow;
        m_Root->SetSize(1280, 800);
        m_Holder.SetPendingRoot(m_Root.Get());
        m_Holder.Update();
        // The screen size is static and shared by the windows. The drag test depends on it for its
        // limits.
        CWindow::SetScreenSize(1280, 800);
    }
    void TearDown() override { m_Holder.ReleaseWindows(); }

    CGuiManager m_Holder;
    RefPtr<CTestWindow> m_Root;
    CallLog m_Log;
};

TEST_F(WindowInput, SwitchingTheRootHidesTheOldAndFeedsOnlyTheNew)
{
    AddProbe(*m_Root, "old", 0, 0, 100, 100, &m_Log);
    RefPtr<CTestWindow> next = new CTestWindow;
    next->SetSize(1280, 800);
    AddProbe(*next, "new", 0, 0, 100, 100, &m_Log);
    m_Holder.SetPendingRoot(next.Get());
    // Both windows have a probe at this point, so the log shows which of the two is being fed.
    m_Holder.OnMouseDown({5, 5}, 0, 0);
    EXPECT_EQ(m_Log, (CallLog{{"old", "down", {5, 5}, false}})) << "the switch waits for the update";
    m_Log.clear();
    m_Holder.Update();
    EXPECT_EQ(m_Root->hidden, 1);
    EXPECT_EQ(next->shown, 1);
    m_Holder.OnMouseDown({5, 5}, 0, 0);
    EXPECT_EQ(m_Log, (CallLog{{"new", "down", {5, 5}, false}}));
}

TEST_F(WindowInput, AModalDialogTakesEveryEventAheadOfItsOwner)
{
    AddProbe(*m_Root, "owner_control", 0, 0, 1280, 800, &m_Log, event_bits::MouseDown | event_bits::KeyDown);
    RefPtr<CTestWindow> dialog = new CTestWindow;
    dialog->SetPosition(100, 50);
    dialog->SetSize(200, 100);
    AddProbe(*dialog, "ok", 10, 10, 20, 20, &m_Log, event_bits::MouseDown | event_bits::KeyDown);
    m_Root->ShowModal(dialog);
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_EQ(dialog->GetParentWindow(), m_Root.Get());

    // The dialog at (100, 50) and the probe at (10, 10) inside it turn (115, 65) into (5, 5). The
    // owner's probe covers the same point and asks for the same events, yet gets neither pass.
    m_Holder.OnMouseDown({115, 65}, 0, 0);
    EXPECT_EQ(m_Log, (CallLog{{"ok", "down", {5, 5}, false}, {"ok", "down", {5, 5}, true}}));
    m_Log.clear();
    EXPECT_TRUE(m_Root->OnMouseDown({1000, 700}, 0, 0, false)) << "outside the dialog, still swallowed";
    EXPECT_TRUE(m_Holder.OnKeyDown(65, 0, 0));
    EXPECT_EQ(m_Log, (CallLog{{"ok", "key65", {}, true}})) << "keys: the dialog alone, by its mask pass";

    m_Log.clear();
    // This is stricter than having no dialog: the disabled one gets no event itself and still
    // keeps them from its owner.
    dialog->AddFlags(widget_flags::Disabled);
    EXPECT_TRUE(m_Root->OnMouseDown({115, 65}, 0, 0, false));
    EXPECT_TRUE(m_Holder.OnKeyDown(65, 0, 0));
    EXPECT_TRUE(m_Log.empty()) << "a disabled dialog swallows everything";
}

TEST_F(WindowInput, TheFocusedControlHearsKeysFirstAndLosesThemWhenItLeaves)
{
    RefPtr<CProbeWidget> panel = AddProbe(*m_Root, "panel", 0, 0, 100, 100, nullptr);
    RefPtr<CProbeWidget> edit = AddProbe(*panel, "edit", 0, 0, 10, 10, &m_Log, event_bits::KeyDown);
    RefPtr<CProbeWidget> hotkeys = AddProbe(*m_Root, "hotkeys", 0, 0, 1, 1, &m_Log, event_bits::KeyDown);
    edit->SetFocus(edit.Get());
    // The edit control is called twice: first because it has the focus, then in its turn in the
    // mask pass, where the later added hotkeys come before it.
    EXPECT_TRUE(m_Holder.OnKeyDown(66, 0, 0));
    EXPECT_EQ(
        m_Log,
        (CallLog{{"edit", "key66", {}, false}, {"hotkeys", "key66", {}, true}, {"edit", "key66", {}, true}}));

    m_Log.clear();
    // The flags sit on the holder, not on the focused control itself, so both the focus call and
    // the mask pass have to respect the parents.
    panel->AddFlags(widget_flags::Disabled | widget_flags::Hidden); // a tab page switched away
    EXPECT_FALSE(m_Holder.OnKeyDown(67, 0, 0));
    EXPECT_EQ(m_Log, (CallLog{{"hotkeys", "key67", {}, true}}));

    m_Log.clear();
    panel->SetFlags(0);
    panel->RemoveChild(edit.Get());
    m_Holder.Update();
    // This drops the test's last reference. If the window kept only a plain pointer to the focused
    // control, the next key could reach a destroyed object.
    edit.Reset(); // the window's focus holds it; no dangling pointer either way
    EXPECT_FALSE(m_Holder.OnKeyDown(68, 0, 0));
    EXPECT_EQ(m_Log, (CallLog{{"hotkeys", "key68", {}, true}}));
    hotkeys->SetFocus(hotkeys.Get());
    EXPECT_EQ(m_Root->GetFocusedWidget(), hotkeys.Get());
    EXPECT_EQ(hotkeys->focusChanges, (std::vector<bool>{true}));
}

TEST_F(WindowInput, ModalsReplaceEachOtherAndCloseThroughTheirOwnRemoval)
{
    RefPtr<CTestWindow> first = new CTestWindow;
    RefPtr<CTestWindow> second = new CTestWindow;
    m_Root->ShowModal(first);
    // Replacing closes the current dialog before showing the new one, and here they are the same
    // object. That explains one hide and two shows.
    m_Root->ShowModal(first); // again: must survive its own replacement
    EXPECT_EQ(first->hidden, 1);
    EXPECT_EQ(first->shown, 2);
    m_Root->ShowModal(second);
    EXPECT_EQ(first->hidden, 2);
    // The remaining reference is the test's own, so the owner has let go completely.
    EXPECT_EQ(first->RefCount(), 1) << "released by the owner";
    EXPECT_EQ(m_Root->GetModalWindow().Get(), second.Get());

    second->allowHide = false;
    second->AddFlags(widget_flags::Removed);
    // OnHide is called and counted even when it refuses. Since the dialog stays marked as removed,
    // the next update asks again, which makes the count 2.
    m_Holder.Update();
    EXPECT_EQ(m_Root->GetModalWindow().Get(), second.Get()) << "a refusing OnHide keeps it";
    second->allowHide = true;
    m_Holder.Update();
    EXPECT_EQ(second->hidden, 2);
    EXPECT_FALSE(m_Root->GetModalWindow());

    m_Root->ShowModal(first);
    m_Root->CloseModal();
    EXPECT_FALSE(m_Root->GetModalWindow());
    // No dialog is open and none is given; the call has to cope with null.
    m_Root->ShowModal(nullptr);
}

TEST_F(WindowInput, DraggingFollowsThePointerWithinTheScreen)
{
    RefPtr<CTestWindow> dialog = new CTestWindow;
    dialog->SetSize(400, 300);
    RefPtr<CProbeWidget> button = AddProbe(*dialog, "button", 0, 0, 50, 50, &m_Log);
    m_Root->ShowModal(dialog);

    // The press lands on the button, which takes it, so the window must not start a drag from it.
    m_Holder.OnMouseDown({10, 10}, 0, 0);
    EXPECT_FALSE(dialog->IsDragging()) << "the button took the press";
    m_Holder.OnMouseUp({10, 10}, 0, 0);

    m_Holder.OnMouseDown({100, 100}, 1, 0);
    EXPECT_TRUE(dialog->IsDragging()) << "any button drags";
    // The move of (30, 20) reaches the window in two passes but may be applied once, otherwise x
    // would be 60.
    m_Holder.OnMouseMove({130, 120}, 0);
    EXPECT_EQ(dialog->GetLocalPosition().x, 30.0f) << "the mask pass adds no second step";
    EXPECT_EQ(dialog->GetLocalPosition().y, 20.0f);
    // The dialog stops with its far edges on the screen's: 1280 - 400 = 880 and 800 - 300 = 500.
    // The opposite move stops at 0.
    m_Holder.OnMouseMove({5000, 5000}, 0);
    EXPECT_EQ(dialog->GetLocalPosition().x, 880.0f);
    EXPECT_EQ(dialog->GetLocalPosition().y, 500.0f);
    m_Holder.OnMouseMove({-5000, -5000}, 0);
    EXPECT_EQ(dialog->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(dialog->GetLocalPosition().y, 0.0f);
    m_Holder.OnMouseUp({0, 0}, 1, 0);
    EXPECT_FALSE(dialog->IsDragging());
}

TEST(WindowLoad, BuildsFromItsTemplateWithBackgroundInsetsAndSounds)
{
    // Images have to be registered before loading, because the window takes its size from the
    // background image when the description gives none.
    test::RegisterGuiImages();
    test::RegisterProbeKind();
    test::GuiDescription gui(
        "<GUITemplates><window_template id=\"other\" background=\"mark\"/>"
        "<window_template id=\"menu\" background=\"panel\" open_sound=\"menu_open\" "
        "close_sound=\"menu_close\" "
        "show_effect=\"fade_in\" hide_effect=\"fade_out\" background_image_view=\"stretched\">"
        "<named_object name=\"insets\"><insets left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/></named_object>"
        "</window_template></GUITemplates>",
        "<GUI><group><window id=\"main\" window_template=\"menu\" moveable=\"false\" x=\"8\" y=\"9\">"
        "<probe_widget id=\"content\" width=\"5\" height=\"5\"/></window></group></GUI>");
    RefPtr<CTestWindow> window = new CTestWindow;
    window->Load(gui.Window("main"), gui.Templates());

    EXPECT_EQ(std::string(window->GetOpenSound().View()), "menu_open");
    EXPECT_EQ(std::string(window->GetCloseSound().View()), "menu_close");
    EXPECT_FALSE(window->IsMoveable());
    EXPECT_EQ(window->GetInsets().left, 1.0f);
    EXPECT_EQ(window->GetInsets().right, 3.0f);
    EXPECT_EQ(window->GetInsets().top, 2.0f);
    EXPECT_EQ(window->GetInsets().bottom, 4.0f);
    EXPECT_EQ(window->GetLocalPosition().x, 8.0f);
    EXPECT_EQ(window->GetSize(), (WidgetSize{16, 12})) << "the background's natural size";
    EXPECT_EQ(window->GetContentSize(), (WidgetSize{16, 12}));

    CImageWidget* background = window->GetBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetAnchors(), 15u);
    // The comparison is for the whole flag value, so an additional tiling flag would fail it too.
    EXPECT_EQ(background->GetSprite().GetFlags(), kSpriteSnap) << "stretched: snapped, not tiled";
    EXPECT_EQ(background->GetLayer(), 1);
    ASSERT_EQ(window->GetChildren().size(), 2u);
    EXPECT_EQ(test::IdOf(window->GetChildren()[0].Get()), "content")
        << "controls stand before the background";
    EXPECT_TRUE(background->GetFlags() & widget_flags::Disabled) << "a press on it goes to the window";

    // The background has to follow the window, and its sprite has to follow the background; a
    // stale sprite would leave the picture at 16 x 12.
    window->SetSize(40, 30);
    EXPECT_EQ(background->GetSize(), (WidgetSize{40, 30}));
    EXPECT_EQ(background->GetSprite().GetRect().width, 40.0f);

    // The effect factory is empty: the show name is used up once, the hide name stays.
    EXPECT_EQ(window->GetShowEffect(), u"fade_in");
    // The qualified calls run the versions of CWindow itself and bypass any override in the test
    // window.
    window->CWindow::OnShow();
    window->CWindow::OnHide();
    EXPECT_EQ(window->GetShowEffect(), u"");
    EXPECT_EQ(window->GetHideEffect(), u"fade_out");
    EXPECT_EQ(window->GetEffectCount(), 0u);
}

TEST(WindowLoad, AMissingTemplateGivesAnEmptyMoveableWindow)
{
    test::GuiDescription gui("<GUITemplates/>",
                             "<GUI><window id=\"bare\" window_template=\"nowhere\"/></GUI>");
    RefPtr<CTestWindow> window = new CTestWindow;
    window->Load(gui.Window("bare"), gui.Templates());
    EXPECT_TRUE(window->IsMoveable());
    EXPECT_EQ(window->GetSize(), (WidgetSize{0, 0}));
    EXPECT_TRUE(window->GetOpenSound().Empty());
    // The background widget exists even without a template. It simply has no image, which is also
    // why the window has no size.
    ASSERT_NE(window->GetBackground(), nullptr);
    EXPECT_EQ(window->GetBackground()->GetSprite().GetImage(), nullptr);
}

TEST(WindowLoad, WindowsComeFromTheGuiFilesOfThePropertiesFolder)
{
    test::RegisterGuiImages();
    test::RegisterProbeKind();
    std::filesystem::create_directories("properties");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before it is loaded. The two files use different line endings, and both must parse.
    std::ofstream("properties/guitemplates.xml")
        << "<?xml version=\"1.0\"?>\r\n<GUITemplates><window_template id=\"menu\" background=\"panel\"/>"
           "</GUITemplates>\r\n";
    std::ofstream("properties/gui.xml")
        << "<?xml version=\"1.0\"?>\n<GUI><screens><window id=\"options\" window_template=\"menu\">"
           "<vbox><probe_widget id=\"music\" height=\"4\"/><probe_widget id=\"voices\" height=\"4\"/></vbox>"
           "</window></screens></GUI>\n";
    core::CSettingsGroup root;
    ASSERT_TRUE(CSettings::LoadXml(root, "properties/guitemplates.xml"));
    ASSERT_TRUE(CSettings::LoadXml(root, "properties/gui.xml"));
    // Both files were loaded into one root group, so windows and templates are found side by side.
    // The last argument lets the search go below the first level, as the window sits inside
    // <screens>.
    const core::CSettingsGroup& node =
        root.FindChild("GUI").FindChildByAttribute("window", "id", "options", true);
    RefPtr<CTestWindow> window = new CTestWindow;
    window->Load(node, root.FindChild("GUITemplates"));
    window->DoLayout();
    EXPECT_EQ(window->GetSize(), (WidgetSize{16, 12}));
    RefPtr<CWidget> voices = window->FindChild("voices", true);
    ASSERT_TRUE(voices);
    // The second control is placed below the first, whose height is 4.
    EXPECT_EQ(voices->GetLocalPosition().y, 4.0f);
    EXPECT_EQ(voices->GetSize().width, 0.0f) << "the vbox is as wide as its widest child";
}

TEST(WindowTileSteps, GrowTheTiledPartToWholeSteps)
{
    test::RegisterGuiImages();
    test::GuiDescription gui(
        "<GUITemplates><window_template id=\"t\" background=\"frame90\" tile_step_x=\"10\" "
        "tile_step_y=\"10\"/></GUITemplates>",
        "<GUI><window id=\"w\" window_template=\"t\"/></GUI>");
    struct Case
    {
        float w, h;
        WidgetSize result;
    };
    // The results are 60 x 40 plus whole steps of 10, with at least one step each way. Width 95 is
    // 35 over and becomes 60 + 40 = 100; 61 becomes 70; 55 is too small even for the fixed part
    // and still gets one step, 70.
    const Case cases[] = {{95, 47, {100, 50}}, {80, 50, {80, 50}}, {61, 41, {70, 50}}, {55, 35, {70, 50}}};
    for (const Case& c : cases)
    {
        // A new window for each case starts again from the natural 90 x 60, so no result depends
        // on the case before it.
        RefPtr<CTestWindow> window = new CTestWindow;
        window->Load(gui.Window("w"), gui.Templates());
        EXPECT_EQ(window->GetSize(), (WidgetSize{90, 60}));
        window->SetSize(c.w, c.h);
        EXPECT_EQ(window->GetSize(), c.result) << c.w << " x " << c.h;
        EXPECT_EQ(window->GetBackground()->GetSize(), c.result);
    }
    RefPtr<CTestWindow> removed = new CTestWindow;
    removed->Load(gui.Window("w"), gui.Templates());
    removed->AddFlags(widget_flags::Removed);
    removed->SetSize(95, 47); // reads 0 x 0 through GetSize; must still come to rest
    // GetSize would report 0 x 0 for the removed window, so the stored size is compared. Rounding
    // that trusted GetSize would never see its target reached.
    EXPECT_EQ(removed->GetRawSize(), (WidgetSize{100, 50}));

    // Sizes no float holds as whole steps, and no number at all, come to rest after one re-call.
    for (const float huge : {3.0e7f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::quiet_NaN()})
    {
        RefPtr<CTestWindow> window = new CTestWindow;
        window->Load(gui.Window("w"), gui.Templates());
        // Floats near this height are 2 apart, so 33333333 is already stored as 33333332 and exact
        // steps of 10 cannot be relied on. The main point is that the call returns at all.
        window->SetSize(huge, 33333333.0f);
        EXPECT_FALSE(std::isnan(window->GetRawSize().height)) << huge;
    }
}
} // namespace
} // namespace hx::gui

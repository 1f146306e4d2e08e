// Open and close sounds of template windows, played through the audio manager on OpenAL Soft's
// loopback device when a window becomes the root, is replaced, or is shown and closed as a dialog.
#include "engine/gui/Window.h"
#include "tests/engine/gui/ControlWorld.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace hx::gui
{
namespace
{
// Sounds are checked by counting how many instances of a name are playing, so each test has to
// start and end in silence.
class WindowSound : public testing::Test
{
protected:
    void SetUp() override
    {
        test::SetUpControlWorld();
        // A sound still running from an earlier test would be counted by Playing.
        test::StopAllSounds();
        // The "odd" template names an open sound that is not declared, so windows built from it
        // also show that an unknown name does no harm.
        m_Gui = std::make_unique<test::GuiDescription>(
            "<GUITemplates><window_template id=\"loud\" open_sound=\"snd_on\" close_sound=\"snd_off\"/>"
            "<window_template id=\"odd\" open_sound=\"not_declared\" close_sound=\"\"/></GUITemplates>",
            "<GUI><window id=\"menu\" window_template=\"loud\"/><window id=\"odd\" "
            "window_template=\"odd\"/></GUI>");
        m_Holder.SetViewRect({0, 0, 640, 480}, 1, 1);
    }
    void TearDown() override
    {
        m_Holder.ReleaseWindows();
        test::StopAllSounds();
    }
    RefPtr<test::CTestWindow> Build(const char* id)
    {
        RefPtr<test::CTestWindow> window = new test::CTestWindow;
        window->Load(m_Gui->Window(id), m_Gui->Templates());
        return window;
    }

    std::unique_ptr<test::GuiDescription> m_Gui;
    CGuiManager m_Holder;
};

TEST_F(WindowSound, TheRootSwitchPlaysTheOpenAndCloseSounds)
{
    RefPtr<test::CTestWindow> menu = Build("menu");
    // Setting the pending root is silent; the open sound waits for the switch in Update.
    m_Holder.SetPendingRoot(menu.Get());
    EXPECT_EQ(test::Playing("snd_on"), 0);
    m_Holder.Update();
    EXPECT_EQ(test::Playing("snd_on"), 1);
    EXPECT_EQ(test::Playing("snd_off"), 0);

    // The temporary RefPtr dies with this statement, so the test relies on the holder keeping its
    // own reference to the pending window.
    m_Holder.SetPendingRoot(Build("odd").Get());
    m_Holder.Update();
    EXPECT_EQ(test::Playing("snd_off"), 1) << "the replaced root closes with its sound";
    EXPECT_EQ(menu->hidden, 1);
}

TEST_F(WindowSound, ADialogSoundsWhenShownAndWhenItClosesItself)
{
    RefPtr<test::CTestWindow> owner = Build("odd");
    m_Holder.SetPendingRoot(owner.Get());
    m_Holder.Update();
    RefPtr<test::CTestWindow> dialog = Build("menu");
    // Unlike a root, a dialog is shown at once, so its sound plays before any update.
    owner->ShowModal(dialog);
    EXPECT_EQ(test::Playing("snd_on"), 1);
    // The flag only marks the dialog. The close and its sound follow in the next update, which
    // also takes it from the owner.
    dialog->AddFlags(widget_flags::Removed);
    EXPECT_EQ(test::Playing("snd_off"), 0);
    m_Holder.Update();
    EXPECT_EQ(test::Playing("snd_off"), 1);
    EXPECT_FALSE(owner->GetModalWindow());
}
} // namespace
} // namespace hx::gui

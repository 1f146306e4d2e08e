// The options window over the main menu, changed by clicks: volumes through the profile store into
// the sound groups, the full-screen switch through the real display-mode change, the inverted
// cursor and aspect boxes, OK writing the files, and the credits opened from it.

#include "game/OptionsWindow.h"

#include "engine/core/CursorManager.h"
#include "engine/gui/CheckboxWidget.h"
#include "engine/gui/SliderWidget.h"
#include "game/Authors.h"
#include "tests/game/MenuWorld.h"

namespace hx::test
{
namespace
{
using game::COptionsWindow;

// Reads the level from the audio manager, not from the store, so a match shows that the option
// really reached the sound group.
float GroupVolume(const char* group)
{
    return AudioManager::Instance().GetGroupVolume(NameKey(group));
}

// Fixture that drives the window as a player would. Each test calls OpenOptions first, then finds
// widgets by id, clicks them and compares the store, the renderer and the files with what the
// widgets show.
class Options : public MenuWorld
{
protected:
    // Both files must be on disk before the store loads, and the profile must be selected before
    // the menu is shown, because selecting is what applies its options. The window is then reached
    // by a real click on the menu's button.
    COptionsWindow* OpenOptions(int screenMode = 0)
    {
        // The values differ from each other so mix-ups show: 40 must appear as 0.4 on the sound
        // slider and 80 as 0.8 on the music slider.
        WriteProfile(Uid(0), "name=\"Anna\" uid=\"" + Uid(0) +
                                 "\" sound_vol=\"40\" voice_vol=\"40\" "
                                 "music_vol=\"80\" custom_cursors=\"false\"");
        WriteTextFile((SavesFolder() / "settings.xml").c_str(),
                      "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"" + std::to_string(screenMode) +
                          "\" preserve_aspect_ratio=\"true\" current_profile_uid=\"" + Uid(0) + "\"/>\n");
        Store().Load();
        Store().SelectProfile(Store().GetCurrentProfile());
        m_Menu = new game::CMainMenuWindow;
        ShowRoot(m_Menu);
        ClickId("options_button");
        m_Options = ActiveAs<COptionsWindow>();
        EXPECT_NE(m_Options, nullptr);
        return m_Options;
    }
    void TearDown() override
    {
        // Windows go first, while the application is still in the mode the test left.
        // OnlyOkWritesTheFiles ends in full screen, so window mode is then put back before the
        // base class tears down.
        s_App->GetGuiManager().ReleaseWindows();
        if (s_App->GetRenderer().IsFullscreen())
            s_App->SetDisplayMode(false, true, 1280, 800);
        MenuWorld::TearDown();
    }
    gui::CCheckboxWidget* Box(const char* id) const { return Find<gui::CCheckboxWidget>(id); }
    gui::CSliderWidget* SliderOf(const char* id) const { return Find<gui::CSliderWidget>(id); }
    bool Greyed(const gui::CCheckboxWidget* box) const
    {
        // Both signs are needed: the flag that stops input and the half-grey colour the player
        // sees.
        return (box->GetFlags() & gui::widget_flags::Disabled) != 0 &&
               box->GetColor() == (Color16{128, 128, 128, 255});
    }
    // A click on the slider's track, fraction of the way along it.
    void ClickTrack(const char* id, float fraction)
    {
        const gui::CSliderWidget* slider = SliderOf(id);
        const FloatPoint at = slider->GetPosition(true);
        const gui::WidgetSize size = slider->GetSize();
        // Coordinates are cut to whole pixels, so the slider may land slightly off the fraction.
        // Tests therefore compare with the slider's own value or with a bound, not with the
        // fraction.
        Click(int(at.x + size.width * fraction), int(at.y + size.height / 2));
    }

    RefPtr<game::CMainMenuWindow> m_Menu;
    // Plain pointer to the window on top after the menu click; null until OpenOptions has run.
    COptionsWindow* m_Options = nullptr;
};

TEST_F(Options, ShowsTheStoredValuesWithTheCursorAndAspectBoxesInverted)
{
    OpenOptions();
    EXPECT_EQ(m_Options->GetSize(), (gui::WidgetSize{COptionsWindow::kWidth, COptionsWindow::kHeight}));
    EXPECT_EQ(XY(m_Options->GetPosition(true)), XY({372.5f, 100}));
    EXPECT_FLOAT_EQ(SliderOf("sound_volume_slider")->GetValue(), 0.4f);
    EXPECT_FLOAT_EQ(SliderOf("music_volume_slider")->GetValue(), 0.8f);
    EXPECT_FALSE(Box("full_screen_checkbox")->IsChecked());
    EXPECT_TRUE(Box("custom_cursor_checkbox")->IsChecked()) << "checked means the system's cursors";
    EXPECT_FALSE(Box("preserve_aspect_ratio_checkbox")->IsChecked()) << "checked means a stretched picture";
    EXPECT_TRUE(Greyed(Box("preserve_aspect_ratio_checkbox"))) << "a window has no aspect to keep";
    EXPECT_EQ(Playing("click"), 1);
}

TEST_F(Options, VolumesApplyAtOnceAndTheSoundSliderPlaysASample)
{
    OpenOptions();
    // Clears what opening the window played, so the counts below come from the slider clicks
    // alone.
    StopAllSounds();
    ClickTrack("sound_volume_slider", 0.9f);
    const std::uint16_t sound = Store().GetSoundVolume();
    // The slider runs from 0 to 1 and the store keeps whole percent, cut and not rounded: 0.895
    // would be stored as 89.
    EXPECT_EQ(sound, std::uint16_t(SliderOf("sound_volume_slider")->GetValue() * 100.0f));
    EXPECT_GT(sound, 40);
    EXPECT_EQ(GroupVolume("sound"), float(sound));
    EXPECT_EQ(GroupVolume("voice"), float(sound)) << "speech follows the sound volume";
    EXPECT_EQ(Playing("hint_ready"), 1);

    ClickTrack("music_volume_slider", 0.1f);
    const std::uint16_t music = Store().GetMusicVolume();
    EXPECT_LT(music, 80);
    EXPECT_EQ(GroupVolume("music"), float(music));
    // The sample from the first click is still counted, so a second one would make this two.
    EXPECT_EQ(Playing("hint_ready"), 1) << "only the sound slider plays the sample";
}

TEST_F(Options, FullScreenSwitchesTheDisplayAndOffersTheAspectBox)
{
    OpenOptions();
    ClickOn(Box("full_screen_checkbox"));
    EXPECT_EQ(Store().GetScreenMode(), 1);
    EXPECT_TRUE(s_App->GetRenderer().IsFullscreen());
    // The pointer is used across both mode switches below, so the display change must leave the
    // window's widgets alive.
    gui::CCheckboxWidget* aspect = Box("preserve_aspect_ratio_checkbox");
    EXPECT_FALSE(Greyed(aspect));
    EXPECT_EQ(aspect->GetColor(), Color16{});
    Frame(16);
    ClickOn(aspect);
    EXPECT_TRUE(aspect->IsChecked());
    // The box is inverted: the stored value began as true, and checking the box turns it to false.
    EXPECT_FALSE(Store().GetKeepAspect());

    ClickOn(Box("full_screen_checkbox"));
    EXPECT_EQ(Store().GetScreenMode(), 0);
    EXPECT_FALSE(s_App->GetRenderer().IsFullscreen());
    EXPECT_TRUE(Greyed(aspect));
    EXPECT_TRUE(aspect->IsChecked()) << "greyed, the box still shows the switch, which keeps its value";
    EXPECT_FALSE(Store().GetKeepAspect());
    ClickOn(aspect);
    EXPECT_FALSE(Store().GetKeepAspect()) << "a greyed box does not change";
}

TEST_F(Options, TheCursorBoxChoosesTheSystemCursors)
{
    OpenOptions();
    // The profile starts with custom cursors off, so the box starts checked. The first click
    // unchecks it and turns them on, the second takes them away again.
    ClickOn(Box("custom_cursor_checkbox"));
    EXPECT_TRUE(Store().GetCustomCursors());
    EXPECT_TRUE(CCursorManager::Instance().IsCustom());
    ClickOn(Box("custom_cursor_checkbox"));
    EXPECT_FALSE(Store().GetCustomCursors());
    EXPECT_FALSE(CCursorManager::Instance().IsCustom());
}

TEST_F(Options, OnlyOkWritesTheFiles)
{
    OpenOptions();
    // Taken after the window has opened, so any difference later comes from the clicks or from OK.
    const std::string before = ReadWholeFile(SavesFolder() / (Uid(0) + ".prf"));
    const std::string settingsBefore = ReadWholeFile(SavesFolder() / "settings.xml");
    ClickTrack("music_volume_slider", 0.1f);
    ClickOn(Box("custom_cursor_checkbox"));
    // The volume and cursor choices belong to the profile file and the screen mode to
    // settings.xml, so these three clicks give each file something to change.
    ClickOn(Box("full_screen_checkbox"));
    EXPECT_EQ(ReadWholeFile(SavesFolder() / (Uid(0) + ".prf")), before) << "changes apply, files wait";
    EXPECT_EQ(ReadWholeFile(SavesFolder() / "settings.xml"), settingsBefore);
    ClickId("ok_button");
    Frame(16);
    EXPECT_EQ(Active(), m_Menu.Get());
    const std::string after = ReadWholeFile(SavesFolder() / (Uid(0) + ".prf"));
    // The expected number comes from the store because the exact volume depends on the pixel that
    // was clicked.
    EXPECT_NE(after.find("music_vol=\"" + std::to_string(Store().GetMusicVolume()) + "\""), std::string::npos)
        << after;
    EXPECT_NE(after.find("custom_cursors=\"true\""), std::string::npos) << after;
    EXPECT_NE(ReadWholeFile(SavesFolder() / "settings.xml").find("screen_mode=\"1\""), std::string::npos);
}

TEST_F(Options, TheCreditsOpenOverTheOptionsAndCloseBackToThem)
{
    // The credits have to open without their video. Removing a file that is not there is no error,
    // so this works in a fresh folder too.
    std::filesystem::remove("video/titles.webm");
    OpenOptions();
    ClickId("authors_button");
    ASSERT_NE(ActiveAs<game::CAuthors>(), nullptr);
    EXPECT_TRUE(m_Options->IsCreditsOpen());
    EXPECT_EQ(XY(ActiveAs<game::CAuthors>()->GetPosition(true)), XY({0, 0})) << "over the whole screen";
    // Nothing is compared here; drawing the credits without the video just has to succeed.
    Draw();
    ClickId("authors_ok");
    Frame(16);
    // The same window object must be on top again, not a newly opened one.
    EXPECT_EQ(Active(), m_Options);
    EXPECT_FALSE(m_Options->IsCreditsOpen());
}
} // namespace
} // namespace hx::test

#pragma once

// The world the menu tests run in: the engine's application on SDL's offscreen driver with a real
// window and GL device, the GUI description, strings and sounds as the game loads them from
// "properties/", the control images and block font of the widget tests, sounds on OpenAL Soft's
// loopback device, a clock the test steps by hand, and the real profile store in a saves folder
// of the test's own. Input arrives as the main window's messages; frames are read back as pixels.

#include "engine/core/Settings.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/BaseWindow.h"
#include "engine/gui/ListWidget.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "engine/platform/window/Window.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "game/MainMenuWindow.h"
#include "game/MenuActions.h"
#include "game/ProfileStore.h"
#include "tests/engine/core/ApplicationTestSupport.h"
#include "tests/engine/gui/ControlWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace hx::test
{
// Every control is a 12 x 8 button (strip4), a 24 x 24 checkbox (box24), a 40 x 10 slider track
// with a 16 x 16 thumb, a list of 10-high block-font lines, or an edit field; all sit where their
// x and y put them. Windows give their own sizes.
inline constexpr const char* kMenuTemplates = R"(<?xml version="1.0"?>
<GUITemplates>
  <window_template id="w" background="tile30" background_image_view="stretched"/>
  <window_template id="bare"/>
  <label_template id="l" font="block"/>
  <button_template id="b" image="strip4"/>
  <checkbox_template id="c" box_image="box24" check_image="check16" gray_box_image="graybox24"
    gray_check_image="graycheck16" font="block"/>
  <slider_template id="s" slider_image="wide40" thumb_image="check16"/>
  <list_template id="list" font="block" background="tile30" scroll_template="v"/>
  <scroll_template id="v" back_image="check16"/>
  <scroll_template id="h" vertical="false" back_image="wide40"/>
  <edit_template id="e" font="block">
    <named_object name="vertical_scroll"><vertical_scroll scroll_template="v"/></named_object>
    <named_object name="horizontal_scroll"><horizontal_scroll scroll_template="h"/></named_object>
  </edit_template>
</GUITemplates>
)";

inline std::string Button(const char* id, int x, int y)
{
    return "<button_widget id=\"" + std::string(id) + "\" button_template=\"b\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" abs_pos=\"true\"/>";
}

inline std::string Checkbox(const char* id, int x, int y)
{
    return "<checkbox_widget id=\"" + std::string(id) + "\" checkbox_template=\"c\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" abs_pos=\"true\"/>";
}

inline std::string Slider(const char* id, int x, int y)
{
    return "<slider_widget id=\"" + std::string(id) + "\" slider_template=\"s\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" abs_pos=\"true\"/>";
}

inline std::string Window(const char* id, int width, int height, const std::string& children)
{
    return "<window id=\"" + std::string(id) + "\" window_template=\"w\" moveable=\"false\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">" + children + "</window>";
}

// Where everything is, in each window's own space.
inline std::string MenuGui()
{
    return "<?xml version=\"1.0\"?>\n<GUI>" +
           Window(
               "main_menu_window", 1280, 800,
               "<label_widget id=\"welcome_label\" label_template=\"l\" x=\"0\" y=\"0\" abs_pos=\"true\"/>" +
                   Button("play_button", 100, 100) + Button("options_button", 100, 150) +
                   Button("quit_button", 100, 200) + Button("more_games_button", 100, 250) +
                   Button("change_player_button", 600, 400)) +
           Window("generic_dialog_without_title", 300, 120,
                  "<label_widget id=\"message_label\" label_template=\"l\" x=\"10\" y=\"10\" "
                  "abs_pos=\"true\"/>" +
                      Button("ok_button", 40, 80) + Button("cancel_button", 80, 80) +
                      Button("yes_button", 120, 80) + Button("no_button", 200, 80)) +
           "<window id=\"authors_window\" window_template=\"bare\" moveable=\"false\" width=\"1280\" "
           "height=\"800\">" +
           Button("authors_ok", 1200, 760) + "</window>" +
           Window("options_window", 536, 600,
                  Slider("music_volume_slider", 50, 100) + Slider("sound_volume_slider", 50, 150) +
                      Checkbox("full_screen_checkbox", 50, 200) +
                      Checkbox("custom_cursor_checkbox", 50, 250) +
                      Checkbox("preserve_aspect_ratio_checkbox", 50, 300) + Button("ok_button", 50, 500) +
                      Button("authors_button", 150, 500)) +
           Window("user_profiles", 400, 400,
                  "<list_widget id=\"profiles_list\" list_template=\"list\" x=\"20\" y=\"20\" width=\"200\" "
                  "height=\"120\" abs_pos=\"true\"/>" +
                      Button("new", 20, 300) + Button("delete", 60, 300) + Button("ok", 100, 300)) +
           Window(
               "edit_profile", 300, 100,
               "<edit_widget id=\"edit\" edit_template=\"e\" x=\"20\" y=\"20\" width=\"150\" height=\"20\" "
               "abs_pos=\"true\"/>" +
                   Button("ok", 20, 70) + Button("cancel", 60, 70)) +
           Window("damaged_profile", 300, 100,
                  "<label_widget id=\"lebel_profile\" label_template=\"l\" x=\"20\" y=\"20\" "
                  "abs_pos=\"true\"/>" +
                      Button("damage_ok", 20, 70)) +
           "</GUI>\n";
}

inline constexpr const char* kMenuStrings = R"(<?xml version="1.0" encoding="UTF-8"?>
<strings>
  <string id="11">Player</string>
  <string id="12">Delete this player?</string>
  <string id="15">That name is taken</string>
  <string id="525">Quit the game?</string>
</strings>
)";

inline constexpr const char* kMenuSounds = R"(<?xml version="1.0"?>
<sounds>
  <sound id="click" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1" group_template="sound"/>
  <sound id="MainMenu" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1" repeat="-1"
    group_template="music"/>
  <sound id="hint_ready" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"
    group_template="sound"/>
</sounds>
)";

// What the menus asked of the world beyond them.
class CRecordingMenuActions : public game::CMenuActions
{
public:
    void StartGame() override
    {
        ++starts;
        // The menu stops every sound before it leaves.
        musicAtStart = Playing("MainMenu");
    }
    void QuitApplication() override { ++quits; }

    int starts = 0;
    int quits = 0;
    int musicAtStart = -1;
};

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Positions compared and printed as pairs.
inline std::pair<float, float> XY(FloatPoint point)
{
    return {point.x, point.y};
}

inline WString Wide(const char* utf8)
{
    return Utf8ToWide(utf8);
}

class MenuWorld : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (s_App != nullptr)
            return;
        SetUpControlWorld();
        std::filesystem::create_directories("properties");
        std::filesystem::create_directories("branch");
        std::filesystem::create_directories("video");
        WriteTextFile("properties/strings.xml", kMenuStrings);
        WriteTextFile("properties/guitemplates.xml", kMenuTemplates);
        WriteTextFile("properties/gui.xml", MenuGui());
        WriteGameXml("company=\"Test Co\" product=\"Menus\"");
        s_App = new CTestApplication;
        s_System = new core::CStandaloneApplicationWindows(false);
        s_App->SetSystemIntegration(s_System);
        s_App->GetRenderer().SetSourceSize(1280, 800);
        ASSERT_TRUE(s_App->Init());
        ASSERT_TRUE(CSettings::LoadXml(s_App->GetSettings(), "properties/guitemplates.xml"));
        ASSERT_TRUE(CSettings::LoadXml(s_App->GetSettings(), "properties/gui.xml"));
        sound::SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(kMenuSounds, std::strlen(kMenuSounds), "sounds.xml"));
        AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
        game::CProfileStore::Create(WStringView(Utf8ToWide(SavesFolder().string())));
        s_App->SetDisplayMode(false, true, 1280, 800);
    }

    static std::filesystem::path SavesFolder() { return std::filesystem::current_path() / "saves"; }

    // A fresh saves folder, windowed 1280 x 800 unless told otherwise, with the named profiles
    // (uid "prof000a", "prof000b", ...); the first is current.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::remove_all(SavesFolder());
        fs::create_directories(SavesFolder());
        game::CMainMenuWindow::SetSplashPending(false);
        m_Actions = new CRecordingMenuActions;
        game::CMenuActions::Install(std::unique_ptr<game::CMenuActions>(m_Actions));
        StopAllSounds();
    }
    void TearDown() override
    {
        s_App->GetGuiManager().ReleaseWindows();
        game::CMenuActions::Install(nullptr);
        StopAllSounds();
    }

    // Writes the profiles and the settings, then loads the store as start-up does.
    void LoadProfiles(const std::vector<std::string>& names, int screenMode = 0)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            WriteProfile(Uid(i), "name=\"" + names[i] + "\" uid=\"" + Uid(i) + "\"");
        }
        std::string settings = "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"" +
                               std::to_string(screenMode) + "\" preserve_aspect_ratio=\"true\"";
        if (!names.empty())
            settings += " current_profile_uid=\"" + Uid(0) + "\"";
        WriteTextFile((SavesFolder() / "settings.xml").c_str(), settings + "/>\n");
        Store().Load();
    }
    static std::string Uid(std::size_t index) { return "prof000" + std::string(1, char('a' + index)); }
    void WriteProfile(const std::string& file, const std::string& attributes)
    {
        WriteTextFile((SavesFolder() / (file + ".prf")).c_str(),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile " + attributes + " />\n");
    }
    static game::CProfileStore& Store() { return *game::CProfileStore::Instance(); }
    // The names the store holds, in its order.
    static std::vector<WString> StoreNames()
    {
        std::vector<WString> names;
        for (int i = 0; i < Store().GetProfileCount(); ++i)
            names.emplace_back(Store().GetProfile(i)->GetName().View());
        return names;
    }
    static std::vector<std::string> SavesFiles()
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(SavesFolder()))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Makes the window the root at the next frame, and runs that frame.
    template <typename T> T* ShowRoot(const RefPtr<T>& window)
    {
        s_App->SwitchToWindow(window.Get());
        Frame(0);
        return window.Get();
    }
    gui::CBaseWindow* Root() const { return s_App->GetCurrentWindow().Get(); }
    // The innermost modal window over the root.
    gui::CBaseWindow* Active() const { return s_App->GetActiveWindow().Get(); }
    template <typename T> T* ActiveAs() const { return dynamic_cast<T*>(Active()); }

    // One frame of ms on the clock: the GUI updates, sounds move on.
    void Frame(std::int32_t ms)
    {
        AdvanceClock(ms);
        s_App->GetGuiManager().Update();
        AudioManager::Instance().Update();
    }
    void Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
    {
        s_System->HandleMessage(s_System->GetWindowHandle(), message, wParam, lParam);
    }
    // The window pixel that shows a design point, in any display mode.
    static std::pair<int, int> WindowPixel(int x, int y)
    {
        const gui::ViewRect& view = s_App->GetGuiManager().GetViewRect();
        const float scaleX = view.width / 1280.0f;
        const float scaleY = view.height / 800.0f;
        return {int(view.x) + int((float(x) + 0.5f) * scaleX), int(view.y) + int((float(y) + 0.5f) * scaleY)};
    }
    // A left click at a design point.
    void Click(int x, int y)
    {
        const auto [wx, wy] = WindowPixel(x, y);
        Send(platform::msg::LButtonDown, platform::mk::LButton, platform::MakeLParam(wx, wy));
        Send(platform::msg::LButtonUp, 0, platform::MakeLParam(wx, wy));
    }
    // A click on the middle of a control, wherever its window sits.
    void ClickOn(const gui::CBaseWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const FloatPoint at = widget->GetPosition(true);
        const gui::WidgetSize size = widget->GetSize();
        Click(int(at.x + size.width / 2), int(at.y + size.height / 2));
    }
    // The control of the active window with that id, searched through its whole tree.
    template <typename T> T* Find(const char* id) const
    {
        return Active() != nullptr ? dynamic_cast<T*>(Active()->FindChild(id, true).Get()) : nullptr;
    }
    void ClickId(const char* id) { ClickOn(Find<gui::CWidget>(id)); }
    // A click on the list's line, a little in from its left end.
    void ClickLine(const gui::CListWidget* list, int line)
    {
        ASSERT_NE(list, nullptr);
        const FloatPoint at = list->GetPosition(true);
        const float height = list->GetLineHeight();
        Click(int(at.x + list->GetInsets().left + 4),
              int(at.y + list->GetInsets().top + height * float(line) + height / 2));
    }
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
            Send(platform::msg::Char, c, 1);
    }

    // The whole frame drawn, read back.
    std::vector<std::uint32_t> Draw()
    {
        s_App->Draw();
        std::vector<std::uint32_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, width, height);
        m_ReadWidth = width;
        return pixels;
    }
    // The drawn colour at a design point.
    std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, int x, int y) const
    {
        const auto [wx, wy] = WindowPixel(x, y);
        return pixels[std::size_t(wy) * m_ReadWidth + std::size_t(wx)] | 0xFF000000u;
    }

public:
    static inline CTestApplication* s_App = nullptr;
    static inline core::CStandaloneApplicationWindows* s_System = nullptr;

protected:
    CRecordingMenuActions* m_Actions = nullptr;
    std::uint32_t m_ReadWidth = 0;
};

// The application goes after the last test, with its window and device.
class CMenuWorldEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (MenuWorld::s_App == nullptr)
            return;
        MenuWorld::s_App->Shutdown();
        delete MenuWorld::s_App;
        delete MenuWorld::s_System;
        MenuWorld::s_App = nullptr;
        platform::StopVideo();
    }
};
inline ::testing::Environment* const kMenuWorldEnvironment =
    ::testing::AddGlobalTestEnvironment(new CMenuWorldEnvironment);
} // namespace hx::test

// The sample game's menus and dialogs built by the real widget factory from the built content:
// every window the shell opens exists with the controls the shell looks up by id.
#include "engine/core/PackFileSystem.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/Widget.h"
#include "engine/gui/WidgetFactory.h"
#include "engine/gui/Window.h"
#include "engine/platform/dialog/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace hx
{
namespace
{
// Caption and text are joined so that a failed comparison shows the message itself.
std::vector<std::string> ShownTexts()
{
    std::vector<std::string> texts;
    for (const auto& shown : platform::TakeShownDialogs())
        texts.push_back(shown.caption + ": " + shown.text);
    return texts;
}

// There is no fixture here, so the test does its own set-up, its check for message boxes and its
// release of the resources table.
TEST(SampleGui, EveryShellWindowHasTheControlsTheShellNames)
{
    platform::ForceDialogHeadless(true);
    // Every path below is relative, so the folder is changed before the first file is read.
    ASSERT_EQ(chdir(HX_BINARY_DIR "/content/sample"), 0);
    ASSERT_TRUE(CResourcesTable::Instance().Load());
    CTextureManager::Instance().CreateTextureInfo(CResourcesTable::Instance());
    std::size_t size = 0;
    const unsigned char* xml = CPackFileSystem::Instance().MapFile("properties/fonts.xml", size);
    ASSERT_NE(xml, nullptr);
    CDeclarationSet fonts;
    ASSERT_TRUE(fonts.Parse(reinterpret_cast<const char*>(xml), size));
    // The bytes are needed only for parsing; the fonts are loaded from the parsed declarations.
    CPackFileSystem::Instance().UnmapFile(xml);
    core::CFontManager::Instance().LoadAll(fonts, nullptr);
    // Has to come before the first window is loaded, as the controls are created by their
    // registered types.
    gui::RegisterWidgetTypes();

    // Both files are loaded into one root, where the templates and the windows stand side by side
    // and are found by name.
    core::CSettingsGroup root;
    ASSERT_TRUE(CSettings::LoadXml(root, "properties/guitemplates.xml"));
    ASSERT_TRUE(CSettings::LoadXml(root, "properties/gui.xml"));
    const core::CSettingsGroup& templates = root.FindChild("GUITemplates");
    struct Case
    {
        const char* window;
        std::vector<const char*> controls;
    };
    // The ids are matched as written in the content, odd spellings such as "lebel_profile"
    // included.
    const Case cases[] = {
        {"main_menu_window",
         {"welcome_label", "change_player_button", "play_button", "options_button", "quit_button",
          "more_games_button"}},
        {"options_window",
         {"music_volume_slider", "sound_volume_slider", "full_screen_checkbox", "custom_cursor_checkbox",
          "preserve_aspect_ratio_checkbox", "ok_button", "authors_button"}},
        {"user_profiles", {"profiles_list", "new", "delete", "ok"}},
        {"edit_profile", {"edit", "ok", "cancel"}},
        {"damaged_profile", {"lebel_profile", "damage_ok"}},
        {"GameMenuWindow", {"button_resume", "button_settings", "button_main_menu"}},
        {"generic_dialog_without_title",
         {"ok_button", "cancel_button", "yes_button", "no_button", "message_label"}},
        {"generic_dialog_with_title",
         {"ok_button", "cancel_button", "yes_button", "no_button", "message_label", "title_label"}},
        {"authors_window", {"authors_ok"}},
    };
    for (const Case& c : cases)
    {
        const core::CSettingsGroup* node =
            root.FindChild("GUI").FindChildByAttributeOrNull("window", "id", c.window, true);
        // Stops the test here, because the node is dereferenced just below.
        ASSERT_NE(node, nullptr) << c.window;
        RefPtr<gui::CWindow> window = new gui::CWindow;
        window->Load(*node, templates);
        // Looks in the built window and not in the settings tree, so a control that is declared
        // but could not be created counts as lacking. Each one is reported on its own.
        for (const char* control : c.controls)
            EXPECT_NE(window->FindChild(control, true), nullptr) << c.window << " lacks " << control;
        EXPECT_GT(window->GetSize().width, 100.0f) << c.window;
    }
    // A generic dialog's four buttons share one row, so the shell can show any of them in place.
    const core::CSettingsGroup& dialog =
        root.FindChild("GUI").FindChildByAttribute("window", "id", "generic_dialog_without_title", true);
    RefPtr<gui::CWindow> window = new gui::CWindow;
    window->Load(dialog, templates);
    // The OK button sets the row for the others. The comparison is exact, so even half a pixel of
    // difference fails.
    const float row = window->FindChild("ok_button", true)->GetLocalPosition().y;
    for (const char* button : {"cancel_button", "yes_button", "no_button"})
        EXPECT_EQ(window->FindChild(button, true)->GetLocalPosition().y, row) << button;
    // Checked last, so that it covers the loading of fonts and resources as well as every window.
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
    CResourcesTable::Instance().Release();
}
} // namespace
} // namespace hx

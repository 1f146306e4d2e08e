// A game folder whose main pack "game.pack" is there but cannot be mounted: the application tells
// the player in the engine's message box that the game's files are damaged, refuses to start and
// writes nothing to the user folder. Without any "game.pack" the loose files serve, as before.
// Its own process: the first case is the process's first file access, which mounts the pack.

#include "engine/core/Application.h"

#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/window/Window.h"
#include "tests/engine/core/ApplicationTestSupport.h"
#include "tests/engine/core/PackTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace hx::test
{
namespace
{
namespace fs = std::filesystem;

bool IsEmptyOrMissing(const fs::path& folder)
{
    std::error_code error;
    return !fs::exists(folder) || fs::is_empty(folder, error);
}

// A small game folder: its identity, its strings and a level pack beside the main pack.
void WriteGameFolder(const fs::path& folder)
{
    fs::create_directories(folder / "properties");
    WriteText(folder / "game.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<settings company=\"Pack Co\" product=\"Refused\" version=\"105\"/>\n");
    WriteText(
        folder / "properties/strings.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings><string id=\"1\">Play</string></strings>\n");
    WritePack(folder / "packs/level1.pack", {{"rooms/hall.png", "hall"}});
}

class ApplicationDamagedPack : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = fs::current_path();
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
    }
    void TearDown() override
    {
        fs::current_path(m_Previous);
        platform::ForceDialogHeadless(false);
    }

    // A fresh game folder made current, with its own user data folder.
    fs::path Enter(const std::string& name)
    {
        const fs::path folder = m_Previous / name;
        fs::remove_all(folder);
        WriteGameFolder(folder);
        fs::current_path(folder);
        m_Xdg = m_Previous / (name + "-xdg");
        fs::remove_all(m_Xdg);
        ::setenv("XDG_DATA_HOME", m_Xdg.c_str(), 1);
        return folder;
    }

    fs::path m_Previous;
    fs::path m_Xdg;
};

TEST_F(ApplicationDamagedPack, IsToldInTheMessageBoxAndNothingIsWritten)
{
    const struct
    {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        // First: the file system is created and mounts this one.
        {"one byte short of its stored size",
         []
         {
             std::vector<unsigned char> pack = BuildPack({{"gui/menu.png", "menu"}});
             pack.pop_back();
             WriteBytes("game.pack", pack);
         }},
        {"not a pack at all", [] { WriteText("game.pack", std::string(300, 'x')); }},
        {"an empty file", [] { WriteText("game.pack", ""); }},
        {"a folder by that name", [] { fs::create_directories("game.pack/gui"); }},
        // Pack names are exact: it would not be mounted, and the game would show no pictures.
        {"its name in capitals",
         [] {
             WritePack("GAME.PACK", {{"gui/menu.png", "menu"}});
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path folder = Enter(std::string("game-") + std::to_string(&c - cases));
        c.damage();
        const std::string expected = "The game's files are damaged: its main pack \"" +
                                     (folder / "game.pack").string() +
                                     "\" cannot be read.\nInstall the game again.";
        {
            core::CStandaloneApplicationWindows system(false);
            CTestApplication app;
            const auto shown = platform::TakeShownDialogs();
            ASSERT_EQ(shown.size(), 1u) << "told at once, while the application is built";
            EXPECT_EQ(shown[0].caption, "Error");
            EXPECT_EQ(shown[0].text, expected);
            EXPECT_EQ(app.GetRefusal(), expected) << "what the program prints";
            EXPECT_FALSE(CPackFileSystem::Instance().IsPackMounted("game.pack"));
            app.SetSystemIntegration(&system);
            EXPECT_FALSE(app.Init());
            app.Shutdown();
            EXPECT_TRUE(platform::TakeShownDialogs().empty()) << "told once";
        }
        EXPECT_TRUE(IsEmptyOrMissing(m_Xdg)) << "no user folder, no log";
    }
    platform::StopVideo();
}

TEST_F(ApplicationDamagedPack, AGameWithoutAMainPackStartsOnItsLooseFiles)
{
    Enter("game-loose");
    core::CStandaloneApplicationWindows system(false);
    CTestApplication app;
    app.SetSystemIntegration(&system);
    EXPECT_TRUE(app.GetRefusal().empty());
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(CPackFileSystem::Instance().MountPack("packs/level1.pack")) << "level packs still mount";
    EXPECT_TRUE(fs::exists(m_Xdg / "Pack Co" / "Refused" / "log.hxlog"));
    app.Shutdown();
    platform::StopVideo();
}
} // namespace
} // namespace hx::test

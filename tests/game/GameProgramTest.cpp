// The game program on the built sample game: the application starts in-process on the offscreen
// driver, opens the main menu, plays the first level with no message box, and quitting writes the
// game's save and the profiles, and a second application in the same process draws the main menu
// the first did; the real program started as a process quits on SIGTERM with its profiles
// written, and a second start while it runs leaves at once.
#include "engine/core/GuiManager.h"
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "game/GameApplication.h"
#include "game/GameWindow.h"
#include "game/MainMenuWindow.h"
#include "game/ProfileStore.h"
#include "qe/Level.h"
#include "tests/game/WindowPixel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace hx::game
{
namespace
{
namespace fs = std::filesystem;

const fs::path kContent = fs::path(HX_BINARY_DIR) / "content" / "sample";
const fs::path kProgram = fs::path(HX_BINARY_DIR) / "game" / "hxgame";

// The user folder the sample game's "game.xml" names, under the test's XDG_DATA_HOME.
fs::path SavesFolder(const fs::path& xdg)
{
    std::error_code error;
    for (const auto& company : fs::directory_iterator(xdg, error))
        for (const auto& product : fs::directory_iterator(company.path(), error))
            if (fs::exists(product.path() / "saves"))
                return product.path() / "saves";
    return {};
}

int CountFiles(const fs::path& folder, const std::string& extension)
{
    int count = 0;
    std::error_code error;
    if (!folder.empty())
        for (const auto& entry : fs::directory_iterator(folder, error))
            count += entry.path().extension() == extension ? 1 : 0;
    return count;
}

TEST(GameProgram, StartsOnTheMainMenuPlaysTheFirstLevelAndQuitsWithItsSaveAndProfilesWritten)
{
    const fs::path xdg = fs::absolute("xdg-in-process");
    fs::remove_all(xdg);
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    const fs::path work = fs::current_path();
    fs::current_path(kContent);
    SetMessageBoxSilent(false);
    platform::ForceDialogHeadless(true);
    platform::TakeShownDialogs();
    {
        core::CStandaloneApplicationWindows system(false);
        CGameApplication application(system);
        ASSERT_TRUE(application.Init());
        for (int i = 0; i < 10; ++i)
        {
            application.Tick();
            application.Draw();
        }
        auto* menu = dynamic_cast<CMainMenuWindow*>(application.GetCurrentWindow().Get());
        ASSERT_NE(menu, nullptr);
        // The play button's action: the game window becomes the root on the first level.
        menu->StartGame();
        for (int i = 0; i < 10; ++i)
        {
            application.Tick();
            application.Draw();
        }
        auto* game = dynamic_cast<CGameWindow*>(application.GetCurrentWindow().Get());
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->GetLevel(), nullptr);
        EXPECT_EQ(std::string(game->GetLevel()->GetName().View()), "Block_0");
        for (const auto& shown : platform::TakeShownDialogs())
            ADD_FAILURE() << shown.caption << ": " << shown.text;
        application.Quit();
        application.Shutdown();
    }
    fs::current_path(work);
    const fs::path saves = SavesFolder(xdg);
    EXPECT_EQ(CountFiles(saves, ".prf"), 1) << "the first start makes one profile";
    EXPECT_TRUE(fs::exists(saves / "settings.xml"));
    EXPECT_EQ(CountFiles(saves, ".save"), 1) << "quitting during a game writes its save";
    SetMessageBoxSilent(true);
}

// The texture manager, the resources table and the clock live as long as the process; an
// application lets go of what it filled them with, and the next one in the same process starts on
// its own. Its main menu is the same picture as the first one's, drawn at the same clock time.
TEST(GameProgram, ASecondApplicationInTheSameProcessDrawsTheMainMenuAsTheFirstDid)
{
    const fs::path xdg = fs::absolute("xdg-second-application");
    fs::remove_all(xdg);
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    const fs::path work = fs::current_path();
    fs::current_path(kContent);
    SetMessageBoxSilent(false);
    platform::ForceDialogHeadless(true);
    platform::TakeShownDialogs();
    static double now = 1000;
    CTimeSystem::Instance().PauseAll(true);
    CTimeSource::SetReader([] { return now; });
    CTimeSystem::Instance().PauseAll(false);
    std::vector<std::uint32_t> pictures[2];
    for (std::vector<std::uint32_t>& picture : pictures)
    {
        core::CStandaloneApplicationWindows system(false);
        CGameApplication application(system);
        ASSERT_TRUE(application.Init());
        for (int i = 0; i < 10; ++i)
        {
            now += 16;
            application.Tick();
            application.Draw();
        }
        ASSERT_NE(dynamic_cast<CMainMenuWindow*>(application.GetCurrentWindow().Get()), nullptr);
        picture = test::DesignPixels(application.GetGuiManager(), 0, 0, 1280, 800);
        for (const auto& shown : platform::TakeShownDialogs())
            ADD_FAILURE() << shown.caption << ": " << shown.text;
        application.Quit();
        application.Shutdown();
    }
    CTimeSystem::Instance().PauseAll(true);
    CTimeSource::SetReader(nullptr);
    CTimeSystem::Instance().PauseAll(false);
    fs::current_path(work);
    SetMessageBoxSilent(true);
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i)
        differing += pictures[0][i] != pictures[1][i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "of " << pictures[0].size() << " design points";
}

pid_t Start(const fs::path& xdg, const fs::path& runtime)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::execl(kProgram.c_str(), kProgram.c_str(), kContent.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Ends the program when a test leaves early, so no process outlives its test.
struct CChild
{
    pid_t pid;
    ~CChild()
    {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
};

// The exit status, or -1 when it has not ended within the time.
int WaitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end)
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

TEST(GameProgram, QuitsOnSigtermWithItsProfilesWrittenAndASecondStartLeavesAtOnce)
{
    const fs::path xdg = fs::absolute("xdg-process");
    const fs::path runtime = fs::absolute("run-process");
    fs::remove_all(xdg);
    fs::create_directories(runtime);
    const pid_t first = Start(xdg, runtime);
    ASSERT_GT(first, 0);
    CChild firstGuard{first};
    // The first start has made its profile once its profile store is up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (CountFiles(SavesFolder(xdg), ".prf") == 0 && std::chrono::steady_clock::now() < end &&
           WaitFor(first, std::chrono::milliseconds(0)) == -1)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const fs::path saves = SavesFolder(xdg);
    ASSERT_FALSE(saves.empty()) << "the program made its user folder";
    fs::remove(saves / "settings.xml");

    const pid_t second = Start(xdg, runtime);
    CChild secondGuard{second};
    EXPECT_EQ(WaitFor(second, std::chrono::seconds(30)), 0) << "a second start hands over and leaves";
    EXPECT_EQ(WaitFor(first, std::chrono::milliseconds(0)), -1) << "the first one runs on";

    ASSERT_EQ(::kill(first, SIGTERM), 0);
    EXPECT_EQ(WaitFor(first, std::chrono::seconds(30)), 0);
    EXPECT_TRUE(fs::exists(saves / "settings.xml")) << "quitting writes the settings";
    EXPECT_EQ(CountFiles(saves, ".prf"), 1);
}
} // namespace
} // namespace hx::game

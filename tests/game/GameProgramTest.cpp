// The game program on the built sample game: the application starts in-process on the offscreen
// driver, opens the main menu, keeps its picture and its clicks to every size the window is given,
// plays the first level with no message box, and quitting writes the game's save and the
// profiles, and a second application in the same process draws the main menu the first did; the
// real program started as a process quits on SIGTERM with its profiles written, and a second start
// while it runs leaves at once.
#include "engine/core/GuiManager.h"
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/gui/Widget.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Window.h"
#include "game/ContentFolder.h"
#include "game/GameApplication.h"
#include "game/GameWindow.h"
#include "game/MainMenuWindow.h"
#include "game/OptionsWindow.h"
#include "game/ProfileStore.h"
#include "qe/Level.h"
#include "tests/game/WindowPixel.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// Passes of the program's own loop: every pending window message, then one frame.
void Frames(CGameApplication& application, int count)
{
    for (int i = 0; i < count; ++i)
    {
        platform::Message message;
        while (platform::PeekMessage(message))
            platform::DispatchMessage(message);
        application.Tick();
        application.Draw();
    }
}

// Where the 1280 x 800 design area must lie in a window of that size, worked out here rather than
// taken from the renderer: centred at the largest scale that fits, or over the whole window.
struct ExpectedView
{
    float x, y, width, height;
};

ExpectedView ExpectView(int width, int height, bool keepAspect)
{
    if (!keepAspect)
        return {0, 0, float(width), float(height)};
    const float scale = std::min(float(width) / 1280.0f, float(height) / 800.0f);
    const float w = 1280.0f * scale;
    const float h = 800.0f * scale;
    return {(float(width) - w) / 2, (float(height) - h) / 2, w, h};
}

// A left click through SDL, as the desktop delivers it, at the window pixel that shows the design
// point (x, y).
void RealClick(SDL_Window* window, const ExpectedView& view, float x, float y)
{
    const int wx = int(view.x + x * view.width / 1280.0f);
    const int wy = int(view.y + y * view.height / 800.0f);
    SDL_Event motion{};
    motion.motion = {SDL_MOUSEMOTION, 0, SDL_GetWindowID(window), 0, 0, wx, wy, 1, 1};
    SDL_PushEvent(&motion);
    for (const Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)})
    {
        SDL_Event button{};
        button.button.type = type;
        button.button.windowID = SDL_GetWindowID(window);
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = wx;
        button.button.y = wy;
        SDL_PushEvent(&button);
    }
}

// The design centre of a control of the active window.
std::pair<float, float> CentreOf(CGameApplication& application, const char* id)
{
    const RefPtr<gui::CWidget> widget =
        RefPtr<gui::CWidget>(dynamic_cast<gui::CWidget*>(application.GetActiveWindow()->FindChild(id, true).Get()));
    EXPECT_NE(widget.Get(), nullptr) << id;
    if (widget.Get() == nullptr)
        return {0, 0};
    const FloatPoint at = widget->GetPosition(true);
    const gui::WidgetSize size = widget->GetSize();
    return {at.x + float(size.width) / 2, at.y + float(size.height) / 2};
}

bool IsBlack(std::uint32_t argb) { return (argb & 0xFFFFFFu) == 0; }

// The frame fills the window's real size; outside the design area only black bars, inside it the
// picture reaches the area's edges; and real clicks on the drawn Options button and on the options
// window's OK land on them.
void CheckWindowAtItsSize(CGameApplication& application, SDL_Window* window, bool keepAspect)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) +
                 (keepAspect ? ", aspect kept" : ", stretched"));
    std::vector<std::uint32_t> pixels;
    std::uint32_t bufferWidth = 0;
    std::uint32_t bufferHeight = 0;
    ASSERT_TRUE(CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, bufferWidth, bufferHeight));
    ASSERT_EQ(int(bufferWidth), width);
    ASSERT_EQ(int(bufferHeight), height);
    const ExpectedView view = ExpectView(width, height, keepAspect);
    const auto at = [&](int x, int y) { return pixels[std::size_t(y) * bufferWidth + std::size_t(x)]; };
    int barPixels = 0;
    int litBars = 0;
    int edgePixels = 0;
    int litEdges = 0;
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3)
        {
            const bool outside = float(x) < view.x - 1 || float(x) > view.x + view.width + 1 ||
                                 float(y) < view.y - 1 || float(y) > view.y + view.height + 1;
            if (outside)
            {
                ++barPixels;
                litBars += IsBlack(at(x, y)) ? 0 : 1;
            }
        }
    // The rows and columns just inside the design area's edges.
    const int left = int(view.x) + 2;
    const int right = int(view.x + view.width) - 3;
    const int top = int(view.y) + 2;
    const int bottom = int(view.y + view.height) - 3;
    for (int y = top; y <= bottom; y += 3)
        for (const int x : {left, right})
        {
            ++edgePixels;
            litEdges += IsBlack(at(x, y)) ? 0 : 1;
        }
    for (int x = left; x <= right; x += 3)
        for (const int y : {top, bottom})
        {
            ++edgePixels;
            litEdges += IsBlack(at(x, y)) ? 0 : 1;
        }
    EXPECT_EQ(litBars, 0) << "of " << barPixels << " pixels outside the design area";
    EXPECT_GT(litEdges, edgePixels / 2) << "the picture reaches the design area's edges";

    const auto [optionsX, optionsY] = CentreOf(application, "options_button");
    RealClick(window, view, optionsX, optionsY);
    Frames(application, 3);
    ASSERT_NE(dynamic_cast<COptionsWindow*>(application.GetActiveWindow().Get()), nullptr)
        << "a click on the drawn Options button opens the options";
    const auto [okX, okY] = CentreOf(application, "ok_button");
    RealClick(window, view, okX, okY);
    Frames(application, 3);
    ASSERT_NE(dynamic_cast<CMainMenuWindow*>(application.GetActiveWindow().Get()), nullptr)
        << "a click on the drawn OK closes them";
}

// Resizes the window as a window manager or the player would, and lets the program catch up.
void Resize(CGameApplication& application, SDL_Window* window, int width, int height)
{
    SDL_SetWindowSize(window, width, height);
    for (int i = 0; i < 60; ++i)
    {
        Frames(application, 1);
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == width && h == height && CRenderDevice::Instance().GetDevice()->GetBackBufferWidth() == uint32_t(w) &&
            CRenderDevice::Instance().GetDevice()->GetBackBufferHeight() == uint32_t(h))
            return;
    }
}

// As the program starts an application in-process: a user folder of the test's own, the content
// folder as the working folder, message boxes recorded. Gives the folder to go back to.
fs::path EnterSampleGame(const fs::path& xdg)
{
    fs::remove_all(xdg);
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    const fs::path work = fs::current_path();
    fs::current_path(kContent);
    SetMessageBoxSilent(false);
    platform::ForceDialogHeadless(true);
    platform::TakeShownDialogs();
    return work;
}

TEST(GameProgram, StartsOnTheMainMenuPlaysTheFirstLevelAndQuitsWithItsSaveAndProfilesWritten)
{
    const fs::path xdg = fs::absolute("xdg-in-process");
    const fs::path work = EnterSampleGame(xdg);
    // The logos would take the clicks below.
    CMainMenuWindow::SetSplashPending(false);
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

        // Whatever size the window is given, the picture keeps to it and clicks find the buttons.
        auto* window = static_cast<SDL_Window*>(platform::NativeHandle(system.GetWindowHandle()));
        ASSERT_NE(window, nullptr);
        CProfileStore& store = *CProfileStore::Instance();
        store.SetScreenMode(0);
        const struct
        {
            int width, height;
            bool keepAspect;
        } sizes[] = {{1100, 500, true}, {700, 780, true},  {1200, 500, false},
                     {700, 780, false}, {1280, 800, true}, {1600, 900, true}};
        for (const auto& size : sizes)
        {
            store.SetKeepAspect(size.keepAspect);
            Resize(application, window, size.width, size.height);
            CheckWindowAtItsSize(application, window, size.keepAspect);
        }
        // Full screen on a display of whatever shape it has.
        for (const bool keepAspect : {true, false})
        {
            store.SetKeepAspect(keepAspect);
            store.SetScreenMode(1);
            Frames(application, 5);
            CheckWindowAtItsSize(application, window, keepAspect);
        }
        store.SetScreenMode(0);
        Frames(application, 5);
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
    const fs::path work = EnterSampleGame(fs::absolute("xdg-second-application"));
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

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program on the sample game, its standard error caught in errors when given.
pid_t Start(const fs::path& xdg, const fs::path& runtime, const fs::path& errors = {})
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        if (!errors.empty())
            ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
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
    const fs::path errors = fs::absolute("first-start.err");
    const pid_t first = Start(xdg, runtime, errors);
    ASSERT_GT(first, 0);
    CChild firstGuard{first};
    // The first start holds the instance lock once its profile store has made the saves folder.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (SavesFolder(xdg).empty() && std::chrono::steady_clock::now() < end &&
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
    EXPECT_EQ(ReadAll(errors).find("device not closed"), std::string::npos) << "the sound device is closed at exit";
    EXPECT_TRUE(fs::exists(saves / "settings.xml")) << "quitting writes the settings";
    EXPECT_EQ(CountFiles(saves, ".prf"), 1);
}
struct ProgramRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// The program run to its end with these arguments, its output and errors caught in files.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const fs::path& xdg)
{
    const fs::path out = fs::absolute("program.out");
    const fs::path err = fs::absolute("program.err");
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(kProgram.c_str(), argv.data());
        ::_exit(127);
    }
    CChild guard{pid};
    ProgramRun run;
    run.status = WaitFor(pid, std::chrono::seconds(30));
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

bool IsEmptyOrMissing(const fs::path& folder)
{
    std::error_code error;
    return !fs::exists(folder) || fs::is_empty(folder, error);
}

TEST(GameProgram, HelpPrintsTheUsageAndAWrongContentFolderEndsWithoutWritingAnything)
{
    const fs::path xdg = fs::absolute("xdg-wrong");
    fs::remove_all(xdg);
    const ProgramRun help = RunProgram({"--help"}, xdg);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: hxgame [CONTENT_FOLDER]"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("XDG_DATA_HOME"), std::string::npos) << "where the log and the saves go";
    // Both places a game is looked for without an argument, found from the program's own folder.
    const fs::path tree = fs::canonical(kProgram).parent_path().parent_path();
    EXPECT_NE(help.out.find("../content/sample): " + (tree / "content/sample").string() + "\n"),
              std::string::npos)
        << help.out;
    EXPECT_NE(
        help.out.find("(../" HX_INSTALLED_CONTENT "): " + (tree / HX_INSTALLED_CONTENT).string() + "\n"),
        std::string::npos)
        << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;
    EXPECT_TRUE(IsEmptyOrMissing(xdg));

    const fs::path empty = fs::absolute("content-empty");
    const fs::path identityOnly = fs::absolute("content-identity-only");
    const fs::path plainFile = fs::absolute("content-file");
    fs::create_directories(empty);
    fs::create_directories(identityOnly);
    std::ofstream(identityOnly / "game.xml") << "<settings company=\"Test\" product=\"Wrong\"/>\n";
    std::ofstream(plainFile) << "not a folder\n";
    const struct
    {
        const char* what;
        fs::path folder;
    } cases[] = {
        {"a missing folder", fs::absolute("content-missing")},
        {"an empty folder", empty},
        {"a folder without the game's pack", identityOnly},
        {"a file", plainFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ProgramRun run = RunProgram({c.folder.string()}, xdg);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("No game to play in the content folder \"" + c.folder.string() + "\""),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(IsEmptyOrMissing(xdg)) << "nothing is written to the user folder";
    }

    const ProgramRun stray = RunProgram({"--fullscreen"}, xdg);
    EXPECT_EQ(stray.status, 2);
    EXPECT_NE(stray.err.find("Usage: hxgame"), std::string::npos) << stray.err;
}

// The built sample game in a folder of its own (its files linked, its main pack a copy), with
// "game.pack" one byte short of its stored size: the player is told the game's files are damaged
// and the program ends with status 1 before it writes anything.
TEST(GameProgram, ADamagedGamePackIsToldToThePlayerAndTheProgramEndsWithoutWritingAnything)
{
    const fs::path folder = fs::absolute("content-damaged-pack");
    const fs::path xdg = fs::absolute("xdg-damaged-pack");
    fs::remove_all(folder);
    fs::remove_all(xdg);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(kContent))
    {
        const fs::path name = entry.path().filename();
        if (name == "game.pack")
            fs::copy_file(entry.path(), folder / name);
        else
            fs::create_symlink(entry.path(), folder / name);
    }
    ASSERT_TRUE(CContentFolder(folder).HoldsGame());
    fs::resize_file(folder / "game.pack", fs::file_size(folder / "game.pack") - 1);

    const ProgramRun run = RunProgram({folder.string()}, xdg);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("hxgame: The game's files are damaged: its main pack \"" +
                           (folder / "game.pack").string() + "\" cannot be read.\nInstall the game again.\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(IsEmptyOrMissing(xdg)) << "nothing is written to the user folder";
}

// Without an argument the program plays the game beside it: its build tree's sample game, else the
// game installed with it, both found from the program's own folder whatever that folder is.
TEST(GameProgram, WithoutAnArgumentTheGameBesideTheProgramIsTheBuildTreesElseTheInstalledOne)
{
    const fs::path root = fs::absolute("beside-program");
    fs::remove_all(root);
    const auto makeGame = [](const fs::path& folder, bool whole)
    {
        fs::create_directories(folder);
        std::ofstream(folder / "game.xml") << "<settings company=\"Test\" product=\"Beside\"/>\n";
        if (whole)
            std::ofstream(folder / "GAME.PACK") << "pack\n";
    };
    enum Place
    {
        None,
        Game,
        NoPack
    };
    const struct
    {
        const char* what;
        const char* program;
        Place built, installed;
        const char* played; // from the root
    } cases[] = {
        {"a build tree", "build/test/game/hxgame", Game, None, "build/test/content/sample"},
        {"a build tree beside an install", "tree/game/hxgame", Game, Game, "tree/content/sample"},
        {"an install in games/", "usr/games/hxgame", None, Game, "usr/share/games/beside"},
        {"an install in bin/", "home/.local/bin/hxgame", None, Game, "home/.local/share/games/beside"},
        {"an install whose pack is lost", "opt/bin/hxgame", None, NoPack, "opt/share/games/beside"},
        {"a build tree not built yet", "fresh/game/hxgame", NoPack, None, "fresh/content/sample"},
        {"nothing at all", "empty/game/hxgame", None, None, "empty/content/sample"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path base = (root / c.program).parent_path().parent_path();
        if (c.built != None)
            makeGame(base / "content" / "sample", c.built == Game);
        if (c.installed != None)
            makeGame(base / "share" / "games" / "beside", c.installed == Game);
        const CContentFolder folder = CContentFolder::BesideProgram(root / c.program, "share/games/beside");
        EXPECT_EQ(folder.GetPath().lexically_normal(), (root / c.played).lexically_normal());
        EXPECT_EQ(folder.HoldsGame(), (c.built == Game) || (c.installed == Game));
    }
    EXPECT_TRUE(CContentFolder::BesideProgram({}, "share/games/beside").GetPath().empty())
        << "a program whose path cannot be read plays nothing";
    EXPECT_EQ(CContentFolder::RunningProgram(), fs::canonical("/proc/self/exe"));
}

TEST(GameProgram, AFolderWithoutAGameIsShownInTheEnginesMessageBox)
{
    EXPECT_TRUE(CContentFolder(kContent).HoldsGame());
    SetMessageBoxSilent(false);
    platform::ForceDialogHeadless(true);
    platform::TakeShownDialogs();
    CContentFolder(fs::absolute("content-missing")).ReportNoGame();
    const auto shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_NE(shown[0].text.find("content-missing\": it needs game.xml and game.pack"), std::string::npos)
        << shown[0].text;
    platform::ForceDialogHeadless(false);
    SetMessageBoxSilent(true);
}
} // namespace
} // namespace hx::game

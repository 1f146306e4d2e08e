// Pictures of a game from the real renderer, for the README and for content authors:
//   hx_screenshot <content folder> <output folder>
// starts the game program's application in this process on that content (SDL's offscreen driver
// unless SDL_VIDEODRIVER names another, a user folder of its own under the temporary directory,
// the language the locale variables name) and walks through it: every menu window and interface
// state into the output folder, every scene of every level into its rooms/ folder. Exit status 1,
// with each reason on stderr, when the content does not start, a state was not reached or a
// picture cannot be written (the pictures that could be made are still written).
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "game/GameApplication.h"
#include "tools/screenshot/ScreenshotTour.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

double s_Now = 1000;

int Run(const fs::path& content, const fs::path& out)
{
    std::error_code error;
    fs::create_directories(out, error);
    std::string pattern = (fs::temp_directory_path(error) / "hx-screenshot-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::fprintf(stderr, "hx_screenshot: no temporary user folder\n");
        return 1;
    }
    const fs::path user = pattern;
    ::setenv("XDG_DATA_HOME", user.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", user.c_str(), 1);
    fs::current_path(content, error);
    if (error)
    {
        std::fprintf(stderr, "hx_screenshot: no content folder %s\n", content.c_str());
        return 1;
    }
    hx::SetMessageBoxSilent(true);
    hx::platform::ForceDialogHeadless(true);
    hx::CTimeSystem& clock = hx::CTimeSystem::Instance();
    clock.PauseAll(true);
    hx::CTimeSource::SetReader([] { return s_Now; });
    clock.PauseAll(false);
    int status = 1;
    {
        hx::core::CStandaloneApplicationWindows system(false);
        hx::game::CGameApplication app(system);
        if (!app.Init())
        {
            std::fprintf(stderr, "hx_screenshot: the game does not start on %s\n", content.c_str());
            fs::remove_all(user, error);
            return 1;
        }
        hx::tools::CScreenshotTour tour(system, app, out,
                                        [&app](double ms)
                                        {
                                            s_Now += ms;
                                            app.Tick();
                                            app.Draw();
                                        });
        status = tour.Run() ? 0 : 1;
        app.Quit();
        app.Shutdown();
    }
    fs::remove_all(user, error);
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: hx_screenshot <content folder> <output folder>\n");
        return 2;
    }
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const fs::path out = fs::absolute(argv[2]);
    return Run(fs::absolute(argv[1]), out);
}

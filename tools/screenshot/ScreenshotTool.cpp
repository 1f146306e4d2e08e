// Pictures of a game from the real renderer, for the README and for content authors:
//   hx_screenshot <content folder> <output folder>
// starts the game program's application in this process on that content (SDL's offscreen driver
// unless SDL_VIDEODRIVER names another, a user folder of its own under the temporary directory),
// lets the logos run out, and writes main_menu.png; then starts the first level and writes
// first_room.png, its hub with the in-game interface over it. Exit status 1, with the reason on
// stderr, when the content does not start or a picture cannot be written.
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/core/GuiManager.h"
#include "engine/platform/window/Message.h"
#include "game/Branch.h"
#include "game/GameApplication.h"
#include "game/GameWindow.h"
#include "game/MainMenuWindow.h"
#include "tools/font/FontBaker.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;

double s_Now = 1000;

void Frames(hx::game::CGameApplication& app, int count)
{
    for (int i = 0; i < count; ++i)
    {
        s_Now += 16;
        app.Tick();
        app.Draw();
    }
}

bool Capture(const fs::path& path)
{
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const hx::platform::gpu::CGpuDevice* device = hx::CRenderDevice::Instance().GetDevice();
    if (device == nullptr || !device->ReadBackBuffer(pixels, width, height))
    {
        std::fprintf(stderr, "hx_screenshot: nothing drawn to read back for %s\n", path.c_str());
        return false;
    }
    // The back buffer's alpha is whatever blending left; a picture of the screen is opaque.
    for (std::uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    std::string error;
    if (!hx::tools::WritePng(path.string(), width, height, pixels, error))
    {
        std::fprintf(stderr, "hx_screenshot: %s\n", error.c_str());
        return false;
    }
    std::printf("hx_screenshot: wrote %s (%u x %u)\n", path.c_str(), width, height);
    return true;
}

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
        // Each logo is skipped by a press once its click guard has passed, as a player would.
        Frames(app, 5);
        auto* menu = dynamic_cast<hx::game::CMainMenuWindow*>(app.GetCurrentWindow().Get());
        const hx::gui::ViewRect& view = app.GetGuiManager().GetViewRect();
        const std::intptr_t middle = hx::platform::MakeLParam(int(view.x + view.width / 2), int(view.y + view.height / 2));
        for (int i = 0; i < 40 && menu != nullptr && menu->GetSplash() != nullptr; ++i)
        {
            Frames(app, hx::game::CBranch::kClickGuardMs / 16 + 8);
            system.HandleMessage(system.GetWindowHandle(), hx::platform::msg::MouseMove, 0, middle);
            system.HandleMessage(system.GetWindowHandle(), hx::platform::msg::LButtonDown, hx::platform::mk::LButton, middle);
            system.HandleMessage(system.GetWindowHandle(), hx::platform::msg::LButtonUp, 0, middle);
        }
        Frames(app, 60);
        bool written = Capture(out / "main_menu.png");
        if (menu != nullptr)
            menu->StartGame();
        Frames(app, 240);
        written = hx::game::CGameWindow::Instance() != nullptr && Capture(out / "first_room.png") && written;
        status = written ? 0 : 1;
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

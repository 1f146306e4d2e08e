// The game's entry: the content folder becomes the working folder (the first argument, else the
// sample game built beside the program), then the application is built, run and shut down.
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/diag/CrashHandler.h"
#include "game/GameApplication.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
std::filesystem::path ContentFolder(int argc, char** argv)
{
    if (argc > 1)
        return argv[1];
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return program.parent_path().parent_path() / "content" / "sample";
}
} // namespace

int main(int argc, char** argv)
{
    hx::InstallCrashHandler();
    const std::filesystem::path content = ContentFolder(argc, argv);
    std::error_code error;
    if (!content.empty())
        std::filesystem::current_path(content, error);
    if (content.empty() || error)
        std::fprintf(stderr, "hxgame: cannot enter the content folder '%s'; using the current folder\n",
                     content.string().c_str());
    hx::core::CStandaloneApplicationWindows system(false);
    hx::game::CGameApplication application(system);
    if (application.Init())
        application.Run();
    application.Shutdown();
    return 0;
}

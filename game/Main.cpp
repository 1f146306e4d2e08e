// The game's entry: the content folder becomes the working folder (the first argument, else the
// game beside the program), then the application is built, run and shut down. A
// folder without a game, or one whose main pack is damaged, ends the program with status 1 before
// anything is written to the user folder.
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/diag/CrashHandler.h"
#include "game/ContentFolder.h"
#include "game/GameApplication.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
constexpr int kExitNoGame = 1;
constexpr int kExitUsage = 2;
// Where an install puts the game, from its prefix (the build names the folder after the game).
constexpr const char* kInstalledContent = HX_INSTALLED_CONTENT;

void PrintUsage(std::FILE* out)
{
    std::fputs("Usage: hxgame [CONTENT_FOLDER]\n"
               "Plays the game in CONTENT_FOLDER, a built game folder with game.xml and game.pack.\n"
               "Without it, the game beside the program, the first of these that holds one:\n",
               out);
    const std::filesystem::path program = hx::game::CContentFolder::RunningProgram();
    const auto places = hx::game::CContentFolder::PlacesBeside(program, kInstalledContent);
    const std::string kinds[] = {"the sample game of its build tree (../content/sample)",
                                 std::string("the game installed with it (../") + kInstalledContent + ")"};
    for (std::size_t i = 0; i < places.size(); ++i)
        std::fprintf(out, "  %s: %s\n", kinds[i].c_str(),
                     program.empty() ? "(the program's folder is unknown)"
                                     : places[i].lexically_normal().c_str());
    std::fputs("\n"
               "The log (log.hxlog), the settings (saves/settings.xml), the profiles and the saves\n"
               "(saves/) go to $XDG_DATA_HOME/<company>/<product>, or ~/.local/share/<company>/<product>\n"
               "when XDG_DATA_HOME is not set, with the company and product the game's game.xml names.\n"
               "\n"
               "  -h, --help  print this text and exit\n",
               out);
}

bool IsHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}
} // namespace

int main(int argc, char** argv)
{
    hx::InstallCrashHandler();
    if (argc > 1 && IsHelp(argv[1]))
    {
        PrintUsage(stdout);
        return 0;
    }
    if (argc > 2 || (argc > 1 && argv[1][0] == '-'))
    {
        std::fprintf(stderr, "hxgame: unexpected argument '%s'\n", argv[argc > 2 ? 2 : 1]);
        PrintUsage(stderr);
        return kExitUsage;
    }
    const hx::game::CContentFolder content =
        argc > 1 ? hx::game::CContentFolder(argv[1])
                 : hx::game::CContentFolder::BesideProgram(hx::game::CContentFolder::RunningProgram(),
                                                           kInstalledContent);
    if (!content.HoldsGame())
    {
        content.ReportNoGame();
        return kExitNoGame;
    }
    std::error_code error;
    std::filesystem::current_path(content.GetPath(), error);
    if (error)
    {
        content.ReportNoGame();
        return kExitNoGame;
    }
    hx::core::CStandaloneApplicationWindows system(false);
    hx::game::CGameApplication application(system);
    if (application.Init())
        application.Run();
    application.Shutdown();
    if (!application.GetRefusal().empty())
    {
        std::fprintf(stderr, "hxgame: %s\n", application.GetRefusal().c_str());
        return kExitNoGame;
    }
    return 0;
}

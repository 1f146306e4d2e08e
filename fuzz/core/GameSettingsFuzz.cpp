// A "game.xml" from outside, read by the real application as a start reads it: the identity and
// switches it takes from the group `settings` (company, product, version, title, debug level),
// the user folder it builds and creates from company and product, and the single-instance check
// named after the product. A small string table stands beside it, so that references in company,
// product and title expand to texts that hold separators, dots and long runs. Whatever the file
// says, the application is built and destroyed again, its user folder lies inside the
// application-data folder, and a start with nobody else running passes the check.
#include "engine/core/Application.h"
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/window/Window.h"
#include "fuzz/FuzzInputPack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// Texts the game's own table could hold: one of them would name a folder above the user folder.
constexpr const char* kStrings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings>\n"
    "  <s id=\"1\">Lantern Hollow</s>\n"
    "  <s id=\"2\">Tinmoth Studio</s>\n"
    "  <s id=\"3\">..</s>\n"
    "  <s id=\"4\">Part 1/2\\3</s>\n"
    "  <s id=\"5\">$1 $2</s>\n"
    "  <s id=\"6\">"
    "A long long long long long long long long long long long long long long long long "
    "long long long long long long long long long long long long long long long long "
    "long long long long long long long long long long long long long long long long "
    "long long long title</s>\n"
    "</strings>\n";

struct Folders
{
    std::filesystem::path data;
    std::filesystem::path run;
};

Folders& SetUp(const hx::fuzz::CFuzzInputPack& input)
{
    static Folders folders = [&]
    {
        hx::SetMessageBoxSilent(true);
        hx::platform::ForceDialogHeadless(true);
        Folders made{input.GetFolder() / "data", input.GetFolder() / "run"};
        ::setenv("XDG_DATA_HOME", made.data.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", made.run.c_str(), 1);
        return made;
    }();
    return folders;
}

// Each input starts on empty folders, as a first start of a game does.
void ClearFolders(const Folders& folders)
{
    std::error_code error;
    std::filesystem::remove_all(folders.data, error);
    std::filesystem::remove_all(folders.run, error);
    std::filesystem::create_directories(folders.data, error);
}

// The user folder is the data folder itself, or one or two folder names below it: no name may
// climb out or reach further down than company and product.
bool InsideDataFolder(const std::string& userFolder, const std::string& data)
{
    if (userFolder.compare(0, data.size(), data) != 0)
        return false;
    std::string rest = userFolder.substr(data.size());
    int names = 0;
    std::size_t at = 0;
    while (at < rest.size())
    {
        if (rest[at] != '/')
            return false;
        const std::size_t end = rest.find('/', at + 1);
        const std::string name =
            rest.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
            name.find('\0') != std::string::npos)
            return false;
        ++names;
        at = end == std::string::npos ? rest.size() : end;
    }
    return names <= 2;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static hx::fuzz::CFuzzInputPack input("game.xml", {{"properties/strings.xml", kStrings}});
    const Folders& folders = SetUp(input);
    ClearFolders(folders);
    input.Put(data, size);
    {
        hx::core::CStandaloneApplicationWindows system(false);
        {
            hx::core::CApplication application;
            application.SetSystemIntegration(&system);
            if (!InsideDataFolder(hx::WideToUtf8(application.GetUserFolder()), folders.data.string()))
                __builtin_trap();
            if (!system.CheckSingleInstance())
                __builtin_trap();
            (void)application.GetWindowTitle();
            (void)application.GetDebugLevel();
        }
        hx::platform::StopListening();
    }
    hx::platform::TakeShownDialogs();
    return 0;
}

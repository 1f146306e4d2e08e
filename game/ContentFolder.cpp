#include "game/ContentFolder.h"

#include "engine/core/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <system_error>

namespace hx::game
{
namespace
{
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasRegularFile(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (SameIgnoringCase(entry.path().filename().string(), name) && entry.is_regular_file(error))
            return true;
    return false;
}
} // namespace

CContentFolder CContentFolder::BesideProgram()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return CContentFolder({});
    return CContentFolder(program.parent_path().parent_path() / "content" / "sample");
}

bool CContentFolder::HoldsGame() const
{
    std::error_code error;
    if (m_Folder.empty() || !std::filesystem::is_directory(m_Folder, error))
        return false;
    return HasRegularFile(m_Folder, "game.xml") && HasRegularFile(m_Folder, "game.pack");
}

void CContentFolder::ReportNoGame() const
{
    const std::string shown = m_Folder.empty() ? std::string("(none)") : m_Folder.string();
    const std::string text = "No game to play in the content folder \"" + shown +
                             "\": it needs game.xml and game.pack.\n"
                             "Build the sample game with ./scripts/play.sh, or give the folder of a built game: "
                             "hxgame <content folder>.";
    std::fprintf(stderr, "hxgame: %s\n", text.c_str());
    ShowMessage("Error", text.c_str());
}
} // namespace hx::game

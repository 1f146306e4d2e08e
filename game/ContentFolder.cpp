/*
 * Works out which folder to play from and tells the player when it holds no game. The program's
 * path yields two candidate folders, and the first that passes HoldsGame is taken. A link or
 * folder that cannot be read counts as absent.
 */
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
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasRegularFile(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    // If the folder cannot be opened, the iterator equals the end at once and the answer is false.
    // A subfolder with the right name does not count.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (SameIgnoringCase(entry.path().filename().string(), name) && entry.is_regular_file(error))
            return true;
    return false;
}
} // namespace

std::filesystem::path CContentFolder::RunningProgram()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

std::array<std::filesystem::path, 2> CContentFolder::PlacesBeside(const std::filesystem::path& program,
                                                                  const std::filesystem::path& installed)
{
    // Works on the text of the path, without touching the disk. An absolute installed path would
    // replace base altogether, as operator/ does.
    const std::filesystem::path base = program.parent_path().parent_path();
    return {base / "content" / "sample", base / installed};
}

CContentFolder CContentFolder::BesideProgram(const std::filesystem::path& program,
                                             const std::filesystem::path& installed)
{
    // Without this, an empty path would give places relative to the current folder.
    if (program.empty())
        return CContentFolder({});
    const auto [buildTree, install] = PlacesBeside(program, installed);
    // The build tree is tried first, so it wins when both hold a game.
    for (const std::filesystem::path& place : {buildTree, install})
        if (CContentFolder(place).HoldsGame())
            return CContentFolder(place);
    std::error_code error;
    return CContentFolder(std::filesystem::is_directory(install, error) ? install : buildTree);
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
    // Written before the box opens, since the box may wait for the player.
    std::fprintf(stderr, "hxgame: %s\n", text.c_str());
    ShowMessage("Error", text.c_str());
}
} // namespace hx::game

#pragma once

#include <array>
#include <filesystem>

namespace hx::game
{
// The folder the program plays: the one named on the command line, else the game beside the
// program. It becomes the working folder, against which every content path resolves.
// Main thread only, before the application exists.
class CContentFolder
{
public:
    explicit CContentFolder(std::filesystem::path folder) : m_Folder(std::move(folder)) {}
    // The running program's own path (/proc/self/exe); empty when it cannot be read.
    static std::filesystem::path RunningProgram();
    // Where a game is looked for beside a program, in this order: the sample game of a build tree
    // (build/<tree>/content/sample for build/<tree>/game/hxgame), then the game installed with it
    // (<prefix>/<installed> for <prefix>/games/hxgame or <prefix>/bin/hxgame). Both are found from
    // the program's own folder, so a build tree or an install prefix can move.
    static std::array<std::filesystem::path, 2> PlacesBeside(const std::filesystem::path& program,
                                                             const std::filesystem::path& installed);
    // The first of those places that holds a game. When none does: the installed one if that
    // folder is there at all, so a damaged install is the one named, else the build tree's. An
    // empty program path gives an empty folder.
    static CContentFolder BesideProgram(const std::filesystem::path& program,
                                        const std::filesystem::path& installed);

    const std::filesystem::path& GetPath() const { return m_Folder; }
    // Whether a built game is there: its identity "game.xml" and its main pack "game.pack" (letter
    // case aside, as loose files are found).
    bool HoldsGame() const;
    // Says on standard error and in the engine's message box (caption "Error") that no game is
    // there and how to get one. The box waits for the player where a display can show it.
    void ReportNoGame() const;

private:
    std::filesystem::path m_Folder;
};
} // namespace hx::game

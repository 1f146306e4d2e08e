#pragma once

#include <filesystem>

namespace hx::game
{
// The folder the program plays: the one named on the command line, else the sample game built
// beside the program. It becomes the working folder, against which every content path resolves.
// Main thread only, before the application exists.
class CContentFolder
{
public:
    explicit CContentFolder(std::filesystem::path folder) : m_Folder(std::move(folder)) {}
    // build/<tree>/content/sample for build/<tree>/game/hxgame; empty when the program's own path
    // cannot be read.
    static CContentFolder BesideProgram();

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

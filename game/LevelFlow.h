#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>

namespace qe
{
struct LevelRecord;
} // namespace qe

namespace hx::game
{
class CGameWindow;
// The game window's way through the quest: a new game or the profile's save, each level started in
// turn with its packs mounted, and the end of the game or the way back to the main menu. The window
// owns it and forwards the operations it offers the menus and commands. Main thread only.
class CLevelFlow
{
public:
    static constexpr int kPackCount = 13;

    explicit CLevelFlow(CGameWindow& window) : m_Window(window) {}
    CLevelFlow(const CLevelFlow&) = delete;
    CLevelFlow& operator=(const CLevelFlow&) = delete;

    // With a current profile: continues its save, else starts anew (the messages "Cannot load the
    // game." and "Cannot start the game." as the player is to see them).
    void ContinueOrNewGame();
    // The first level; false when the quest has none or it cannot start.
    bool NewGame();
    // False, with the running level kept, when the record's level cannot be built; false too when
    // the new level has no start scene.
    bool StartLevel(const qe::LevelRecord& record);
    // False when the index is past the level list.
    bool StartLevelByIndex(std::int32_t index);
    // Unmounts every level pack, then mounts the level's set; a pack that cannot be mounted is
    // missing. Nothing is unmapped while a sound could still read it.
    void MountLevelPacks(NameKey levelId);
    // The completed level's successor starts; false when the game ended or the next level could
    // not start, and the window has handed the root to the main menu.
    bool RunLevelCompletion();
    // Saves (unless the game is over) and hands the root to a new main menu.
    void ExitToMainMenu();

private:
    void EndGame();

    CGameWindow& m_Window;
};
} // namespace hx::game

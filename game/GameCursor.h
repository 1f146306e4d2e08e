#pragma once

#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
class CInterface;
class CMinigameManager;

// Chooses the mouse cursor while a game runs: the hourglass while a script is busy, otherwise what
// a click on the hovered scene object would do (nothing, use the held item, open a scene, start a
// puzzle or a hidden-object scene). It registers the game's five cursors with the engine once per
// process and only ever sets the engine cursor manager's current id. Held by the game window; main
// thread only.
class CGameCursor
{
public:
    static constexpr std::int32_t kItemCursor = 0;
    static constexpr std::int32_t kGearCursor = 1;
    static constexpr std::int32_t kMagnifierCursor = 2;
    static constexpr std::int32_t kPuzzleCursor = 3;
    static constexpr std::int32_t kHourglassCursor = 4;
    static constexpr std::int32_t kPointerCursor = 100;
    static constexpr std::int32_t kHandCursor = 101;

    CGameCursor();

    // Ids 0..4 with their pointer and icon images; the first call of the process only.
    static void RegisterCursors();
    void Init(CMinigameManager& manager) { m_Manager = &manager; }
    // Keeps the pointer position, then chooses for the view.
    void OnMouseMove(qe::CSceneView* view);
    void Refresh(qe::CSceneView* view) { ChooseCursor(view); }
    void SetBusy();
    // The frame's cursor while a script runs: the hourglass while the game works on its own, the
    // pointer while a command waits for the player's press (the parts that answer it show the hand).
    void ShowBusy(CInterface& hud);
    static bool WaitsForPlayer(CInterface& hud);
    void SetSwitching(bool on) { m_Switching = on; }
    bool IsSwitching() const { return m_Switching; }
    void ChooseCursor(qe::CSceneView* view);
    void Update() {}
    void Draw() {}

private:
    CMinigameManager* m_Manager = nullptr; // not owned
    float m_X = 0.0f;
    float m_Y = 0.0f;
    bool m_Switching = true;
};
} // namespace hx::game

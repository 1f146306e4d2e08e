#pragma once

#include <cstdint>

namespace hx::game
{
class CMinigame;

// The bottom bar of a running minigame: its title, tip and skip button. So far it holds only what
// the minigame manager sets: which minigame the skip completes, and the skip time that a change of
// minigame starts again. Main thread only.
class CMinigamePanel
{
public:
    // A different minigame starts the skip time from 0; the same one keeps it.
    void SetMinigame(CMinigame* minigame);
    CMinigame* GetMinigame() const { return m_Minigame; }
    std::int32_t GetSkipElapsed() const { return m_SkipElapsed; }
    void SetSkipElapsed(std::int32_t elapsed) { m_SkipElapsed = elapsed; }

private:
    std::int32_t m_SkipElapsed = 0;
    CMinigame* m_Minigame = nullptr; // not owned
};
} // namespace hx::game

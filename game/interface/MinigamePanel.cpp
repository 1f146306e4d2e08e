#include "game/interface/MinigamePanel.h"

namespace hx::game
{
void CMinigamePanel::SetMinigame(CMinigame* minigame)
{
    if (minigame != m_Minigame)
    {
        m_SkipElapsed = 0;
    }
    m_Minigame = minigame;
}
} // namespace hx::game

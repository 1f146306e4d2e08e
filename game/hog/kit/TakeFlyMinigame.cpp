#include "game/hog/kit/TakeFlyMinigame.h"

#include "game/hog/kit/TakeClip.h"

namespace hx::game
{
bool CTakeFlyMinigame::StartTakeFlyFrame()
{
    if (m_State == hog::kTakeFinished || m_Solved)
        return false;
    if (m_State == hog::kTakeAllIn)
    {
        m_Solved = true;
        Complete();
        m_HintsOff = true;
        PopHudMode();
        m_State = hog::kTakeFinished;
        return false;
    }
    if (!m_Started && m_View != nullptr && m_State == hog::kTakeCreated)
    {
        m_Started = true;
        m_State = hog::kTakePlaying;
    }
    return true;
}
} // namespace hx::game

/*
 * Decides at the start of a frame whether the scene goes on, moving its state from created to
 * playing and from all in to finished.
 */
#include "game/hog/kit/TakeFlyMinigame.h"

#include "game/hog/kit/TakeClip.h"

namespace hx::game
{
bool CTakeFlyMinigame::StartTakeFlyFrame()
{
    if (m_State == State::kFinished || m_Solved)
        return false;
    if (m_State == State::kAllIn)
    {
        m_HintsOff = true;
        EndSolved(MainObjectAfterEnd::kKept);
        m_State = State::kFinished;
        return false;
    }
    if (!m_Started && m_View != nullptr && m_State == State::kCreated)
    {
        m_Started = true;
        m_State = State::kPlaying;
    }
    return true;
}
} // namespace hx::game

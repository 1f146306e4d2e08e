#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"

namespace hx::game
{
// The frame lifecycle of the take-and-fly scenes whose items all count alike: a scene once shown
// starts playing, and one whose items are all in completes and gives the HUD back at the next
// frame. Owns nothing of the scene. Main thread only.
class CTakeFlyMinigame : public CPuzzleMinigame
{
public:
    enum class State : std::int32_t
    {
        kCreated = 0,
        kPlaying = 1,
        kAllIn = 100,
        kFinished = 1000,
    };
    State GetState() const { return m_State; }

protected:
    // The frame's start, after the hints are updated: false when the frame ends there (finished,
    // solved, or completing now), else true, playing once the view is known.
    bool StartTakeFlyFrame();

    bool m_Started = false;
    bool m_HintsOff = false;
    State m_State = State::kCreated;
};
} // namespace hx::game

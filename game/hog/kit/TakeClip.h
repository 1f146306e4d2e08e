#pragma once

// What the take-and-fly scenes share: the clip that plays where an item is taken
// and where it lands, a flight's step towards its target and their way of taking the HUD.

#include "engine/misc/CodeName.h"
#include "engine/misc/FloatPoint.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
class CMinigame;

namespace hog
{
// Moves at by step towards target; true, with at on the target exactly, once it is no further.
bool StepTowards(FloatPoint& at, FloatPoint target, float step);

// After the HUD mode is pushed: at difficulty 0 the panel takes the minigame with its skip never
// armed and the tip set; the skip button hidden; the panel shown or hidden as asked (at difficulty
// 0 only hiding is done, the panel being shown by its preparation).
void TakeFlyPanel(CMinigame& minigame, names::StringId tipId, bool panelShown);
} // namespace hog

// A scene clip played once from its start, stepped by the frame time, its instance stopped at
// its first frame once the duration has passed. The clip object stays shown. Holds the scene's
// object, owns nothing; a null clip never plays. Main thread only.
class CTakeClip
{
public:
    void Bind(qe::CClipObject* clip);
    void Restart();
    void Step(std::int32_t dt);
    bool IsPlaying() const { return m_Playing; }
    qe::CClipObject* Get() const { return m_Clip; }
    std::int32_t GetElapsed() const { return m_Elapsed; }
    std::int32_t GetDuration() const { return m_Duration; }

private:
    qe::CClipObject* m_Clip = nullptr; // the scene's
    std::int32_t m_Elapsed = 0;
    std::int32_t m_Duration = 0;
    bool m_Playing = false;
};
} // namespace hx::game

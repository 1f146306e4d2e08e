#pragma once

#include "engine/misc/CodeName.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A machine shown by the scene clip "clip" with three rest positions: its start, middle and end.
// A click on "aright" or "aleft" turns it one position by playing half the clip forwards or
// backwards, with the arrow "right" or "left" shown meanwhile; at rest the say box names the new
// position. It has no winning position and never completes by itself: its block is ended from
// outside. It takes no HUD mode; points are taken into the scene through the view given to
// Activate. No saved state. Main thread only.
class CMG_Avtomat9 : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kPositionCount = 3;
    static constexpr std::array<names::StringId, kPositionCount> kPositionTextIds = {1675, 1677, 1676};

    enum class State : std::int32_t
    {
        kAtRest = 0,
        kTurningRight = 1,
        kTurningLeft = 2,
    };
    State GetState() const { return m_State; }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return m_MainObject; }
    qe::CSceneObject* GetAnchorObject() override { return m_MainObject; }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetPosition() const { return m_Position; }
    std::int32_t GetClipTime() const { return m_ClipTime; }
    std::int32_t GetHalfLength() const { return m_HalfLength; }

private:
    void Stop();

    qe::CImageObject* m_Left = nullptr;     // the scene's
    qe::CImageObject* m_Right = nullptr;    // the scene's
    qe::CAreaObject* m_LeftArea = nullptr;  // the scene's
    qe::CAreaObject* m_RightArea = nullptr; // the scene's
    qe::CClipObject* m_Clip = nullptr;      // the scene's
    std::int32_t m_Position = 0;
    std::int32_t m_ClipTime = 0;
    std::int32_t m_TargetTime = 0;
    std::int32_t m_HalfLength = 0;
    bool m_Enabled = false;
    State m_State = State::kAtRest;
};
} // namespace hx::game

#pragma once

#include "engine/misc/Color16.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Two buckets and a pot of paint. A click on a bucket pours it (its clip plays) and colours the
// paint; five pours left, left, right, right, left solve the puzzle. A pour out of order tints
// the paint green; after five pours only the reset button helps, fading the paint back. Points
// come through the scene view. No saved state. Main thread only.
class CMG_Vedro_Roz : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1695;
    static constexpr std::int32_t kPours = 5;
    static constexpr std::int32_t kPourMs = 1500;
    static constexpr std::int32_t kLeft = 1;
    static constexpr std::int32_t kRight = 2;
    static constexpr std::int32_t kHandCursor = 101;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kIdle = 1,
        kPouring = 2,
        kResetting = 3,
        kJudged = 4,
    };
    State GetState() const { return m_State; }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    Color16 GetPaintColour() const { return m_Colour; }
    std::int32_t GetPourCount() const { return m_Count; }

private:
    void ResetPaint();
    void StartClip(qe::CClipObject* shown, qe::CClipObject* hidden);
    void ApplyColour();

    qe::CImageObject* m_Paint = nullptr;    // the scene's "kraska"
    qe::CImageObject* m_Reset = nullptr;    // the scene's "btn_reset"
    qe::CAreaObject* m_LeftArea = nullptr;  // the scene's
    qe::CAreaObject* m_RightArea = nullptr; // the scene's
    qe::CAreaObject* m_ResetArea = nullptr; // the scene's; presses test the button itself
    Color16 m_Colour;
    float m_G = 255.0f;
    float m_B = 255.0f;
    float m_R = 255.0f;
    float m_A = 0.0f;
    std::int32_t m_PourMs = kPourMs;
    float m_RateG = 0.0f;
    float m_RateR = 0.0f;
    float m_RateB = 0.0f;
    float m_RateA = 1.0f;
    std::array<std::int32_t, kPours> m_Targets = {kLeft, kLeft, kRight, kRight, kLeft};
    std::array<std::int32_t, kPours> m_Made = {};
    std::int32_t m_Count = 0;
    qe::CClipObject* m_Clip = nullptr;      // the scene's, the one playing
    qe::CClipObject* m_RightClip = nullptr; // the scene's "clip_right"
    qe::CClipObject* m_LeftClip = nullptr;  // the scene's "clip_left"
    std::int32_t m_ClipTime = 0;
    State m_State = State::kNotStarted;
};
} // namespace hx::game

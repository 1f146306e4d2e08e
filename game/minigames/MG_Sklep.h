#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Ten spots "a0".."a9" in a cellar; spots 1, 7, 5 and 3 must be pressed in that order. Every
// press raises the dust clip "Clip_Dust" at the spot; a right press leaves the key mark
// "TextureKeyTen" there; a wrong one, once its dust has settled, raises dust over every marked
// spot and clears the marks. The fourth right press solves it once its dust has settled. The
// class draws the marks and the dust itself at the spots' screen points, only while the scene
// views' zoom has settled; presses are converted into the scene through the kept view. No saved
// state. Main thread only.
class CMG_Sklep : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1569;
    static constexpr std::int32_t kSpotCount = 10;
    static constexpr std::array<std::int32_t, 4> kSequence = {1, 7, 5, 3};
    // Where the dust stands from a spot's screen point.
    static constexpr float kDustDX = -70.0f;
    static constexpr float kDustDY = 90.0f;

    enum class State : std::int32_t
    {
        kWaiting = 0,
        kDust = 1,
        kResetDust = 2,
        kSolved = 3,
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    // A solved cellar has given its mode back already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    std::int32_t GetProgress() const { return m_Progress; }
    bool IsMarked(std::int32_t spot) const;

private:
    struct Spot
    {
        qe::CAreaObject* area = nullptr;
        bool marked = false;
    };

    FloatPoint ScreenPoint(std::int32_t spot) const;
    void DrawKeyAt(CRenderer& renderer, std::int32_t spot);
    void DrawDustAt(CRenderer& renderer, std::int32_t spot);
    void RestartDust();
    // True once the dust has run its length.
    bool StepDust();

    std::array<Spot, kSpotCount> m_Spots;
    qe::CClipObject* m_Dust = nullptr;
    qe::CImageObject* m_Key = nullptr;
    std::int32_t m_Progress = 0;
    std::int32_t m_DustTime = 0;
    std::int32_t m_LastSpot = 0;
    bool m_LastWrong = false;
    bool m_Wrong = false;
    State m_State = State::kWaiting;
};
} // namespace hx::game

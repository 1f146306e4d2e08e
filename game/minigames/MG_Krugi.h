#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Six rings "circle0".."circle5" turned around their centres: a click takes a ring, the pointer
// turns it in whole 5-degree steps, a second click lets it go. A ring let go at angle zero lights
// ("light" + its number fades in and half out over a second) and then locks for good; six locked
// rings solve the puzzle. The rings' timers, flags and angles are saved with the game. It drives
// the scene's images and owns nothing. Main thread only.
class CMG_Krugi : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1576;
    static constexpr std::int32_t kRingCount = 6;
    static constexpr std::int32_t kLightMs = 1000;
    // Five degrees, as the rings have always been cut.
    static constexpr float kStep = 0.08726389f;
    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kSettled = 1,
        kHeld = 2,
        kFinished = 5, // the end has run
    };
    State GetState() const { return m_State; }
    // Four values per ring: timer, lit, locked, angle.
    static constexpr std::uint32_t kRecordBytes = kRingCount * 16;

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;
    void SaveState(qe::CStateWriter& writer) override;
    // False for a record cut short or holding an angle that is no number; the rings are then left
    // as they were.
    bool LoadState(qe::CStateReader& reader) override;

    std::int32_t GetHeldRing() const { return m_Held; }
    bool IsLit(std::int32_t ring) const { return m_Rings[std::size_t(ring)].lit; }
    bool IsLocked(std::int32_t ring) const { return m_Rings[std::size_t(ring)].locked; }
    std::int32_t GetLightTimer(std::int32_t ring) const { return m_Rings[std::size_t(ring)].timer; }

private:
    struct Ring
    {
        qe::CImageObject* circle = nullptr; // the scene's
        qe::CImageObject* light = nullptr;  // the scene's
        std::int32_t timer = 0;
        bool lit = false;
        bool locked = false;
    };

    static bool IsAtZero(float angle);
    void SetLightAlpha(Ring& ring) const;
    float PointerAngle(const Ring& ring, float x, float y) const;

    std::array<Ring, kRingCount> m_Rings;
    std::int32_t m_Held = -1;
    float m_GrabOffset = 0.0f;
    // Where the held ring stood when it was taken: a save puts it back there, as letting go of a
    // turn half made would not.
    float m_HeldFromAngle = 0.0f;
    State m_State = State::kNotStarted;
};
} // namespace hx::game

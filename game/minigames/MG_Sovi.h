#pragma once

#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "game/minigames/kit/SparkleRing.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Six owls cut into left and right halves, mixed over six places. Two left halves, or two right
// halves, clicked one after the other swap places along curved paths with sparkle rings; an owl
// whose halves such a swap brings together in one place becomes whole for good (one laid out so
// starts split). With all six whole, whole owls swap the
// same way until each stands in its own place; then two rings spiral out for 3500 ms and the
// puzzle completes when the second has died out. It draws every owl piece itself. No saved state.
// Main thread only.
class CMG_Sovi : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1563;
    static constexpr std::int32_t kOwlCount = 6;
    static constexpr std::int32_t kFlightMs = 1000;
    static constexpr std::int32_t kFinaleMs = 3500;
    static constexpr std::size_t kRingCapacity = 7;
    static constexpr std::size_t kRingUsed = 5;
    static constexpr float kRingRadius = 30.0f;
    static constexpr float kWholeRingRadius = 80.0f;
    static constexpr float kPi = 3.141593f;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kPlaying = 1,
        kFlying = 2,
        kFinale = 4,
        kFinished = 5,
    };
    State GetState() const { return m_State; }

    enum Mode : std::int32_t
    {
        kNothingSelected = 0,
        kLeftSelected = 1,
        kRightSelected = 2,
        kAllWhole = 3,
    };

    CMG_Sovi();

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetMode() const { return m_Mode; }
    std::int32_t GetFirst() const { return m_First; }
    std::int32_t GetSecond() const { return m_Second; }
    bool IsWhole(std::int32_t owl) const;
    FloatRect GetLeftRect(std::int32_t owl) const;
    FloatRect GetRightRect(std::int32_t owl) const;
    FloatRect GetWholeRect(std::int32_t owl) const;
    const CSparkleRing& GetRing() const { return m_Ring; }

private:
    struct Owl
    {
        qe::CImageObject* left = nullptr; // the scene's, as are the others
        qe::CImageObject* right = nullptr;
        qe::CImageObject* leftGlow = nullptr;
        qe::CImageObject* rightGlow = nullptr;
        qe::CImageObject* whole = nullptr;
        FloatRect leftRect;
        FloatRect rightRect;
        FloatRect place;
        FloatRect wholeRect;
        FloatPoint selection;
        bool isWhole = false;
    };

    static bool Valid(std::int32_t owl) { return owl >= 0 && owl < kOwlCount; }
    // The piece a selection moves in the current mode.
    FloatRect& Piece(Owl& owl);
    // The owl becomes whole when its halves share a place, with the merge burst of the flight's
    // first (1) or second (2) selection.
    void MakeWhole(std::int32_t owl, std::int32_t burst);
    void AllWholeCheck();
    void Cancel();
    bool TakePress(std::int32_t owl, float x, float y);
    void StepFlight();
    void StepFinale();
    bool IsInOwnPlaces() const;

    std::array<Owl, kOwlCount> m_Owls;
    std::int32_t m_FlightTimer = 0;
    std::int32_t m_FlightDuration = kFlightMs;
    std::int32_t m_First = -1;
    std::int32_t m_Second = -1;
    std::int32_t m_Mode = kNothingSelected;
    CSparkleRing m_Ring;
    State m_State = State::kNotStarted;
};
} // namespace hx::game

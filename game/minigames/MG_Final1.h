#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Picture pairs: ten pictures in five fixed pairs. A click lifts a picture 55 px toward the
// screen centre; two lifted partners stay up, lifted pictures that do not belong together slide
// back. All matched solves it. No saved state. Main thread only.
class CMG_Final1 : public CPuzzleMinigame
{
public:
    using State = PlayState;
    State GetState() const { return m_State; }

    static constexpr std::int32_t kTitleId = 1568;
    static constexpr std::int32_t kCardCount = 10;
    static constexpr std::int32_t kCapacity = 20;
    static constexpr std::int32_t kLiftMs = 500;
    static constexpr float kLift = 55.0f;

    enum : std::int32_t
    {
        kDown = 0,
        kLifting = 1,
        kLifted = 2,
        kSliding = 3,
        kMatched = 4,
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetCardState(std::int32_t card) const;
    static std::int32_t Partner(std::int32_t card);

private:
    struct Card
    {
        qe::CImageObject* image = nullptr; // the scene's
        qe::CAreaObject* area = nullptr;   // the scene's
        FloatPoint home;
        std::int32_t state = kDown;
        std::int32_t time = 0;
        std::int32_t duration = kLiftMs;
        std::int32_t partner = -1;
    };

    void AddCard(qe::CImageObject* image, qe::CAreaObject* area);
    void PlaceCard(Card& card);

    std::array<Card, kCapacity> m_Cards = {};
    std::int32_t m_CardCount = 0;
    bool m_AllMatched = false;
    State m_State = State::kNotStarted;
};
} // namespace hx::game

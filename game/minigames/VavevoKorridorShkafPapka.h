#pragma once

#include "engine/misc/FloatPoint.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Twelve picture cards in an open folder: a click moves a card in a straight line over 200 ms to
// its destination, after which it cannot be clicked again; the twelfth arrival completes it. A
// card is clicked on the rectangle it had at the start. It takes no HUD mode; points are taken
// into the scene through the view given to Activate. No saved state. Main thread only.
class CVavevoKorridorShkafPapka : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kCardCount = 12;
    static constexpr std::int32_t kMoveMs = 200;
    static constexpr std::array<const char*, kCardCount> kCardNames = {
        "Cuts", "Alb",   "Kart2",       "Kar1",        "Pen",     "Slonik",
        "Tigr", "Domik", "Kartochka_3", "Kartochka_4", "Melnica", "Zvezda"};

    void Init() override;
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    bool IsAvailable(std::int32_t card) const { return m_Cards[std::size_t(card)].available; }
    std::int32_t GetArrivedCount() const { return m_Arrived; }
    bool IsMoving() const { return m_Moving != nullptr; }

private:
    struct Card
    {
        qe::CSceneObject* object = nullptr; // the scene's
        FloatRect rect;
        FloatPoint start;
        FloatPoint end;
        bool available = true;
    };

    std::array<Card, kCardCount> m_Cards;
    Card* m_Moving = nullptr;
    std::int32_t m_Elapsed = 0;
    FloatPoint m_MoveFrom;
    FloatPoint m_MoveTo;
    std::int32_t m_Arrived = 0;
};
} // namespace hx::game

#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Three ribbons, each moved 99 px up or down by its buttons with a one-second ease-out and kept
// between the heights 130 and 625. A ribbon resting with its centre strictly between 320 and 340
// shows its check mark; all three solve it. No saved state. Main thread only.
class CMG_Final2 : public CPuzzleMinigame
{
public:
    using State = PlayState;
    State GetState() const { return m_State; }

    static constexpr std::int32_t kTitleId = 1697;
    static constexpr std::int32_t kRibbonCount = 3;
    static constexpr std::int32_t kMoveMs = 1000;
    static constexpr float kStep = 99.0f;
    static constexpr float kTop = 130.0f;
    static constexpr float kBottom = 625.0f;
    static constexpr float kWindowTop = 320.0f;
    static constexpr float kWindowBottom = 340.0f;

    enum : std::int32_t
    {
        kResting = 0,
        kMovingDown = 2,
        kMovingUp = 3,
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetMoveState(std::int32_t ribbon) const;
    bool IsCorrect(std::int32_t ribbon) const;

private:
    struct Ribbon
    {
        qe::CImageObject* image = nullptr; // the scene's, as are all below
        qe::CAreaObject* line = nullptr;
        FloatPoint start;
        FloatPoint target;
        qe::CImageObject* up = nullptr;
        qe::CImageObject* upPressed = nullptr;
        qe::CImageObject* down = nullptr;
        qe::CImageObject* downPressed = nullptr;
        qe::CImageObject* check = nullptr;
        FloatPoint clickPoint;
        std::int32_t moveState = kResting;
        std::int32_t moveTime = 0;
        bool correct = false;
    };

    void StartMove(Ribbon& ribbon, std::int32_t moveState, std::int32_t x, std::int32_t y);
    void MoveRibbon(Ribbon& ribbon, std::int32_t frameMs);

    std::array<Ribbon, kRibbonCount> m_Ribbons = {};
    State m_State = State::kNotStarted;
};
} // namespace hx::game

#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Nine pieces put on their places: a click takes a piece (it follows the pointer), the next click
// puts it on its own place, where it stays, or anywhere else sends it back. Nine placed pieces
// solve it. Points are converted into the scene. No saved state. Main thread only.
class CMG_Magnit : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1076;
    static constexpr std::int32_t kPieceCount = 9;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kIdle = 1,
        kHolding = 2,
        kSolvedState = 5,
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Skip() override { SkipByCompletion(); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudMode(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetHeld() const { return m_Held; }
    bool IsPlaced(std::int32_t piece) const;

private:
    struct Piece
    {
        FloatPoint start;
        qe::CImageObject* image = nullptr; // the scene's
        qe::CAreaObject* place = nullptr;  // the scene's
        FloatPoint placeAt;
        bool placed = false;
    };

    FloatPoint ToScene(std::int32_t x, std::int32_t y) const;

    qe::CImageObject* m_Contour = nullptr; // the scene's
    std::int32_t m_Held = -1;
    std::array<Piece, kPieceCount> m_Pieces = {};
    State m_State = State::kNotStarted;
};
} // namespace hx::game

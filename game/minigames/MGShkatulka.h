#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A music box: six pieces on the stations of two loops of way points, moved by three buttons.
// Button 0 turns the first loop one station on (0 to 5 to 10, 10 jumps back to 0), button 1 swaps
// the stations 10 and 11 where the loops meet, button 2 turns the second loop (11 to 16 to 21, 21
// back to 11). Pieces travel along the way points at 130 units a second while the gears and way
// point images turn a fixed step a frame; a piece lights when it stops on one of its two goals.
// Six lit pieces start a 2000 ms finale that turns the pieces on stations 0 and 21 a quarter turn,
// then the block completes. A reset button puts the pieces back at once. Presses are never taken
// (the class plays its own click); points are taken unconverted. No saved state. Main thread only.
class CMGShkatulka : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1049;
    static constexpr std::int32_t kWayPointCount = 22;
    static constexpr std::int32_t kPieceCount = 6;
    static constexpr std::int32_t kButtonCount = 3;
    static constexpr std::int32_t kGearCount = 4;
    static constexpr std::int32_t kHandCursor = 101;
    static constexpr float kSpeed = 130.0f;
    static constexpr float kStandReach = 20.0f;
    static constexpr float kFinaleMs = 2000.0f;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kIdle = 1,
        kTravelling = 2,
        kFinale = 3,
        kFinishing = 4,
        kSolved = 5,
    };
    State GetState() const { return m_State; }

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The way point the piece stands on, or -1.
    std::int32_t GetPieceStation(std::int32_t piece) const;
    FloatPoint GetPiecePosition(std::int32_t piece) const;
    bool IsPieceLit(std::int32_t piece) const;
    bool IsPieceTravelling(std::int32_t piece) const;

private:
    struct Piece
    {
        qe::CImageObject* object = nullptr;
        qe::CImageObject* light = nullptr;
        FloatPoint position;
        FloatPoint target;
        FloatPoint direction;
        std::int32_t current = 0;
        std::int32_t next = 0;
        std::int32_t goalA = 0;
        std::int32_t goalB = 0;
        std::int32_t stepsLeft = 0;
        bool travelling = false;
        bool lit = false;
        float speed = 30.0f;
    };

    struct Button
    {
        qe::CImageObject* light = nullptr;
        qe::CAreaObject* area = nullptr;
    };

    bool StandsOn(const Piece& piece, std::int32_t wayPoint) const;
    void PlaceOnStart();
    void SetLit(Piece& piece, bool lit);
    void StartMove(Piece& piece, std::int32_t steps, std::int32_t target);
    void HeadFor(Piece& piece, std::int32_t wayPoint);
    void PressButton(std::int32_t button);
    void TurnMechanism();
    void StepPiece(Piece& piece, std::int32_t ms);
    void StepFinale(std::int32_t ms);
    std::int32_t HighestPieceOn(std::int32_t wayPoint) const;

    std::int32_t m_Pressed = 4;
    std::array<qe::CImageObject*, kWayPointCount> m_WayImages = {};
    qe::CImageObject* m_Reset = nullptr;
    std::array<FloatPoint, kWayPointCount> m_WayPoints = {};
    std::int32_t m_LastX = 0;
    std::int32_t m_LastY = 0;
    float m_FinaleTime = 0.0f;
    std::array<Piece, kPieceCount> m_Pieces;
    std::array<Button, kButtonCount> m_Buttons;
    std::array<qe::CImageObject*, kGearCount> m_Gears = {};
    State m_State = State::kNotStarted;
};
} // namespace hx::game

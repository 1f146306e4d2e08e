#pragma once

#include "engine/misc/Color16.h"
#include "engine/misc/FloatRect.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A canvas in two phases. First nine differences between a left and a right picture: a click on
// either side of one ("l_area" / "r_area" + i) marks it on both ("l_check" / "r_check" + i), a
// click elsewhere on a picture shows one of ten miss marks in turn. Then eight pieces rise into
// view one after another; each is taken by a click on its take area and put by a click on its
// place, where its clip sets it into the canvas. Piece 3 is refused until piece 2 is in. Eight
// pieces in solve it. Presses are taken unconverted. No saved state. Main thread only.
class CMG_Polotno : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1573;
    static constexpr std::int32_t kPlacingTitleId = 1574;
    static constexpr std::int32_t kDifferenceCount = 9;
    static constexpr std::int32_t kPieceCount = 8;
    static constexpr std::int32_t kMissCount = 10;
    static constexpr std::int32_t kMarkMs = 500;
    static constexpr std::int32_t kMissMs = 1000;
    static constexpr std::int32_t kSetMs = 1000;
    static constexpr float kRise = 1000.0f;

    enum Phase : std::int32_t
    {
        kDifferences = 0,
        kArriving = 1,
        kPlacing = 2,
        kDone = 3,
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    // A solved canvas has given its mode back already.
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    Phase GetPhase() const { return m_Phase; }
    bool IsDifferenceFound(std::int32_t difference) const;
    // -1 when no piece is held.
    std::int32_t GetHeldPiece() const { return m_Held; }
    bool IsPiecePlaced(std::int32_t piece) const;
    bool IsPieceSet(std::int32_t piece) const;
    // The miss mark the next miss shows.
    std::int32_t GetNextMiss() const { return m_NextMiss; }
    bool IsMissShown(std::int32_t miss) const;

private:
    struct Difference
    {
        qe::CAreaObject* left = nullptr;
        qe::CAreaObject* right = nullptr;
        qe::CClipObject* leftMark = nullptr;
        qe::CClipObject* rightMark = nullptr;
        bool done = false;
        std::int32_t time = 0;
        std::int32_t duration = kMarkMs;
        bool started = false;
    };

    struct Piece
    {
        qe::CImageObject* image = nullptr;
        qe::CClipObject* clip = nullptr;
        qe::CAreaObject* take = nullptr;
        qe::CAreaObject* place = nullptr;
        std::int32_t time = 0;
        std::int32_t duration = 0;
        bool clipDone = false;
        bool arrived = false;
        bool placed = false;
        Color16 colour{255, 255, 255, 0};
        float scale = 2.0f;
        float width = 0.0f;
        float height = 0.0f;
        float homeX = 0.0f;
        float homeY = 0.0f;
    };

    struct Miss
    {
        qe::CClipObject* clip = nullptr;
        std::int32_t time = 0;
        std::int32_t duration = kMissMs;
        bool active = false;
    };

    bool PressDifferences(float x, float y);
    bool PressPieces(float x, float y);
    void UpdateDifferences(std::int32_t ms);
    void UpdateArrival(std::int32_t ms);
    void UpdatePlacing(std::int32_t ms);
    void GoHome(Piece& piece);

    std::int32_t m_Placing = 0;
    Phase m_Phase = kDifferences;
    std::array<Difference, kDifferenceCount> m_Differences;
    std::array<Piece, kPieceCount> m_Pieces;
    FloatRect m_Left;
    FloatRect m_Right;
    std::int32_t m_Held = -1;
    std::array<Miss, kMissCount> m_Misses;
    std::int32_t m_NextMiss = 0;
};
} // namespace hx::game

#pragma once

#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Glass cutting, then a pipette. Four glass pieces are cut in order: a press outside a piece's
// glass starts a cut, a press outside again ends it (a press on an anchor may bend it once while
// bends are left); a press on the cutter checks that every side of the piece's anchor polygon lies
// within 10 px of some cut's line, and the piece fades into its finished look. A right click takes
// the last cut back. Then the pipette is taken from its holder, filled at one of four sources and
// poured into four slots; liquids 2, 3, 1, 0 in slots 0..3 solve it. It draws the glass being
// worked, the cuts, the filled slots and the carried pipette itself. No saved state. Main thread
// only.
class CMG_Steklo : public CPuzzleMinigame
{
public:
    // Its own title, so that the bar says this puzzle's rules.
    static constexpr std::int32_t kTitleId = 5106;
    static constexpr std::int32_t kPieceCount = 4;
    static constexpr std::int32_t kSlotCount = 4;
    static constexpr std::int32_t kMaxAnchors = 10;
    static constexpr std::int32_t kMaxPaths = 10;
    static constexpr float kSideReach = 10.0f;
    static constexpr std::int32_t kFadeMs = 1000;

    enum class State : std::int32_t
    {
        kChoosing = 0,
        kCutting = 1,
        kFading = 2,
        kPipetteWaiting = 3,
        kPipetteInHand = 4,
    };
    State GetState() const { return m_State; }

    struct Segment
    {
        float angle = 0.0f;
        float length = 0.0f;
        float thickness = 0.0f;
        float centreX = 0.0f;
        float centreY = 0.0f;
        std::int32_t startX = 0;
        std::int32_t startY = 0;
        std::int32_t endX = 0;
        std::int32_t endY = 0;

        void SetEnd(std::int32_t x, std::int32_t y);
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnRButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The piece being worked, -1 none.
    std::int32_t GetCurrentPiece() const;
    bool IsPieceDone(std::int32_t piece) const;
    std::int32_t GetDrawMode(std::int32_t piece) const;
    std::int32_t GetSegmentsLeft(std::int32_t piece) const;
    std::int32_t GetBendsLeft(std::int32_t piece) const;
    // Every side of the piece's polygon lies on a finished cut.
    bool IsCorrectlyCut(std::int32_t piece) const;
    std::int32_t GetSlotLiquid(std::int32_t slot) const;
    std::int32_t GetCarriedLiquid() const { return m_CarriedLiquid; }
    const qe::CImageObject* GetCarried() const { return m_Carried; }

private:
    struct Path
    {
        std::array<Segment, 2> segments;
        std::int32_t lastFinished = -1;
        std::int32_t drawing = -1;
    };

    struct Piece
    {
        qe::CImageObject* resting = nullptr;  // "ts"; these are the scene's
        qe::CImageObject* glass = nullptr;    // "tg"
        qe::CImageObject* cut = nullptr;      // "tc"
        qe::CImageObject* finished = nullptr; // "tv"
        std::int32_t lastPath = -1;
        std::array<Path, kMaxPaths> paths;
        std::int32_t segmentBudget = 0;
        std::int32_t bendBudget = 0;
        std::int32_t drawMode = 0;
        std::array<qe::CAreaObject*, kMaxAnchors> anchors = {};
        std::int32_t anchorCount = 0;
        bool done = false;
    };

    struct Slot
    {
        qe::CAreaObject* slot = nullptr; // the scene's, as are the images
        qe::CAreaObject* source = nullptr;
        qe::CImageObject* filledPipette = nullptr;
        std::array<qe::CImageObject*, 4> filled = {};
        std::int32_t liquid = -1;
    };

    static std::int32_t SegmentsLeft(const Piece& piece);
    static std::int32_t BendsLeft(const Piece& piece);
    static bool IsCut(const Piece& piece);
    bool PressPiece(Piece& piece, std::int32_t x, std::int32_t y);
    void Carry(qe::CImageObject* image, std::int32_t x, std::int32_t y);
    bool Pour(std::int32_t x, std::int32_t y);

    std::array<Piece, kPieceCount> m_Pieces;
    Piece* m_Current = nullptr;
    std::int32_t m_FadeMs = 0;
    qe::CImageObject* m_Line = nullptr; // the scene's, as are the three below
    qe::CImageObject* m_Cutter = nullptr;
    qe::CImageObject* m_Pipette = nullptr;
    qe::CImageObject* m_Holder = nullptr;
    std::array<Slot, kSlotCount> m_Slots;
    qe::CImageObject* m_Carried = nullptr;
    std::int32_t m_CarriedLiquid = -1;
    State m_State = State::kChoosing;
};
} // namespace hx::game

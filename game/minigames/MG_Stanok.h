#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "game/minigames/kit/SparkleRing.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A lathe with a left and a right mounting place and a rack of five cutters. The player mounts a
// cutter on each side, presses start, and after the cutting clip carries the two pieces from the
// logs onto their figures or into the bin: cutter k on the left makes part 2 of figure k, on the
// right part 1 of figure 4 - k, and a part 2 brought before the figure's part 1 is used up. With
// all five figures whole they are arranged, figure i on place i, which solves. The class draws
// the figures, the pieces, the stool over them and the cutter in hand itself, after the scene,
// and owns six sparkle rings that mark where things may go. Presses are never taken (it plays
// "click" itself). No saved state. Main thread only.
class CMG_Stanok : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1570;
    static constexpr std::int32_t kArrangeTitleId = 1571;
    static constexpr std::int32_t kFigureCount = 5;
    static constexpr std::int32_t kCutterCount = 5;
    static constexpr std::int32_t kRingCount = 6;
    static constexpr std::int32_t kNone = -1;

    enum class State : std::int32_t
    {
        kChoosing = 0,
        kCutterInHand = 1,
        kCutting = 2,
        kPiecesReady = 3,
        kArranging = 4,
        kFigureInHand = 5,
    };
    State GetState() const { return m_State; }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    bool HasPart1(std::int32_t figure) const { return Valid(figure) && m_Figures[Index(figure)].hasPart1; }
    bool HasPart2(std::int32_t figure) const { return Valid(figure) && m_Figures[Index(figure)].hasPart2; }
    bool IsAtHome(std::int32_t figure) const { return Valid(figure) && m_Figures[Index(figure)].atHome; }
    FloatPoint GetAnchor(std::int32_t figure) const
    {
        return Valid(figure) ? m_Figures[Index(figure)].anchor : FloatPoint{};
    }
    bool IsMounted(std::int32_t cutter) const { return Valid(cutter) && m_Cutters[Index(cutter)].mounted; }
    // The figure standing on place j, or -1.
    std::int32_t GetPlace(std::int32_t place) const { return Valid(place) ? m_Places[Index(place)] : kNone; }
    std::int32_t GetLeftCutter() const { return m_LeftCutter; }
    std::int32_t GetRightCutter() const { return m_RightCutter; }
    std::int32_t GetCarriedPiece() const { return m_CarriedPiece; }
    std::int32_t GetCarriedFigure() const { return m_CarriedFigure; }
    const CSparkleRing& GetRing(std::int32_t ring) const { return m_Rings[Index(ring)]; }

private:
    struct Figure
    {
        qe::CImageObject* base = nullptr; // the scene's, as are the parts
        qe::CImageObject* part1 = nullptr;
        qe::CImageObject* part2 = nullptr;
        FloatPoint basePosition;
        FloatPoint anchor;
        FloatPoint part2Position;
        FloatPoint part2Offset; // from part 1
        FloatPoint part1Offset; // from the base
        FloatPoint homeAnchor;
        bool hasPart1 = false;
        bool hasPart2 = false;
        bool atHome = true;
    };
    struct Cutter
    {
        bool mounted = false;
        qe::CImageObject* rack = nullptr; // the scene's
        qe::CImageObject* machine = nullptr;
        FloatPoint rackHome;
        FloatPoint machineHome;
        std::int32_t leftFigure = 0;
        std::int32_t rightFigure = 0;
    };
    enum Side : std::uint8_t
    {
        kLeft = 0,
        kRight = 1,
    };

    static bool Valid(std::int32_t i) { return i >= 0 && i < kFigureCount; }
    static std::size_t Index(std::int32_t i) { return std::size_t(i); }

    void BindFigures();
    void BindCutters();
    void PressChoosing(std::int32_t x, std::int32_t y);
    void PressCutterInHand(std::int32_t x, std::int32_t y);
    bool Mount(qe::CAreaObject* place, std::int32_t& side);
    void PressPiecesReady(std::int32_t x, std::int32_t y);
    bool TryPickPiece(std::int32_t x, std::int32_t y);
    void PickPiece(Side side, std::int32_t x, std::int32_t y);
    void PressArranging(std::int32_t x, std::int32_t y);
    void PressFigureInHand(std::int32_t x, std::int32_t y);
    // Both logs empty: back to choosing, and to arranging once every figure is whole.
    void AfterPieceGone(bool rewindClip);
    void SendHome(std::int32_t figure);
    void WinTest();

    void ToRack(std::int32_t cutter);
    void StopRings();
    void Click() const;
    qe::CImageObject* LeftPiece() const;
    qe::CImageObject* RightPiece() const;
    // Puts the images of figure i where the figure stands, as they are drawn and hit.
    void PlaceFigure(std::int32_t figure);
    void DrawFigure(CRenderer& renderer, std::int32_t figure);
    void DrawFigures(CRenderer& renderer, bool skipCarried);
    void DrawPieces(CRenderer& renderer);
    static void DrawAt(CRenderer& renderer, qe::CSceneObject* object, FloatPoint at, float fade);
    float CutProgress() const;

    std::array<Figure, kFigureCount> m_Figures;
    std::array<Cutter, kCutterCount> m_Cutters;
    qe::CAreaObject* m_Start = nullptr; // the scene's, as are all below
    qe::CAreaObject* m_LeftPlace = nullptr;
    qe::CAreaObject* m_RightPlace = nullptr;
    qe::CAreaObject* m_Bin = nullptr;
    std::array<qe::CAreaObject*, kFigureCount> m_Targets = {};
    std::array<qe::CAreaObject*, kFigureCount> m_Stands = {};
    std::array<std::int32_t, kFigureCount> m_Places = {};
    qe::CImageObject* m_Stool = nullptr;
    std::int32_t m_LeftCutter = kNone;
    std::int32_t m_RightCutter = kNone;
    std::int32_t m_LeftTarget = 0;
    std::int32_t m_RightTarget = 0;
    std::int32_t m_SelectedCutter = kNone;
    std::int32_t m_CarriedFigure = kNone;
    qe::CImageObject* m_LeftLog = nullptr;
    qe::CImageObject* m_RightLog = nullptr;
    Side m_CarriedSide = kLeft;
    std::int32_t m_CarriedPiece = kNone;
    std::int32_t m_CarryX = 0;
    std::int32_t m_CarryY = 0;
    std::int32_t m_CutElapsed = 0;
    qe::CClipObject* m_Clip = nullptr;
    std::array<CSparkleRing, kRingCount> m_Rings;
    FloatPoint m_LeftRingPoint;
    FloatPoint m_RightRingPoint;
    std::array<FloatPoint, kFigureCount> m_TargetPoints = {};
    FloatPoint m_BinPoint;
    std::array<FloatPoint, kFigureCount> m_StandPoints = {};
    State m_State = State::kChoosing;
};
} // namespace hx::game

#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/Matrix3x3.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// Eleven pipe pieces (nine straight, two corners) on 8 x 3 tiles of 100 px, moved but never
// turned: a press takes a piece, it follows the pointer after half a second or 5 px, and the next
// press drops it on an empty tile. Water from above columns 2, 3 and 6 is traced through the
// pieces; when it runs out below columns 2, 5 and 6 the glasses fill, and 3 s later the puzzle
// completes. "Area_Reset" lays the pieces out again. The class draws the pieces and the clips
// "Clip_Trava" and the two full glasses itself. No saved state. Main thread only.
class CMG_Kolokolchiki : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 318;
    static constexpr std::int32_t kColumns = 8;
    static constexpr std::int32_t kRows = 3;
    static constexpr std::int32_t kPieceCount = 11;
    static constexpr std::int32_t kSourceCount = 3;
    static constexpr float kGridLeft = 232.0f;
    static constexpr float kGridTop = 200.0f;
    static constexpr float kTile = 100.0f;
    static constexpr std::int32_t kNone = -1;
    static constexpr std::int32_t kHoldMs = 500;
    static constexpr std::int32_t kShowGlassesMs = 3000;

    enum class State : std::int32_t
    {
        kPlaying = 0,
        kGlassesFull = 1,
        kCompleted = 2,
    };
    State GetState() const { return m_State; }
    enum Direction : std::int32_t
    {
        kUp = 0,
        kLeft = 1,
        kRight = 2,
        kDown = 3,
    };

    struct Tile
    {
        std::int32_t column = 0;
        std::int32_t row = 0;
        bool operator==(const Tile&) const = default;
    };

    // Top-left corner of a tile.
    static float TileX(std::int32_t column) { return kGridLeft + kTile * float(column); }
    static float TileY(std::int32_t row) { return kGridTop + kTile * float(row); }

    void Init() override;
    qe::CSceneObject* GetHintObject(const char*) override { return GetHintObjectDefault(); }
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    Tile GetPieceTile(std::int32_t piece) const;
    // The piece on a tile, or -1.
    std::int32_t GetPieceAt(Tile tile) const;
    // Where the water of source k (columns 2, 3, 6) stops; a row of 3 is below the grid.
    Tile GetFlowEnd(std::int32_t source) const;
    std::int32_t GetPressedPiece() const { return m_Pressed; }
    std::int32_t GetDraggedPiece() const { return m_Dragged; }

private:
    struct PipePiece
    {
        Matrix3x3 transform;
        const CImage* image = nullptr; // the texture manager's
        std::int32_t column = 0;
        std::int32_t row = 0;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
        std::array<bool, 4> openings = {}; // up, left, right, down
    };

    static bool OnGrid(Tile tile);
    static std::size_t GridIndex(Tile tile) { return std::size_t(tile.column * kRows + tile.row); }
    static Tile Step(Tile tile, std::int32_t direction);
    static bool HitPiece(const PipePiece& piece, std::int32_t x, std::int32_t y);
    // The first opening other than the one the water came in by; -1 when none.
    static std::int32_t OtherOpening(const PipePiece& piece, std::int32_t entry);

    void LayOut();
    void PlacePiece(std::int32_t piece, Tile tile);
    Tile TraceFlow(Tile tile, std::int32_t direction) const;
    void EvaluateFlow();
    void ResetBoard();
    void Drop(std::int32_t x, std::int32_t y);
    void DrawPiece(CRenderer& renderer, const PipePiece& piece, float x, float y, const Matrix3x3& transform);
    static void RunClip(CRenderer& renderer, qe::CClipObject* clip);

    const CImage* m_Straight = nullptr; // the texture manager's
    const CImage* m_Corner = nullptr;
    std::array<PipePiece, kPieceCount> m_Pieces;
    std::array<std::int32_t, kColumns* kRows> m_Grid = {};
    std::int32_t m_PressTime = 0;
    bool m_PressedFlag = false;
    std::int32_t m_PressX = 0;
    std::int32_t m_PressY = 0;
    std::int32_t m_DragX = 0;
    std::int32_t m_DragY = 0;
    std::int32_t m_Pressed = kNone;
    std::int32_t m_Dragged = kNone;
    std::int32_t m_GrabX = 0;
    std::int32_t m_GrabY = 0;
    qe::CClipObject* m_Grass = nullptr; // the scene's, as are all below
    qe::CClipObject* m_LeftGlass = nullptr;
    qe::CClipObject* m_RightGlass = nullptr;
    std::array<Tile, kSourceCount> m_Ends = {};
    std::int32_t m_SolveTime = 0;
    bool m_LeftFull = false;
    bool m_RightFull = false;
    qe::CAreaObject* m_PlayArea = nullptr;
    qe::CAreaObject* m_Reset = nullptr;
    qe::CClipObject* m_Drops = nullptr;
    State m_State = State::kPlaying;
};
} // namespace hx::game

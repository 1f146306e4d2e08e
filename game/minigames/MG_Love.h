#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "game/minigames/kit/SeededRandom.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <span>

namespace hx::game
{
// Pieces of 1, 2, 3, 4 or 6 triangles drift down one at a time in nine colours; a click takes the
// drifting piece onto the cursor and a click on the triangular board puts it down where every
// triangle it covers is free. The 155 playable triangles spell a word; all filled solves it, and
// "areaClear" throws a held piece away. The class stamps the nine hidden cell images "t0".."t8"
// for every triangle it draws, and hit-tests them pixel by pixel. Pieces drift only while the
// minigame mode is on top. No saved state. Main thread only.
class CMG_Love : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1583;
    static constexpr std::int32_t kRows = 12;
    static constexpr std::int32_t kColumns = 20;
    static constexpr std::int32_t kColours = 9;
    static constexpr std::int32_t kFree = -1;
    static constexpr std::int32_t kOffBoard = -2;
    static constexpr std::int32_t kNone = -1;
    static constexpr std::int32_t kTableSize = 20;
    static constexpr float kCellWidth = 39.9f;
    static constexpr float kHalfCell = 19.95f;
    static constexpr float kStripHeight = 35.0f;

    using Board = std::array<std::array<std::int32_t, kColumns>, kRows>;

    // Centre of cell (column, row) on the board.
    static float CellX(std::int32_t column, std::int32_t row);
    static float CellY(std::int32_t row);

    // One piece: its shape, where it is drawn, and the falling and the held orientation and
    // colour, which never share fields. Draws and hit-tests through the owner's cell images.
    class CBaseTriangle
    {
    public:
        // A triangle of the shape, as a cell offset from the clicked (anchor) cell.
        struct Cell
        {
            std::int32_t column;
            std::int32_t row;
        };

        virtual ~CBaseTriangle() = default;

        void Bind(const std::array<qe::CImageObject*, kColours>& images, Board& board);
        // At the reference point with the falling orientation and colour.
        virtual void Draw(CRenderer& renderer);
        // With the held orientation and colour, the anchor triangle at (x, y); the falling
        // fields and the reference point are kept.
        void DrawAt(CRenderer& renderer, std::int32_t x, std::int32_t y);
        // The falling piece at its reference point, pixel by pixel.
        virtual bool HitTest(FloatPoint point);
        // Fills the cells of the held piece clicked at (column, row) when the row's parity
        // suits it and every cell is on the grid and free; false leaves the board untouched.
        virtual bool Place(std::int32_t column, std::int32_t row);
        virtual float GetAnchorOffset() const { return 0.0f; }
        static bool IsOnGrid(std::int32_t column, std::int32_t row);

        // Where each triangle is drawn relative to the reference point, up-pointing or not.
        struct Drawn
        {
            FloatPoint offset;
            bool up;
        };
        std::array<Drawn, 6> GetDrawn(bool orientation, std::size_t& count) const;

        bool fallingOrientation = false;
        std::int32_t fallingColour = -1;
        FloatPoint reference;
        bool heldOrientation = false;
        std::int32_t heldColour = -1;

    protected:
        // The anchor's row is even (up-pointing) for this orientation.
        virtual bool AnchorOnEvenRow(bool orientation) const = 0;
        virtual std::span<const Cell> GetCells(bool orientation) const = 0;

    private:
        void DrawShape(CRenderer& renderer, bool orientation, std::int32_t colour);

        const std::array<qe::CImageObject*, kColours>* m_Images = nullptr; // the owner's
        Board* m_Board = nullptr;                                          // the owner's
    };
    class CTriangleOne : public CBaseTriangle
    {
    protected:
        bool AnchorOnEvenRow(bool orientation) const override { return orientation; }
        std::span<const Cell> GetCells(bool orientation) const override;
    };
    class CTriangleTwo : public CBaseTriangle
    {
    public:
        float GetAnchorOffset() const override { return kStripHeight / 2.0f; }

    protected:
        bool AnchorOnEvenRow(bool) const override { return false; }
        std::span<const Cell> GetCells(bool orientation) const override;
    };
    class CTriangleThree : public CBaseTriangle
    {
    protected:
        bool AnchorOnEvenRow(bool orientation) const override { return orientation; }
        std::span<const Cell> GetCells(bool orientation) const override;
    };
    class CTriangleFour : public CBaseTriangle
    {
    protected:
        bool AnchorOnEvenRow(bool orientation) const override { return orientation; }
        std::span<const Cell> GetCells(bool orientation) const override;
    };
    class CTriangleSix : public CBaseTriangle
    {
    public:
        float GetAnchorOffset() const override { return kStripHeight / 2.0f; }

    protected:
        bool AnchorOnEvenRow(bool) const override { return true; }
        std::span<const Cell> GetCells(bool orientation) const override;
    };

    CMG_Love();

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The piece table: 0..3 single, 4..7 rhombus, 8..11 trapezoid, 12..15 large, 16..19 hexagon.
    CBaseTriangle& GetPiece(std::int32_t index);
    std::int32_t GetCell(std::int32_t column, std::int32_t row) const;
    std::int32_t CountFree() const;
    std::int32_t GetHeldPiece() const { return m_HeldPiece; }
    std::int32_t GetFallingPiece() const { return m_FallingPiece; }
    FloatPoint GetFallingPosition() const { return {m_FallingX, m_FallingY}; }
    // The generator the next pieces come from (tests seed it).
    kit::CSeededRandom& GetRandom() { return m_Random; }
    // A new falling piece from the generator, by the free cells left.
    void SpawnPiece();

private:
    void TryPlace(std::int32_t x, std::int32_t y);
    void CheckFull();

    std::array<qe::CImageObject*, kColours> m_Images = {}; // the scene's
    Board m_Board = {};
    std::int32_t m_HeldPiece = kNone;
    std::int32_t m_FallingPiece = 0;
    float m_FallingX = 0.0f;
    float m_FallingY = 0.0f;
    std::array<CBaseTriangle*, kTableSize> m_Table = {}; // into the piece objects below
    CTriangleOne m_One;
    CTriangleTwo m_Two;
    CTriangleThree m_Three;
    CTriangleFour m_Four;
    CTriangleSix m_Six;
    std::int32_t m_StoredX = 0;
    std::int32_t m_StoredY = 0;
    qe::CAreaObject* m_Clear = nullptr; // the scene's
    kit::CSeededRandom m_Random;
};
} // namespace hx::game

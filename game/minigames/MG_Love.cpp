/*
 * Runs a tile-filling puzzle: a piece made of small triangles falls past a board, a click picks it
 * up, and another click writes its colour into the board cells it covers. Init has to run first,
 * since Update, Render and clicks return early while the piece table is empty. Twenty table
 * entries share five piece objects, so one object can be the falling and the held piece at once
 * and keeps separate fields for each role. Drawing, hit-testing and placing rest on the same
 * geometry: the CellX and CellY formulas plus the offset tables of each shape.
 */
#include "game/minigames/MG_Love.h"

#include "engine/core/TimeSystem.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
// The playable triangles, row by row: 'X' on the board, '.' not.
constexpr std::array<const char*, CMG_Love::kRows> kMask = {
    "XX..XXXX....XX.XXXX.", "XX..XXX.....XX.XXX..", "XX..XX.XXX..XX.XX.XX", "XX..XXXXX...XX.XXXX.",
    "XX..XX.XXXX.XX.XX.XX", "XX..XX.XXX..XX.XX.XX", "XX..XX.XX.XXXX.XX.XX", "XX..XX.XXXX.XX.XXXXX",
    "XXXX.XXXX..XXX..XX..", "XXX.XX.XX.XXXX.XX...", "XXXXX.XXX...XX...XX.", "XXXX.XXXX..XXX..XX..",
};

// From kSpawnY to kLostY is 1010 px, so an untouched piece takes about 21.5 seconds to fall.
constexpr float kFallSpeed = 0.047f; // px per ms
constexpr float kSpawnY = -70.0f;
constexpr float kLostY = 940.0f;
constexpr std::int32_t kSpawnSpan = 1120;
constexpr float kSpawnLeft = 79.8f;
constexpr float kBoardLeft = 324.0f;
constexpr float kBoardTop = 221.0f;
constexpr std::int32_t kStrips = CMG_Love::kRows / 2;
// Where the stored cursor may be.
constexpr std::int32_t kCursorLeft = 201;
constexpr std::int32_t kCursorRight = 1079;
constexpr std::int32_t kCursorTop = 51;
constexpr std::int32_t kCursorBottom = 699;

using Cell = CMG_Love::CBaseTriangle::Cell;
constexpr std::array<Cell, 1> kOne = {{{0, 0}}};
// Two rows make a strip, and each strip starts half a cell further left. From a down cell in row
// 5, {0, -3} is row 2: the up cell one strip higher at the same x, which completes a rhombus.
constexpr std::array<Cell, 2> kTwo = {{{0, 0}, {0, -3}}};
constexpr std::array<Cell, 3> kThreeUp = {{{0, 0}, {0, 1}, {0, 3}}};
constexpr std::array<Cell, 3> kThreeDown = {{{0, 0}, {0, -1}, {0, -3}}};
constexpr std::array<Cell, 4> kFourUp = {{{0, 0}, {0, 1}, {-1, 1}, {0, 3}}};
constexpr std::array<Cell, 4> kFourDown = {{{0, 0}, {0, -1}, {1, -1}, {0, -3}}};
// Three triangles in the anchor's strip and three in the strip above, meeting at the anchor's top
// corner.
constexpr std::array<Cell, 6> kSix = {{{0, 0}, {0, 1}, {-1, 1}, {0, -2}, {-1, -2}, {-1, -1}}};

// Triangles of one colour share a single image, so position and size are set afresh before each
// render or hit test; nothing may count on where the image was left.
void Stamp(qe::CImageObject* image, FloatPoint at, bool up)
{
    if (image == nullptr)
    {
        return;
    }
    image->SetPosition(at.x, at.y);
    // The images point down; an up-pointing cell is the image mirrored vertically.
    image->SetSize(CMG_Love::kCellWidth, up ? -CMG_Love::kStripHeight : CMG_Love::kStripHeight);
}
} // namespace

// Column 3, row 5 is strip 2, pointing down: 324 - 39.9 + 119.7 + 19.95 = 423.75. TryPlace inverts
// this formula, so the two must change together.
float CMG_Love::CellX(std::int32_t column, std::int32_t row)
{
    const std::int32_t strip = row / 2;
    return kBoardLeft - kHalfCell * float(strip) + kCellWidth * float(column) +
           (row % 2 != 0 ? kHalfCell : 0.0f);
}

float CMG_Love::CellY(std::int32_t row)
{
    return kBoardTop + kStripHeight * float(row / 2);
}

// --- the pieces

void CMG_Love::CBaseTriangle::Bind(const std::array<qe::CImageObject*, kColours>& images, Board& board)
{
    // Pointers into the owner, not copies: Place writes straight to the owner's board, and both
    // arrays must stay where they are while the piece is in use.
    m_Images = &images;
    m_Board = &board;
}

bool CMG_Love::CBaseTriangle::IsOnGrid(std::int32_t column, std::int32_t row)
{
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

std::array<CMG_Love::CBaseTriangle::Drawn, 6> CMG_Love::CBaseTriangle::GetDrawn(bool orientation,
                                                                                std::size_t& count) const
{
    std::array<Drawn, 6> drawn = {};
    const std::span<const Cell> cells = GetCells(orientation);
    count = std::min(cells.size(), drawn.size());
    // Any anchor cell of the right parity gives the same offsets; this one keeps all rows inside.
    const std::int32_t column = kColumns / 2;
    // Rows must not go negative here, because division and remainder cut toward zero and would
    // give the wrong strip and direction. With the rhombus, row 5 and its cell in row 2 come out
    // at +17.5 and -17.5 around the reference point.
    const std::int32_t row = AnchorOnEvenRow(orientation) ? 4 : 5;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::int32_t r = row + cells[i].row;
        drawn[i].offset = {CellX(column + cells[i].column, r) - CellX(column, row),
                           CellY(r) - CellY(row) + GetAnchorOffset()};
        drawn[i].up = r % 2 == 0;
    }
    return drawn;
}

void CMG_Love::CBaseTriangle::DrawShape(CRenderer& renderer, bool orientation, std::int32_t colour)
{
    // Colour is -1 until a piece has first been spawned or taken.
    if (m_Images == nullptr || colour < 0 || colour >= kColours)
    {
        return;
    }
    qe::CImageObject* image = (*m_Images)[std::size_t(colour)];
    std::size_t count = 0;
    const auto drawn = GetDrawn(orientation, count);
    for (std::size_t i = 0; i < count; ++i)
    {
        Stamp(image, {reference.x + drawn[i].offset.x, reference.y + drawn[i].offset.y}, drawn[i].up);
        if (image != nullptr)
        {
            image->Render(renderer);
        }
    }
}

void CMG_Love::CBaseTriangle::Draw(CRenderer& renderer)
{
    DrawShape(renderer, fallingOrientation, fallingColour);
}

void CMG_Love::CBaseTriangle::DrawAt(CRenderer& renderer, std::int32_t x, std::int32_t y)
{
    const FloatPoint kept = reference;
    // The reference point is borrowed because this object may also be the falling piece. Taking
    // off the anchor offset, which GetDrawn adds again, puts the anchor triangle exactly on the
    // cursor.
    reference = {float(x), float(y) - GetAnchorOffset()};
    DrawShape(renderer, heldOrientation, heldColour);
    reference = kept;
}

bool CMG_Love::CBaseTriangle::HitTest(FloatPoint point)
{
    if (m_Images == nullptr || fallingColour < 0 || fallingColour >= kColours)
    {
        return false;
    }
    qe::CImageObject* image = (*m_Images)[std::size_t(fallingColour)];
    std::size_t count = 0;
    const auto drawn = GetDrawn(fallingOrientation, count);
    for (std::size_t i = 0; i < count; ++i)
    {
        Stamp(image, {reference.x + drawn[i].offset.x, reference.y + drawn[i].offset.y}, drawn[i].up);
        if (kit::HitTest(image, point.x, point.y))
        {
            return true;
        }
    }
    return false;
}

bool CMG_Love::CBaseTriangle::Place(std::int32_t column, std::int32_t row)
{
    // Parity is the cell's direction: an up-pointing anchor cannot go into a down-pointing cell,
    // even a free one.
    if (m_Board == nullptr || (row % 2 == 0) != AnchorOnEvenRow(heldOrientation))
    {
        return false;
    }
    const std::span<const Cell> cells = GetCells(heldOrientation);
    // The whole shape is checked before the first write, so a refusal halfway leaves no partial
    // piece behind.
    for (const Cell& cell : cells)
    {
        const std::int32_t c = column + cell.column;
        const std::int32_t r = row + cell.row;
        if (!IsOnGrid(c, r) || (*m_Board)[std::size_t(r)][std::size_t(c)] != kFree)
        {
            return false;
        }
    }
    for (const Cell& cell : cells)
    {
        (*m_Board)[std::size_t(row + cell.row)][std::size_t(column + cell.column)] = heldColour;
    }
    return true;
}

std::span<const Cell> CMG_Love::CTriangleOne::GetCells(bool) const
{
    return kOne;
}

// Orientation is ignored here and in AnchorOnEvenRow, so both values give the same upright
// rhombus, held by its lower triangle.
std::span<const Cell> CMG_Love::CTriangleTwo::GetCells(bool) const
{
    return kTwo;
}

std::span<const Cell> CMG_Love::CTriangleThree::GetCells(bool orientation) const
{
    return orientation ? std::span<const Cell>(kThreeUp) : std::span<const Cell>(kThreeDown);
}

std::span<const Cell> CMG_Love::CTriangleFour::GetCells(bool orientation) const
{
    return orientation ? std::span<const Cell>(kFourUp) : std::span<const Cell>(kFourDown);
}

std::span<const Cell> CMG_Love::CTriangleSix::GetCells(bool) const
{
    return kSix;
}

// --- the puzzle

CMG_Love::CMG_Love()
{
    for (std::int32_t r = 0; r < kRows; ++r)
    {
        for (std::int32_t c = 0; c < kColumns; ++c)
        {
            // Filled at construction and not in Init, so running Init again keeps the pieces
            // already placed.
            m_Board[std::size_t(r)][std::size_t(c)] = kMask[std::size_t(r)][c] == 'X' ? kFree : kOffBoard;
        }
    }
}

void CMG_Love::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("tf"));
    for (std::int32_t i = 0; i < kColours; ++i)
    {
        m_Images[std::size_t(i)] = kit::RequireImage(scene, kit::ObjectName("t", i));
    }
    m_Clear = kit::RequireArea(scene, NameKey("areaClear"));
    const std::array<CBaseTriangle*, 5> pieces = {&m_One, &m_Two, &m_Three, &m_Four, &m_Six};
    for (CBaseTriangle* piece : pieces)
    {
        piece->Bind(m_Images, m_Board);
    }
    for (std::size_t i = 0; i < m_Table.size(); ++i)
    {
        // Four entries in a row per shape: index 10 gives 10 / 4 = 2, the three-triangle piece.
        // SpawnPiece's ranges depend on this layout.
        m_Table[i] = pieces[i / 4];
    }
    m_HeldPiece = kNone;
    SpawnPiece();
}

void CMG_Love::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

CMG_Love::CBaseTriangle& CMG_Love::GetPiece(std::int32_t index)
{
    return *m_Table[std::size_t(std::clamp(index, 0, kTableSize - 1))];
}

std::int32_t CMG_Love::GetCell(std::int32_t column, std::int32_t row) const
{
    return CBaseTriangle::IsOnGrid(column, row) ? m_Board[std::size_t(row)][std::size_t(column)] : kOffBoard;
}

std::int32_t CMG_Love::CountFree() const
{
    std::int32_t free = 0;
    for (const auto& row : m_Board)
    {
        for (const std::int32_t cell : row)
        {
            free += cell == kFree ? 1 : 0;
        }
    }
    return free;
}

void CMG_Love::SpawnPiece()
{
    const std::int32_t free = CountFree();
    // The base index falls from 10 (three triangles) to 5 (two) to 0 (one) as the board fills, so
    // small pieces come when only small gaps are left.
    if (free > 70)
    {
        m_FallingPiece = 10 + m_Random.Below(10);
    }
    else if (free > 50)
    {
        m_FallingPiece = 5 + m_Random.Below(10);
    }
    else
    {
        m_FallingPiece = m_Random.Below(5);
    }
    CBaseTriangle& piece = GetPiece(m_FallingPiece);
    // Only the falling fields are written, as the same object may be in the player's hand. The
    // order of the random draws decides what a given seed produces.
    piece.fallingColour = m_Random.Below(kColours);
    piece.fallingOrientation = (m_Random.Next() & 1) != 0;
    m_FallingX = float(m_Random.Below(kSpawnSpan)) + kSpawnLeft;
    m_FallingY = kSpawnY;
    // Placed at once, so a press before the next frame finds it where it is drawn.
    piece.reference = {m_FallingX, m_FallingY};
}

void CMG_Love::Update()
{
    if (m_Table[0] == nullptr || CMinigameHud::Get().GetMode() != CMinigameHud::kModeMinigame)
    {
        return;
    }
    m_FallingY += float(kit::FrameTimeMs()) * kFallSpeed;
    if (m_FallingY > kLostY)
    {
        SpawnPiece();
    }
    GetPiece(m_FallingPiece).reference = {m_FallingX, m_FallingY};
}

void CMG_Love::Render(CRenderer& renderer)
{
    if (m_Table[0] == nullptr)
    {
        return;
    }
    for (std::int32_t strip = 0; strip < kStrips; ++strip)
    {
        for (const std::int32_t row : {2 * strip, 2 * strip + 1})
        {
            for (std::int32_t column = 0; column < kColumns; ++column)
            {
                const std::int32_t colour = m_Board[std::size_t(row)][std::size_t(column)];
                // Both kFree and kOffBoard are negative, so this skips them as well as guarding
                // the image index.
                if (colour < 0 || colour >= kColours)
                {
                    continue;
                }
                qe::CImageObject* image = m_Images[std::size_t(colour)];
                Stamp(image, {CellX(column, row), CellY(row)}, row % 2 == 0);
                if (image != nullptr)
                {
                    image->Render(renderer);
                }
            }
        }
    }
    GetPiece(m_FallingPiece).Draw(renderer);
    if (m_HeldPiece != kNone)
    {
        GetPiece(m_HeldPiece).DrawAt(renderer, m_StoredX, m_StoredY);
    }
}

bool CMG_Love::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // Outside this rectangle the last position stays, so a held piece stops at the edge instead of
    // following the pointer.
    if (x >= kCursorLeft && x <= kCursorRight && y >= kCursorTop && y <= kCursorBottom)
    {
        m_StoredX = x;
        m_StoredY = y;
    }
    return false;
}

bool CMG_Love::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Table[0] == nullptr)
    {
        return false;
    }
    if (m_HeldPiece == kNone)
    {
        CBaseTriangle& falling = GetPiece(m_FallingPiece);
        if (!falling.HitTest({float(x), float(y)}))
        {
            return false;
        }
        // Without this the piece would be drawn at an older pointer position until the next move.
        m_StoredX = x;
        m_StoredY = y;
        // The copy and the held index must come before SpawnPiece, which changes m_FallingPiece
        // and may overwrite these very fields if it picks the same object.
        falling.heldOrientation = falling.fallingOrientation;
        falling.heldColour = falling.fallingColour;
        m_HeldPiece = m_FallingPiece;
        SpawnPiece();
        return true;
    }
    // A click that neither places the piece nor hits the clear area leaves it in hand.
    TryPlace(x, y);
    if (kit::HitTest(m_Clear, float(x), float(y)))
    {
        m_HeldPiece = kNone;
    }
    return false;
}

void CMG_Love::TryPlace(std::int32_t x, std::int32_t y)
{
    const float fromTop = float(y) - kBoardTop + 17.0f;
    // Tested before the cast, which cuts toward zero and would take a point just above the board
    // for strip 0. For y = 260, 56 / 35 gives strip 1, centred at 256.
    if (fromTop < 0.0f)
    {
        return;
    }
    const std::int32_t strip = std::int32_t(fromTop) / std::int32_t(kStripHeight);
    if (strip >= kStrips)
    {
        return;
    }
    // The centre of an up cell lands on its column plus one half, so each whole number spans one
    // cell width around it. In strip 1, x = 410 gives 3.155, column 3.
    const float f = (float(x) - kBoardLeft + kHalfCell + kHalfCell * float(strip)) / kCellWidth;
    if (f < 0.0f)
    {
        return;
    }
    std::int32_t column = std::int32_t(f);
    // Column 20 is let through because the left half of its span belongs to the down cell of
    // column 19; the range check below rejects what remains.
    if (column > kColumns)
    {
        return;
    }
    // Which of the two rows of the strip: the up-pointing cell's own pixels decide.
    std::int32_t row = 2 * strip;
    qe::CImageObject* probe = m_Images[0];
    Stamp(probe, {CellX(column, row), CellY(row)}, true);
    if (!kit::HitTest(probe, float(x), float(y)))
    {
        // A down cell sits half a cell right of the up cell with the same column number. At x =
        // 410 in strip 1 the up cell's centre is 423.75, so a miss means the down cell to its
        // left, column 2.
        if (CellX(column, row) >= float(x))
        {
            --column;
        }
        ++row;
    }
    // The column test must come first, as it guards the board index; row stays within 0 to 11
    // because strip is below 6.
    if (column < 0 || column >= kColumns || m_Board[std::size_t(row)][std::size_t(column)] == kOffBoard)
    {
        return;
    }
    if (GetPiece(m_HeldPiece).Place(column, row))
    {
        m_HeldPiece = kNone;
        CheckFull();
    }
}

void CMG_Love::CheckFull()
{
    // Off-board cells don't count as free, so zero means the mask is completely covered. The
    // m_Solved test keeps the ending from running twice.
    if (m_Solved || CountFree() != 0)
    {
        return;
    }
    EndSolved();
}
} // namespace hx::game

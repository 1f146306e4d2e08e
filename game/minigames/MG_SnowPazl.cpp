/*
 * Each tile keeps its home cell and two mirror flags, and each cell points at the tile now lying
 * in it; Mirror changes both, and SeamsFit reads both. The mouse handlers set the selection,
 * StartMirroring freezes it into m_Span, and Update runs the fold through Animate before Mirror
 * commits the result. While no fold is running, the sign of an image's size must agree with its
 * tile's flags, because Animate starts from the flags. Render has to run between updates, since it
 * finds the m_AllMatched on which Update ends the puzzle.
 */
#include "game/minigames/MG_SnowPazl.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
constexpr float kHalf = CMG_SnowPazl::kCell / 2.0f;
// PlaceTile cuts this to 210 as soon as the tile is laid, so it only has to be positive and no
// smaller than a cell.
constexpr float kStartSize = 211.0f;
// Size lost per timer unit. Over the 1000 units of kTimerEnd a tile loses 420, going from 210
// through 0 at 500 units to -210, its mirrored full size.
constexpr float kFoldPerUnit = 0.42f;
constexpr std::int32_t kButtonCursor = 101;

// A rectangle with both ends included, and the axis of its mirror. A mirror done twice undoes
// itself, so repeating these rectangles in reverse order leads from the start layout back to the
// picture.
struct StartMirror
{
    std::int32_t column0, column1, row0, row1;
    bool topBottom;
};
// Applied in this order to the solved picture, they give the start layout.
constexpr std::array<StartMirror, 6> kStartMirrors = {{
    {0, 2, 0, 2, true},
    {0, 2, 0, 2, false},
    {0, 2, 0, 1, true},
    {1, 2, 1, 2, false},
    {0, 2, 1, 1, false},
    {2, 2, 2, 2, false},
}};

// Limits the length but keeps the sign, since the sign carries the mirroring.
float Limit(float size)
{
    return std::clamp(size, -CMG_SnowPazl::kCell, CMG_SnowPazl::kCell);
}

void Resize(qe::CImageObject* image, float width, float height)
{
    if (image != nullptr)
    {
        image->SetSize(width, height);
    }
}

FloatPoint SizeOf(const qe::CImageObject* image)
{
    return image != nullptr ? image->GetSize() : FloatPoint{};
}

void DrawAt(CRenderer& renderer, qe::CImageObject* image, float x, float y)
{
    if (image != nullptr)
    {
        image->SetPosition(x, y);
        image->Render(renderer);
    }
}
} // namespace

void CMG_SnowPazl::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("TextureSmallFon"));
    m_Frame = kit::RequireImage(scene, NameKey("TextureRamka"));
    m_Select = kit::RequireImage(scene, NameKey("TextureSelect"));
    m_SeamHorizontal = kit::RequireImage(scene, NameKey("TextureLG"));
    m_SeamVertical = kit::RequireImage(scene, NameKey("TextureLV"));
    m_ResetMark = kit::RequireImage(scene, NameKey("KeyReset"));
    m_Reset = kit::RequireArea(scene, NameKey("AreaReset"));
    // The order must match the Button values: StartMirroring indexes m_Buttons with kUp to kLeft
    // and takes the mirror's axis from the same number.
    const std::array<const char*, 4> buttons = {"KeyUp", "KeyDown", "KeyRight", "KeyLeft"};
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        m_Buttons[i] = kit::RequireImage(scene, NameKey(buttons[i]));
    }
    const qe::CGroupObject* group = kit::RequireGroup(scene, NameKey("TexrurePazl"));
    for (std::int32_t column = 0; column < kSize; ++column)
    {
        for (std::int32_t row = 0; row < kSize; ++row)
        {
            // The cell's numbers must be set before BuildStartLayout, because PlaceTile works out
            // the image's position from them.
            Cell& cell = CellRef(column, row);
            cell.column = column;
            cell.row = row;
            Tile& tile = m_Tiles[CellIndex(column, row)];
            // A missing group leaves the image null; such a tile is still moved, flagged and
            // matched, only without a picture.
            tile.image = group != nullptr ? group->GetImage(kit::ObjectName(row, column)) : nullptr;
            tile.homeColumn = column;
            tile.homeRow = row;
        }
    }
    BuildStartLayout();
}

void CMG_SnowPazl::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

const CMG_SnowPazl::Cell* CMG_SnowPazl::CellAt(std::int32_t column, std::int32_t row) const
{
    if (column < 0 || column >= kSize || row < 0 || row >= kSize)
    {
        return nullptr;
    }
    return &m_Cells[CellIndex(column, row)];
}

// Puts the tile in the cell and snaps its image to the cell's point, which also removes what the
// last frame of a fold overshot. The tile's former cell is not touched, so a caller that moves a
// tile must fill that cell too.
void CMG_SnowPazl::PlaceTile(Cell& cell, Tile* tile)
{
    cell.tile = tile;
    if (tile == nullptr || tile->image == nullptr)
    {
        return;
    }
    tile->image->SetPosition(CellX(cell.column), CellY(cell.row));
    const FloatPoint size = tile->image->GetSize();
    cell.width = Limit(size.x);
    cell.height = Limit(size.y);
    tile->image->SetSize(cell.width, cell.height);
}

void CMG_SnowPazl::BuildStartLayout()
{
    for (Cell& cell : m_Cells)
    {
        cell.tile = nullptr;
    }
    // Flags and sizes go back together: a tile left at a negative size with cleared flags would
    // look mirrored but count as upright.
    for (Tile& tile : m_Tiles)
    {
        tile.mirroredTopBottom = false;
        tile.mirroredLeftRight = false;
        Resize(tile.image, kStartSize, kStartSize);
    }
    for (Tile& tile : m_Tiles)
    {
        PlaceTile(CellRef(tile.homeColumn, tile.homeRow), &tile);
    }
    // The tile of column 0, row 0 goes to row 2 with the first mirror, to column 2 with the second
    // and to column 1 with the fourth. Its two left-right flips cancel, so it starts at column 1,
    // row 2, flipped top to bottom only.
    for (const StartMirror& m : kStartMirrors)
    {
        Mirror({m.column0, m.column1, m.row0, m.row1}, m.topBottom, true);
    }
}

// With negate the size changes sign here. Without it only the flag toggles, because the fold has
// already brought the size to its new sign.
void CMG_SnowPazl::Flip(Tile& tile, bool topBottom, bool negate)
{
    bool& flag = topBottom ? tile.mirroredTopBottom : tile.mirroredLeftRight;
    flag = !flag;
    if (negate)
    {
        const FloatPoint size = SizeOf(tile.image);
        Resize(tile.image, topBottom ? size.x : -size.x, topBottom ? -size.y : size.y);
    }
}

// Reverses the order of the span's lines and flips their tiles, swapping lines in pairs from the
// outside inwards. For rows 0 to 2, row 1 flips in place and rows 0 and 2 trade tiles; for rows 1
// to 2 there is only the pair. The span must lie on the board, since CellRef checks nothing.
void CMG_SnowPazl::Mirror(const Span& span, bool topBottom, bool negate)
{
    // Lines are rows for a top-bottom mirror, columns for a left-right one; across is the other.
    const std::int32_t low = topBottom ? span.row0 : span.column0;
    const std::int32_t high = topBottom ? span.row1 : span.column1;
    const std::int32_t acrossLow = topBottom ? span.column0 : span.row0;
    const std::int32_t acrossHigh = topBottom ? span.column1 : span.row1;
    const auto cellOf = [&](std::int32_t line, std::int32_t across) -> Cell&
    { return topBottom ? CellRef(across, line) : CellRef(line, across); };
    if ((high - low) % 2 == 0)
    {
        const std::int32_t middle = low + (high - low) / 2;
        for (std::int32_t a = acrossLow; a <= acrossHigh; ++a)
        {
            Cell& cell = cellOf(middle, a);
            if (cell.tile != nullptr)
            {
                Flip(*cell.tile, topBottom, negate);
                PlaceTile(cell, cell.tile);
            }
        }
    }
    for (std::int32_t first = low, second = high; first < second; ++first, --second)
    {
        for (std::int32_t a = acrossLow; a <= acrossHigh; ++a)
        {
            Cell& one = cellOf(first, a);
            Cell& other = cellOf(second, a);
            // Both tiles are read before either cell is written, as the first PlaceTile overwrites
            // one.tile.
            Tile* moving = one.tile;
            Tile* coming = other.tile;
            for (Tile* tile : {moving, coming})
            {
                if (tile != nullptr)
                {
                    Flip(*tile, topBottom, negate);
                }
            }
            PlaceTile(one, coming);
            PlaceTile(other, moving);
        }
    }
}

// A drag may run in any direction: from column 2 back to column 0 still gives the span 0 to 2.
CMG_SnowPazl::Span CMG_SnowPazl::Selection() const
{
    return {std::min(m_StartColumn, m_EndColumn), std::max(m_StartColumn, m_EndColumn),
            std::min(m_StartRow, m_EndRow), std::max(m_StartRow, m_EndRow)};
}

bool CMG_SnowPazl::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kIdle)
    {
        return false;
    }
    // Tiles are tried before the buttons, so a press on a tile replaces an earlier selection with
    // that single cell.
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            const Cell& cell = *CellAt(column, row);
            if (cell.tile != nullptr && kit::HitTest(cell.tile->image, float(x), float(y)))
            {
                m_StartColumn = m_EndColumn = column;
                m_StartRow = m_EndRow = row;
                m_State = State::kSelecting;
                return true;
            }
        }
    }
    if (m_SelectionDone && StartMirroring(x, y))
    {
        return true;
    }
    if (m_Reset != nullptr && m_Reset->HitTest(x, y))
    {
        // The layout is rebuilt at once; the state only holds off presses while the reset mark is
        // shown, until Update hides it.
        m_State = State::kResetting;
        m_Timer = 0;
        BuildStartLayout();
        kit::Show(m_ResetMark);
    }
    m_SelectionDone = false;
    return false;
}

// Needs a finished selection. Up and down give the same mirror, as do right and left; within a
// pair, the button pressed only decides which image is shown and later hidden.
bool CMG_SnowPazl::StartMirroring(std::int32_t x, std::int32_t y)
{
    for (std::int32_t b = kUp; b <= kLeft; ++b)
    {
        qe::CImageObject* button = m_Buttons[std::size_t(b)];
        if (!kit::HitTest(button, float(x), float(y)))
        {
            continue;
        }
        m_Pressed = b;
        kit::Show(button);
        m_SelectionDone = false;
        m_State = State::kMirroring;
        // The timer also runs while idle, so the fold must start it from zero.
        m_Timer = 0;
        m_Span = Selection();
        m_StartColumn = m_Span.column0;
        m_EndColumn = m_Span.column1;
        m_StartRow = m_Span.row0;
        m_EndRow = m_Span.row1;
        m_TopBottom = b == kUp || b == kDown;
        const std::int32_t low = m_TopBottom ? m_Span.row0 : m_Span.column0;
        const std::int32_t high = m_TopBottom ? m_Span.row1 : m_Span.column1;
        // Rows 0 to 2 give the middle row 1. Rows 1 to 2 have none, and -1 tells Animate to fold
        // about the edge between them.
        m_MiddleLine = (high - low) % 2 == 0 ? low + (high - low) / 2 : -1;
        m_Scale = kCell;
        return true;
    }
    return false;
}

bool CMG_SnowPazl::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_State == State::kIdle && m_Reset != nullptr && m_Reset->HitTest(x, y))
    {
        CCursorManager::Instance().SetCursor(kButtonCursor);
        return true;
    }
    for (qe::CImageObject* button : m_Buttons)
    {
        if (kit::HitTest(button, float(x), float(y)))
        {
            CCursorManager::Instance().SetCursor(kButtonCursor);
            return true;
        }
    }
    if (m_State != State::kSelecting)
    {
        return false;
    }
    // A point on a cell's right or bottom edge still belongs to that cell.
    m_EndColumn =
        std::clamp(std::int32_t(std::ceil((float(x) - (kBoardLeft + kHalf)) / kCell)), 0, kSize - 1);
    // Row 0 ends at y 245, half a cell below its point: 245 gives 0, 246 rounds up to 1, and 500
    // gives 255 / 210, rounded up to 2. Points off the board are held to the nearest row.
    m_EndRow = std::clamp(std::int32_t(std::ceil((float(y) - (kBoardTop + kHalf)) / kCell)), 0, kSize - 1);
    return true;
}

bool CMG_SnowPazl::OnLButtonUp(std::int32_t, std::int32_t)
{
    if (m_State == State::kSelecting)
    {
        // A press released without a move leaves the end at the start, so a single tile is a valid
        // selection.
        m_SelectionDone = true;
        m_State = State::kIdle;
    }
    return false;
}

void CMG_SnowPazl::Update()
{
    if (m_State == State::kSolvedState)
    {
        return;
    }
    // Fitting seams are not enough, because SeamsFit also accepts neighbours flipped alike: a
    // picture mirrored as a whole fits everywhere, so the flags must be clear too.
    const bool flipped =
        std::any_of(m_Tiles.begin(), m_Tiles.end(),
                    [](const Tile& t) { return t.mirroredTopBottom || t.mirroredLeftRight; });
    if (m_AllMatched && !flipped)
    {
        m_State = State::kSolvedState;
        PopHudMode();
        if (!m_Solved)
        {
            Complete();
        }
        m_Solved = true;
        m_MainObject = nullptr;
        return;
    }
    const std::int32_t frame = kit::FrameTimeMs();
    m_Timer += frame;
    if (m_State == State::kMirroring || m_State == State::kResetting)
    {
        // The frame counts twice in these two states, so the 1000 units pass in 500 ms.
        m_Timer += frame;
    }
    if (m_State == State::kResetting && m_Timer >= kTimerEnd)
    {
        kit::Hide(m_ResetMark);
        m_State = State::kIdle;
    }
    if (m_State == State::kMirroring)
    {
        m_Scale = kCell - kFoldPerUnit * float(m_Timer);
        Animate();
        if (m_Timer > kTimerEnd)
        {
            // Past 1000 units the scale is beyond -210, for example 210 - 423.36 = -213.36 at
            // 1008, and Limit holds the size at a full cell. The images thus already have their
            // final signs, and Mirror must not negate them again.
            Mirror(m_Span, m_TopBottom, false);
            kit::Hide(m_Buttons[std::size_t(m_Pressed)]);
            m_State = State::kIdle;
        }
    }
}

// Works out sizes and positions afresh from m_Scale on each call, while cells and flags keep the
// old layout until Mirror runs. Lines on either side of the fold draw together until the scale is
// 0, then part again with their sides exchanged.
void CMG_SnowPazl::Animate()
{
    const float s = Limit(m_Scale);
    const bool topBottom = m_TopBottom;
    const std::int32_t low = topBottom ? m_Span.row0 : m_Span.column0;
    const std::int32_t high = topBottom ? m_Span.row1 : m_Span.column1;
    const std::int32_t acrossLow = topBottom ? m_Span.column0 : m_Span.row0;
    const std::int32_t acrossHigh = topBottom ? m_Span.column1 : m_Span.row1;
    // Folds one tile: its size along the fold, and, unless it stays in place, its position.
    const auto fold = [&](std::int32_t line, std::int32_t across, const float* at)
    {
        const Cell& cell = topBottom ? *CellAt(across, line) : *CellAt(line, across);
        if (cell.tile == nullptr || cell.tile->image == nullptr)
        {
            return;
        }
        qe::CImageObject* image = cell.tile->image;
        const bool mirrored = topBottom ? cell.tile->mirroredTopBottom : cell.tile->mirroredLeftRight;
        // A tile already mirrored runs from -210 to 210, the reverse of an upright one, so the
        // fold begins without a jump.
        const float size = mirrored ? -s : s;
        const FloatPoint now = image->GetSize();
        image->SetSize(topBottom ? now.x : size, topBottom ? size : now.y);
        if (at != nullptr)
        {
            const FloatPoint p = image->GetPosition();
            image->SetPosition(topBottom ? p.x : *at, topBottom ? *at : p.y);
        }
    };
    const auto linePoint = [&](std::int32_t line) { return topBottom ? CellY(line) : CellX(line); };
    float centre = 0.0f;
    float offset = 0.0f;
    std::int32_t first = 0;
    std::int32_t second = 0;
    if (m_MiddleLine >= 0)
    {
        for (std::int32_t a = acrossLow; a <= acrossHigh; ++a)
        {
            fold(m_MiddleLine, a, nullptr);
        }
        centre = linePoint(m_MiddleLine);
        offset = m_Scale;
        first = m_MiddleLine - 1;
        second = m_MiddleLine + 1;
    }
    else
    {
        first = low + (high - low) / 2;
        second = first + 1;
        // Rows 0 and 1 fold about y 245. The offset goes from 105 through 0 to -105, which takes
        // row 0 from 140 to 350 and row 1 from 350 to 140.
        centre = linePoint(first) + kHalf;
        offset = m_Scale / 2.0f;
    }
    for (; second <= high && first >= low; --first, ++second)
    {
        const float before = centre - offset;
        const float after = centre + offset;
        for (std::int32_t a = acrossLow; a <= acrossHigh; ++a)
        {
            fold(first, a, &before);
            fold(second, a, &after);
        }
        offset += m_Scale;
    }
}

// A seam fits when its tiles are neighbours in the picture, are flipped alike on both axes, and
// lie in the order their flip calls for. Home column 1 to the left of home column 0 fits only if
// both are flipped left to right. A missing tile or a neighbour off the board does not fit.
bool CMG_SnowPazl::SeamsFit(bool vertical, std::int32_t column, std::int32_t row) const
{
    const Cell* a = CellAt(column, row);
    const Cell* b = vertical ? CellAt(column + 1, row) : CellAt(column, row + 1);
    if (a == nullptr || b == nullptr || a->tile == nullptr || b->tile == nullptr)
    {
        return false;
    }
    const Tile& one = *a->tile;
    const Tile& two = *b->tile;
    if (vertical)
    {
        if (one.homeRow != two.homeRow || std::abs(one.homeColumn - two.homeColumn) != 1 ||
            one.mirroredTopBottom != two.mirroredTopBottom)
        {
            return false;
        }
        return (!one.mirroredLeftRight && !two.mirroredLeftRight && two.homeColumn == one.homeColumn + 1) ||
               (one.mirroredLeftRight && two.mirroredLeftRight && one.homeColumn == two.homeColumn + 1);
    }
    if (one.homeColumn != two.homeColumn || std::abs(one.homeRow - two.homeRow) != 1 ||
        one.mirroredLeftRight != two.mirroredLeftRight)
    {
        return false;
    }
    return (!one.mirroredTopBottom && !two.mirroredTopBottom && two.homeRow == one.homeRow + 1) ||
           (one.mirroredTopBottom && two.mirroredTopBottom && one.homeRow == two.homeRow + 1);
}

void CMG_SnowPazl::Render(CRenderer& renderer)
{
    if (m_State == State::kSelecting || m_SelectionDone)
    {
        const Span span = Selection();
        for (std::int32_t column = span.column0; column <= span.column1; ++column)
        {
            for (std::int32_t row = span.row0; row <= span.row1; ++row)
            {
                DrawAt(renderer, m_Select, CellX(column), CellY(row));
            }
        }
    }
    // The cells still hold the old layout during a fold, so seams are neither drawn nor judged and
    // m_AllMatched keeps its last value.
    if (m_State == State::kMirroring)
    {
        return;
    }
    // Starts as true, and a misfit at one of the 12 seams, six in each direction, is enough to
    // clear it.
    m_AllMatched = true;
    for (std::int32_t row = 0; row < kSize; ++row)
    {
        for (std::int32_t column = 0; column + 1 < kSize; ++column)
        {
            if (!SeamsFit(true, column, row))
            {
                DrawAt(renderer, m_SeamVertical, CellX(column) + kHalf, CellY(row));
                m_AllMatched = false;
            }
        }
    }
    for (std::int32_t row = 0; row + 1 < kSize; ++row)
    {
        for (std::int32_t column = 0; column < kSize; ++column)
        {
            if (!SeamsFit(false, column, row))
            {
                DrawAt(renderer, m_SeamHorizontal, CellX(column), CellY(row) + kHalf);
                m_AllMatched = false;
            }
        }
    }
}

std::int32_t CMG_SnowPazl::GetHomeRow(std::int32_t column, std::int32_t row) const
{
    const Cell* cell = CellAt(column, row);
    return cell != nullptr && cell->tile != nullptr ? cell->tile->homeRow : -1;
}

std::int32_t CMG_SnowPazl::GetHomeColumn(std::int32_t column, std::int32_t row) const
{
    const Cell* cell = CellAt(column, row);
    return cell != nullptr && cell->tile != nullptr ? cell->tile->homeColumn : -1;
}

// A cell off the board or without a tile reads as not mirrored, so callers need no range check.
bool CMG_SnowPazl::IsMirroredTopBottom(std::int32_t column, std::int32_t row) const
{
    const Cell* cell = CellAt(column, row);
    return cell != nullptr && cell->tile != nullptr && cell->tile->mirroredTopBottom;
}

bool CMG_SnowPazl::IsMirroredLeftRight(std::int32_t column, std::int32_t row) const
{
    const Cell* cell = CellAt(column, row);
    return cell != nullptr && cell->tile != nullptr && cell->tile->mirroredLeftRight;
}
} // namespace hx::game

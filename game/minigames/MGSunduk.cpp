/*
 * Moves blocks about two gridded areas by clicks: one press picks up an uncovered block, the next
 * puts it down. While a block is held, Update snaps it to the grid under the pointer and decides
 * whether it may stay; the following press only reads that verdict. A refused block glides back to
 * lastValid, the last place it was accepted. A finished drop leads to TestWin, which looks at
 * blocks 0 and 1 alone. Init must run first, since it snaps the blocks, records their start places
 * and makes the tinted copies that Update and Render use.
 */
#include "game/minigames/MGSunduk.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <cmath>

namespace hx::game
{
namespace
{
// Zero alpha makes a copy invisible while it still goes through placing and rendering like the
// others.
constexpr Color16 kWhiteClear = {255, 255, 255, 0};
constexpr Color16 kGhostTint = {255, 255, 255, 128};
constexpr Color16 kFreeTint = {128, 255, 128, 255};
constexpr Color16 kCoveredTint = {255, 128, 128, 255};
constexpr Color16 kCellFree = {0, 255, 0, 255};
constexpr Color16 kCellTaken = {255, 0, 0, 255};

// The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 10 and 10 to
// 20 are apart.
bool Overlap(const FloatRect& a, const FloatRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A copy that can be tinted: the block's as-loaded copy, else (a stand-in block) its own.
std::unique_ptr<qe::CSceneObject> CopyOf(const qe::CScene* scene, const NameKey& name,
                                         qe::CImageObject* block)
{
    std::unique_ptr<qe::CSceneObject> copy = scene != nullptr ? scene->CloneObject(name) : nullptr;
    // An object of another type is replaced by a clone of the block, because Init casts the copy
    // to an image.
    if ((copy == nullptr || copy->GetType() != qe::CSceneObject::kTypeImage) && block != nullptr)
    {
        copy = block->Clone();
    }
    return copy;
}

void PlaceCopy(qe::CImageObject* copy, FloatPoint at)
{
    if (copy != nullptr)
    {
        copy->SetFade(1.0f);
        copy->SetPosition(at.x, at.y);
    }
}
} // namespace

CMGSunduk::CMGSunduk() = default;
CMGSunduk::~CMGSunduk() = default;

// Works in three passes: collect the blocks and their copies, snap them to the grids, then record
// where they ended up.
void CMGSunduk::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("iconRing"));
    m_Areas[0] = kit::RequireArea(scene, NameKey("Area0"));
    m_Areas[1] = kit::RequireArea(scene, NameKey("Area1"));
    for (std::int32_t i = 0; i < kBlockCount; ++i)
    {
        Block& block = m_Blocks[std::size_t(i)];
        const NameKey name = kit::ObjectName("Object", i);
        block.object = kit::RequireImage(scene, name);
        block.position = block.object != nullptr ? block.object->GetPosition() : FloatPoint{};
        block.returning = false;
        block.hovered = false;
        block.free = false;
        block.glowCopy = CopyOf(scene, name, block.object);
        block.ghostCopy = CopyOf(scene, name, block.object);
        // glow and ghost are plain views into the owning copies beside them, so they must be set
        // again whenever a copy is replaced.
        block.glow = static_cast<qe::CImageObject*>(block.glowCopy.get());
        block.ghost = static_cast<qe::CImageObject*>(block.ghostCopy.get());
        PlaceCopy(block.glow, block.position);
        PlaceCopy(block.ghost, block.position);
    }
    m_ResetButton = kit::RequireObject(scene, NameKey("BtnReset"));
    m_Cell = CTextureManager::Instance().GetImage(names::Image("block_2_mg_sunduk_kletka2").c_str());
    m_State = State::kIdle;
    m_Dragged = -1;
    for (qe::CAreaObject* area : m_Areas)
    {
        for (Block& block : m_Blocks)
        {
            // Snap ignores an area that does not hold the block's centre, so trying both areas is
            // enough to find the right grid.
            Snap(area, block);
        }
    }
    for (Block& block : m_Blocks)
    {
        // Taken after snapping, so Reset and a refused drop both bring a block back to a place on
        // the grid.
        block.lastValid = block.position;
        block.start = block.position;
    }
}

void CMGSunduk::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CMGSunduk::Deactivate()
{
    m_MainObject = kit::FindObject(GetScene(), NameKey("iconRing"));
    PopHudModeIfUnsolved();
}

FloatPoint CMGSunduk::GetBlockPosition(std::int32_t block) const
{
    return block >= 0 && block < kBlockCount ? m_Blocks[std::size_t(block)].position : FloatPoint{};
}

bool CMGSunduk::IsHovered(std::int32_t block) const
{
    return block >= 0 && block < kBlockCount && m_Blocks[std::size_t(block)].hovered;
}

bool CMGSunduk::IsFree(std::int32_t block) const
{
    return block >= 0 && block < kBlockCount && m_Blocks[std::size_t(block)].free;
}

const qe::CImageObject* CMGSunduk::GetGlow(std::int32_t block) const
{
    return block >= 0 && block < kBlockCount ? m_Blocks[std::size_t(block)].glow : nullptr;
}

const qe::CImageObject* CMGSunduk::GetGhost(std::int32_t block) const
{
    return block >= 0 && block < kBlockCount ? m_Blocks[std::size_t(block)].ghost : nullptr;
}

// Nine tenths of the block around its centre: a 100 by 60 block at 200, 200 gives 155 to 245
// across and 173 to 227 down. The margin lets blocks lie side by side, slightly off the grid,
// without counting as overlapping.
FloatRect CMGSunduk::ReducedBox(std::int32_t block) const
{
    const Block& b = m_Blocks[std::size_t(block)];
    const FloatPoint size = b.object != nullptr ? b.object->GetSize() : FloatPoint{};
    return {b.position.x - 0.45f * size.x, b.position.y - 0.45f * size.y, 0.9f * size.x, 0.9f * size.y};
}

FloatRect CMGSunduk::FullRect(std::int32_t block) const
{
    const Block& b = m_Blocks[std::size_t(block)];
    const FloatPoint size = b.object != nullptr ? b.object->GetSize() : FloatPoint{};
    return {b.position.x - size.x / 2.0f, b.position.y - size.y / 2.0f, size.x, size.y};
}

// Picks the block with the greatest depth under the point. Depths must exceed kUnplacedDepth to be
// found at all, and of two equal depths the lower index wins.
std::int32_t CMGSunduk::BlockAt(float x, float y) const
{
    std::int32_t found = -1;
    float frontDepth = kUnplacedDepth;
    for (std::int32_t i = 0; i < kBlockCount; ++i)
    {
        const qe::CImageObject* object = m_Blocks[std::size_t(i)].object;
        if (object != nullptr && kit::Contains(ReducedBox(i), x, y) && object->GetDepth() > frontDepth)
        {
            found = i;
            frontDepth = object->GetDepth();
        }
    }
    return found;
}

// A block is covered as soon as one of greater depth overlaps its reduced box, even by a corner.
// Blocks of equal depth do not cover each other, and an invalid index or a block without an object
// is never uncovered.
bool CMGSunduk::IsUncovered(std::int32_t block) const
{
    if (block < 0 || block >= kBlockCount || m_Blocks[std::size_t(block)].object == nullptr)
    {
        return false;
    }
    const float depth = m_Blocks[std::size_t(block)].object->GetDepth();
    const FloatRect box = ReducedBox(block);
    for (std::int32_t i = 0; i < kBlockCount; ++i)
    {
        const qe::CImageObject* other = m_Blocks[std::size_t(i)].object;
        if (i != block && other != nullptr && other->GetDepth() > depth && Overlap(ReducedBox(i), box))
        {
            return false;
        }
    }
    return true;
}

// Blocks 0 and 1 never make a place taken.
bool CMGSunduk::OverlapsDropBlocker(const FloatRect& box, std::int32_t except) const
{
    // The held block is passed as the exception, or it would always collide with itself.
    for (std::int32_t j = 2; j < kBlockCount; ++j)
    {
        if (j != except && Overlap(ReducedBox(j), box))
        {
            return true;
        }
    }
    return false;
}

// The four corners must lie in the same area, so a block straddling both is outside. Coordinates
// are cut to whole numbers for the area's hit test.
bool CMGSunduk::IsInsideArea(const FloatRect& rect) const
{
    const std::int32_t left = std::int32_t(rect.x);
    const std::int32_t top = std::int32_t(rect.y);
    const std::int32_t right = std::int32_t(rect.x + rect.width);
    const std::int32_t bottom = std::int32_t(rect.y + rect.height);
    for (qe::CAreaObject* area : m_Areas)
    {
        if (area != nullptr && area->HitTest(left, top) && area->HitTest(right, top) &&
            area->HitTest(left, bottom) && area->HitTest(right, bottom))
        {
            return true;
        }
    }
    return false;
}

bool CMGSunduk::IsOnResetButton() const
{
    return m_ResetButton != nullptr &&
           kit::Contains(kit::GetScaledObjectRect(m_ResetButton, 0.5f), m_CursorX, m_CursorY);
}

// Moves a block to the nearest cell of an area with kColumns columns and four rows, but only if
// its centre is inside. It first pushes the block within the bounds, then rounds its top left
// corner to a cell.
void CMGSunduk::Snap(qe::CAreaObject* area, Block& block)
{
    if (area == nullptr || block.object == nullptr ||
        !area->HitTest(std::int32_t(block.position.x), std::int32_t(block.position.y)))
    {
        return;
    }
    const FloatPoint areaSize = area->GetSize();
    // The whole sizes pick the cell and the exact ones place the block, so fractions do not add up
    // to a drift across the columns.
    const std::int32_t cellWidth = std::int32_t(areaSize.x / float(kColumns));
    const std::int32_t cellHeight = std::int32_t(areaSize.y * 0.25f);
    const float cellW = areaSize.x / float(kColumns);
    const float cellH = areaSize.y * 0.25f;
    // Prevents a division by zero for an area too small to have cells of one unit.
    if (cellWidth <= 0 || cellHeight <= 0)
    {
        return;
    }
    const qe::CAreaObject::Bounds bounds = area->GetBounds();
    const FloatPoint size = block.object->GetSize();
    FloatPoint& at = block.position;
    // Both far edges are measured before any pushing. For a block larger than the area, the right
    // and bottom bounds therefore have the last word.
    const float right = at.x + size.x / 2.0f;
    const float bottom = at.y + size.y / 2.0f;
    if (at.x - size.x / 2.0f < bounds.left)
    {
        at.x = bounds.left + size.x / 2.0f;
    }
    if (right > bounds.right)
    {
        at.x = bounds.right - size.x / 2.0f;
    }
    if (at.y - size.y / 2.0f < bounds.top)
    {
        at.y = bounds.top + size.y / 2.0f;
    }
    if (bottom > bounds.bottom)
    {
        at.y = bounds.bottom - size.y / 2.0f;
    }
    const float left = at.x - size.x / 2.0f;
    const float top = at.y - size.y / 2.0f;
    // Adding half a cell rounds to the nearest one. With cells of 50 from a left bound of 100, a
    // left edge at 222 gives (122 + 25) / 50, column 2; an edge at 228 gives 153 / 50, column 3.
    const std::int32_t column =
        std::int32_t(left - float(std::int32_t(bounds.left)) + float(cellWidth / 2)) / cellWidth;
    const std::int32_t row =
        std::int32_t(top - float(std::int32_t(bounds.top)) + float(cellHeight / 2)) / cellHeight;
    // Turns the cell's corner back into a centre, one unit inside the cell. In the example above,
    // a block 100 wide in column 2 is centred at 251, its left edge at 201.
    at.x = float(column) * cellW + bounds.left + size.x / 2.0f + 1.0f;
    at.y = float(row) * cellH + bounds.top + size.y / 2.0f + 1.0f;
}

void CMGSunduk::Update()
{
    if (m_State == State::kSolved)
    {
        return;
    }
    // Hover is worked out only at rest. During a drag or glide the flag stays on the moving block,
    // which keeps its glow and ghost visible.
    if (m_State == State::kIdle)
    {
        for (Block& block : m_Blocks)
        {
            block.hovered = false;
        }
        const std::int32_t under = BlockAt(m_CursorX, m_CursorY);
        if (under >= 0)
        {
            m_Blocks[std::size_t(under)].hovered = true;
            // At rest free means the block can be picked up; during a drag the same flag means it
            // can be put down here.
            m_Blocks[std::size_t(under)].free = IsUncovered(under);
        }
    }
    for (Block& block : m_Blocks)
    {
        // Images are placed before the drag and glide code below, so a position found there shows
        // after the next Update.
        kit::Place(block.object, block.position.x, block.position.y);
        kit::Place(block.glow, block.position.x, block.position.y);
        // The ghost stands at lastValid and so marks where a refused block will return.
        kit::Place(block.ghost, block.lastValid.x, block.lastValid.y);
        if (block.glow == nullptr || block.ghost == nullptr)
        {
            continue;
        }
        if (!block.hovered)
        {
            block.glow->SetColor(kWhiteClear);
            block.ghost->SetColor(kWhiteClear);
        }
        else
        {
            block.ghost->SetColor(kGhostTint);
            block.glow->SetColor(block.free ? kFreeTint : kCoveredTint);
        }
    }
    if (m_Dragged < 0)
    {
        return;
    }
    Block& dragged = m_Blocks[std::size_t(m_Dragged)];
    if (m_State == State::kDragging)
    {
        // Each frame starts again from the pointer, so snapping never builds on the previous
        // snapped place.
        dragged.position = {m_CursorX, m_CursorY};
        Snap(m_Areas[0], dragged);
        Snap(m_Areas[1], dragged);
        const FloatRect box = ReducedBox(m_Dragged);
        // Uses the snapped position, so the verdict belongs to exactly the place that a drop would
        // keep.
        dragged.free = IsInsideArea(box) && !OverlapsDropBlocker(box, m_Dragged);
    }
    else if (m_State == State::kGliding)
    {
        const float dx = dragged.lastValid.x - dragged.position.x;
        const float dy = dragged.lastValid.y - dragged.position.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The stride is per Update, not scaled by time. With a stride of 10, a block 30 away goes
        // to 20, then 10, and is then put on lastValid exactly. The test also keeps a zero
        // distance out of the division.
        if (dragged.returning && distance > kGlideSpeed)
        {
            dragged.position.x += dx / distance * kGlideSpeed;
            dragged.position.y += dy / distance * kGlideSpeed;
        }
        else
        {
            dragged.returning = false;
            dragged.position = dragged.lastValid;
        }
        if (!dragged.returning)
        {
            // Only now does the puzzle take presses on blocks again; clearing m_Dragged stops
            // Render from drawing the block on top.
            m_State = State::kIdle;
            dragged.hovered = false;
            dragged.free = false;
            m_Dragged = -1;
        }
    }
}

// Goes back to the snapped start places from Init, not to the scene's raw positions. The block
// images themselves follow in the next Update.
void CMGSunduk::Reset()
{
    for (std::int32_t i = 0; i < kBlockCount; ++i)
    {
        Block& block = m_Blocks[std::size_t(i)];
        block.position = block.start;
        block.lastValid = block.start;
        block.hovered = false;
        block.free = false;
        block.returning = false;
        PlaceCopy(block.glow, block.position);
        if (block.glow != nullptr && block.object != nullptr)
        {
            const FloatPoint size = block.object->GetSize();
            block.glow->SetSize(size.x * 1.1f, size.y * 1.1f);
        }
        PlaceCopy(block.ghost, block.position);
    }
    m_State = State::kIdle;
    m_Dragged = -1;
}

// The press uses the stored cursor, not its own coordinates. The reset button works only at rest,
// so it cannot interrupt a held block. Picking up, refusing and resetting return early; an
// accepted drop goes on to TestWin, as does a press at rest that picks up nothing.
bool CMGSunduk::OnLButtonDown(std::int32_t, std::int32_t)
{
    if (m_State == State::kSolved)
    {
        return false;
    }
    if (m_State == State::kIdle && IsOnResetButton())
    {
        PlayClick();
        Reset();
        return false;
    }
    if (m_State == State::kIdle)
    {
        const std::int32_t under = BlockAt(m_CursorX, m_CursorY);
        if (under >= 0 && IsUncovered(under))
        {
            Block& block = m_Blocks[std::size_t(under)];
            PlayClick();
            block.hovered = true;
            // The block has not moved yet, so a second press before the next Update may put it
            // straight back down.
            block.free = true;
            block.lastValid = block.position;
            // Set already at pick-up, so a refusal needs only the change to kGliding to send the
            // block home.
            block.returning = true;
            m_Dragged = under;
            m_State = State::kDragging;
            return false;
        }
    }
    else if (m_State == State::kDragging && m_Dragged >= 0)
    {
        Block& block = m_Blocks[std::size_t(m_Dragged)];
        // Reads the verdict of the last Update, which was reached together with the current
        // position. lastValid stays untouched here, so the glide has its target.
        if (!block.free)
        {
            CMinigameHud::Get().AnswerRefusal(
                {.kind = kRefusedPut, .sound = kClickSound, .sentBack = true, .marked = true});
            m_State = State::kGliding;
            return false;
        }
        PlayClick();
        // From now on this is the place that a later refusal returns to.
        block.lastValid = block.position;
        block.hovered = false;
        block.free = false;
        m_Dragged = -1;
        m_State = State::kIdle;
    }
    TestWin();
    return false;
}

// Solved when no block from 2 upwards is in front at the centre of block 0 and nothing covers
// block 1. Block 0 itself counts as a cover for block 1 if it lies in front and overlaps it.
void CMGSunduk::TestWin()
{
    const FloatPoint zero = m_Blocks[0].position;
    const std::int32_t under = BlockAt(zero.x, zero.y);
    if ((under == 0 || under == 1) && IsUncovered(1))
    {
        // Set before EndSolved, so later presses and updates already stop at their first test.
        m_State = State::kSolved;
        EndSolved(MainObjectAfterEnd::kKept);
    }
}

bool CMGSunduk::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const bool overReset = IsOnResetButton();
    if (overReset)
    {
        CCursorManager::Instance().SetCursor(kHandCursor);
    }
    StoreMousePosition(x, y);
    return overReset;
}

void CMGSunduk::Render(CRenderer& renderer)
{
    // Draws in index order, each block over its own ghost and glow. Blocks 0 and 1 get neither in
    // this pass, though a held one still gets its glow below.
    for (std::int32_t i = 0; i < kBlockCount; ++i)
    {
        Block& block = m_Blocks[std::size_t(i)];
        if (i >= 2)
        {
            if (block.ghost != nullptr)
            {
                block.ghost->Render(renderer);
            }
            if (block.glow != nullptr)
            {
                block.glow->Render(renderer);
            }
        }
        if (block.object != nullptr)
        {
            block.object->Render(renderer);
        }
    }
    if (m_Dragged < 0)
    {
        return;
    }
    Block& dragged = m_Blocks[std::size_t(m_Dragged)];
    const FloatRect full = FullRect(m_Dragged);
    // The cell overlay needs the full block inside one area, which is stricter than the reduced
    // box used for the drop. The size tests protect the divisions below.
    if (m_State == State::kDragging && m_Cell != nullptr && m_Cell->GetWidth() > 0 &&
        m_Cell->GetHeight() > 0 && IsInsideArea(full))
    {
        const std::int32_t cellWidth = m_Cell->GetWidth();
        const std::int32_t cellHeight = m_Cell->GetHeight();
        const std::int32_t columns = std::int32_t(full.width) / cellWidth;
        const std::int32_t rows = std::int32_t(full.height) / cellHeight;
        for (std::int32_t c = 0; c < columns; ++c)
        {
            for (std::int32_t r = 0; r < rows; ++r)
            {
                // Cells are spaced 2 units apart: for a block 104 wide and a 50 wide cell image
                // there are two columns, at 0 and 52.
                const FloatRect cell = {full.x + float(c * (cellWidth + 2)),
                                        full.y + float(r * (cellHeight + 2)), float(cellWidth),
                                        float(cellHeight)};
                // Each cell is tested by itself, so only the parts over another block turn red
                // while the rest stays green.
                const Color16& colour = OverlapsDropBlocker(cell, m_Dragged) ? kCellTaken : kCellFree;
                renderer.DrawImageFrame(m_Cell, cell, unsigned(-1), &colour);
            }
        }
    }
    // The held block is drawn a second time, after all the others and the overlay, so that it lies
    // on top whatever its index.
    if (dragged.glow != nullptr)
    {
        dragged.glow->Render(renderer);
    }
    if (dragged.object != nullptr)
    {
        dragged.object->Render(renderer);
    }
}

std::span<const char* const> CMGSunduk::GetRefusalKinds() const
{
    // The array is static because the returned span only points at it. It holds the same kind that
    // a refused drop reports in OnLButtonDown.
    static constexpr const char* kKinds[] = {kRefusedPut};
    return kKinds;
}
} // namespace hx::game

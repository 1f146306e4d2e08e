/*
 * Runs a board of nine tiles whose rows and columns shift one cell when a handle is pressed. The
 * press arms a drag and feeds a made-up pointer move through the same path as a real one, which
 * picks a direction, finds the line and records where its three tiles start. Update then moves
 * only rectangles and Render draws the images in them; the scene's tiles are placed on their new
 * cells when the time runs out, and then the win is tested. m_Drag keeps these steps in order, and
 * Init must come first because it measures the cells the rest looks up.
 */
#include "game/minigames/MG_Pyatnahi.h"

#include "engine/core/CursorManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ImageObject.h"

#include <algorithm>

namespace hx::game
{
namespace
{
constexpr std::array<const char*, 6> kHandleNames = {"btnu00", "btnu10", "btnu20",
                                                     "btnl00", "btnl10", "btnl20"};
constexpr std::int32_t kFirstRowHandle = 3; // "btnl" handles follow the three "btnu" ones
// The clip is 480 by 480, three cells of 160, so the tile leaving and its copy entering are cut
// off at the board's edge.
constexpr FloatPoint kBoardClip[4] = {{410.0f, 86.0f}, {890.0f, 86.0f}, {890.0f, 566.0f}, {410.0f, 566.0f}};

// Cells of the line's leading, middle and trailing tiles by direction; line is the row or column.
std::array<std::int32_t, 3> LineCells(std::int32_t direction, std::int32_t line)
{
    // Cells are numbered 3 * row + column. Pushing row 1 right gives {5, 4, 3}: the tile in cell 5
    // is pushed off and comes back in cell 3. Pushing column 1 up gives {1, 4, 7}.
    switch (direction)
    {
    case CMG_Pyatnahi::kUp:
        return {line, 3 + line, 6 + line};
    case CMG_Pyatnahi::kDown:
        return {6 + line, 3 + line, line};
    case CMG_Pyatnahi::kRight:
        return {3 * line + 2, 3 * line + 1, 3 * line};
    default:
        return {3 * line, 3 * line + 1, 3 * line + 2};
    }
}

FloatPoint Position(const qe::CImageObject* image)
{
    return image != nullptr ? image->GetPosition() : FloatPoint{};
}

FloatRect RectAt(FloatPoint from, FloatPoint to, float t, float w, float h)
{
    // The points are tile centres in a space that lies kPointDrop lower than the one drawn in. A
    // centre at (490, 196) with a 160 by 160 tile gives the corner (410, 86).
    const FloatPoint at = kit::Lerp(from, to, t);
    return {at.x - w / 2.0f, at.y - h / 2.0f - CMG_Pyatnahi::kPointDrop, w, h};
}
} // namespace

void CMG_Pyatnahi::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey(""));
    for (std::int32_t r = 0; r < 3; ++r)
    {
        for (std::int32_t c = 0; c < 3; ++c)
        {
            m_Tiles[std::size_t(3 * r + c)] = kit::RequireImage(scene, kit::ObjectName("t", r, c));
        }
    }
    for (std::size_t h = 0; h < m_Handles.size(); ++h)
    {
        m_Handles[h] = kit::RequireImage(scene, NameKey(kHandleNames[h]));
    }
    // Tile 0's place in the scene fixes the whole grid; tile 5, for instance, goes 320 right of it
    // and 160 down. Each home is measured after its tile is placed, so m_Homes[k] is the rectangle
    // of cell k.
    const FloatPoint origin = Position(m_Tiles[0]);
    for (std::int32_t k = 0; k < 9; ++k)
    {
        qe::CImageObject* tile = m_Tiles[std::size_t(k)];
        kit::Place(tile, origin.x + kCell * float(k % 3), origin.y + kCell * float(k / 3));
        m_Homes[std::size_t(k)] = kit::ObjectRect(tile);
    }
    m_MoveTime = 0;
    m_MoveDuration = kMoveMs;
    m_Drag = kNoDrag;
    m_State = State::kPlaying;
}

void CMG_Pyatnahi::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

// No table records which tile stands where: it is worked out from the objects' positions on each
// call, so placing a tile's object is what moves it on the board.
bool CMG_Pyatnahi::IsIn(const qe::CImageObject* tile, std::int32_t cell) const
{
    const FloatPoint at = Position(tile);
    return tile != nullptr && kit::Contains(m_Homes[std::size_t(cell)], at.x, at.y);
}

qe::CImageObject* CMG_Pyatnahi::TileIn(std::int32_t cell) const
{
    for (qe::CImageObject* tile : m_Tiles)
    {
        if (IsIn(tile, cell))
        {
            return tile;
        }
    }
    return nullptr;
}

std::int32_t CMG_Pyatnahi::GetTileIn(std::int32_t cell) const
{
    const qe::CImageObject* tile = TileIn(cell);
    const auto found = std::find(m_Tiles.begin(), m_Tiles.end(), tile);
    // The pointer decides the -1, not the search, because a null tile would match an empty slot in
    // m_Tiles.
    return tile != nullptr ? std::int32_t(found - m_Tiles.begin()) : -1;
}

std::int32_t CMG_Pyatnahi::HandleAt(float x, float y) const
{
    for (std::size_t h = 0; h < m_Handles.size(); ++h)
    {
        if (kit::HitTest(m_Handles[h], x, y))
        {
            return std::int32_t(h);
        }
    }
    return -1;
}

bool CMG_Pyatnahi::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying || m_Drag != kNoDrag)
    {
        return false;
    }
    const float px = float(x);
    const float py = float(y) + kPointDrop;
    const std::int32_t handle = HandleAt(px, py);
    if (handle < 0)
    {
        return false;
    }
    m_Press = {px, py};
    m_Drag = kArmed;
    m_Handle = handle;
    // The handle stays hidden through the slide. EndMove shows it again, or OnMouseMove does when
    // no line can be moved.
    kit::Hide(m_Handles[std::size_t(handle)]);
    // A column's handle pushes down and a row's pushes right as soon as it is pressed.
    if (handle < kFirstRowHandle)
    {
        // OnMouseMove adds the drop itself: a press at y = 100 is kept as 130 and this move
        // arrives as 175, which is 45 down and past the threshold, so the direction is kDown.
        OnMouseMove(x, y + 45);
    }
    else
    {
        // This move is 15 right and 30 down, past the threshold on both axes; the row goes right
        // because OnMouseMove tests x before y.
        OnMouseMove(x + 15, y + std::int32_t(kPointDrop));
    }
    return true;
}

bool CMG_Pyatnahi::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const float px = float(x);
    const float py = float(y) + kPointDrop;
    if (m_State != State::kPlaying)
    {
        return StoreMousePosition(x, std::int32_t(py));
    }
    // Over a handle the call ends here, so an armed drag does not start its move until the pointer
    // is clear of the handles.
    if (HandleAt(px, py) >= 0)
    {
        CCursorManager::Instance().SetCursor(CCursorManager::kHand);
        return true;
    }
    if (m_Drag != kArmed)
    {
        return StoreMousePosition(x, std::int32_t(py));
    }
    // The differences run from the pointer to the press, so a positive dx means a move to the left
    // and a positive dy a move up.
    const float dx = m_Press.x - px;
    const float dy = m_Press.y - py;
    std::int32_t direction = -1;
    if (dx > kDragThreshold)
    {
        direction = kLeft;
    }
    else if (dx < -kDragThreshold)
    {
        direction = kRight;
    }
    else if (dy > kDragThreshold)
    {
        direction = kUp;
    }
    else if (dy < -kDragThreshold)
    {
        direction = kDown;
    }
    if (direction < 0)
    {
        return StoreMousePosition(x, std::int32_t(py));
    }
    if (PrepareMove(direction, px, py))
    {
        m_Drag = kMoving;
        m_MoveTime = 0;
        m_Direction = direction;
    }
    else
    {
        // No line under the pointer: the handle must not stay hidden for good.
        m_Drag = kNoDrag;
        kit::Show(m_Handles[std::size_t(m_Handle)]);
    }
    return true;
}

// Takes the line from the point, by x for a column and by y for a row. No member is written until
// the line and all three of its tiles are found, so a false return leaves nothing half set.
bool CMG_Pyatnahi::PrepareMove(std::int32_t direction, float x, float y)
{
    const bool vertical = direction == kUp || direction == kDown;
    std::int32_t line = -1;
    for (std::int32_t n = 0; n < 3 && line < 0; ++n)
    {
        // Cells 0, 1 and 2 give the spans of the columns, cells 0, 3 and 6 those of the rows. The
        // bounds are strict: a point exactly on an edge is not inside that cell.
        const FloatRect& home = m_Homes[std::size_t(vertical ? n : 3 * n)];
        const bool inside =
            vertical ? (x > home.x && x < home.x + home.width) : (y > home.y && y < home.y + home.height);
        line = inside ? n : -1;
    }
    if (line < 0)
    {
        return false;
    }
    const std::array<std::int32_t, 3> cells = LineCells(direction, line);
    qe::CImageObject* leading = TileIn(cells[0]);
    qe::CImageObject* middle = TileIn(cells[1]);
    qe::CImageObject* trailing = TileIn(cells[2]);
    if (leading == nullptr || middle == nullptr || trailing == nullptr)
    {
        return false;
    }
    m_Leading = leading;
    m_Middle = middle;
    m_Trailing = trailing;
    m_Entering = leading;
    m_LeadingStart = leading->GetPosition();
    m_MiddleStart = middle->GetPosition();
    m_TrailingStart = trailing->GetPosition();
    const FloatRect& cell = m_Homes[0];
    const float step = vertical ? cell.height : cell.width;
    const FloatPoint unit = direction == kUp     ? FloatPoint{0.0f, -1.0f}
                            : direction == kDown ? FloatPoint{0.0f, 1.0f}
                            : direction == kLeft ? FloatPoint{-1.0f, 0.0f}
                                                 : FloatPoint{1.0f, 0.0f};
    // Both points lie one tile size outside the line. For a push left, the exit is one width left
    // of the leading tile and the entry one width right of the trailing one.
    m_Exit = {m_LeadingStart.x + unit.x * step, m_LeadingStart.y + unit.y * step};
    m_Entry = {m_TrailingStart.x - unit.x * step, m_TrailingStart.y - unit.y * step};
    return true;
}

void CMG_Pyatnahi::Update()
{
    if (m_Drag != kMoving || m_Solved)
    {
        return;
    }
    m_MoveTime += kit::FrameTimeMs();
    if (m_MoveTime >= m_MoveDuration)
    {
        m_MoveTime = m_MoveDuration;
        EndMove();
        return;
    }
    // At 375 ms t is 0.5 and each rectangle is halfway along. Their order must match the tiles
    // array in Render; the first and last show the same tile, once leaving and once entering.
    const float t = float(m_MoveTime) / float(m_MoveDuration);
    const float w = m_Homes[0].width;
    const float h = m_Homes[0].height;
    m_DrawRects[0] = RectAt(m_LeadingStart, m_Exit, t, w, h);
    m_DrawRects[1] = RectAt(m_MiddleStart, m_LeadingStart, t, w, h);
    m_DrawRects[2] = RectAt(m_TrailingStart, m_MiddleStart, t, w, h);
    m_DrawRects[3] = RectAt(m_Entry, m_TrailingStart, t, w, h);
}

void CMG_Pyatnahi::EndMove()
{
    m_Drag = kNoDrag;
    kit::Show(m_Handles[std::size_t(m_Handle)]);
    // The places come from the points saved by PrepareMove, so the order of these calls does not
    // matter. They must precede TestWin, which reads the tiles' positions.
    kit::Place(m_Leading, m_TrailingStart.x, m_TrailingStart.y);
    kit::Place(m_Middle, m_LeadingStart.x, m_LeadingStart.y);
    kit::Place(m_Trailing, m_MiddleStart.x, m_MiddleStart.y);
    TestWin();
}

void CMG_Pyatnahi::TestWin()
{
    // Tile index by cell; the two bottom corners are not looked at.
    constexpr std::array<std::pair<std::int32_t, std::int32_t>, 7> kWanted = {
        {{2, 0}, {1, 1}, {0, 2}, {5, 3}, {4, 4}, {3, 5}, {7, 7}}};
    // Once these seven are in place, only tiles 6 and 8 are left for the bottom corners, and they
    // may stand either way round.
    for (const auto& [tile, cell] : kWanted)
    {
        if (!IsIn(m_Tiles[std::size_t(tile)], cell))
        {
            return;
        }
    }
    if (!m_Solved)
    {
        m_State = State::kFinished;
        Finish();
    }
}

void CMG_Pyatnahi::Render(CRenderer& renderer)
{
    if (m_Drag != kMoving || m_Solved || m_Leading == nullptr || m_Middle == nullptr || m_Trailing == nullptr)
    {
        return;
    }
    const Color16 white{255, 255, 255, 255};
    renderer.PushState();
    renderer.PushClip(kBoardClip);
    const std::array<const qe::CImageObject*, 4> tiles = {m_Leading, m_Middle, m_Trailing, m_Entering};
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        renderer.DrawImageFrame(tiles[i]->GetImageHandle(), m_DrawRects[i], unsigned(-1), &white);
    }
    renderer.PopState();
}
} // namespace hx::game

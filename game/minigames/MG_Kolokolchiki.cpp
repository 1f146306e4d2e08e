/*
 * Runs a pipe puzzle in which pieces are moved between tiles until three streams of water come out
 * in the right places. Each piece knows its tile, and a grid of piece indices answers the reverse
 * question, so the two must change together. One press takes a piece, pointer movement turns that
 * into a drag, and the next press drops it. A drop of a dragged piece or a reset traces the water
 * again, and a right result starts a timed wait that the per-frame update ends. Clicks are refused
 * outside the playing state.
 */
#include "game/minigames/MG_Kolokolchiki.h"

#include "engine/core/CursorManager.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/Scene.h"

#include <cmath>

namespace hx::game
{
namespace
{
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kDragDistance = 5.0f;
constexpr std::int32_t kResetCursor = 101;
// With this tile closed, water from column 3 cannot cross to column 5 along the top row; the
// crossing has to be made in row 1 or 2.
constexpr std::int32_t kBarredColumn = 4; // tile (4, 0) takes no piece
// Hit-test margins of a piece: the arms are 20 px wide bands from the sides to the middle.
constexpr std::int32_t kArm = 20;
constexpr std::int32_t kSide = 100;

// The corner flag picks only the image, the angle only turns the drawing, and the openings alone
// steer the water. The three must agree, because none is derived from another: a straight piece at
// angle 0 opens left and right, at a quarter turn up and down.
struct StartPiece
{
    bool corner;
    CMG_Kolokolchiki::Tile tile;
    std::array<bool, 4> openings; // up, left, right, down
    float angle;
};

constexpr std::array<StartPiece, CMG_Kolokolchiki::kPieceCount> kStart = {{
    {false, {0, 0}, {false, true, true, false}, 0.0f},
    {true, {0, 1}, {true, false, true, false}, 0.0f},
    {false, {0, 2}, {true, false, false, true}, kHalfPi},
    {false, {1, 0}, {true, false, false, true}, kHalfPi},
    {false, {1, 1}, {true, false, false, true}, kHalfPi},
    {false, {1, 2}, {true, false, false, true}, kHalfPi},
    {false, {6, 0}, {true, false, false, true}, kHalfPi},
    {true, {6, 1}, {false, true, false, true}, kPi},
    {false, {6, 2}, {true, false, false, true}, kHalfPi},
    {false, {7, 0}, {true, false, false, true}, kHalfPi},
    {false, {7, 1}, {true, false, false, true}, kHalfPi},
}};

constexpr std::array<CMG_Kolokolchiki::Tile, CMG_Kolokolchiki::kSourceCount> kSources = {
    {{2, 0}, {3, 0}, {6, 0}}};
// Paired by index with kSources. Row 3 lies just below the last row, so {5, 3} means that the
// water entering above column 3 must leave through the bottom of column 5.
constexpr std::array<CMG_Kolokolchiki::Tile, CMG_Kolokolchiki::kSourceCount> kWantedEnds = {
    {{2, 3}, {5, 3}, {6, 3}}};

std::int32_t Opposite(std::int32_t direction)
{
    // Relies on the numbering of Direction: 3 - 0 turns up into down and 3 - 1 turns left into
    // right. Renumbering the directions would break the trace.
    return 3 - direction; // up <-> down, left <-> right
}

bool InBox(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
           std::int32_t bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

// A clip object the scene holds under that name; another kind of object or none gives null.
qe::CClipObject* FindClip(const qe::CScene* scene, const char* name)
{
    qe::CSceneObject* object = kit::FindObject(scene, NameKey(name));
    if (object == nullptr || object->GetType() != qe::CSceneObject::kTypeClip)
    {
        // Called for its report only, the result is dropped. The caller gets null, which each use
        // of these clips has to check for.
        kit::RequireObject(scene, NameKey(name));
        return nullptr;
    }
    return static_cast<qe::CClipObject*>(object);
}

void Rewind(qe::CClipObject* clip)
{
    if (clip != nullptr)
    {
        clip->GetClip().SetTime(0);
    }
}
} // namespace

void CMG_Kolokolchiki::Init()
{
    const qe::CScene* scene = GetScene();
    m_Solved = false;
    m_MainObject = kit::FindObject(scene, NameKey("kolokolchili_fon"));
    m_Drops = kit::RequireClip(scene, NameKey("Clip_Caply"));
    CTextureManager& textures = CTextureManager::Instance();
    // Both images must be fetched before LayOut, which copies these pointers into the pieces.
    m_Straight = textures.GetImage(names::Image("block_4_mg_kolokolchiki_trubochka").c_str());
    m_Corner = textures.GetImage(names::Image("block_4_mg_kolokolchiki_ugol").c_str());
    m_PlayArea = kit::RequireArea(scene, NameKey("Area_Play"));
    m_Reset = kit::RequireArea(scene, NameKey("Area_Reset"));
    // A scene without these clips is the author's mistake: shown once, then the puzzle plays on.
    m_Grass = FindClip(scene, "Clip_Trava");
    m_LeftGlass = FindClip(scene, "Clip_FullLeftRumka");
    m_RightGlass = FindClip(scene, "Clip_FullRightRumka");
    for (qe::CClipObject* clip : {m_Grass, m_LeftGlass, m_RightGlass})
    {
        if (clip != nullptr)
        {
            clip->GetClip().SetTime(0);
            clip->GetClip().Play();
        }
    }
    LayOut();
    EvaluateFlow();
}

void CMG_Kolokolchiki::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

bool CMG_Kolokolchiki::OnGrid(Tile tile)
{
    return tile.column >= 0 && tile.column < kColumns && tile.row >= 0 && tile.row < kRows;
}

CMG_Kolokolchiki::Tile CMG_Kolokolchiki::Step(Tile tile, std::int32_t direction)
{
    switch (direction)
    {
    case kUp:
        return {tile.column, tile.row - 1};
    case kLeft:
        return {tile.column - 1, tile.row};
    case kRight:
        return {tile.column + 1, tile.row};
    default:
        return {tile.column, tile.row + 1};
    }
}

void CMG_Kolokolchiki::LayOut()
{
    // PlacePiece writes only the new tile, so old entries have to be wiped first or a moved piece
    // would stay listed on two tiles.
    m_Grid.fill(kNone);
    for (std::int32_t i = 0; i < kPieceCount; ++i)
    {
        const StartPiece& start = kStart[std::size_t(i)];
        PipePiece& piece = m_Pieces[std::size_t(i)];
        piece.image = start.corner ? m_Corner : m_Straight;
        piece.openings = start.openings;
        piece.angle = start.angle;
        PlacePiece(i, start.tile);
    }
}

// Puts a piece on a tile that must be on the grid, and does not free the tile it came from; that
// is the caller's part. Tile (6, 1) gives the corner (832, 300), a rotation centre of (882, 350)
// and grid index 6 * 3 + 1 = 19.
void CMG_Kolokolchiki::PlacePiece(std::int32_t index, Tile tile)
{
    PipePiece& piece = m_Pieces[std::size_t(index)];
    piece.column = tile.column;
    piece.row = tile.row;
    piece.x = TileX(tile.column);
    piece.y = TileY(tile.row);
    Matrix3x3::RotationAbout(piece.transform, piece.angle, piece.x + kTile / 2, piece.y + kTile / 2);
    m_Grid[GridIndex(tile)] = index;
}

std::int32_t CMG_Kolokolchiki::OtherOpening(const PipePiece& piece, std::int32_t entry)
{
    for (std::int32_t side = kUp; side <= kDown; ++side)
    {
        if (side != entry && piece.openings[std::size_t(side)])
        {
            return side;
        }
    }
    return kNone;
}

// Follows the water from a tile it is about to enter, where direction is the way it moves and not
// the side it enters by. The result is the first tile that does not let it through, or a tile off
// the grid. Moving down into a corner open up and right at (3, 1), it enters by the top, leaves to
// the right and is next tested at (4, 1).
CMG_Kolokolchiki::Tile CMG_Kolokolchiki::TraceFlow(Tile tile, std::int32_t direction) const
{
    // Each piece has two openings, so a path never comes back; the bound only guards the loop.
    for (std::int32_t steps = 0; steps <= kColumns * kRows; ++steps)
    {
        if (!OnGrid(tile))
        {
            return tile;
        }
        const std::int32_t index = m_Grid[GridIndex(tile)];
        const std::int32_t entry = Opposite(direction);
        // A piece that has its closed side towards the water stops it just as an empty tile does.
        if (index == kNone || !m_Pieces[std::size_t(index)].openings[std::size_t(entry)])
        {
            return tile;
        }
        const std::int32_t exit = OtherOpening(m_Pieces[std::size_t(index)], entry);
        if (exit == kNone)
        {
            return tile;
        }
        tile = Step(tile, exit);
        direction = exit;
    }
    return tile;
}

// Recomputes where each stream ends and, when the three ends match, starts the wait before
// completion. It reads only the grid and the openings, so it must run after the pieces have been
// placed.
void CMG_Kolokolchiki::EvaluateFlow()
{
    Rewind(m_LeftGlass);
    Rewind(m_RightGlass);
    bool right = true;
    for (std::size_t k = 0; k < kSources.size(); ++k)
    {
        const Tile source = kSources[k];
        const std::int32_t index = m_Grid[GridIndex(source)];
        // This stays the result when the source tile is empty or its piece is closed at the top.
        // Its row is 0, so it can never equal a wanted end in row 3.
        m_Ends[k] = source;
        if (index != kNone && m_Pieces[std::size_t(index)].openings[kUp])
        {
            const std::int32_t exit = OtherOpening(m_Pieces[std::size_t(index)], kUp);
            if (exit != kNone)
            {
                m_Ends[k] = TraceFlow(Step(source, exit), exit);
            }
        }
        // The loop does not stop at the first wrong stream, because GetFlowEnd reports the ends of
        // all of them.
        right = right && m_Ends[k] == kWantedEnds[k];
    }
    if (right)
    {
        m_LeftFull = true;
        m_RightFull = true;
        m_SolveTime = CTimeSystem::Instance().GetRootTime();
        m_State = State::kGlassesFull;
    }
}

void CMG_Kolokolchiki::ResetBoard()
{
    if (m_Drops != nullptr)
    {
        m_Drops->GetClip().Play();
    }
    m_PressedFlag = false;
    m_Pressed = kNone;
    m_Dragged = kNone;
    // Must come before EvaluateFlow, which may itself move the state on to kGlassesFull; set
    // afterwards, it would cancel that.
    m_State = State::kPlaying;
    LayOut();
    EvaluateFlow();
}

// Tests the shape of the pipe rather than the whole tile: the middle square hits for any piece, an
// outer band only where that side is open, and the four outer corners miss. For a horizontal piece
// at (232, 200), the point (240, 250) hits the left band, while (282, 210) lies in the closed top
// band and misses.
bool CMG_Kolokolchiki::HitPiece(const PipePiece& piece, std::int32_t x, std::int32_t y)
{
    const std::int32_t px = std::int32_t(piece.x);
    const std::int32_t py = std::int32_t(piece.y);
    if (!InBox(x, y, px, py, px + kSide, py + kSide))
    {
        return false;
    }
    const std::int32_t inner = kSide - kArm;
    if (InBox(x, y, px + kArm, py + kArm, px + inner, py + inner))
    {
        return true;
    }
    // The rows run up, left, right, down, so that the same index serves the openings.
    const std::array<std::array<std::int32_t, 4>, 4> arms = {{
        {px + kArm, py, px + inner, py + kArm},
        {px, py + kArm, px + kArm, py + inner},
        {px + kArm, py + kArm, px + kSide, py + inner},
        {px + kArm, py + inner, px + inner, py + kSide},
    }};
    for (std::size_t side = 0; side < arms.size(); ++side)
    {
        const auto& a = arms[side];
        if (piece.openings[side] && InBox(x, y, a[0], a[1], a[2], a[3]))
        {
            return true;
        }
    }
    return false;
}

bool CMG_Kolokolchiki::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    CMinigameHud::Get().PlaySound("MiDoska_BadHod");
    if (!m_PressedFlag)
    {
        for (std::int32_t i = 0; i < kPieceCount; ++i)
        {
            if (!HitPiece(m_Pieces[std::size_t(i)], x, y))
            {
                continue;
            }
            // The press alone moves nothing; OnMouseMove decides when it becomes a drag. The first
            // hit in array order wins, and the return keeps this press from reaching the reset
            // area.
            m_Pressed = i;
            m_PressTime = CTimeSystem::Instance().GetRootTime();
            m_PressedFlag = true;
            m_PressX = x;
            m_PressY = y;
            if (m_Drops != nullptr)
            {
                m_Drops->GetClip().Stop();
                m_Drops->GetClip().SetTime(0);
            }
            return true;
        }
    }
    else
    {
        Drop(x, y);
    }
    if (m_Reset != nullptr && m_Reset->HitTest(x, y))
    {
        ResetBoard();
        return true;
    }
    return false;
}

void CMG_Kolokolchiki::Drop(std::int32_t x, std::int32_t y)
{
    // A second press before a drag has begun skips the move and just lets go of the piece.
    if (m_Dragged != kNone)
    {
        m_DragX = x - m_GrabX;
        m_DragY = y - m_GrabY;
        // Truncated toward zero, as the grid has always been read: a little left of or above it
        // still counts as its first column or row.
        const Tile target{std::int32_t((float(x) - kGridLeft) / kTile),
                          std::int32_t((float(y) - kGridTop) / kTile)};
        // The tile comes from the top-left corner of the dragged piece, not from the pointer: a
        // corner at x 390 gives 1.58 and so column 1.
        const bool barred = target.column == kBarredColumn && target.row == 0;
        // The dragged piece is still entered in the grid, so its own tile counts as taken. A
        // refused drop changes no position, and the piece is drawn on its old tile again.
        if (OnGrid(target) && !barred && m_Grid[GridIndex(target)] == kNone)
        {
            const PipePiece& piece = m_Pieces[std::size_t(m_Dragged)];
            // The old tile has to be freed first, since PlacePiece overwrites the column and row
            // that identify it.
            m_Grid[GridIndex({piece.column, piece.row})] = kNone;
            PlacePiece(m_Dragged, target);
        }
        EvaluateFlow();
    }
    m_PressedFlag = false;
    m_Pressed = kNone;
    m_Dragged = kNone;
}

bool CMG_Kolokolchiki::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // Tested before the drag, so a held piece stays where it was while the pointer is over the
    // reset area.
    if (m_Reset != nullptr && m_Reset->HitTest(x, y))
    {
        CCursorManager::Instance().SetCursor(kResetCursor);
        return true;
    }
    if (!m_PressedFlag || m_Pressed == kNone)
    {
        return false;
    }
    if (m_Dragged == kNone)
    {
        const PipePiece& piece = m_Pieces[std::size_t(m_Pressed)];
        const std::int32_t px = std::int32_t(piece.x);
        const std::int32_t py = std::int32_t(piece.y);
        const float distance = std::hypot(float(x - m_PressX), float(y - m_PressY));
        // After a long hold the grip is taken at the present pointer, so the piece starts from its
        // own place. After a quick move it is taken at the press point, and the piece catches up:
        // pressed at x 300 on a piece at 232, the grip is 68, and at x 307 the piece is drawn at
        // 239.
        if (CTimeSystem::Instance().GetRootTime() - m_PressTime > kHoldMs)
        {
            m_Dragged = m_Pressed;
            m_GrabX = x - px;
            m_GrabY = y - py;
        }
        else if (distance > kDragDistance)
        {
            m_Dragged = m_Pressed;
            m_GrabX = m_PressX - px;
            m_GrabY = m_PressY - py;
        }
    }
    if (m_Dragged != kNone)
    {
        m_DragX = x - m_GrabX;
        m_DragY = y - m_GrabY;
    }
    return false;
}

void CMG_Kolokolchiki::Update()
{
    if (m_State != State::kGlassesFull ||
        CTimeSystem::Instance().GetRootTime() - m_SolveTime <= kShowGlassesMs)
    {
        return;
    }
    // Leaving kGlassesFull makes the test above fail from now on, so the ending runs once.
    m_State = State::kCompleted;
    EndSolved(MainObjectAfterEnd::kKept);
}

// The transform turns about a fixed centre, so it must have been built for the same x and y that
// are passed here.
void CMG_Kolokolchiki::DrawPiece(CRenderer& renderer, const PipePiece& piece, float x, float y,
                                 const Matrix3x3& transform)
{
    const Color16 white{255, 255, 255, 255};
    renderer.PushTransform();
    renderer.MultiplyTransform(transform);
    renderer.DrawImageFrameAt(piece.image, x, y, unsigned(-1), &white);
    renderer.PopTransform();
}

void CMG_Kolokolchiki::RunClip(CRenderer& renderer, qe::CClipObject* clip)
{
    if (clip != nullptr)
    {
        // The clip is updated as part of drawing, so the glasses get no update from here before
        // they are shown.
        clip->GetClip().Update();
        clip->GetClip().Render(renderer);
    }
}

void CMG_Kolokolchiki::Render(CRenderer& renderer)
{
    for (std::int32_t i = 0; i < kPieceCount; ++i)
    {
        const PipePiece& piece = m_Pieces[std::size_t(i)];
        if (i != m_Dragged)
        {
            DrawPiece(renderer, piece, piece.x, piece.y, piece.transform);
        }
    }
    if (m_State == State::kGlassesFull)
    {
        if (m_LeftFull)
        {
            RunClip(renderer, m_LeftGlass);
        }
        if (m_RightFull)
        {
            RunClip(renderer, m_RightGlass);
        }
    }
    else if (m_Dragged != kNone)
    {
        const PipePiece& piece = m_Pieces[std::size_t(m_Dragged)];
        // The stored transform turns about the centre of the old tile, so a dragged piece needs
        // one built around its present position. It is drawn after the others to lie on top of
        // them.
        Matrix3x3 turn;
        Matrix3x3::RotationAbout(turn, piece.angle, float(m_DragX) + kTile / 2, float(m_DragY) + kTile / 2);
        DrawPiece(renderer, piece, float(m_DragX), float(m_DragY), turn);
    }
    RunClip(renderer, m_Grass);
}

CMG_Kolokolchiki::Tile CMG_Kolokolchiki::GetPieceTile(std::int32_t piece) const
{
    if (piece < 0 || piece >= kPieceCount)
    {
        return {kNone, kNone};
    }
    return {m_Pieces[std::size_t(piece)].column, m_Pieces[std::size_t(piece)].row};
}

std::int32_t CMG_Kolokolchiki::GetPieceAt(Tile tile) const
{
    return OnGrid(tile) ? m_Grid[GridIndex(tile)] : kNone;
}

CMG_Kolokolchiki::Tile CMG_Kolokolchiki::GetFlowEnd(std::int32_t source) const
{
    return source >= 0 && source < kSourceCount ? m_Ends[std::size_t(source)] : Tile{kNone, kNone};
}
} // namespace hx::game

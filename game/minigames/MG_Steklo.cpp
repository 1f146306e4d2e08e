/*
 * Runs a puzzle in two stages: cutting glass pieces one after another, then pouring liquids into
 * slots. Init binds the scene objects and resets the play state; after that m_State decides what a
 * press, a mouse move, a frame and a draw do. Presses move it on, except that Update ends the fade
 * and leads to the next piece or, with all done, to the pipette. m_Current points into m_Pieces
 * while a piece is cut or fading and is null otherwise.
 */
#include "game/minigames/MG_Steklo.h"

#include "engine/graphics/Image.h"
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
struct PieceTable
{
    std::int32_t anchors;
    std::int32_t segments;
    std::int32_t bends;
};

// A straight path uses one segment and a bent one two, so the budgets give one segment per side:
// the third piece takes four straight cuts and one bent (4 + 2 = 6), the fourth two straight and
// four bent (2 + 8 = 10).
constexpr std::array<PieceTable, CMG_Steklo::kPieceCount> kPieces = {
    {{4, 4, 0}, {4, 4, 0}, {6, 6, 1}, {10, 10, 4}}};
constexpr std::array<std::int32_t, CMG_Steklo::kSlotCount> kWinningLiquids = {2, 3, 1, 0};

bool Hits(qe::CSceneObject* object, std::int32_t x, std::int32_t y)
{
    return object != nullptr && object->HitTest(x, y);
}

// Distance of the point to the infinite line through the segment (which has a length).
float DistanceToLine(const CMG_Steklo::Segment& segment, FloatPoint point)
{
    const float dx = float(segment.endX - segment.startX);
    const float dy = float(segment.endY - segment.startY);
    // The cross product is the segment's length times the point's distance from its line. For a
    // cut from (0, 0) to (100, 0) and the point (300, 8) it is 800, so the result is 8, although
    // the point lies well past the cut's end.
    const float cross = dx * (point.y - float(segment.startY)) - dy * (point.x - float(segment.startX));
    return std::abs(cross) / segment.length;
}

} // namespace

// Moves the free end and rebuilds the centre, length and angle that Render uses. The start must be
// set first.
void CMG_Steklo::Segment::SetEnd(std::int32_t x, std::int32_t y)
{
    endX = x;
    endY = y;
    centreX = float(startX + endX) / 2.0f;
    centreY = float(startY + endY) / 2.0f;
    const float dx = float(endX - startX);
    const float dy = float(endY - startY);
    length = std::sqrt(dx * dx + dy * dy);
    // A cut ended where it began has no direction: it lies flat (and cuts nothing).
    if (length <= 0.0f)
    {
        angle = 0.0f;
        return;
    }
    // Flipping the sign for leftward cuts gives a line the same angle whichever end came first:
    // (0, 0) to (30, 40) has rise 40 and length 50, so asin(0.8), about 0.93, and so has (30, 40)
    // to (0, 0). The clamp keeps rounding from pushing the ratio out of the range of asin.
    const float rise = endX >= startX ? dy : -dy;
    angle = std::asin(std::clamp(rise / length, -1.0f, 1.0f));
}

void CMG_Steklo::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    m_Line = kit::RequireImage(scene, NameKey("Texture_Line"));
    m_Cutter = kit::RequireImage(scene, NameKey("Texture_Steklorez"));
    const CImage* lineImage = m_Line != nullptr ? m_Line->GetImageHandle() : nullptr;
    const float thickness = lineImage != nullptr ? float(lineImage->GetHeight()) : 0.0f;
    for (std::int32_t i = 0; i < kPieceCount; ++i)
    {
        Piece& piece = m_Pieces[std::size_t(i)];
        const qe::CGroupObject* group = kit::RequireGroup(scene, kit::ObjectName("gg", i));
        piece = Piece{};
        if (group != nullptr)
        {
            piece.resting = group->GetImage(NameKey("ts"));
            piece.glass = group->GetImage(NameKey("tg"));
            piece.cut = group->GetImage(NameKey("tc"));
            piece.finished = group->GetImage(NameKey("tv"));
        }
        const PieceTable& table = kPieces[std::size_t(i)];
        piece.segmentBudget = table.segments;
        piece.bendBudget = table.bends;
        piece.anchorCount = table.anchors;
        for (std::int32_t j = 0; j < table.anchors; ++j)
        {
            piece.anchors[std::size_t(j)] =
                group != nullptr ? group->GetArea(kit::ObjectName("ap", j)) : nullptr;
        }
        // Set after the reset above, which would clear it. SetEnd and PressPiece leave it alone,
        // so once is enough for all later cuts.
        for (Path& path : piece.paths)
        {
            for (Segment& segment : path.segments)
            {
                segment.thickness = thickness;
            }
        }
    }
    m_Pipette = kit::RequireImage(scene, NameKey("Texture_Pipetka"));
    // Only the carried pipette is drawn, by the puzzle.
    kit::Hide(m_Pipette);
    m_Holder = kit::RequireImage(scene, NameKey("Texture_Pipetka_Paz"));
    for (std::int32_t i = 0; i < kSlotCount; ++i)
    {
        Slot& slot = m_Slots[std::size_t(i)];
        slot = Slot{};
        const qe::CGroupObject* group = kit::RequireGroup(scene, kit::ObjectName("c", i));
        if (group == nullptr)
        {
            continue;
        }
        slot.slot = group->GetArea(NameKey("a"));
        slot.source = group->GetArea(NameKey("ac"));
        slot.filledPipette = group->GetImage(NameKey("tp"));
        kit::Hide(slot.filledPipette);
        for (std::int32_t v = 0; v < 4; ++v)
        {
            slot.filled[std::size_t(v)] = group->GetImage(kit::ObjectName("t", v));
            kit::Hide(slot.filled[std::size_t(v)]);
        }
    }
    m_State = State::kChoosing;
    m_Current = nullptr;
    m_FadeMs = 0;
    m_Carried = nullptr;
    m_CarriedLiquid = -1;
    m_Solved = false;
}

void CMG_Steklo::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

std::int32_t CMG_Steklo::GetCurrentPiece() const
{
    return m_Current != nullptr ? std::int32_t(m_Current - m_Pieces.data()) : -1;
}

bool CMG_Steklo::IsPieceDone(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount && m_Pieces[std::size_t(piece)].done;
}

std::int32_t CMG_Steklo::GetDrawMode(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount ? m_Pieces[std::size_t(piece)].drawMode : 0;
}

std::int32_t CMG_Steklo::GetSegmentsLeft(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount ? SegmentsLeft(m_Pieces[std::size_t(piece)]) : 0;
}

std::int32_t CMG_Steklo::GetBendsLeft(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount ? BendsLeft(m_Pieces[std::size_t(piece)]) : 0;
}

bool CMG_Steklo::IsCorrectlyCut(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount && IsCut(m_Pieces[std::size_t(piece)]);
}

std::int32_t CMG_Steklo::GetSlotLiquid(std::int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_Slots[std::size_t(slot)].liquid : -1;
}

// Counts finished segments over the live paths: a straight path adds 1, a bent one 2, one still on
// its first segment 0. A path taken back lies beyond lastPath, so its segments return to the
// budget without being cleared.
std::int32_t CMG_Steklo::SegmentsLeft(const Piece& piece)
{
    std::int32_t finished = 0;
    for (std::int32_t p = 0; p <= piece.lastPath; ++p)
    {
        finished += piece.paths[std::size_t(p)].lastFinished + 1;
    }
    return piece.segmentBudget - finished;
}

// A path counts as bent once its second segment is finished. While that segment is still being
// drawn, drawMode 2 is what prevents another bend.
std::int32_t CMG_Steklo::BendsLeft(const Piece& piece)
{
    std::int32_t bent = 0;
    for (std::int32_t p = 0; p <= piece.lastPath; ++p)
    {
        bent += piece.paths[std::size_t(p)].lastFinished == 1 ? 1 : 0;
    }
    return piece.bendBudget - bent;
}

// Checks each polygon side, the last one joining the final anchor to anchor 0. A side passes if a
// single segment's line runs within kSideReach of both its corners, so cuts may come in any order
// or direction.
bool CMG_Steklo::IsCut(const Piece& piece)
{
    if (piece.anchorCount <= 0)
    {
        return false;
    }
    for (std::int32_t j = 0; j < piece.anchorCount; ++j)
    {
        const FloatPoint a = kit::PositionOf(piece.anchors[std::size_t(j)]);
        const FloatPoint b = kit::PositionOf(piece.anchors[std::size_t((j + 1) % piece.anchorCount)]);
        bool cut = false;
        for (std::int32_t p = 0; p <= piece.lastPath && !cut; ++p)
        {
            const Path& path = piece.paths[std::size_t(p)];
            for (std::int32_t s = 0; s <= path.lastFinished && !cut; ++s)
            {
                const Segment& segment = path.segments[std::size_t(s)];
                // The length test comes first because DistanceToLine divides by the length.
                cut = segment.length > 0.0f && DistanceToLine(segment, a) <= kSideReach &&
                      DistanceToLine(segment, b) <= kSideReach;
            }
        }
        if (!cut)
        {
            return false;
        }
    }
    return true;
}

// Handles one press on the piece being cut. drawMode is 0 between cuts, 1 on a path's first
// segment and 2 on its second. The result only says whether the press was used; a passed check is
// reported through piece.done.
bool CMG_Steklo::PressPiece(Piece& piece, std::int32_t x, std::int32_t y)
{
    const bool onGlass = Hits(piece.glass, x, y);
    if (piece.drawMode == 0)
    {
        if (Hits(m_Cutter, x, y))
        {
            piece.done = IsCut(piece);
            return true;
        }
        // lastPath + 1 is the index of the new path, so the last test keeps it inside the array.
        if (SegmentsLeft(piece) <= 0 || onGlass || piece.lastPath + 1 >= kMaxPaths)
        {
            return false;
        }
        ++piece.lastPath;
        // A path taken back may have left its indices behind: a new cut starts clean.
        Path& path = piece.paths[std::size_t(piece.lastPath)];
        path.lastFinished = -1;
        path.drawing = 0;
        Segment& first = path.segments[0];
        first.startX = x;
        first.startY = y;
        first.SetEnd(x, y);
        piece.drawMode = 1;
        return true;
    }
    Path& path = piece.paths[std::size_t(piece.lastPath)];
    // Off the glass the current segment, first or second, ends at the press. Clearing drawing
    // makes Render go by lastFinished and OnMouseMove leave the path alone.
    if (!onGlass)
    {
        if (path.drawing >= 0)
        {
            path.segments[std::size_t(path.drawing)].SetEnd(x, y);
            path.lastFinished = path.drawing;
        }
        path.drawing = -1;
        piece.drawMode = 0;
        return true;
    }
    if (piece.drawMode == 1 && BendsLeft(piece) > 0)
    {
        for (std::int32_t j = 0; j < piece.anchorCount; ++j)
        {
            qe::CAreaObject* anchor = piece.anchors[std::size_t(j)];
            if (!Hits(anchor, x, y))
            {
                continue;
            }
            const FloatPoint at = anchor->GetPosition();
            const std::int32_t ax = std::int32_t(at.x);
            const std::int32_t ay = std::int32_t(at.y);
            // Both segments meet at the anchor's own position, not at the cursor, so that each
            // line passes through the corner. The second starts with no length and follows the
            // mouse from there.
            path.segments[0].SetEnd(ax, ay);
            path.lastFinished = 0;
            Segment& second = path.segments[1];
            second.startX = ax;
            second.startY = ay;
            second.SetEnd(ax, ay);
            path.drawing = 1;
            piece.drawMode = 2;
            break;
        }
    }
    return true;
}

// Makes the image the one in hand and moves it to the cursor: a 40 by 100 image at cursor (200,
// 300) is put at (220, 250), half its width right and half its height up.
void CMG_Steklo::Carry(qe::CImageObject* image, std::int32_t x, std::int32_t y)
{
    m_Carried = image;
    if (image != nullptr)
    {
        const FloatPoint size = image->GetSize();
        image->SetPosition(float(x) + size.x / 2.0f, float(y) - size.y / 2.0f);
    }
}

// Source i fills the pipette with liquid i, and a slot takes over whatever is carried. Pouring
// does not empty the pipette, so one filling can serve several slots. Before the first filling the
// carried value is -1 and a slot stays empty.
bool CMG_Steklo::Pour(std::int32_t x, std::int32_t y)
{
    for (std::int32_t i = 0; i < kSlotCount; ++i)
    {
        Slot& slot = m_Slots[std::size_t(i)];
        if (Hits(slot.source, x, y))
        {
            Carry(slot.filledPipette, x, y);
            m_CarriedLiquid = i;
            return true;
        }
        if (!Hits(slot.slot, x, y))
        {
            continue;
        }
        slot.liquid = m_CarriedLiquid;
        bool pattern = true;
        for (std::int32_t k = 0; k < kSlotCount; ++k)
        {
            pattern = pattern && m_Slots[std::size_t(k)].liquid == kWinningLiquids[std::size_t(k)];
        }
        if (pattern && !m_Solved)
        {
            EndSolved();
        }
        return true;
    }
    return false;
}

bool CMG_Steklo::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // Every move is kept: each press has the save written, so a kill loses none.
    CMinigameHud::Get().SaveSoon();
    switch (m_State)
    {
    case State::kChoosing:
        // Only the first piece not yet done can be taken up; a press elsewhere, even on a later
        // piece, ends the search.
        for (Piece& piece : m_Pieces)
        {
            if (piece.done)
            {
                continue;
            }
            if (!Hits(piece.resting, x, y))
            {
                return false;
            }
            m_Current = &piece;
            m_State = State::kCutting;
            return true;
        }
        return false;
    case State::kCutting:
    {
        if (m_Current == nullptr)
        {
            return false;
        }
        const bool taken = PressPiece(*m_Current, x, y);
        if (m_Current->done)
        {
            m_State = State::kFading;
            m_FadeMs = 0;
        }
        return taken;
    }
    case State::kPipetteWaiting:
        if (!Hits(m_Holder, x, y))
        {
            return false;
        }
        Carry(m_Pipette, x, y);
        kit::Hide(m_Holder);
        m_State = State::kPipetteInHand;
        return true;
    case State::kPipetteInHand:
        return Pour(x, y);
    case State::kFading:
        break;
    }
    return false;
}

// Takes back the newest path as a whole, both segments if it was bent, or drops the cut being
// drawn. With no path left the click is still taken.
bool CMG_Steklo::OnRButtonDown(std::int32_t, std::int32_t)
{
    if (m_State != State::kCutting || m_Current == nullptr)
    {
        return false;
    }
    if (m_Current->lastPath >= 0)
    {
        --m_Current->lastPath;
    }
    m_Current->drawMode = 0;
    return true;
}

bool CMG_Steklo::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_State == State::kCutting && m_Current != nullptr)
    {
        Piece& piece = *m_Current;
        if (piece.drawMode == 0 || piece.lastPath < 0)
        {
            return false;
        }
        Path& path = piece.paths[std::size_t(piece.lastPath)];
        if (path.drawing < 0)
        {
            return false;
        }
        path.segments[std::size_t(path.drawing)].SetEnd(x, y);
        return true;
    }
    if (m_State == State::kPipetteInHand)
    {
        Carry(m_Carried, x, y);
    }
    return false;
}

void CMG_Steklo::Update()
{
    if (m_State != State::kFading || m_Current == nullptr)
    {
        return;
    }
    m_FadeMs += kit::FrameTimeMs();
    if (m_FadeMs < kFadeMs)
    {
        return;
    }
    Piece& piece = *m_Current;
    piece.done = true;
    kit::Hide(piece.resting);
    kit::Hide(piece.glass);
    kit::Hide(piece.cut);
    kit::Show(piece.finished);
    m_Current = nullptr;
    bool all = true;
    for (const Piece& each : m_Pieces)
    {
        all = all && each.done;
    }
    // m_Current is already null here, so the next press in kChoosing picks a piece afresh.
    m_State = all ? State::kPipetteWaiting : State::kChoosing;
}

void CMG_Steklo::Render(CRenderer& renderer)
{
    for (Piece& piece : m_Pieces)
    {
        if (&piece != m_Current && !piece.done && piece.resting != nullptr)
        {
            piece.resting->Render(renderer);
        }
    }
    if (m_State == State::kFading && m_Current != nullptr)
    {
        // The factor matches kFadeMs of 1000 and must change with it: at 250 ms the glass has fade
        // 0.75 and the cut picture 0.25. Update ends the fade at 1000 ms, so t stays below 1.
        const float t = float(m_FadeMs) * 0.001f;
        if (m_Current->glass != nullptr)
        {
            m_Current->glass->SetFade(1.0f - t);
            m_Current->glass->Render(renderer);
        }
        if (m_Current->cut != nullptr)
        {
            m_Current->cut->SetFade(t);
            m_Current->cut->Render(renderer);
        }
    }
    else if (m_Current != nullptr)
    {
        if (m_Current->glass != nullptr)
        {
            m_Current->glass->Render(renderer);
        }
        for (std::int32_t p = 0; p <= m_Current->lastPath && m_Line != nullptr; ++p)
        {
            const Path& path = m_Current->paths[std::size_t(p)];
            // A segment being drawn is included, so a path in its second segment shows both.
            const std::int32_t last = path.drawing >= 0 ? path.drawing : path.lastFinished;
            for (std::int32_t s = 0; s <= last; ++s)
            {
                const Segment& segment = path.segments[std::size_t(s)];
                // One scene image serves all cuts, so its size, place and angle are set anew
                // before each draw.
                m_Line->SetSize(segment.length, segment.thickness);
                m_Line->SetPosition(segment.centreX, segment.centreY);
                m_Line->SetAngle(segment.angle);
                m_Line->Render(renderer);
            }
        }
        if (m_Cutter != nullptr)
        {
            m_Cutter->Render(renderer);
        }
    }
    // Only Init leaves kPipetteInHand, so the filled slots go on being drawn after the puzzle is
    // solved.
    if (m_State != State::kPipetteInHand)
    {
        return;
    }
    for (Slot& slot : m_Slots)
    {
        qe::CImageObject* filled =
            slot.liquid >= 0 && slot.liquid < 4 ? slot.filled[std::size_t(slot.liquid)] : nullptr;
        if (filled != nullptr)
        {
            filled->Render(renderer);
        }
    }
    if (m_Carried != nullptr)
    {
        m_Carried->Render(renderer);
    }
}
} // namespace hx::game

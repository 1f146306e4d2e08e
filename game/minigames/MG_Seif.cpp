/*
 * Runs a jigsaw in which each piece has three scene objects, and showing one while hiding the
 * others tells where the piece is. Clicks alternate between picking up and putting down, steered
 * by m_State, with m_Carried holding the index of the piece in hand or -1. Update keeps the
 * carried look on the pointer and, when nothing is carried, checks whether the picture is
 * complete.
 */
#include "game/minigames/MG_Seif.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"

#include <algorithm>

namespace hx::game
{
void CMG_Seif::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey(""));
    const qe::CGroupObject* start = kit::RequireGroup(scene, NameKey("Start"));
    const qe::CGroupObject* drag = kit::RequireGroup(scene, NameKey("Drag"));
    const qe::CGroupObject* end = kit::RequireGroup(scene, NameKey("End"));
    for (std::int32_t row = 0; row < kSide; ++row)
    {
        for (std::int32_t column = 0; column < kSide; ++column)
        {
            const NameKey name = kit::ObjectName(row, column);
            // Pieces are numbered by rows, so row 2, column 3 is piece 13. The same name is looked
            // up in all three groups, and a group that is not found leaves that look null.
            Piece& piece = m_Pieces[std::size_t(kSide * row + column)];
            piece.loose = start != nullptr ? start->GetImage(name) : nullptr;
            piece.carried = drag != nullptr ? drag->GetImage(name) : nullptr;
            piece.fitted = end != nullptr ? end->GetImage(name) : nullptr;
            kit::Hide(piece.carried);
            kit::Hide(piece.fitted);
            piece.isFitted = false;
        }
    }
    m_State = State::kNothingCarried;
}

void CMG_Seif::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

bool CMG_Seif::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State == State::kNothingCarried)
    {
        return PickUp(float(x), float(y));
    }
    if (m_State == State::kCarrying)
    {
        return Place(float(x), float(y));
    }
    return false;
}

bool CMG_Seif::PickUp(float x, float y)
{
    for (std::int32_t k = 0; k < m_PieceCount; ++k)
    {
        Piece& piece = m_Pieces[std::size_t(k)];
        // A fitted piece's loose object is hidden, not removed, so without the isFitted test a
        // click on its old place could pick it up again. Where loose pieces overlap, the lowest
        // index wins.
        if (piece.isFitted || !kit::Contains(kit::ObjectRect(piece.loose), x, y))
        {
            continue;
        }
        m_State = State::kCarrying;
        kit::Hide(piece.loose);
        kit::Show(piece.carried);
        // The carried look is put at the pointer at once, not left where it was last dropped until
        // the next Update.
        kit::Place(piece.carried, m_CursorX, m_CursorY);
        m_Carried = k;
        CMinigameHud::Get().PlaySound(kClickSound);
        return true;
    }
    return false;
}

bool CMG_Seif::Place(float x, float y)
{
    Piece& piece = m_Pieces[std::size_t(m_Carried)];
    // The loose place is tested before the picture, so where the two overlap the piece goes back.
    if (!piece.isFitted && kit::Contains(kit::ObjectRect(piece.loose), x, y))
    {
        Release(piece);
        return true;
    }
    bool fitted = false;
    for (std::int32_t k = 0; k < m_PieceCount; ++k)
    {
        // Only the carried piece's own place can match; a click on another piece's place falls
        // through to Release.
        if (k == m_Carried && kit::Contains(kit::ObjectRect(m_Pieces[std::size_t(k)].fitted), x, y))
        {
            kit::Hide(piece.carried);
            kit::Show(piece.fitted);
            piece.isFitted = true;
            m_State = State::kNothingCarried;
            CMinigameHud::Get().PlaySound(kClickSound);
            fitted = true;
        }
    }
    if (fitted)
    {
        // m_Carried is cleared after the loop because the loop still compares against it.
        m_Carried = -1;
        return true;
    }
    // The piece is dropped here too, but the click is reported as not handled.
    Release(piece);
    return false;
}

void CMG_Seif::Release(Piece& piece)
{
    kit::Show(piece.loose);
    kit::Hide(piece.carried);
    m_Carried = -1;
    m_State = State::kNothingCarried;
    CMinigameHud::Get().PlaySound(kClickSound);
}

void CMG_Seif::Update()
{
    if (m_State == State::kCarrying && m_Carried >= 0)
    {
        kit::Place(m_Pieces[std::size_t(m_Carried)].carried, m_CursorX, m_CursorY);
    }
    else if (m_State == State::kNothingCarried &&
             std::all_of(m_Pieces.begin(), m_Pieces.end(), [](const Piece& piece) { return piece.isFitted; }))
    {
        // The state changes before the ending runs, so later updates do not end the puzzle again
        // and clicks are refused.
        m_State = State::kSolved;
        EndSolved(MainObjectAfterEnd::kKept);
    }
}

// A load makes the picture afresh; the scene's saved looks of the pieces must agree with that,
// so no piece shows twice or not at all.
bool CMG_Seif::LoadState(qe::CStateReader&)
{
    for (Piece& piece : m_Pieces)
    {
        kit::Show(piece.loose);
        kit::Hide(piece.carried);
        kit::Hide(piece.fitted);
        piece.isFitted = false;
    }
    // The index and the state must be reset together: a click while carrying uses m_Carried to
    // index m_Pieces, and -1 would reach outside the array.
    m_Carried = -1;
    if (m_State == State::kCarrying)
    {
        m_State = State::kNothingCarried;
    }
    return true;
}
} // namespace hx::game

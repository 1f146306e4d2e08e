/*
 * Runs a drag puzzle in which loose pieces are clicked up, carried with the pointer and clicked
 * down on places. The occupant index of each place is the state that counts: the press handler
 * changes it, Update turns it into lights, glows and the solved test, and a save stores nothing
 * else. A piece has three scene objects: a loose image at its home or under the pointer, and a
 * placed image and a glow shown on its place. Init must run first, because it records the homes,
 * sizes and drop points that later moves overwrite in the scene.
 */
#include "game/minigames/PiterGame.h"

#include "engine/core/CursorManager.h"
#include "engine/core/Log.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ClipObject.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
namespace
{
void SetStateWord(qe::CSceneObject* object, std::uint16_t word)
{
    if (object != nullptr)
    {
        object->SetState(word);
    }
}

// Compares the whole state word, so a word that combines kHidden with other bits does not count as
// hidden. The press and hover tests use it to tell a piece still at home from one lying on a
// place, whose loose image PutOn has hidden.
bool HiddenExactly(const qe::CSceneObject* object)
{
    return object != nullptr && object->GetState() == qe::CSceneObject::kHidden;
}
} // namespace

void CPiterGame::Init()
{
    qe::CScene* scene = GetScene();
    m_Finished = false;
    m_Dragging = false;
    m_Dragged = -1;
    m_Solved = false;
    m_HintObject = kit::FindObject(scene, NameKey("Fon"));
    if (scene != nullptr)
    {
        scene->SetDepthSorting(true);
    }
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        Piece& piece = m_Pieces[std::size_t(k)];
        piece = Piece{};
        piece.piece = kit::RequireObject(scene, kit::ObjectName("Dt", k + 1));
        piece.glow = kit::RequireObject(scene, kit::ObjectName("Sh", k + 1));
        piece.placed = kit::RequireObject(scene, kit::ObjectName("Cl", k + 1));
        if (piece.piece != nullptr)
        {
            // The cast drops any fraction, so a piece comes back from a drag at a whole-number
            // depth.
            piece.depth = float(std::int32_t(piece.piece->GetDepth()));
            piece.home = piece.piece->GetPosition();
        }
        // This rectangle stays fixed afterwards: presses look for a piece at its home, not where
        // its image is now.
        piece.homeRect = kit::ObjectRect(piece.piece);
        if (piece.glow != nullptr)
        {
            const FloatPoint size = piece.glow->GetSize();
            piece.glowWidth = size.x;
            piece.glowHeight = size.y;
        }
        Place& place = m_Places[std::size_t(k)];
        place = Place{};
        place.area = kit::RequireObject(scene, kit::ObjectName("Ar", k + 1));
        if (piece.placed != nullptr)
        {
            // The drop point of place k is where the placed image of piece k stands in the scene.
            // It has to be copied now, because PutOn moves placed images: once a piece lies on
            // another's place, its image no longer marks its own.
            place.point = piece.placed->GetPosition();
            const FloatPoint size = piece.placed->GetSize();
            place.width = size.x;
            place.height = size.y;
        }
    }
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        // Light names count from 0, while the piece and place names above count from 1.
        qe::CClipObject* light =
            kit::RequireClip(scene, kit::ObjectName("part_light", k));
        m_Lights[std::size_t(k)] = light;
        kit::Show(light);
        if (light != nullptr)
        {
            light->GetClip().Stop();
            light->GetClip().Play();
        }
    }
}

void CPiterGame::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CPiterGame::Deactivate()
{
    CMinigameHud::Get().SetHintButtonEnabled(true);
    PopHudMode();
}

std::int32_t CPiterGame::GetOccupant(std::int32_t place) const
{
    return place >= 0 && place < kCount ? m_Places[std::size_t(place)].occupant : -1;
}

// Undoes the depth and position that a pick-up set. The state word needs no change, because the
// loose image of a held piece is already shown, whether it was taken from its home or from a
// place.
void CPiterGame::SendHome(Piece& piece) const
{
    if (piece.piece != nullptr)
    {
        piece.piece->SetDepth(piece.depth);
        piece.piece->SetPosition(piece.home.x, piece.home.y);
    }
}

// Swaps the loose image for the placed one and records the occupant, for the player's drop and for
// LoadState alike. It checks neither index, so callers must pass valid ones and an empty place.
// The glow is left to Update, which derives it from the occupant.
void CPiterGame::PutOn(std::int32_t place, std::int32_t piece)
{
    Piece& moved = m_Pieces[std::size_t(piece)];
    const Place& target = m_Places[std::size_t(place)];
    if (moved.piece != nullptr)
    {
        moved.piece->SetDepth(moved.depth);
    }
    SetStateWord(moved.piece, qe::CSceneObject::kHidden);
    kit::Place(moved.placed, target.point.x, target.point.y);
    kit::Show(moved.placed);
    m_Places[std::size_t(place)].occupant = piece;
}

// Tries three cases in order: pick up a piece at home, put down the held piece, lift a piece off a
// place. A case that applies ends the press, so the click that picks a piece up cannot also drop
// it.
bool CPiterGame::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    const float px = float(x);
    const float py = float(y);
    if (!m_Dragging)
    {
        for (std::int32_t k = 0; k < kCount; ++k)
        {
            Piece& piece = m_Pieces[std::size_t(k)];
            // With nothing held, a loose image that is not hidden stands at its home, so the fixed
            // rectangle is enough to find it.
            if (kit::Contains(piece.homeRect, px, py) && !HiddenExactly(piece.piece))
            {
                m_Dragged = k;
                piece.piece->SetDepth(kDragDepth);
                piece.piece->SetPosition(px, py);
                m_Dragging = true;
                CMinigameHud::Get().PlaySound("click");
                return false;
            }
        }
    }
    if (m_Dragging && m_Dragged >= 0)
    {
        Piece& dragged = m_Pieces[std::size_t(m_Dragged)];
        for (std::int32_t k = 0; k < kCount; ++k)
        {
            // The first place under the pointer decides the drop. An occupied one sends the held
            // piece home; the two are not swapped.
            if (kit::HitTest(m_Places[std::size_t(k)].area, px, py))
            {
                if (m_Places[std::size_t(k)].occupant < 0)
                {
                    PutOn(k, m_Dragged);
                }
                else
                {
                    SendHome(dragged);
                }
                m_Dragged = -1;
                m_Dragging = false;
                return false;
            }
        }
        // Reached when the press hit none of the places. Going home here keeps a piece from being
        // left lying loose elsewhere.
        SendHome(dragged);
        m_Dragged = -1;
        m_Dragging = false;
        CMinigameHud::Get().PlaySound("click");
        return false;
    }
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        Place& place = m_Places[std::size_t(k)];
        if (place.occupant >= 0 && kit::HitTest(place.area, px, py))
        {
            Piece& piece = m_Pieces[std::size_t(place.occupant)];
            m_Dragged = place.occupant;
            // Update shows glows but does not hide them, so without this line the glow would stay
            // on the emptied place.
            SetStateWord(piece.glow, qe::CSceneObject::kHidden);
            SetStateWord(piece.placed, qe::CSceneObject::kHidden);
            kit::Show(piece.piece);
            if (piece.piece != nullptr)
            {
                piece.piece->SetPosition(px, py);
                piece.piece->SetDepth(kDragDepth);
            }
            place.occupant = -1;
            CMinigameHud::Get().PlaySound("click");
            m_Dragging = true;
            // One piece per press: the places do not overlap in any room, but a press is one act.
            break;
        }
    }
    return false;
}

bool CPiterGame::OnMouseMove(std::int32_t x, std::int32_t y)
{
    StoreMousePosition(x, y);
    if (m_Dragging && m_Dragged >= 0 && m_Pieces[std::size_t(m_Dragged)].piece != nullptr)
    {
        m_Pieces[std::size_t(m_Dragged)].piece->SetPosition(float(x), float(y));
    }
    bool over = false;
    for (std::int32_t k = 0; k < kCount && !over; ++k)
    {
        const Piece& piece = m_Pieces[std::size_t(k)];
        // The hand shows over a loose piece's home or an occupied place. An empty place alone does
        // not give it, even while a piece is carried.
        over = (kit::Contains(piece.homeRect, float(x), float(y)) && !HiddenExactly(piece.piece)) ||
               (m_Places[std::size_t(k)].occupant >= 0 &&
                kit::HitTest(m_Places[std::size_t(k)].area, float(x), float(y)));
    }
    if (over)
    {
        CCursorManager::Instance().SetCursor(kHandCursor);
    }
    return over;
}

void CPiterGame::Update()
{
    if (m_Finished)
    {
        return;
    }
    for (qe::CClipObject* light : m_Lights)
    {
        if (light != nullptr)
        {
            light->GetClip().Update();
        }
    }
    // One empty or wrong place clears this flag, but the loop still runs to the end so that the
    // remaining lights and glows are brought up to date.
    bool allHome = true;
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        const Place& place = m_Places[std::size_t(k)];
        if (place.occupant < 0)
        {
            kit::Show(m_Lights[std::size_t(k)]);
            allHome = false;
            continue;
        }
        kit::Hide(m_Lights[std::size_t(k)]);
        const Piece& piece = m_Pieces[std::size_t(place.occupant)];
        const float scale = place.occupant == k ? 1.0f : kWrongGlowScale;
        if (piece.glow != nullptr)
        {
            // Scales the size recorded in Init and not the current one, so repeated updates do not
            // add up: a glow 50 wide is 90 on a wrong place at each update, and 50 again on the
            // right one.
            piece.glow->SetSize(piece.glowWidth * scale, piece.glowHeight * scale);
            // On the place the piece lies on, not where the glow stands in the scene.
            piece.glow->SetPosition(place.point.x, place.point.y);
        }
        kit::Show(piece.glow);
        allHome = allHome && place.occupant == k;
    }
    if (allHome)
    {
        m_Finished = true;
        EndSolved(MainObjectAfterEnd::kKept);
    }
}

// Writes one integer per place in index order, the order LoadState reads. A piece in the player's
// hand lies on no place, so its old place is written as -1 and it comes back at its home.
void CPiterGame::SaveState(qe::CStateWriter& writer)
{
    for (const Place& place : m_Places)
    {
        writer.WriteInt(place.occupant);
    }
}

// Checks the whole record in local tables before touching the board, so a short or damaged one
// returns false with the places unchanged. A record with each piece in its own place is not marked
// finished here; the next Update finds it solved.
bool CPiterGame::LoadState(qe::CStateReader& reader)
{
    std::array<std::int32_t, kCount> occupants{};
    std::array<bool, kCount> used{};
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        const std::int32_t occupant = reader.ReadInt();
        if (reader.HasFailed())
        {
            return false;
        }
        // A trace of what was read; the game writes nothing to the standard output.
        CLog::Instance().Write("minigame", kLogDetail, "LAre[%d] = %d", int(k), int(occupant));
        // A piece index past the table, or one piece on two places, is a damaged save.
        if (occupant < -1 || occupant >= kCount || (occupant >= 0 && used[std::size_t(occupant)]))
        {
            return false;
        }
        if (occupant >= 0)
        {
            used[std::size_t(occupant)] = true;
        }
        occupants[std::size_t(k)] = occupant;
    }
    // The pieces start from the scene as it was made, so a piece on a place is put there as the
    // player's drop puts it: its loose image hidden, its placed image shown on the place.
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        m_Places[std::size_t(k)].occupant = -1;
    }
    for (std::int32_t k = 0; k < kCount; ++k)
    {
        if (occupants[std::size_t(k)] >= 0)
        {
            PutOn(k, occupants[std::size_t(k)]);
        }
    }
    return true;
}
} // namespace hx::game

/*
 * Turns two clicks into one move of a piece: OnLButtonDown picks a piece up in kIdle and settles
 * it in kHolding, while Update keeps the held image at the point OnMouseMove stored. Hit tests,
 * the stored cursor and placements use scene coordinates, and Render converts back to the screen
 * for drawing. The solved test runs in Update while nothing is held, so the last drop is noticed
 * by the next Update. Until Init sets kIdle, clicks and Update do nothing.
 */
#include "game/minigames/MG_Magnit.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace hx::game
{
void CMG_Magnit::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    for (std::int32_t i = 0; i < kPieceCount && scene != nullptr; ++i)
    {
        Piece& piece = m_Pieces[std::size_t(i)];
        piece.image = kit::RequireImage(scene, kit::ObjectName("imgTake", i));
        // Read before the piece can move, because a drop outside its place sends the image back to
        // this point.
        piece.start = piece.image != nullptr ? piece.image->GetPosition() : FloatPoint{};
        piece.place = kit::RequireArea(scene, kit::ObjectName("areaPut", i));
        piece.placeAt = piece.place != nullptr ? piece.place->GetPosition() : FloatPoint{};
        piece.placed = false;
    }
    m_Contour = kit::RequireImage(scene, NameKey("Texture_Contur"));
    m_Held = -1;
    m_State = State::kIdle;
}

void CMG_Magnit::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

bool CMG_Magnit::IsPlaced(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount && m_Pieces[std::size_t(piece)].placed;
}

FloatPoint CMG_Magnit::ToScene(std::int32_t x, std::int32_t y) const
{
    const FloatPoint screen{float(x), float(y)};
    // With no view set, the screen point is used unchanged as the scene point.
    return m_View != nullptr ? m_View->ScreenToScene(screen) : screen;
}

bool CMG_Magnit::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const FloatPoint at = ToScene(x, y);
    m_CursorX = at.x;
    m_CursorY = at.y;
    return false;
}

bool CMG_Magnit::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    const FloatPoint at = ToScene(x, y);
    if (m_State == State::kIdle)
    {
        for (std::int32_t i = 0; i < kPieceCount; ++i)
        {
            const Piece& piece = m_Pieces[std::size_t(i)];
            // Where free pieces overlap, the lowest index wins; a placed piece is skipped, so it
            // cannot be picked up again.
            if (!piece.placed && kit::HitTest(piece.image, at.x, at.y))
            {
                m_Held = i;
                m_State = State::kHolding;
                return true;
            }
        }
        return false;
    }
    if (m_State == State::kHolding && m_Held >= 0 && m_Held < kPieceCount)
    {
        Piece& piece = m_Pieces[std::size_t(m_Held)];
        if (piece.place != nullptr && kit::HitTest(piece.place, at.x, at.y))
        {
            // m_Held keeps this index after a hit, and the placed flag is what then stops Render
            // from drawing the piece at the cursor.
            piece.placed = true;
            kit::Place(piece.image, piece.placeAt.x, piece.placeAt.y);
        }
        else
        {
            kit::Place(piece.image, piece.start.x, piece.start.y);
            m_Held = -1;
        }
        m_State = State::kIdle;
    }
    // Only picking a piece up reports the click as taken; a drop returns false whether it hit or
    // missed.
    return false;
}

void CMG_Magnit::Update()
{
    if (m_State == State::kHolding)
    {
        if (m_Held >= 0 && m_Held < kPieceCount)
        {
            kit::Place(m_Pieces[std::size_t(m_Held)].image, m_CursorX, m_CursorY);
        }
        return;
    }
    if (m_State != State::kIdle)
    {
        return;
    }
    for (const Piece& piece : m_Pieces)
    {
        if (!piece.placed)
        {
            return;
        }
    }
    EndSolved(MainObjectAfterEnd::kKept);
    // Leaving kIdle keeps the next Update from calling EndSolved again.
    m_State = State::kSolvedState;
}

void CMG_Magnit::Render(CRenderer& renderer)
{
    if (m_State == State::kSolvedState || m_Held < 0 || m_Held >= kPieceCount)
    {
        return;
    }
    const Piece& piece = m_Pieces[std::size_t(m_Held)];
    const CImage* picture = piece.image != nullptr ? piece.image->GetImageHandle() : nullptr;
    if (piece.placed || picture == nullptr)
    {
        return;
    }
    FloatPoint at{m_CursorX, m_CursorY};
    if (m_View != nullptr)
    {
        at = m_View->SceneToScreen(at);
    }
    const Color16 white{255, 255, 255, 255};
    // Half the picture's size is subtracted to centre it on the cursor: a picture 64 wide with the
    // cursor at x 200 is drawn at x 168.
    renderer.DrawImageFrameAt(picture, at.x - float(picture->GetWidth() / 2),
                              at.y - float(picture->GetHeight() / 2), unsigned(-1), &white);
}
} // namespace hx::game

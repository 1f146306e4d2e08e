/*
 * Moves linked teapots up and down with the pointer and settles them on the heights of a panel.
 * The mouse handlers record the pointer, the grab and the state, and Update does the dragging, the
 * marks, the gliding and the win test, in that order. m_HeldTeapot names the leader of a drag,
 * while the held flag also covers the linked teapots and keeps them from gliding. When all marks
 * show in kIdle, the state goes to kAllCorrect and the next Update completes the game.
 */
#include "game/minigames/MGChainiki.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/ImageObject.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
// A teapot glides a tenth of a pixel per ms, once for each of its three images every frame.
constexpr float kGlidePerMs = 0.1f;
// Nearer than this to its height, a gliding teapot settles on it.
constexpr float kSettle = 1.0f;

// The teapots each drag moves the other way.
constexpr std::array<std::array<std::int32_t, 2>, CMGChainiki::kTeapotCount> kLinks = {{
    {-1, -1},
    {2, -1},
    {1, 3},
    {2, 4},
    {3, -1},
    {-1, -1},
}};
} // namespace

void CMGChainiki::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("imgBackGround"));
    m_Solved = false;
    m_State = State::kNotStarted;
    m_Panel = kit::RequireImage(scene, NameKey("imgPanelPolozhenie"));
    m_Reset = kit::RequireImage(scene, NameKey("imgBtnReset"));
    const FloatRect panel = kit::ObjectRect(m_Panel);
    // The panel is cut into equal bands and each slot is the middle of one. A panel at y = 100 and
    // 600 high gives 150, 250 and so on down to 650.
    const float slotHeight = panel.height / float(kSlotCount);
    for (std::int32_t k = 0; k < kSlotCount; ++k)
    {
        m_SlotY[std::size_t(k)] = panel.y + float(k) * slotHeight + slotHeight / 2.0f;
    }
    // The centres of the outer slots, not the panel's edges, bound every drag.
    m_TopLimit = m_SlotY.front();
    m_BottomLimit = m_SlotY.back();
    for (std::int32_t i = 0; i < kTeapotCount; ++i)
    {
        // Teapot 0 has slot 5, so with the panel above it belongs at 650.
        m_CorrectY[std::size_t(i)] = m_SlotY[std::size_t(kTargetSlot[std::size_t(i)])];
        Teapot& teapot = m_Teapots[std::size_t(i)];
        // A fresh value drops any held flag left from an earlier run.
        teapot = Teapot{};
        teapot.images = {kit::RequireImage(scene, kit::ObjectName("imgCh", i)),
                         kit::RequireImage(scene, kit::ObjectName("imgCep", i)),
                         kit::RequireImage(scene, kit::ObjectName("imgCorrect", i))};
        const auto at = [](const qe::CImageObject* image)
        { return image != nullptr ? image->GetPosition() : FloatPoint{}; };
        teapot.position = at(teapot.images[kTeapot]);
        teapot.start = teapot.position;
        teapot.chain = at(teapot.images[kChain]);
        teapot.mark = at(teapot.images[kMark]);
        teapot.shown = {true, true, false};
        teapot.snapY = teapot.position.y;
    }
    m_HeldTeapot = -1;
    m_State = State::kIdle;
}

void CMGChainiki::Activate(qe::CSceneView* view)
{
    m_View = view;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CMGChainiki::Deactivate()
{
    if (m_State == State::kDone)
    {
        return;
    }
    // A completion still pending waits for the player's return: it runs in the first frame there.
    PopHudMode();
}

void CMGChainiki::CompleteNow()
{
    // The state is set first, so a Deactivate reached from inside EndSolved would return at once
    // and not pop the HUD mode.
    m_State = State::kDone;
    EndSolved(MainObjectAfterEnd::kKept);
}

void CMGChainiki::SetCursor(std::int32_t x, std::int32_t y)
{
    const FloatPoint scene = kit::ToScene(m_View, x, y);
    // The fraction is dropped: hit tests and drags work on whole scene pixels.
    m_PointerX = std::int32_t(scene.x);
    m_PointerY = std::int32_t(scene.y);
}

bool CMGChainiki::IsUnderCursor(qe::CSceneObject* object) const
{
    return object != nullptr && object->HitTest(m_PointerX, m_PointerY);
}

bool CMGChainiki::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // The pointer is stored in every state, because Drag reads it later from Update.
    SetCursor(x, y);
    if (m_State != State::kIdle)
    {
        return false;
    }
    bool over = IsUnderCursor(m_Reset);
    for (const Teapot& teapot : m_Teapots)
    {
        over = over || IsUnderCursor(teapot.images[kTeapot]);
    }
    if (over)
    {
        CCursorManager::Instance().SetCursor(kHandCursor);
    }
    return over;
}

bool CMGChainiki::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // The press point is the pointer, also when another minigame took the last move.
    SetCursor(x, y);
    if (IsUnderCursor(m_Reset))
    {
        for (Teapot& teapot : m_Teapots)
        {
            // Only the positions go back here; the next Update works out chains, marks and nearest
            // heights from them.
            teapot.position = teapot.start;
        }
        return true;
    }
    if (m_State == State::kHolding && m_HeldTeapot >= 0)
    {
        // Drag marks linked teapots as held too, so all the flags are cleared; otherwise the
        // neighbours would hang where they were let go.
        for (Teapot& teapot : m_Teapots)
        {
            teapot.held = false;
        }
        m_State = State::kIdle;
        m_HeldTeapot = -1;
        PlayClick();
        return true;
    }
    if (m_State == State::kIdle)
    {
        // Every teapot under the pointer is taken; the last one leads the drag.
        for (std::int32_t i = 0; i < kTeapotCount; ++i)
        {
            Teapot& teapot = m_Teapots[std::size_t(i)];
            if (!IsUnderCursor(teapot.images[kTeapot]))
            {
                continue;
            }
            m_GrabOffsetX = std::int32_t(teapot.position.x) - m_PointerX;
            // Keeps the teapot from jumping to the pointer. A teapot at 300 grabbed at 310 gives
            // -10, so a pointer at 350 asks for 340.
            m_GrabOffsetY = std::int32_t(teapot.position.y) - m_PointerY;
            m_HeldTeapot = i;
            teapot.held = true;
            m_State = State::kHolding;
            PlayClick();
        }
    }
    // The grab is not taken, so the manager adds no click of its own.
    return false;
}

// Takes the leader to the pointer and its links the opposite way. Going from 300 to 320 makes d =
// -20, so a neighbour at 300 moves to 280.
void CMGChainiki::Drag()
{
    Teapot& held = m_Teapots[std::size_t(m_HeldTeapot)];
    const float wanted = float(m_PointerY + m_GrabOffsetY);
    // A pointer at or past a limit moves nothing in this frame: the leader keeps its last height
    // and is not pulled to the limit.
    if (!(m_TopLimit < wanted && wanted < m_BottomLimit))
    {
        return;
    }
    const float d = held.position.y - wanted;
    held.position.y = wanted;
    for (const std::int32_t linked : kLinks[std::size_t(m_HeldTeapot)])
    {
        if (linked >= 0)
        {
            Teapot& other = m_Teapots[std::size_t(linked)];
            other.position.y += d;
            other.held = true;
        }
    }
    for (Teapot& teapot : m_Teapots)
    {
        // A neighbour can reach a limit before the leader does. It stops there and the rest of its
        // move is lost, so dragging the leader back does not restore the old spacing.
        teapot.position.y = std::clamp(teapot.position.y, m_TopLimit, m_BottomLimit);
    }
}

float CMGChainiki::NearestSlot(float y) const
{
    float best = y;
    float bestDistance = 1000.0f;
    for (const float slot : m_SlotY)
    {
        const float distance = std::fabs(slot - y);
        // The strict test gives a tie to the upper slot: 200 between 150 and 250 yields 150. A
        // height 1000 or more from every slot comes back unchanged.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = slot;
        }
    }
    return best;
}

void CMGChainiki::Glide(Teapot& teapot) const
{
    // A step never goes past the height: on a slow frame the teapot would swing round it for ever.
    const float step = kGlidePerMs * float(kit::FrameTimeMs());
    float& y = teapot.position.y;
    // Whole pixels are compared, so a teapot in the same pixel as its height stays there even if a
    // fraction lies between them.
    if (std::trunc(y) < std::trunc(teapot.snapY))
    {
        y = std::min(y + step, teapot.snapY);
        if (std::fabs(teapot.snapY - y) < kSettle)
        {
            y = teapot.snapY;
        }
    }
    // This cannot undo the step above, which goes no further than snapY.
    if (std::trunc(teapot.snapY) < std::trunc(y))
    {
        y = std::max(y - step, teapot.snapY);
        if (std::fabs(teapot.snapY - y) < kSettle)
        {
            y = teapot.snapY;
        }
    }
}

void CMGChainiki::UpdateImages(Teapot& teapot)
{
    const std::array<const FloatPoint*, 3> places = {&teapot.position, &teapot.chain, &teapot.mark};
    for (std::size_t part = 0; part < teapot.images.size(); ++part)
    {
        qe::CImageObject* image = teapot.images[part];
        if (teapot.shown[part] && image != nullptr && image->GetState() == qe::CSceneObject::kHidden)
        {
            kit::Show(image);
        }
        else if (!teapot.shown[part])
        {
            kit::Hide(image);
        }
        // The glide sits inside the loop over the images, so a free teapot takes up to three steps
        // a frame. At 16 ms that is 3 * 1.6 = 4.8 pixels; moving the call out of the loop would
        // cut the speed to a third.
        teapot.snapY = NearestSlot(teapot.position.y);
        if (!teapot.held)
        {
            Glide(teapot);
        }
        kit::Place(image, places[part]->x, places[part]->y);
    }
}

void CMGChainiki::Update()
{
    if (m_State == State::kDone)
    {
        return;
    }
    // Completion comes one Update after the marks were found right, so that Update has already
    // shown the last mark.
    if (m_State == State::kAllCorrect)
    {
        CompleteNow();
        return;
    }
    if (m_State == State::kHolding && m_HeldTeapot >= 0)
    {
        Drag();
    }
    for (std::size_t i = 0; i < m_Teapots.size(); ++i)
    {
        // Both heights are cut to whole pixels first. For a correct height of 650 the mark shows
        // from 636 to 664, but not at 635 or 665.
        const std::int64_t off = std::int64_t(m_Teapots[i].position.y) - std::int64_t(m_CorrectY[i]);
        m_Teapots[i].shown[kMark] = off > -kMarkReach && off < kMarkReach;
    }
    std::int32_t correct = 0;
    for (Teapot& teapot : m_Teapots)
    {
        const auto height = [](const qe::CImageObject* image)
        { return image != nullptr ? image->GetSize().y : 0.0f; };
        teapot.chain.x = teapot.position.x;
        // Sets the chain's lower edge on the teapot's top, taking positions as centres. A teapot
        // at 300 and 80 high with a chain 120 high puts the chain at 300 - 40 - 60 = 200.
        teapot.chain.y =
            teapot.position.y - height(teapot.images[kTeapot]) / 2.0f - height(teapot.images[kChain]) / 2.0f;
        UpdateImages(teapot);
        correct += teapot.shown[kMark] ? 1 : 0;
    }
    // All marks may show during a drag, but the win waits for the release. It does not wait for
    // the teapots to finish gliding.
    if (correct == kTeapotCount && m_State == State::kIdle)
    {
        m_State = State::kAllCorrect;
    }
}
} // namespace hx::game

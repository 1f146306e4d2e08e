/*
 * Turns a slot's picture one stage on with each press and ends the puzzle when every slot holds
 * the picture of its own index. Init loads the pictures, binds the areas and sets the start
 * pattern; Activate restarts the reveal timer, which Update runs and Render waits for. The slots'
 * picture indices are the shared state: presses change them and Render reads them.
 */
#include "game/minigames/MG_Taynik.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

namespace hx::game
{
namespace
{
// Presses needed from here: slot 0 two (2, 3, 0), slot 1 none, slot 2 three (3, 0, 1, 2) and slot
// 3 three (0, 1, 2, 3).
constexpr std::array<std::int32_t, CMG_Taynik::kSlotCount> kStartPictures = {2, 1, 3, 0};
} // namespace

void CMG_Taynik::Init()
{
    for (std::int32_t p = 0; p < kSlotCount; ++p)
    {
        // Indexed by stage, not by slot, so slots at the same stage share one image.
        m_Pictures[std::size_t(p)] = CTextureManager::Instance().GetImage(kPictureNames[std::size_t(p)]);
    }
    const qe::CScene* scene = GetScene();
    for (std::int32_t s = 0; s < kSlotCount; ++s)
    {
        Slot& slot = m_Slots[std::size_t(s)];
        slot.area = kit::RequireArea(scene, NameKey(kAreaNames[std::size_t(s)]));
        slot.picture = kStartPictures[std::size_t(s)];
        // Read once here. A slot without an area still draws, at the default point, but takes no
        // press.
        slot.point = slot.area != nullptr ? slot.area->GetPosition() : FloatPoint{};
    }
}

void CMG_Taynik::Skip()
{
    if (m_Solved)
        return;
    // The manager drops a completed puzzle without deactivating it: the mode goes back here.
    EndSolved(MainObjectAfterEnd::kKept);
}

void CMG_Taynik::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
    m_RevealTimer = 0;
    m_Revealed = false;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

std::int32_t CMG_Taynik::GetPicture(std::int32_t slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_Slots[std::size_t(slot)].picture : 0;
}

void CMG_Taynik::Update()
{
    if (m_Revealed)
    {
        return;
    }
    m_RevealTimer += kit::FrameTimeMs();
    if (m_RevealTimer >= kRevealMs)
    {
        m_RevealTimer = kRevealMs;
        m_Revealed = true;
    }
}

void CMG_Taynik::Render(CRenderer& renderer)
{
    // Drawing alone waits for the reveal; OnLButtonDown does not look at it.
    if (!m_Revealed)
    {
        return;
    }
    const Color16 white;
    for (const Slot& slot : m_Slots)
    {
        // A picture the resources do not declare is left out.
        const CImage* picture = m_Pictures[std::size_t(slot.picture)];
        if (picture == nullptr)
        {
            continue;
        }
        const FloatPoint at = m_View != nullptr ? m_View->SceneToScreen(slot.point) : slot.point;
        const float w = float(picture->GetWidth());
        const float h = float(picture->GetHeight());
        // The slot's point is the centre: a 100 by 60 picture at (300, 200) has its corner at
        // (250, 170).
        renderer.DrawImageFrame(picture, {at.x - w / 2.0f, at.y - h / 2.0f, w, h}, unsigned(-1), &white);
    }
}

bool CMG_Taynik::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    FloatPoint at = {float(x), float(y)};
    if (m_View != nullptr)
    {
        at = m_View->ScreenToScene(at);
    }
    const std::int32_t sx = std::int32_t(at.x);
    const std::int32_t sy = std::int32_t(at.y);
    for (Slot& slot : m_Slots)
    {
        if (slot.area == nullptr || !slot.area->HitTest(sx, sy))
        {
            continue;
        }
        // The wrap keeps the index within m_Pictures, which Render uses unchecked.
        slot.picture = (slot.picture + 1) % kSlotCount;
        // One slot out of place is enough to stop; the press is taken either way.
        for (std::int32_t j = 0; j < kSlotCount; ++j)
        {
            if (m_Slots[std::size_t(j)].picture != j)
            {
                return true;
            }
        }
        // Solved here too, so leaving before the puzzle is swept gives no second mode back.
        if (!m_Solved)
        {
            EndSolved(MainObjectAfterEnd::kKept);
        }
        return true;
    }
    return false;
}
} // namespace hx::game

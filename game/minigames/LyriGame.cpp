/*
 * Puts the lyre together by a cycle of picking up and dropping. m_Held tells which half of the
 * cycle a click performs, -1 meaning that nothing is held, and m_Placed is both the count of
 * fitted details and the index of the next one. Each detail has a lying object and a fitted one,
 * and picking it up swaps which of them is visible; OnMouseMove carries the fitted one while it is
 * held. Update ends the game once the count is full.
 */
#include "game/minigames/LyriGame.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/Scene.h"

namespace hx::game
{
void CLyriGame::Init()
{
    qe::CScene* scene = GetScene();
    m_HintObject = kit::FindObject(scene, NameKey("Object1"));
    m_HintOff = false;
    m_Solved = false;
    if (scene != nullptr)
    {
        scene->SetDepthSorting(true);
    }
    m_Placed = 0;
    m_Held = -1;
    const auto bind = [&](Bound& bound, const char* stem, std::int32_t k)
    {
        bound.object = kit::RequireObject(scene, kit::ObjectName(stem, k + 1));
        bound.rect = kit::ObjectRect(bound.object);
    };
    for (std::int32_t k = 0; k < kDetails; ++k)
    {
        const std::size_t i = std::size_t(k);
        bind(m_Glows[i], "glow", k);
        bind(m_Lying[i], "object", k);
        bind(m_Fitted[i], "detail", k);
        // Holding a detail replaces its depth, so the scene's value is kept for the drop. It
        // passes through an integer: 12.7 would come back as 12.
        m_Depths[i] =
            m_Fitted[i].object != nullptr ? float(std::int32_t(m_Fitted[i].object->GetDepth())) : 0.0f;
        kit::SetStateWord(m_Glows[i].object, qe::CSceneObject::kHidden);
        kit::SetStateWord(m_Fitted[i].object, qe::CSceneObject::kHidden);
        kit::Show(m_Lying[i].object);
    }
    kit::Show(m_Glows[0].object);
}

void CLyriGame::Activate(qe::CSceneView*)
{
    m_HintObject = nullptr;
    m_HintOff = true;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CLyriGame::Deactivate()
{
    m_HintObject = kit::FindObject(GetScene(), NameKey("Object1"));
    m_HintOff = false;
    PopHudMode();
}

void CLyriGame::Update()
{
    if (m_Placed >= kDetails)
    {
        // The lyre is whole: no press may take a detail out of it before the minigame is removed.
        EndSolved(MainObjectAfterEnd::kKept);
        m_HintOff = true;
        // Clearing the count keeps the next Update from ending the game again.
        m_Placed = 0;
    }
}

bool CLyriGame::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    const float px = float(x);
    const float py = float(y);
    if (m_Solved)
    {
        return false;
    }
    if (m_Held < 0)
    {
        // The count stays full from the last drop until the next Update, and a press in between
        // must pick up nothing.
        if (m_Placed >= kDetails)
        {
            return false;
        }
        // Starting at m_Placed leaves out the fitted details. Where lying rectangles overlap, the
        // lowest index is taken.
        for (std::int32_t k = m_Placed; k < kDetails; ++k)
        {
            const std::size_t i = std::size_t(k);
            if (kit::Contains(m_Lying[i].rect, px, py) && !kit::IsHidden(m_Lying[i].object))
            {
                m_Held = k;
                qe::CSceneObject* fitted = m_Fitted[i].object;
                kit::Place(fitted, px, py);
                if (fitted != nullptr)
                {
                    fitted->SetDepth(kHeldDepth);
                }
                kit::Show(fitted);
                kit::SetStateWord(m_Lying[i].object, qe::CSceneObject::kHidden);
                CMinigameHud::Get().PlaySound("click");
                break;
            }
        }
        return false;
    }
    const std::size_t i = std::size_t(m_Held);
    qe::CSceneObject* fitted = m_Fitted[i].object;
    // Both tests matter: with m_Placed at 3, detail 5 dropped on its own glow still goes back to
    // the heap.
    if (kit::Contains(m_Glows[i].rect, px, py) && m_Held == m_Placed)
    {
        const FloatPoint at = m_Glows[i].object != nullptr ? m_Glows[i].object->GetPosition() : FloatPoint{};
        kit::Place(fitted, at.x, at.y);
        kit::SetStateWord(m_Glows[i].object, qe::CSceneObject::kHidden);
        if (m_Held + 1 < kDetails)
        {
            kit::Show(m_Glows[i + 1].object);
        }
        ++m_Placed;
    }
    else
    {
        kit::Show(m_Lying[i].object);
        kit::SetStateWord(fitted, qe::CSceneObject::kHidden);
    }
    if (fitted != nullptr)
    {
        // Both outcomes of the drop end the held depth.
        fitted->SetDepth(m_Depths[i]);
    }
    CMinigameHud::Get().PlaySound("click");
    m_Held = -1;
    return false;
}

bool CLyriGame::OnMouseMove(std::int32_t x, std::int32_t y)
{
    // A pointer move withdraws the hint until Init or Deactivate turns it on again.
    m_HintOff = true;
    StoreMousePosition(x, y);
    if (m_Held >= 0)
    {
        kit::Place(m_Fitted[std::size_t(m_Held)].object, float(x), float(y));
    }
    return false;
}
} // namespace hx::game

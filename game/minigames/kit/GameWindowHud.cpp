/*
 * Forwards the minigames' requests to the running game window, mostly to parts of its interface
 * such as the mode stack, hint button, panel and inventory. Zoom and scene changes go to the scene
 * stack, while difficulty, saving and the cursor switch go to the window itself. It keeps no state
 * beyond the window reference and looks each part up anew on every call, so the window must
 * outlive it.
 */
#include "game/minigames/kit/GameWindowHud.h"

#include "game/GameWindow.h"
#include "game/SceneViewStack.h"
#include "game/interface/Interface.h"
#include "qe/SceneView.h"

namespace hx::game
{
void CGameWindowHud::PushMode(std::int32_t mode)
{
    // Modes form a stack, so a push needs its own PopMode to bring the previous mode back.
    m_Window.GetInterface().PushMode(mode);
}

void CGameWindowHud::PopMode()
{
    m_Window.GetInterface().PopMode();
}

std::int32_t CGameWindowHud::GetMode() const
{
    return m_Window.GetInterface().GetMode();
}

std::int32_t CGameWindowHud::GetDifficulty() const
{
    return m_Window.GetDifficulty();
}

bool CGameWindowHud::IsZoomSettled() const
{
    return m_Window.GetSceneStack().IsZoomSettled();
}

void CGameWindowHud::SayText(names::StringId stringId)
{
    m_Window.GetInterface().GetSayBox().SayText(stringId.Get(), -1);
}

void CGameWindowHud::SaveSoon()
{
    m_Window.SaveSoon();
}

void CGameWindowHud::SetHintButtonEnabled(bool enabled)
{
    m_Window.GetInterface().GetHintButton().SetEnabled(enabled);
}

bool CGameWindowHud::IsHintReady() const
{
    return m_Window.GetInterface().GetHintButton().IsReady();
}

void CGameWindowHud::StartHintUse()
{
    m_Window.GetInterface().GetHintButton().StartUse();
}

FloatPoint CGameWindowHud::SceneToScreen(FloatPoint scene) const
{
    const qe::CSceneView* view = m_Window.GetInterface().GetTopView();
    // With no view on top there is nothing to convert by, and the scene point comes back
    // unchanged, as in the base class.
    return view != nullptr ? view->SceneToScreen(scene) : scene;
}

CMinigamePanel& CGameWindowHud::GetPanel()
{
    return m_Window.GetInterface().GetMinigamePanel();
}

void CGameWindowHud::SetPanelTitle(names::StringId stringId)
{
    // The panel setters go through GetPanel, so they act on the same panel that callers receive
    // from it.
    GetPanel().SetTitle(stringId.Get());
}

void CGameWindowHud::SetPanelTip(names::StringId stringId)
{
    GetPanel().SetTip(stringId.Get());
}

void CGameWindowHud::SetPanelShown(bool shown)
{
    GetPanel().SetShown(shown);
}

void CGameWindowHud::SetSkipShown(bool shown)
{
    GetPanel().SetSkipShown(shown);
}

void CGameWindowHud::PrepareSkip(bool armed, std::int32_t durationMs)
{
    // Arms or disarms the skip for the minigame the panel currently tracks, so that one must be
    // set on the panel beforehand.
    GetPanel().PrepareSkip(armed, durationMs);
}

void CGameWindowHud::SetInputBlocked(bool blocked)
{
    m_Window.GetInterface().SetInputBlocked(blocked);
}

bool CGameWindowHud::PressHintButton(std::int32_t x, std::int32_t y)
{
    // The button decides whether the press was its own, and its answer tells the caller whether to
    // go on handling it.
    return m_Window.GetInterface().GetHintButton().OnMouseDown(x, y);
}

bool CGameWindowHud::IsOverHintButton(std::int32_t x, std::int32_t y) const
{
    return m_Window.GetInterface().GetHintButton().IsOver(x, y);
}

bool CGameWindowHud::AddToInventory(qe::CSceneObject* object)
{
    return m_Window.GetInterface().GetInventory().AddItem(object, 0, true);
}

void CGameWindowHud::OpenScene(const NameKey& sceneId)
{
    m_Window.GetSceneStack().OpenSceneByName(sceneId);
}

void CGameWindowHud::SetCursorSwitch(bool on)
{
    m_Window.SetCursorSwitch(on);
}

bool CGameWindowHud::ReleaseHeldObject()
{
    CActiveObject& held = m_Window.GetInterface().GetActiveObject();
    // The check comes before the release because the result must say whether something was held.
    if (held.IsEmpty())
        return false;
    held.Release();
    return true;
}
} // namespace hx::game

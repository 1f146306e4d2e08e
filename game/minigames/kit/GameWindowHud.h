#pragma once

#include "engine/misc/CodeName.h"
#include "game/minigames/kit/MinigameHud.h"

namespace hx::game
{
class CGameWindow;

// The minigames' view of a running game: the game window's interface-mode stack, its minigame
// panel, its hint button (its readiness, its presses and the uses of the minigames' own hints),
// the profile's difficulty, the scene views' zoom and scene stack, the HUD's input blocking, its
// inventory, the cursor and the object on the pointer. Installed for the life of the game window;
// main thread only.
class CGameWindowHud final : public CMinigameHud
{
public:
    explicit CGameWindowHud(CGameWindow& window) : m_Window(window) {}

    void PushMode(std::int32_t mode) override;
    void PopMode() override;
    std::int32_t GetMode() const override;
    std::int32_t GetDifficulty() const override;
    bool IsZoomSettled() const override;
    void SetHintButtonEnabled(bool enabled) override;
    bool IsHintReady() const override;
    void StartHintUse() override;
    FloatPoint SceneToScreen(FloatPoint scene) const override;
    CMinigamePanel& GetPanel() override;
    void SetPanelTitle(names::StringId stringId) override;
    void SetPanelTip(names::StringId stringId) override;
    void SetPanelShown(bool shown) override;
    void SetSkipShown(bool shown) override;
    void PrepareSkip(bool armed, std::int32_t durationMs) override;
    void SayText(names::StringId stringId) override;
    void SetInputBlocked(bool blocked) override;
    bool PressHintButton(std::int32_t x, std::int32_t y) override;
    bool IsOverHintButton(std::int32_t x, std::int32_t y) const override;
    bool AddToInventory(qe::CSceneObject* object) override;
    void OpenScene(const NameKey& sceneId) override;
    void SetCursorSwitch(bool on) override;
    // The button has no scene search of its own yet, so there is nothing to switch.
    void SetHintSearch(bool) override {}
    bool ReleaseHeldObject() override;
    void SaveSoon() override;

private:
    CGameWindow& m_Window;
};
} // namespace hx::game

#pragma once

#include "engine/misc/CodeName.h"
#include "game/minigames/kit/MinigameHud.h"

namespace hx::game
{
class CGameWindow;

// The minigames' view of a running game: the game window's interface-mode stack, its minigame
// panel, its hint button (its readiness and the uses of the minigames' own hints), the profile's difficulty
// and the scene views' zoom. Installed for the life of the game window; main thread only.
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

private:
    CGameWindow& m_Window;
};
} // namespace hx::game

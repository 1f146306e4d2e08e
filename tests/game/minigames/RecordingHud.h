#pragma once

// The HUD a minigame talks to, as a test sees it: the interface-mode stack, the panel's title,
// tip, shown and skip flags, the hint button and the profile's difficulty. Its skip press does
// what the minigame panel's ready skip button does: completes the panel's minigame and gives
// its mode back.

#include "engine/misc/CodeName.h"
#include "game/Minigame.h"
#include "game/interface/MinigamePanel.h"
#include "game/minigames/kit/MinigameHud.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hx::game::test
{
class CRecordingHud : public CMinigameHud
{
public:
    CRecordingHud() { Install(this); }
    ~CRecordingHud() override { Install(nullptr); }
    CRecordingHud(const CRecordingHud&) = delete;
    CRecordingHud& operator=(const CRecordingHud&) = delete;

    void PushMode(std::int32_t mode) override { modes.push_back(mode); }
    void PopMode() override
    {
        ++pops;
        if (!modes.empty())
            modes.pop_back();
        else
            ++popsOnEmpty;
    }
    std::int32_t GetMode() const override { return modes.empty() ? 0 : modes.back(); }
    std::int32_t GetDifficulty() const override { return difficulty; }
    bool IsZoomSettled() const override { return zoomSettled; }
    void SetHintButtonEnabled(bool enabled) override { hintEnabled = enabled; }
    bool IsHintReady() const override { return hintReady; }
    void StartHintUse() override { ++hintUses; }
    CMinigamePanel& GetPanel() override { return panel; }
    void SetPanelTitle(names::StringId id) override { title = id.Get(); }
    void SetPanelTip(names::StringId id) override { tip = id.Get(); }
    void SetPanelShown(bool shown) override { panelShown = shown; }
    void SetSkipShown(bool shown) override { skipShown = shown; }
    void PrepareSkip(bool isArmed, std::int32_t durationMs) override
    {
        armed = isArmed;
        skipDuration = durationMs;
        panelShown = true;
        tip = kNoText;
    }

    void SayText(names::StringId id) override { said.push_back(id.Get()); }
    void PlaySound(names::Sound name) override { sounds.emplace_back(name.c_str()); }

    // The panel's skip charge runs with the frames while it is shown.
    void Advance(std::int32_t ms)
    {
        if (skipShown && armed)
            panel.SetSkipElapsed(panel.GetSkipElapsed() + ms);
    }
    bool IsSkipReady() const
    {
        return skipShown && armed && panel.GetMinigame() != nullptr && panel.GetSkipElapsed() >= skipDuration;
    }
    // False when the button is not ready (nothing happens then).
    bool PressSkip()
    {
        if (!IsSkipReady())
            return false;
        panel.GetMinigame()->Complete();
        PopMode();
        skipShown = false;
        return true;
    }

    CMinigamePanel panel;
    std::vector<std::int32_t> modes;
    int pops = 0;
    int popsOnEmpty = 0;
    std::int32_t difficulty = 0;
    bool zoomSettled = true;
    bool hintEnabled = true;
    bool hintReady = true;
    int hintUses = 0;
    std::int32_t title = -2;
    std::int32_t tip = -2;
    bool panelShown = false;
    bool skipShown = false;
    bool armed = false;
    std::int32_t skipDuration = 0;
    std::vector<std::int32_t> said;
    std::vector<std::string> sounds;
};
} // namespace hx::game::test

#pragma once

// The HUD a minigame talks to, as a test sees it: the interface-mode stack, the panel's title,
// tip, shown and skip flags, the hint button and the profile's difficulty; for the hidden-object
// scenes also input blocking, the hint button's presses and place, the inventory's takes, the
// scenes opened, the cursor switch, the hint search and the object held on the pointer. Its skip
// press does what the minigame panel's ready skip button does: completes the panel's minigame and
// gives its mode back.

#include "engine/misc/CodeName.h"
#include "game/Minigame.h"
#include "game/interface/MinigamePanel.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hx::game::test
{
// On the drawn button, left of both hint corners: the press the button passes on to the scene.
constexpr int kOnHintButtonX = 1060;
constexpr int kOnHintButtonY = 690;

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
    // Answered as the game answers it (its sound and line land in sounds and said), and kept.
    void AnswerRefusal(const Refusal& refusal) override
    {
        refusals.push_back(refusal);
        CMinigameHud::AnswerRefusal(refusal);
    }

    void SetInputBlocked(bool blocked) override { inputBlocked = blocked; }
    bool PressHintButton(std::int32_t x, std::int32_t y) override
    {
        hintPresses.push_back({x, y});
        return hintTakes;
    }
    // The button as the sample's art draws it: its face and the character beside it.
    bool IsOverHintButton(std::int32_t x, std::int32_t y) const override
    {
        const auto in = [&](int left, int top, int width, int height)
        { return x >= left && x < left + width && y >= top && y < top + height; };
        return in(1042, 650, 150, 150) || in(1111, 637, 168, 163);
    }
    bool AddToInventory(qe::CSceneObject* object) override
    {
        inventory.push_back(object != nullptr ? object->GetId().c_str() : "");
        return true;
    }
    void OpenScene(const NameKey& id) override { opened.push_back(id.c_str()); }
    void SetCursorSwitch(bool on) override { cursorSwitch = on; }
    void SetHintSearch(bool on) override { hintSearch = on; }
    bool ReleaseHeldObject() override
    {
        const bool held = holding;
        holding = false;
        releases += held ? 1 : 0;
        return held;
    }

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
    std::vector<Refusal> refusals;

    struct Press
    {
        std::int32_t x, y;
    };
    bool inputBlocked = false;
    bool hintTakes = true;
    std::vector<Press> hintPresses;
    std::vector<std::string> inventory;
    std::vector<std::string> opened;
    bool cursorSwitch = true;
    bool hintSearch = true;
    // The HUD holds an object on the pointer until a release drops it.
    bool holding = false;
    int releases = 0;
};
} // namespace hx::game::test

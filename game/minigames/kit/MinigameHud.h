#pragma once

#include "engine/misc/CodeName.h"
#include "game/interface/HintTargets.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
class CMinigame;
class CMinigamePanel;

// What a minigame or a hidden-object scene asks of the game window and its HUD while it runs: the
// interface-mode stack, the minigame panel (title, tip, skip button), the hint button, the
// difficulty of the profile, whether the scene views' zoom has settled, the say box and the
// sounds, and for the hidden-object scenes the HUD's input, inventory, cursor and scene stack. It
// is also the host the minigames' hint targets reach the hint button through. The game window
// installs the one that serves the running game; until one is installed, a quiet one answers
// (difficulty 0, zoom settled, every call dropped or logged), so a minigame made without a game
// window never crashes. Main thread only.
class CMinigameHud : public CHintTargets::IHost
{
public:
    static constexpr std::int32_t kModeMinigame = 3;
    static constexpr std::int32_t kModeMinigameWithInventory = 7;
    static constexpr std::int32_t kNoText = -1;
    static constexpr std::int32_t kSkipDurationMs = 60000;

    virtual ~CMinigameHud() = default;

    // The one in service; never null.
    static CMinigameHud& Get();
    // null puts the quiet one back. The caller keeps hud alive while it is installed.
    static void Install(CMinigameHud* hud);

    // --- interface-mode stack
    virtual void PushMode(std::int32_t mode) = 0;
    virtual void PopMode() = 0;
    // The mode on top of the stack; without a game window, the minigame mode.
    std::int32_t GetMode() const override { return kModeMinigame; }

    // --- the game
    std::int32_t GetDifficulty() const override = 0;
    virtual bool IsZoomSettled() const = 0;
    virtual void SetHintButtonEnabled(bool enabled) = 0;
    // The hint button: ready for a hint, and taking a hint shown by the minigame (it uses it and
    // recharges). Without a game window there is no button: never ready.
    bool IsHintReady() const override { return false; }
    void StartHintUse() override {}
    // The top scene view's screen point; without a game window the scene point itself.
    FloatPoint SceneToScreen(FloatPoint scene) const override { return scene; }

    // --- the minigame panel
    // The panel that tracks which minigame its skip button completes.
    virtual CMinigamePanel& GetPanel() = 0;
    virtual void SetPanelTitle(names::StringId stringId) = 0;
    virtual void SetPanelTip(names::StringId stringId) = 0;
    virtual void SetPanelShown(bool shown) = 0;
    virtual void SetSkipShown(bool shown) = 0;
    // Starts the skip for the panel's current minigame: the armed flag as given, the duration in
    // ms, not ready, the panel marked shown and its tip cleared.
    virtual void PrepareSkip(bool armed, std::int32_t durationMs) = 0;

    // --- remarks and sounds of the rules
    // The string-table text in the say box; dropped where no game window is.
    virtual void SayText(names::StringId) {}
    // A declared sound with its declared pan, volume, priority and repeat; an undeclared one is
    // silent.
    virtual void PlaySound(names::Sound name);

    // --- the hidden-object scenes
    // Blocks the HUD's own input while a scene's miss penalty runs.
    virtual void SetInputBlocked(bool) {}
    // The hint button's own press handling; true when it took the press.
    virtual bool PressHintButton(std::int32_t, std::int32_t) { return false; }
    // Whether the screen point lies on the hint button as the HUD draws it; false without a HUD.
    virtual bool IsOverHintButton(std::int32_t, std::int32_t) const { return false; }
    // Into the first free inventory cell, flying from the object's place; false when refused.
    // Without a game window it is logged and refused.
    virtual bool AddToInventory(qe::CSceneObject* object);
    // Without a game window it is logged and nothing opens.
    virtual void OpenScene(const NameKey& sceneId);
    // The game cursor's switching between its shapes over the scene's objects.
    virtual void SetCursorSwitch(bool) {}
    // The hint button's own search of the scene, off while the scene has a tool on the pointer.
    virtual void SetHintSearch(bool) {}
    // Drops the object the HUD holds on the pointer; false when it held none.
    virtual bool ReleaseHeldObject() { return false; }
    // A puzzle that keeps every move asks for the save file to be written once the game is at rest
    // again, so that a kill loses no move; nothing where no game is saved.
    virtual void SaveSoon() {}
};
} // namespace hx::game

#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/gui/BaseWindow.h"
#include "engine/misc/FixedString.h"
#include "game/BackgroundSounds.h"
#include "game/CutscenePlayer.h"
#include "game/GameCursor.h"
#include "game/GameSaveFile.h"
#include "game/LevelFlow.h"
#include "game/MinigameManager.h"
#include "game/SceneViewStack.h"
#include "game/interface/Interface.h"
#include "game/interface/MessagePopup.h"
#include "qe/SavableState.h"

#include <cstdint>
#include <memory>

namespace qe
{
class CLevel;
class CScene;
struct LevelRecord;
} // namespace qe

namespace hx::game
{
class CGameWindowHud;
class ProfileSlot;
// The root window while a game runs. It owns the running level and every in-game part (scene
// views, minigames, cursor, HUD, save image, message popup, cut-scenes, background sounds), decides
// each frame what runs, draws the parts in a fixed order and routes input to them. The level flow
// (new game, continue, next level, end of game, level packs) and the player's save file (captures
// at rest, written on a countdown and at the moments the game leaves or changes level, read back
// when the player continues) are parts of their own that it owns and forwards to. Exactly one
// exists while a game runs, reached through Instance(). Main thread only.
class CGameWindow : public gui::CBaseWindow,
                    public qe::CSavableState,
                    public CSceneViewStack::IOwner,
                    public CInterface::IHost
{
public:
    static constexpr std::int32_t kAutosaveIntervalMs = 15000;

    CGameWindow();
    // Writes the last capture (never after the game was finished), then lets the level go only
    // after everything that points into it.
    ~CGameWindow() override;

    // The one game window, or null while none exists.
    static CGameWindow* Instance();

    // --- frame (the widget tree calls these)
    void Update() override;
    void OnShow() override;
    void OnEvent(const char* name, gui::CWidget* sender) override;
    bool OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass) override;
    bool OnMouseMove(gui::WidgetPoint point, int modifiers, bool pass) override;
    bool OnMouseDown(gui::WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(gui::WidgetPoint point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(gui::WidgetPoint point, int modifiers, bool pass) override;

    // --- accessors and services
    CInterface& GetInterface() { return m_Interface; }
    CSceneViewStack& GetSceneStack() { return m_SceneStack; }
    CMinigameManager& GetMinigameManager() { return m_MinigameManager; }
    CBackgroundSounds& GetBackgroundSounds() { return m_BackgroundSounds; }
    CCutscenePlayer& GetCutscenePlayer() { return m_CutscenePlayer; }
    qe::CLevel* GetLevel() const { return m_Level.get(); }
    // The current profile's difficulty, 0 without one.
    std::uint16_t GetDifficulty() const override;
    bool IsZoomSettled() const override { return m_SceneStack.IsZoomSettled(); }
    qe::CScene* FindScene(const NameKey& id) const;
    void SetCursorSwitch(bool on) { m_GameCursor.SetSwitching(on); }
    const CGameCursor& GetGameCursor() const { return m_GameCursor; }
    void SetLevelComplete() { m_LevelCompleted = true; }
    bool IsLevelCompleted() const { return m_LevelCompleted; }
    bool PlayCutscene(const char* name) { return m_CutscenePlayer.Play(name); }
    bool IsCutscenePlaying() const { return m_CutscenePlayer.IsPlaying(); }
    // Silences the current scene's background sounds, enables the entry with the id again, then
    // stops at once every sound of the sound type with that id.
    void StopBackgroundSound(const NameKey& id);
    // Captures and writes the save, then shows the game menu over the paused game.
    void OpenGameMenu();
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    bool IsPopupOpen() const { return m_PopupOpen; }
    bool IsGameFinished() const { return m_GameFinished; }
    bool IsOverlayOn() const { return m_OverlayOn; }
    CMessagePopup& GetMessagePopup() { return m_MessagePopup; }
    std::int32_t GetAutosaveCountdown() const { return m_AutosaveCountdown; }

    // --- level flow
    // With a current profile: continues its save, else starts anew (the messages "Cannot load the
    // game." and "Cannot start the game." as the player is to see them).
    void ContinueOrNewGame() { m_LevelFlow.ContinueOrNewGame(); }
    // The first level; false when the quest has none or it cannot start.
    bool NewGame() { return m_LevelFlow.NewGame(); }
    // False, with the running level kept, when the record's level cannot be built; false too when
    // the new level has no start scene.
    bool StartLevel(const qe::LevelRecord& record) { return m_LevelFlow.StartLevel(record); }
    // False when the index is past the level list.
    bool StartLevelByIndex(std::int32_t index) { return m_LevelFlow.StartLevelByIndex(index); }
    // Unmounts every level pack, then mounts the level's set; a pack that cannot be mounted is
    // missing. Nothing is unmapped while a sound could still read it.
    void MountLevelPacks(NameKey levelId) { m_LevelFlow.MountLevelPacks(levelId); }
    // Saves (unless the game is over) and hands the root to a new main menu.
    void ExitToMainMenu() { m_LevelFlow.ExitToMainMenu(); }

    // --- save file
    // The capture; false, with the image and the flag as they were, when there is no level, a
    // script runs, the level is over, a part reports no state, or the capture does not fit.
    bool SaveState() override { return m_SaveFile.Capture(false); }
    // A fresh capture when the game is at rest, then the write: the autosave's and the quit's, so
    // that a room entered or an item found since the last script action is not lost.
    void WriteFreshSave();
    // The autosave brought forward to the next frame at rest: a flushed write costs about a
    // millisecond and a half, less than a frame.
    void SaveSoon() { m_AutosaveCountdown = 0; }
    // The last capture to the current profile's ".save", through a temporary file renamed over
    // the old one; nothing before a first capture, without a profile, or once the game is over.
    // A failed write keeps the old file and is logged.
    void WriteSaveFile() { m_SaveFile.Write(); }
    std::uint32_t GetSaveSize() const { return m_SaveFile.GetSize(); }
    // Restores the current profile's save in place of any running level. A missing file fails
    // quietly; any other refusal renames the file to "<uid>.save.bad", leaves the window without a
    // level and opens the message popup.
    bool LoadGame() { return m_SaveFile.Load(); }
    const qe::CStateWriter& GetSaveImage() const { return m_SaveFile.GetImage(); }
    bool HasCapture() const { return m_SaveFile.HasCapture(); }

    // --- hooks
    void OnTopSceneChanged() override;
    // Hover and cursor again at the unmoved pointer, after the objects may have changed.
    void RefreshHover();

    // --- what the HUD asks of the game
    qe::CSceneView* GetTopView() const override;
    const qe::CScene* GetMainScene() const override;
    std::uint32_t GetMinisceneCount() const override;
    bool IsTopSceneInMinigame() const override;
    bool IsScriptRunning() const override;
    void OpenGameMenuFromHud() override;
    std::int32_t GetProfileDifficulty() const override { return GetDifficulty(); }
    bool CloseMinigameScene(qe::CScene* scene) override;
    qe::CScene* FindLevelScene(const NameKey& id) const override { return FindScene(id); }
    void OpenLevelScene(const NameKey& id) override { m_SceneStack.OpenSceneByName(id); }

protected:
    void Draw(CRenderer& renderer) override;

private:
    // The window's own jobs, in files of their own, reach its parts and flags directly.
    friend class CLevelFlow;
    friend class CGameSaveFile;

    static constexpr const char* kBackgroundSoundsFile = "properties/background_sounds.xml";
    static ProfileSlot* CurrentProfile();

    bool OnGameClick(gui::WidgetPoint point);
    bool IsBusy() const;
    // Once, when progress could not be kept: the game's own dialog says so.
    void ShowUnsavableNotice();
    // No script action, cut-scene or level end under way: the game may be captured as it is.
    bool IsAtRest() const;
    // The scene, and a main scene under it when it is a miniscene.
    void OpenSavedScene(qe::CScene* scene);
    bool HandleDeveloperKey(int keyCode);
    void ClosePopup();
    void DrawPopup(CRenderer& renderer);
    // The views, the held object and the background sounds let go of the running level's scenes,
    // objects and sounds (the level itself stays).
    void DetachFromLevel();
    // Everything that points into the running level lets go of it, then the level is destroyed.
    void ReleaseLevel();

    std::unique_ptr<qe::CLevel> m_Level;
    // What the minigames see of this window, installed for its life.
    std::unique_ptr<CGameWindowHud> m_MinigameHud;
    // Built before the stack and the manager, which keep references to its say box and panel.
    CInterface m_Interface;
    CSceneViewStack m_SceneStack;
    CMinigameManager m_MinigameManager;
    CGameCursor m_GameCursor;
    CGameSaveFile m_SaveFile;
    std::int32_t m_AutosaveCountdown = kAutosaveIntervalMs;
    bool m_LevelCompleted = false;
    bool m_ScriptWasBusy = false;
    // The top scene changed since the last capture: capture at the next rest.
    bool m_ScenePending = false;
    bool m_OverlayOn = false;
    bool m_Paused = false;
    bool m_PauseSoundsAfterStart = false;
    bool m_PopupOpen = false;
    CMessagePopup m_MessagePopup;
    const CImage* m_PopupBackground = nullptr;
    const graphics::CFont* m_PopupFont = nullptr;
    CCutscenePlayer m_CutscenePlayer;
    CBackgroundSounds m_BackgroundSounds;
    bool m_GameFinished = false;
    CLevelFlow m_LevelFlow;
};
} // namespace hx::game

#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FixedString.h"
#include "game/interface/ActiveObject.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/HintButton.h"
#include "game/interface/InventoryPanel.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/NavigationArrows.h"
#include "game/interface/Notepad.h"
#include "game/interface/PersonDialog.h"
#include "game/interface/SayBoxPanel.h"
#include "game/interface/SidePanel.h"
#include "game/interface/TakePopup.h"
#include "game/interface/Tutorial.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// The in-game interface (HUD) held by the game window: its twelve parts, the interface-mode stack
// that decides which of them draw, update and take input, the input block of the hidden-object
// scenes' miss-click penalty, the list of local scenes and the interface's section of the save.
// Main thread only.
class CInterface
{
public:
    // What the interface asks of the game that holds it.
    class IHost
    {
    public:
        virtual ~IHost() = default;
        // The last open miniscene's view, else the main view; null without a level.
        virtual qe::CSceneView* GetTopView() const = 0;
        // The scene of the main view (never a miniscene's), or null.
        virtual const qe::CScene* GetMainScene() const = 0;
        virtual std::uint32_t GetMinisceneCount() const = 0;
        // Whether one of the active minigames plays on the top view's scene.
        virtual bool IsTopSceneInMinigame() const = 0;
        // The profile's difficulty: 0 the easiest (a skip in minigames), 1 and 2 harder.
        virtual std::uint16_t GetDifficulty() const { return 2; }
        // Whether the scene views' zoom has come to rest.
        virtual bool IsZoomSettled() const { return true; }
        // Whether the level's quest script has running blocks.
        virtual bool IsScriptRunning() const { return false; }
        // The game pauses and its menu opens.
        virtual void OpenGameMenuFromHud() {}
        // The current profile's difficulty.
        virtual std::int32_t GetProfileDifficulty() const { return 0; }
        // Closes the miniscene that shows the scene; false when none does (a main scene).
        virtual bool CloseMinigameScene(qe::CScene*) { return false; }
        // The running level's scene of that id, or null.
        virtual qe::CScene* FindLevelScene(const NameKey&) const { return nullptr; }
        // The level's scene of that id opens (a message for an id the level lacks).
        virtual void OpenLevelScene(const NameKey&) {}
    };

    static constexpr std::int32_t kMaxModes = 5;
    enum Mode : std::int32_t
    {
        kModePlay = 1,
        kModePlayNoArrows = 2,
        kModeMinigame = 3,
        kModeNotepad = 4,
        kModePersonDialog = 5,
        kModeTakePopup = 6,
        kModeMinigameInventory = 7,
        kModeHidden = 8,
    };
    // The interface's figure in the save header: the sum of its parts' figures. The section it
    // writes is 1824 bytes and more (see GetSectionLength) and borrows the difference from the
    // minigames' reserve behind it; a capture that would not fit is refused by the bounded image.
    static constexpr std::uint32_t kStateSize = 2909;
    static constexpr std::int32_t kMaxLocalScenes = 50;

    CInterface();

    // Once per game window, after construction: sets the parts up and reads the local scenes.
    void Init(IHost& host);
    void OnShow();
    // Level start: the inventory lets the level's items go, the hint button is ready again and the
    // minigame modes leave the stack (the other modes keep their order; play when none is left).
    void ResetLevel();
    // 1 the real world, 2 the dream world: the inventory, the side panel and the hint button.
    void SetSkin(std::int32_t world);
    void SetArrowsScene(qe::CSceneView* view) { m_Arrows.SetScene(view); }
    void LoadArrows(qe::CLevel& level) { m_Arrows.Load(level); }
    void DropHint() { m_HintButton.CancelHint(); }
    void ToggleHintRecharge() { m_HintButton.ToggleRecharge(); }
    bool IsHintRechargeOff() const { return m_HintButton.IsRechargeOff(); }
    void RefreshMapPage() { m_Notepad.GetMap().RefreshCurrent(); }
    void SelectMap(const char* name) { m_Notepad.GetMap().SelectMap(name != nullptr ? name : ""); }

    // --- parts
    CSayBoxPanel& GetSayBox() { return m_SayBox; }
    CInventoryPanel& GetInventory() { return m_Inventory; }
    CNotepad& GetNotepad() { return m_Notepad; }
    CActiveObject& GetActiveObject() { return m_ActiveObject; }
    CPersonDialog& GetPersonDialog() { return m_PersonDialog; }
    CTakePopup& GetTakePopup() { return m_TakePopup; }
    CHelpFrame& GetHelpFrame() { return m_HelpFrame; }
    CMinigamePanel& GetMinigamePanel() { return m_MinigamePanel; }
    CNavigationArrows& GetArrows() { return m_Arrows; }
    CSidePanel& GetSidePanel() { return m_SidePanel; }
    CHintButton& GetHintButton() { return m_HintButton; }
    CTutorial& GetTutorial() { return m_Tutorial; }
    qe::CSceneView* GetTopView() const { return m_Host != nullptr ? m_Host->GetTopView() : nullptr; }
    std::uint16_t GetDifficulty() const { return m_Host != nullptr ? m_Host->GetDifficulty() : 2; }
    bool IsZoomSettled() const { return m_Host == nullptr || m_Host->IsZoomSettled(); }
    bool IsScriptRunning() const { return m_Host != nullptr && m_Host->IsScriptRunning(); }
    std::int32_t GetProfileDifficulty() const
    {
        return m_Host != nullptr ? m_Host->GetProfileDifficulty() : 0;
    }
    bool CloseMinigameScene(qe::CScene* scene)
    {
        return m_Host != nullptr && m_Host->CloseMinigameScene(scene);
    }
    qe::CScene* FindScene(const NameKey& id) const
    {
        return m_Host != nullptr ? m_Host->FindLevelScene(id) : nullptr;
    }
    void OpenSceneByName(const NameKey& id)
    {
        if (m_Host != nullptr)
            m_Host->OpenLevelScene(id);
    }
    void OpenGameMenu()
    {
        if (m_Host != nullptr)
            m_Host->OpenGameMenuFromHud();
    }

    // --- mode stack
    std::int32_t GetMode() const { return m_Modes[std::size_t(m_Top)]; }
    // The mode already on top, or a push on a full stack, changes nothing.
    void PushMode(std::int32_t mode);
    // Never pops the bottom entry; a minigame mode uncovered without its minigame on the top view's
    // scene falls back to play.
    void PopMode() { PopModeWithHint(true); }
    void PopModeWithHint(bool hintEnabled);
    std::int32_t GetDepth() const { return m_Top + 1; }
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }
    bool IsInputBlocked() const { return m_InputBlocked; }

    // --- input: true when a part took it
    bool PreMouseDown(std::int32_t x, std::int32_t y) { return m_Tutorial.PreMouseDown(x, y); }
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    bool IsOverTutorial(std::int32_t x, std::int32_t y) const { return m_Tutorial.HitTest(x, y); }

    void Update();
    void Render(CRenderer& renderer);

    // --- save
    std::uint32_t GetStateSize() const { return kStateSize; }
    // The bytes SaveState writes now: 1824 + 100 x items + 8 x opened page pairs.
    std::uint32_t GetSectionLength() const;
    void SaveState(qe::CStateWriter& writer) const;
    // False when a part refuses its record for the level (the rest is not read); the parts then
    // keep the state they had before the call, so a refused save leaves no half-loaded HUD.
    bool LoadState(qe::CStateReader& reader, qe::CLevel& level);

    // --- local scenes
    // Reads "properties/local_scenes.xml"; without its "scenes" element a message box tells the
    // content author and the list stays as it was. Children past fifty are ignored with a log line.
    void LoadLocalScenes();
    bool IsLocalScene() const;
    std::int32_t GetLocalSceneCount() const { return m_LocalSceneCount; }
    const NameKey& GetLocalScene(std::int32_t index) const { return m_LocalScenes[std::size_t(index)]; }

private:
    bool ReadParts(qe::CStateReader& reader, qe::CLevel& level);
    bool OnMouseDownInMode(std::int32_t mode, std::int32_t x, std::int32_t y);
    bool OnMouseMoveInMode(std::int32_t mode, std::int32_t x, std::int32_t y);
    void RenderCommonTail(CRenderer& renderer);

    CSayBoxPanel m_SayBox;
    CInventoryPanel m_Inventory;
    CNotepad m_Notepad;
    CActiveObject m_ActiveObject;
    CPersonDialog m_PersonDialog;
    CTakePopup m_TakePopup;
    CHelpFrame m_HelpFrame;
    CMinigamePanel m_MinigamePanel;
    CNavigationArrows m_Arrows;
    CSidePanel m_SidePanel;
    CHintButton m_HintButton;
    CTutorial m_Tutorial;

    bool m_InputBlocked = false;
    std::array<std::int32_t, kMaxModes> m_Modes = {kModePlay, 0, 0, 0, 0};
    std::int32_t m_Top = 0;
    std::array<NameKey, kMaxLocalScenes> m_LocalScenes;
    std::int16_t m_LocalSceneCount = 0;
    IHost* m_Host = nullptr; // not owned: the game window
};
} // namespace hx::game

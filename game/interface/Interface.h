#pragma once

#include "engine/misc/FixedString.h"
#include "game/interface/ActiveObject.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/MinigamePanel.h"
#include "game/interface/SayBoxPanel.h"

#include <array>
#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace qe
{
class CLevel;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace hx::game
{
class CSceneViewStack;

// The in-game interface (HUD) held by the game window: its parts, the interface-mode stack that
// decides which of them draw and take input, and its section of the save file. For now it holds
// the say box, the object on the cursor, the help frame and the minigame panel; the other parts
// (inventory, notepad, person dialog, take popup, arrows, side panel, hint button, tutorial) keep
// only the records they save, with their initial values, until their own classes replace them.
// Main thread only.
class CInterface
{
public:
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
    // The interface's figure in the save header; the section it writes is longer (1824 bytes and
    // more) and borrows the difference from the minigames' reserve behind it.
    static constexpr std::uint32_t kStateSize = 2909;

    CInterface();

    void Init(CSceneViewStack& stack);
    void OnShow() {}
    // Level start: the parts that hold the level's things let them go.
    void ResetLevel();
    // The navigation arrows follow the top view, and load the level's set.
    void SetArrowsScene(qe::CSceneView*) {}
    void LoadArrows(const NameKey&) {}
    // The hint button forgets the hint it shows, and switches its recharge on or off.
    void DropHint() {}
    void ToggleHintRecharge() { m_HintRechargeOff = !m_HintRechargeOff; }
    bool IsHintRechargeOff() const { return m_HintRechargeOff; }
    // The notepad map's current page, refreshed when the top scene changed; selecting "" clears it.
    void RefreshMapPage() {}
    void SelectMap(const char*) {}

    std::int32_t GetMode() const { return m_Modes[std::size_t(m_Top)]; }
    void PushMode(std::int32_t mode);
    void PopMode();
    void SetInputBlocked(bool blocked) { m_InputBlocked = blocked; }

    // The tutorial's first look at any press.
    bool PreMouseDown(std::int32_t, std::int32_t) { return false; }
    // Left button and pointer by mode; true when a part took it.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);
    bool IsOverTutorial(std::int32_t, std::int32_t) const { return false; }

    void Update();
    void Render(CRenderer&) {}

    CSayBoxPanel& GetSayBox() { return m_SayBox; }
    CActiveObject& GetActiveObject() { return m_ActiveObject; }
    CHelpFrame& GetHelpFrame() { return m_HelpFrame; }
    CMinigamePanel& GetMinigamePanel() { return m_MinigamePanel; }

    std::uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CStateWriter& writer) const;
    // False at the first record that is not valid for the level; the rest is not read.
    bool LoadState(qe::CStateReader& reader, qe::CLevel& level);

private:
    // The records of the parts still to come: value counts as they save them.
    static constexpr std::uint32_t kInventoryHead = 3;
    static constexpr std::uint32_t kInventoryTail = 3;
    static constexpr std::uint32_t kMaxInventoryItems = 20;
    static constexpr std::uint32_t kHintButtonValues = 4;
    static constexpr std::uint32_t kNotepadValues = 383;
    static constexpr std::uint32_t kSidePanelValues = 2;
    static constexpr std::uint32_t kTutorialValues = 2;

    bool LoadInventory(qe::CStateReader& reader, qe::CLevel& level);
    static bool IsSkin(std::int32_t value) { return value == 1 || value == 2; }

    CSayBoxPanel m_SayBox;
    CActiveObject m_ActiveObject;
    CHelpFrame m_HelpFrame;
    CMinigamePanel m_MinigamePanel;
    CSceneViewStack* m_Stack = nullptr; // not owned
    std::int32_t m_InventorySkin = 1;
    std::int32_t m_HintSkin = 1;
    std::int32_t m_SideWorld = 1;
    bool m_HintRechargeOff = false;
    bool m_InputBlocked = false;
    std::array<std::int32_t, kMaxModes> m_Modes = {kModePlay, 0, 0, 0, 0};
    std::int32_t m_Top = 0;
};
} // namespace hx::game

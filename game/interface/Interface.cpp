/*
 * Runs the in-game interface by a small stack of modes whose top entry decides which parts draw,
 * update and receive the mouse. Input goes to the tutorial first and then through a chain of parts
 * chosen by mode, where the first part that answers true ends the search. Rendering picks its
 * parts by the same mode and usually finishes with a shared tail. Saving writes the parts one
 * after another with nothing between them, so loading has to read them in exactly that order, and
 * a refused load puts the earlier state back. Init must run first, since it gives the parts their
 * link to this object and reads the local scenes.
 */
#include "game/interface/Interface.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace hx::game
{
namespace
{
constexpr const char* kLocalScenesFile = "properties/local_scenes.xml";
// The records of the active object (two paths) and of the parts of a fixed length.
constexpr std::uint32_t kFixedRecords = 4 + 16 + 8 + 192 + 40 + 8;
// Room for the longest section: twenty items and every page pair opened.
constexpr std::uint32_t kLongestSection = 1824 + 100 * 20 + 8 * 62;
} // namespace

CInterface::CInterface() = default;

void CInterface::Init(IHost& host)
{
    // The host is stored before the parts are set up, so a part that asks for something through
    // this object during its own Init already reaches the game and not the defaults for a missing
    // host.
    m_Host = &host;
    m_Tutorial.Init(*this);
    m_MinigamePanel.Init(*this);
    m_PersonDialog.Init(*this);
    m_HintButton.Init(*this);
    m_Inventory.Init(*this);
    m_Arrows.Init(*this);
    m_SidePanel.Init(*this);
    m_Notepad.Init(*this);
    LoadLocalScenes();
}

void CInterface::OnShow()
{
    m_Inventory.OnShow();
}

void CInterface::ResetLevel()
{
    m_HintButton.Reset();
    m_Inventory.Empty();
    m_PersonDialog.Reset();
    // The minigames go with the level: a minigame mode left on the stack would send the new level's
    // presses to a minigame that is not there (its opening note could not be closed).
    std::int32_t kept = 0;
    // Compacts the stack in place: kept never runs ahead of k, so no entry is overwritten before
    // it is read. With modes 1, 3, 4 the 3 is dropped, 4 moves to position 1 and m_Top becomes 1.
    for (std::int32_t k = 0; k <= m_Top; ++k)
    {
        const std::int32_t mode = m_Modes[std::size_t(k)];
        if (mode != kModeMinigame && mode != kModeMinigameInventory)
            m_Modes[std::size_t(kept++)] = mode;
    }
    if (kept == 0)
        m_Modes[std::size_t(kept++)] = kModePlay;
    m_Top = kept - 1;
}

void CInterface::SetSkin(std::int32_t world)
{
    m_Inventory.SetSkin(world);
    m_SidePanel.SetWorld(world);
    m_HintButton.SetSkin(world);
}

// --- mode stack ----------------------------------------------------------------------------------

void CInterface::PushMode(std::int32_t mode)
{
    // The stack is full when m_Top is 4, its fifth entry. Refusing the mode already on top means
    // two equal pushes in a row need only one pop.
    if (GetMode() == mode || m_Top + 1 >= kMaxModes)
    {
        return;
    }
    m_Modes[std::size_t(++m_Top)] = mode;
}

void CInterface::PopModeWithHint(bool hintEnabled)
{
    const auto isMinigameMode = [](std::int32_t mode)
    { return mode == kModeMinigame || mode == kModeMinigameInventory; };
    // Has to be read before m_Top changes, because the decision about the hint button below
    // depends on the mode being left.
    const bool poppedMinigame = isMinigameMode(GetMode());
    if (m_Top > 0)
    {
        --m_Top;
    }
    // Tests the mode just uncovered, not the one popped. If its minigame is no longer on the top
    // scene, the entire stack collapses to play: 1, 2, 3, 4 popped once leaves 3 on top and then
    // becomes just 1. The hint test below then sees play and sets the button.
    if (isMinigameMode(GetMode()) && (m_Host == nullptr || !m_Host->IsTopSceneInMinigame()))
    {
        m_Top = 0;
        m_Modes[0] = kModePlay;
    }
    // A popup or dialog closed inside a running minigame leaves the button as the minigame set it:
    // only the minigame's own end switches it on again.
    if (poppedMinigame || !isMinigameMode(GetMode()))
    {
        m_HintButton.SetEnabled(hintEnabled);
    }
}

// --- input ---------------------------------------------------------------------------------------

bool CInterface::OnMouseDown(std::int32_t x, std::int32_t y)
{
    // The tutorial is asked before any mode, so a press it takes reaches no other part.
    if (m_Tutorial.OnMouseDown(x, y))
    {
        return true;
    }
    return OnMouseDownInMode(GetMode(), x, y);
}

bool CInterface::OnMouseDownInMode(std::int32_t mode, std::int32_t x, std::int32_t y)
{
    switch (mode)
    {
    case kModePlay:
    case kModePlayNoArrows:
        // The order is the priority where parts overlap: evaluation stops at the first part that
        // takes the press, and the arrows get only what the others refused.
        return m_HelpFrame.OnClick(x, y) || m_SayBox.OnMouseDown(x, y) || m_HintButton.OnMouseDown(x, y) ||
               m_SidePanel.OnMouseDown(x, y) || m_Inventory.OnMouseDown(x, y) || m_Arrows.OnMouseDown(x, y);
    case kModeMinigame:
    case kModeMinigameInventory:
        // The input block holds back just the hint button here; the panels, the notepad and the
        // arrows still take presses.
        return m_SidePanel.OnMouseDown(x, y) || m_SayBox.OnMouseDown(x, y) || m_Notepad.OnMouseDown(x, y) ||
               m_MinigamePanel.OnMouseDown(x, y) || m_Arrows.OnMouseDown(x, y) ||
               (!m_InputBlocked && m_HintButton.OnMouseDown(x, y));
    case kModeNotepad:
        if (!m_SayBox.OnMouseDown(x, y))
        {
            m_Notepad.OnMouseDown(x, y);
        }
        // True even when neither part wanted the press, so nothing behind the notepad reacts to
        // it.
        return true;
    case kModePersonDialog:
        // The dialog owns the screen: a press beside its answers is not for the scene below.
        m_PersonDialog.OnMouseDown(x, y);
        return true;
    case kModeTakePopup:
        return m_TakePopup.OnMouseDown(x, y);
    case kModeHidden:
        return m_HintButton.OnMouseDown(x, y);
    default:
        return false;
    }
}

bool CInterface::OnMouseMove(std::int32_t x, std::int32_t y)
{
    if (m_Tutorial.OnMouseMove(x, y))
    {
        return true;
    }
    return OnMouseMoveInMode(GetMode(), x, y);
}

bool CInterface::OnMouseMoveInMode(std::int32_t mode, std::int32_t x, std::int32_t y)
{
    switch (mode)
    {
    case kModePlay:
    case kModePlayNoArrows:
        // Unlike presses, moves reach the arrows first. A part that takes the move keeps the later
        // ones from seeing it, so they get no call for that position.
        return m_Arrows.OnMouseMove(x, y) || m_HelpFrame.OnMouseMove(x, y) || m_SayBox.OnMouseMove(x, y) ||
               m_HintButton.OnMouseMove(x, y) || m_SidePanel.OnMouseMove(x, y) ||
               m_Inventory.OnMouseMove(x, y);
    case kModeMinigame:
        return m_SidePanel.OnMouseMove(x, y) || m_SayBox.OnMouseMove(x, y) ||
               m_MinigamePanel.OnMouseMove(x, y) || m_Arrows.OnMouseMove(x, y) ||
               (!m_InputBlocked && m_HintButton.OnMouseMove(x, y));
    case kModeNotepad:
        if (!m_SayBox.OnMouseMove(x, y))
        {
            m_Notepad.OnMouseMove(x, y);
        }
        return true;
    case kModePersonDialog:
        return m_PersonDialog.OnMouseMove(x, y);
    case kModeTakePopup:
        return m_TakePopup.OnMouseMove(x, y);
    case kModeMinigameInventory:
        return m_SidePanel.OnMouseMove(x, y) || m_Arrows.OnMouseMove(x, y) || m_SayBox.OnMouseMove(x, y) ||
               m_MinigamePanel.OnMouseMove(x, y) || m_HintButton.OnMouseMove(x, y);
    case kModeHidden:
        // The move counts as taken though no part is told of it; presses in this mode can still
        // reach the hint button.
        return true;
    default:
        return false;
    }
}

// --- frame ---------------------------------------------------------------------------------------

void CInterface::Update()
{
    // Nothing advances in this mode, not even the hint button. The mode is read again at each test
    // below, so a change made by one part's update counts for the rest of the same pass.
    if (GetMode() == kModeHidden)
    {
        return;
    }
    if (GetMode() == kModePersonDialog)
    {
        m_PersonDialog.Update();
    }
    if (m_Tutorial.IsShowingBox())
    {
        m_Tutorial.Update();
    }
    // The hint button stands still while the notepad is open.
    if (GetMode() != kModeNotepad)
    {
        m_HintButton.Update();
    }
    if (!m_ActiveObject.IsEmpty())
    {
        m_ActiveObject.Update();
    }
    m_HelpFrame.Update();
    m_MinigamePanel.Update();
    m_TakePopup.Update();
    m_Arrows.Update();
    // The inventory rests in the plain minigame mode but keeps updating in kModeMinigameInventory.
    if (GetMode() != kModeMinigame)
    {
        m_Inventory.Update();
    }
    if (GetMode() == kModeNotepad)
    {
        m_Notepad.Update();
    }
    else
    {
        m_SidePanel.Update();
    }
}

void CInterface::RenderCommonTail(CRenderer& renderer)
{
    // Later calls draw over earlier ones, which puts the tutorial's box on top of everything else.
    m_HintButton.Render(renderer);
    // Only where it takes presses: a frame drawn is a frame that can be closed.
    if (GetMode() == kModePlay || GetMode() == kModePlayNoArrows)
    {
        m_HelpFrame.Render(renderer);
    }
    m_SayBox.Render(renderer);
    m_ActiveObject.Render(renderer);
    m_Notepad.Render(renderer);
    if (m_Tutorial.IsShowingBox())
    {
        m_Tutorial.Render(renderer);
    }
}

void CInterface::Render(CRenderer& renderer)
{
    switch (GetMode())
    {
    case kModePlay:
        m_Inventory.Render(renderer);
        m_SidePanel.Render(renderer);
        m_Arrows.Render(renderer);
        break;
    case kModePlayNoArrows:
        m_Inventory.Render(renderer);
        m_SidePanel.Render(renderer);
        break;
    case kModeMinigame:
    case kModeMinigameInventory:
        m_MinigamePanel.Render(renderer);
        m_SidePanel.Render(renderer);
        m_Arrows.Render(renderer);
        break;
    case kModeNotepad:
        // The portrait's line takes every press in this mode, the notepad's cross included: it is
        // drawn over the notepad so the player sees what to press away.
        m_SayBox.RenderLines(renderer);
        m_Notepad.Render(renderer);
        m_SayBox.RenderPortraitLine(renderer);
        if (m_Tutorial.IsShowingBox())
        {
            m_Tutorial.Render(renderer);
        }
        // Leaves before the common tail, which would draw the notepad again over the portrait's
        // line.
        return;
    case kModePersonDialog:
        m_Notepad.Render(renderer);
        m_SidePanel.Render(renderer);
        m_PersonDialog.Render(renderer);
        break;
    case kModeTakePopup:
        m_Inventory.Render(renderer);
        m_SidePanel.Render(renderer);
        m_TakePopup.Render(renderer);
        break;
    case kModeHidden:
        m_SidePanel.Render(renderer);
        break;
    default:
        break;
    }
    RenderCommonTail(renderer);
}

// --- save ----------------------------------------------------------------------------------------

std::uint32_t CInterface::GetSectionLength() const
{
    // Only the inventory and the notepad vary in length; the fixed records add up to 268 bytes. A
    // change to what a fixed part writes must be matched in kFixedRecords.
    return m_Inventory.GetRecordLength() + m_Notepad.GetRecordLength() + kFixedRecords;
}

void CInterface::SaveState(qe::CStateWriter& writer) const
{
    // The order is the save format: ReadParts must take the records in the same sequence, so a
    // part added or moved here has to be added or moved there too.
    m_Inventory.SaveState(writer);
    writer.WriteInt(m_MinigamePanel.GetTitle());
    m_HintButton.SaveState(writer);
    m_Notepad.SaveState(writer);
    m_SidePanel.SaveState(writer);
    m_ActiveObject.SaveState(writer);
    m_HelpFrame.SaveState(writer);
    m_Tutorial.SaveState(writer);
}

bool CInterface::ReadParts(qe::CStateReader& reader, qe::CLevel& level)
{
    // Each part loads straight into its live state, so a refusal halfway leaves the earlier parts
    // already changed. LoadState is what undoes that.
    if (!m_Inventory.LoadState(reader, level))
    {
        return false;
    }
    const std::int32_t title = reader.ReadInt();
    // Checked before the title is used, so a value from a failed read never reaches the panel.
    if (reader.HasFailed())
    {
        return false;
    }
    // No string has a negative id: any such record is a panel without a title.
    m_MinigamePanel.SetTitle(title < 0 ? -1 : title);
    // Stops at the first part that refuses, leaving the later ones untouched. The last test
    // catches a read failure that no part reported itself.
    return m_HintButton.LoadState(reader) && m_Notepad.LoadState(reader) && m_SidePanel.LoadState(reader) &&
           m_ActiveObject.LoadState(reader, level) && m_HelpFrame.LoadState(reader) &&
           m_Tutorial.LoadState(reader) && !reader.HasFailed();
}

bool CInterface::LoadState(qe::CStateReader& reader, qe::CLevel& level)
{
    // What the parts hold now, to put back when a later part refuses its record.
    qe::CStateWriter kept;
    // The room comes to 1824 + 2000 + 496 = 4320 bytes.
    kept.Allocate(kLongestSection);
    SaveState(kept);
    if (ReadParts(reader, level))
    {
        return true;
    }
    CLog::Instance().Write("game", kLogWarning,
                           "The interface's saved state does not fit the level; not loaded");
    // Reads from the buffer that kept owns, so kept has to outlive this reader.
    qe::CStateReader restore(kept.GetData(), kept.GetPosition());
    // Overflow is tested first, so an incomplete copy is never read back. Even a successful
    // restore ends in false, because the save itself was not loaded.
    if (kept.HasOverflowed() || !ReadParts(restore, level))
    {
        // The items it held belong to a level that is gone: an empty inventory is the safe state.
        ResetLevel();
        m_ActiveObject.Release();
    }
    return false;
}

// --- local scenes --------------------------------------------------------------------------------

void CInterface::LoadLocalScenes()
{
    core::CSettingsGroup file;
    const core::CSettingsGroup* scenes = nullptr;
    if (CSettings::LoadXml(file, kLocalScenesFile))
    {
        const core::CSettingsGroup* root = file.GetFirstChildOrNull();
        // Searches the children of the file's first element and stops at the first match. The
        // pointer found leads into file, which therefore has to live until the ids are copied
        // below.
        for (const core::CSettingsGroup* child = root != nullptr ? root->GetFirstChildOrNull() : nullptr;
             child != nullptr && scenes == nullptr; child = child->GetNextSibling())
        {
            if (child->GetName().CompareText(1, "scenes") == 0 && child->GetAttribute("id") == "scenes")
            {
                scenes = child;
            }
        }
    }
    if (scenes == nullptr)
    {
        ShowMessageBox("Error", "Can't find scenes_info '%s' in local_scenes.xml", "LocalScenes");
        return;
    }
    std::int16_t count = 0;
    for (const core::CSettingsGroup* scene = scenes->GetFirstChildOrNull(); scene != nullptr;
         scene = scene->GetNextSibling())
    {
        // Tested before the write, so the fifty-first child causes the warning and never indexes
        // past the array.
        if (count == kMaxLocalScenes)
        {
            CLog::Instance().Write("game", kLogWarning, "%s lists more than %d scenes; the rest are ignored",
                                   kLocalScenesFile, kMaxLocalScenes);
            break;
        }
        m_LocalScenes[std::size_t(count)].Set(scene->GetAttribute("id"));
        m_LocalSceneCount = ++count;
    }
    m_LocalSceneCount = count;
}

bool CInterface::IsLocalScene() const
{
    // An open miniscene rules out a local scene at once, since the list is compared with the main
    // view's scene alone.
    if (m_Host == nullptr || m_Host->GetMinisceneCount() > 0)
    {
        return false;
    }
    const qe::CScene* scene = m_Host->GetMainScene();
    if (scene == nullptr)
    {
        return false;
    }
    for (std::int16_t i = 0; i < m_LocalSceneCount; ++i)
    {
        if (m_LocalScenes[std::size_t(i)].Equals(scene->GetId()))
        {
            return true;
        }
    }
    return false;
}
} // namespace hx::game

/*
 * Runs one game session's window: each frame it advances the level and its parts, decides when the
 * state may be captured and written, draws the result and sends input to the part entitled to it.
 * A single set of flags (popup open, paused, level completed, script busy, scene pending) steers
 * Update, Draw and the mouse handlers. An event goes from the base window to the HUD, then the
 * minigames, then the scenes, and the first taker ends its path. Saving has two steps: a capture
 * fills an image while the game rests, and a write puts the last image on disk. Teardown follows
 * the pointers: whatever refers to the level lets go before the level is destroyed.
 */
#include "game/GameWindow.h"

#include "engine/core/Application.h"
#include "engine/core/CursorManager.h"
#include "engine/core/GuiManager.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextRender.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/Widget.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "engine/sound/AudioManager.h"
#include "game/GameMenuWindow.h"
#include "game/GenericDialog.h"
#include "game/ProfileStore.h"
#include "game/WindowDescription.h"
#include "game/minigames/kit/GameWindowHud.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/SceneView.h"

#include <cstring>
#include <string_view>

namespace hx::game
{
namespace
{
// Set by the constructor and cleared by the destructor; it does not own the window.
CGameWindow* g_Instance = nullptr;

constexpr const char* kPopupBackgroundName = "gui_gui_velmoria_popup_fon";
constexpr const char* kPopupFontName = "forum_22st";
// The x is the middle of the box DrawPopup paints: that starts at 490 and is 400 wide, so 490 +
// 200 = 690. Moving the box means moving this too.
constexpr float kPopupButtonX = 690.0f;
constexpr float kPopupButtonY = 490.0f;
constexpr int kPopupCaptionText = 490;
constexpr int kPopupMessageText = 503;
constexpr int kUnsavableText = 142;
constexpr std::uint32_t kPopupTextFlags = graphics::kTextCenter | graphics::kTextWordWrap;
// In modes 3 and 8 the minigame panel's middle band takes a click even where nothing is drawn.
constexpr std::int32_t kSwallowBandLeft = 573;
constexpr std::int32_t kSwallowBandRight = 704;
// The sides are inclusive but the top is not: at x 573 a click at y 670 goes on to the scene,
// while one at y 671 is swallowed.
constexpr std::int32_t kSwallowBandTop = 670;

// Developer keys that jump to a fixed level index.
struct LevelJump
{
    int key;
    std::int32_t index;
};
// The table starts at F1 + 3 because HandleDeveloperKey gives F1, F1 + 1 and F1 + 2 other jobs and
// tests them first. As an example, F1 + 5 starts the level with index 9.
const LevelJump kLevelJumps[] = {
    {gui::key::F1 + 3, 6},  {gui::key::F1 + 4, 7},   {gui::key::F1 + 5, 9},
    {gui::key::F1 + 6, 10}, {gui::key::F1 + 7, 12},  {gui::key::F1 + 8, 13},
    {gui::key::F1 + 9, 14}, {gui::key::F1 + 10, 15}, {gui::key::Home, 1},
};

int DebugLevel()
{
    core::CApplication* application = core::CApplication::GetInstance();
    return application != nullptr ? application->GetDebugLevel() : 0;
}

// True when the event is a press and its sender carries the given id. The id is compared by length
// and content, so a longer id with the same beginning does not match. A null name or sender counts
// as no match.
bool IsPressFrom(const char* name, const gui::CWidget* sender, const char* id)
{
    if (name == nullptr || std::strcmp(name, "pressed") != 0 || sender == nullptr)
    {
        return false;
    }
    const FixedString& senderId = sender->GetId();
    return std::string_view(reinterpret_cast<const char*>(senderId.TextBytes()), senderId.Length()) == id;
}

} // namespace

// --- lifecycle ------------------------------------------------------------------------------------

CGameWindow::CGameWindow()
    : gui::CBaseWindow(""), m_SceneStack(m_Interface.GetSayBox()),
      m_MinigameManager(m_Interface.GetMinigamePanel(), *this), m_SaveFile(*this),
      m_CutscenePlayer(m_Interface.GetSayBox(), m_BackgroundSounds), m_LevelFlow(*this)
{
    // Instance() answers from here on, before the cursor, the interface and the cut-scene player
    // are initialised below.
    g_Instance = this;
    m_MinigameHud = std::make_unique<CGameWindowHud>(*this);
    // Install gets a bare pointer while the window keeps the ownership, which is why the
    // destructor has to install null again.
    CMinigameHud::Install(m_MinigameHud.get());
    m_Paused = false;
    m_PauseSoundsAfterStart = false;
    m_PopupOpen = false;
    m_GameFinished = false;
    m_PopupFont = core::CFontManager::Instance().FindFont(kPopupFontName);
    m_PopupBackground = CTextureManager::Instance().GetImage(kPopupBackgroundName);
    m_MessagePopup.SetPosition(kPopupButtonX, kPopupButtonY);
    m_MessagePopup.SetCaption(CStringTable::Instance().GetString(names::StringId(kPopupCaptionText).Get()));
    // The button stays shown for good; m_PopupOpen alone decides whether it is updated, drawn or
    // given the mouse.
    m_MessagePopup.SetShown(true);
    m_GameCursor.Init(m_MinigameManager);
    m_Interface.Init(*this);
    m_CutscenePlayer.Init();
}

CGameWindow::~CGameWindow()
{
    WriteSaveFile();
    m_CutscenePlayer.Stop();
    ReleaseLevel();
    // A window that registered itself after this one keeps both its instance pointer and its HUD.
    if (g_Instance == this)
    {
        g_Instance = nullptr;
        CMinigameHud::Install(nullptr);
    }
}

CGameWindow* CGameWindow::Instance()
{
    return g_Instance;
}

ProfileSlot* CGameWindow::CurrentProfile()
{
    CProfileStore* store = CProfileStore::Instance();
    return store != nullptr ? store->GetCurrentProfile() : nullptr;
}

void CGameWindow::DetachFromLevel()
{
    m_Interface.GetActiveObject().Release();
    m_Interface.GetArrows().Clear();
    m_BackgroundSounds.Clear();
    // Counts down so that closing a view never shifts one still to be closed: three miniscenes
    // close as 2, 1, 0. With none open the test fails before the unsigned index can be used.
    for (std::uint32_t i = m_SceneStack.GetMinisceneCount(); i-- > 0;)
    {
        m_SceneStack.CloseAt(i);
    }
    m_SceneStack.GetMainView().SetScene(nullptr);
    m_SceneStack.Bind(nullptr, this);
}

void CGameWindow::ReleaseLevel()
{
    // Minigames and the HUD reach into the level's scenes and objects: they go first.
    m_MinigameManager.Reset();
    m_Interface.ResetLevel();
    DetachFromLevel();
    // Last, since the steps above still work on views and objects that refer to the level. With no
    // level running this does nothing.
    m_Level.reset();
}

// --- accessors and services -----------------------------------------------------------------------

std::uint16_t CGameWindow::GetDifficulty() const
{
    CProfileStore* store = CProfileStore::Instance();
    return store != nullptr ? store->GetCurrentDifficulty() : 0;
}

qe::CScene* CGameWindow::FindScene(const NameKey& id) const
{
    return m_Level != nullptr ? m_Level->FindScene(id) : nullptr;
}

void CGameWindow::StopBackgroundSound(const NameKey& id)
{
    m_BackgroundSounds.Silence();
    m_BackgroundSounds.EnableSound(id);
    AudioManager::Instance().StopSoundsOfType(id, 0.0f);
}

void CGameWindow::OpenGameMenu()
{
    if (m_Level != nullptr)
    {
        // WriteSaveFile only writes the image already captured, so the level's save request has to
        // come first to have a chance of reaching the file.
        m_Level->RequestSave();
        WriteSaveFile();
    }
    ShowModal(RefPtr<gui::CBaseWindow>(new CGameMenuWindow()));
}

bool CGameWindow::IsBusy() const
{
    // Without a level the answer is false, so callers that go on to use the level must test for it
    // themselves, as IsAtRest does.
    return m_Level != nullptr && m_Level->IsScriptBusy();
}

// --- frame ----------------------------------------------------------------------------------------

void CGameWindow::Update()
{
    // An open popup holds everything else: the level, the autosave countdown and the base window
    // stand still until it is closed.
    if (m_PopupOpen)
    {
        m_MessagePopup.Update();
        return;
    }
    // The completion runs only while the flag is set. When it returns false the frame ends here,
    // with no level update and no countdown.
    if (m_LevelCompleted && !m_LevelFlow.RunLevelCompletion())
    {
        return;
    }
    // Pausing stops the level and its parts only. The countdown, the save points and the base
    // window below carry on.
    if (!m_Paused && m_Level != nullptr)
    {
        m_Level->Update();
        if (m_Interface.GetMode() != CInterface::kModeNotepad)
        {
            m_SceneStack.UpdateZoom();
        }
        // During a cut-scene the interface and the minigames hold still, while the level itself
        // keeps updating.
        if (!m_CutscenePlayer.IsPlaying())
        {
            m_Interface.Update();
            m_MinigameManager.Update();
        }
        m_CutscenePlayer.Update();
        m_BackgroundSounds.Update();
    }
    // Counts milliseconds down from 15000, so at 16 ms a frame it runs out on the 938th frame. It
    // may go below zero while a script is busy; the save then happens in the first frame that is
    // not.
    m_AutosaveCountdown -= CTimeSystem::Instance().GetFrameDelta();
    // Read after the level's update, so a script that started or ended in this frame is already
    // counted.
    const bool busy = IsBusy();
    if (busy)
    {
        if (!m_CutscenePlayer.IsPlaying())
        {
            m_GameCursor.ShowBusy(m_Interface);
        }
    }
    else
    {
        // A room entered without any script action since is a safe point of its own.
        if (m_ScenePending && IsAtRest() && SaveState())
        {
            // Cleared only by a capture that succeeded; a refused one is tried again next frame.
            m_ScenePending = false;
        }
        if (m_AutosaveCountdown <= 0)
        {
            WriteFreshSave();
            // Restarted whatever the write achieved, so a failing one is not repeated every frame.
            m_AutosaveCountdown = kAutosaveIntervalMs;
        }
        // The script ended since the last frame and may have changed what lies under a pointer
        // that has not moved.
        if (m_ScriptWasBusy)
        {
            RefreshHover();
        }
    }
    m_ScriptWasBusy = busy;
    ShowUnsavableNotice();
    gui::CBaseWindow::Update();
}

void CGameWindow::ShowUnsavableNotice()
{
    CProfileStore* store = CProfileStore::Instance();
    // The notice is taken last on purpose: while a modal window is open it is not asked for, so it
    // stays pending for a later frame.
    if (store == nullptr || GetModalWindow() || !store->TakeUnsavableNotice())
    {
        return;
    }
    RefPtr<CGenericDialog> notice = CGenericDialog::Create(CGenericDialog::kOk);
    notice->SetMessage(names::StringId(kUnsavableText).Get());
    ShowModal(RefPtr<gui::CBaseWindow>(notice.Get()));
}

void CGameWindow::Draw(CRenderer& renderer)
{
    if (m_PopupOpen)
    {
        DrawPopup(renderer);
        return;
    }
    if (m_CutscenePlayer.IsPlaying())
    {
        // A paused cut-scene is not drawn, but the base window still is.
        if (!m_Paused)
        {
            m_CutscenePlayer.Draw(renderer);
        }
        gui::CBaseWindow::Draw(renderer);
        return;
    }
    // Drawn back to front: scenes, minigames, interface, then the base window over them all.
    m_SceneStack.Draw(renderer);
    m_MinigameManager.Draw(renderer);
    m_Interface.Render(renderer);
    gui::CBaseWindow::Draw(renderer);
}

void CGameWindow::DrawPopup(CRenderer& renderer)
{
    const Color16 white{255, 255, 255, 255};
    const Color16 orange{255, 125, 0, 255};
    if (m_PopupBackground != nullptr)
    {
        renderer.DrawImageFrame(m_PopupBackground, FloatRect{490, 325, 400, 200}, 0, &white);
    }
    if (m_PopupFont != nullptr)
    {
        // The box is shown only while a game runs, so there is a profile; without one it has no name.
        if (const ProfileSlot* profile = CurrentProfile())
        {
            renderer.DrawText(m_PopupFont, profile->GetName().c_str(), IntRect{490, 340, 400, 200},
                              kPopupTextFlags, 0, &orange, nullptr, nullptr, nullptr, -1, -1);
        }
        if (const WChar* text = CStringTable::Instance().GetString(names::StringId(kPopupMessageText).Get()))
        {
            renderer.DrawText(m_PopupFont, text, IntRect{490, 380, 400, 200}, kPopupTextFlags, 0, &white,
                              nullptr, nullptr, nullptr, -1, -1);
        }
    }
    m_MessagePopup.Render(renderer);
}

void CGameWindow::OnShow()
{
    m_SceneStack.OnShow();
    m_Interface.OnShow();
}

// --- input ----------------------------------------------------------------------------------------

void CGameWindow::ClosePopup()
{
    m_PopupOpen = false;
    // The sounds a level start paused behind the popup play again once the player has read it.
    if (m_PauseSoundsAfterStart)
    {
        m_PauseSoundsAfterStart = false;
        AudioManager::Instance().PauseAll(false);
    }
}

bool CGameWindow::OnMouseDown(gui::WidgetPoint point, int button, int modifiers, bool pass)
{
    if (gui::CBaseWindow::OnMouseDown(point, button, modifiers, pass))
    {
        return true;
    }
    if (m_PopupOpen)
    {
        // Only a press on the popup's button closes it. Any other click is dropped here, so it
        // cannot reach the game behind.
        if (m_MessagePopup.OnMouseDown(point.x, point.y))
        {
            ClosePopup();
        }
        return false;
    }
    if (pass)
    {
        return false;
    }
    if (m_Interface.PreMouseDown(point.x, point.y))
    {
        return true;
    }
    // Every button other than the first ends here: it can reach a minigame but never the scenes.
    if (button != 0)
    {
        return m_MinigameManager.OnRButtonDown(point.x, point.y);
    }
    if (m_CutscenePlayer.OnMouseDown(point.x, point.y))
    {
        return true;
    }
    return OnGameClick(point);
}

bool CGameWindow::OnGameClick(gui::WidgetPoint point)
{
    // Takes whatever the cut-scene player left, so no click falls through to the scene behind it.
    if (m_CutscenePlayer.IsPlaying())
    {
        return true;
    }
    if (m_LevelCompleted)
    {
        return false;
    }
    // Asked before the busy test, so the interface still takes clicks while a script runs.
    if (m_Interface.OnMouseDown(point.x, point.y))
    {
        PlayClickSound();
        return true;
    }
    CActiveObject& held = m_Interface.GetActiveObject();
    if (IsBusy())
    {
        // A click during a script puts the held object back and is reported as not handled.
        held.Release();
        return false;
    }
    if (m_MinigameManager.OnClick(point.x, point.y))
    {
        return true;
    }
    const std::int32_t mode = m_Interface.GetMode();
    if ((mode == CInterface::kModeMinigame || mode == CInterface::kModeHidden) &&
        point.x >= kSwallowBandLeft && point.x <= kSwallowBandRight && point.y > kSwallowBandTop)
    {
        return true;
    }
    // A copy, because the click may release the held object while the scene is still using its
    // name.
    const NameKey heldName = held.GetName();
    if (m_Level != nullptr && m_SceneStack.OnClick(point.x, point.y, heldName.c_str()))
    {
        PlayClickSound();
        // If the click started a script, the refresh is left to Update, which does it when the
        // script ends.
        if (!IsBusy())
        {
            RefreshHover();
        }
        return true;
    }
    // A click that nothing took lets go of the held object.
    held.Release();
    return false;
}

bool CGameWindow::OnDoubleClick(gui::WidgetPoint point, int modifiers, bool pass)
{
    if (gui::CBaseWindow::OnDoubleClick(point, modifiers, pass))
    {
        return true;
    }
    if (pass)
    {
        return false;
    }
    // The second press of a double click counts as an ordinary game click, so quick clicking loses
    // none.
    return OnGameClick(point);
}

bool CGameWindow::OnMouseMove(gui::WidgetPoint point, int modifiers, bool pass)
{
    // Tested before the base window, unlike in OnMouseDown, so no widget reacts to the pointer
    // while the popup is open.
    if (m_PopupOpen)
    {
        m_MessagePopup.OnMouseMove(point.x, point.y);
        return false;
    }
    if (gui::CBaseWindow::OnMouseMove(point, modifiers, pass))
    {
        return true;
    }
    if (pass || m_LevelCompleted)
    {
        return false;
    }
    // The second test swallows the moves the player itself did not take, for as long as it runs.
    if (m_CutscenePlayer.OnMouseMove(point.x, point.y) || m_CutscenePlayer.IsPlaying())
    {
        return true;
    }
    if (m_Interface.OnMouseMove(point.x, point.y))
    {
        return true;
    }
    if (IsBusy())
    {
        return false;
    }
    if (m_MinigameManager.OnMouseMove(point.x, point.y))
    {
        return true;
    }
    if (m_Level == nullptr)
    {
        return false;
    }
    const NameKey heldName = m_Interface.GetActiveObject().GetName();
    const bool hovered = m_SceneStack.OnMouseMove(point.x, point.y, heldName.c_str());
    m_GameCursor.OnMouseMove(m_SceneStack.GetTopView());
    return hovered;
}

bool CGameWindow::OnMouseUp(gui::WidgetPoint point, int button, int modifiers, bool pass)
{
    if (gui::CBaseWindow::OnMouseUp(point, button, modifiers, pass))
    {
        return true;
    }
    if (pass || button != 0)
    {
        return false;
    }
    if (m_CutscenePlayer.IsPlaying())
    {
        return true;
    }
    if (m_LevelCompleted)
    {
        return false;
    }
    if (m_Interface.IsOverTutorial(point.x, point.y))
    {
        return true;
    }
    if (IsBusy())
    {
        return false;
    }
    return m_MinigameManager.OnLButtonUp(point.x, point.y);
}

bool CGameWindow::OnKeyDown(int keyCode, int modifiers, std::uint32_t keyData, bool pass)
{
    if (gui::CBaseWindow::OnKeyDown(keyCode, modifiers, keyData, pass))
    {
        return true;
    }
    // Level 0, which is also the answer without an application, turns all the developer keys off.
    if (DebugLevel() == 0)
    {
        return false;
    }
    return HandleDeveloperKey(keyCode);
}

// Only the overlay and cut-scene keys report the key as handled; the others do their work and
// still return false.
bool CGameWindow::HandleDeveloperKey(int keyCode)
{
    if (keyCode == gui::key::F1)
    {
        // The choice is kept even when no level is there to receive it.
        m_OverlayOn = !m_OverlayOn;
        if (m_Level != nullptr)
        {
            m_Level->SetOverlayEnabled(m_OverlayOn);
        }
        return true;
    }
    if (keyCode == gui::key::Space)
    {
        m_CutscenePlayer.Stop();
        return true;
    }
    if (keyCode == gui::key::F1 + 1)
    {
        m_Interface.ToggleHintRecharge();
        return false;
    }
    if (keyCode == gui::key::F1 + 2)
    {
        // Only raises the flag; the completion itself runs from the next Update that gets past the
        // popup test.
        m_LevelCompleted = true;
        return false;
    }
    for (const LevelJump& jump : kLevelJumps)
    {
        if (keyCode == jump.key)
        {
            StartLevelByIndex(jump.index);
            return false;
        }
    }
    if ((keyCode == 'H' || keyCode == 'h') && m_Level != nullptr)
    {
        m_Interface.LoadArrows(*m_Level);
        m_Interface.SetArrowsScene(m_SceneStack.GetTopView());
    }
    return false;
}

void CGameWindow::OnEvent(const char* name, gui::CWidget* sender)
{
    if (IsPressFrom(name, sender, "menu_button"))
    {
        ExitToMainMenu();
    }
}

// --- hooks ----------------------------------------------------------------------------------------

void CGameWindow::OnTopSceneChanged()
{
    // Update captures the new scene at the next rest, even if no script runs in it.
    m_ScenePending = true;
    m_Interface.DropHint();
    qe::CSceneView* top = m_SceneStack.GetTopView();
    m_GameCursor.Refresh(top);
    m_MinigameManager.OnSceneChanged(top);
    m_Interface.SetArrowsScene(top);
    m_Interface.GetActiveObject().Release();
    // The top view may be null, for instance while the level is being let go, and the sounds then
    // get no scene.
    m_BackgroundSounds.SetScene(top != nullptr ? top->GetScene() : nullptr);
    m_Interface.RefreshMapPage();
}

qe::CSceneView* CGameWindow::GetTopView() const
{
    return const_cast<CSceneViewStack&>(m_SceneStack).GetTopView();
}

const qe::CScene* CGameWindow::GetMainScene() const
{
    return const_cast<CSceneViewStack&>(m_SceneStack).GetMainView().GetScene();
}

bool CGameWindow::CloseMinigameScene(qe::CScene* scene)
{
    // The main scene is refused, so a minigame can close only scenes opened above it.
    if (scene == nullptr || scene == GetMainScene())
        return false;
    m_SceneStack.CloseScene(scene);
    const qe::CSceneView* top = GetTopView();
    // Success is judged by what is on top afterwards: false means the scene is still the one
    // showing.
    return top == nullptr || top->GetScene() != scene;
}

std::uint32_t CGameWindow::GetMinisceneCount() const
{
    return m_SceneStack.GetMinisceneCount();
}

bool CGameWindow::IsTopSceneInMinigame() const
{
    const qe::CSceneView* top = GetTopView();
    return top != nullptr && m_MinigameManager.IsOwnedByMinigame(top->GetScene());
}

bool CGameWindow::IsScriptRunning() const
{
    return m_SceneStack.IsScriptRunning();
}

void CGameWindow::OpenGameMenuFromHud()
{
    SetPaused(true);
    OpenGameMenu();
}

void CGameWindow::RefreshHover()
{
    if (m_Level == nullptr)
    {
        return;
    }
    const NameKey heldName = m_Interface.GetActiveObject().GetName();
    // Replays a move at the current pointer position for the scenes and the cursor only; the
    // interface and the minigames are not asked.
    const gui::WidgetPoint pointer = CCursorManager::Instance().GetPosition();
    m_SceneStack.OnMouseMove(pointer.x, pointer.y, heldName.c_str());
    m_GameCursor.OnMouseMove(m_SceneStack.GetTopView());
}

// --- save points -----------------------------------------------------------------------------------

bool CGameWindow::IsAtRest() const
{
    // A pause is not tested, so a paused game can still be captured.
    return m_Level != nullptr && !m_Level->IsScriptBusy() && !m_LevelCompleted && !m_GameFinished &&
           !m_CutscenePlayer.IsPlaying();
}

void CGameWindow::WriteFreshSave()
{
    if (IsAtRest())
    {
        // The result can be ignored: a refused capture leaves the earlier image as it was, and
        // that is what gets written below.
        SaveState();
    }
    WriteSaveFile();
}

void CGameWindow::OpenSavedScene(qe::CScene* scene)
{
    // A miniscene opens over a main scene: without one the main view is empty, and a capture has
    // no scene to name.
    constexpr std::uint32_t mini = CSceneViewStack::kMinisceneFlag;
    // From here the level must exist, since the search for a main scene reads it.
    if (scene != nullptr && scene->HasFlag(mini))
    {
        // Starts with the level's start scene and scans by index only if that is missing or itself
        // a miniscene. If scene 0 is a miniscene and scene 1 is not, the loop stops with scene 1.
        qe::CScene* under = m_Level->GetStartScene();
        for (std::int32_t i = 0; (under == nullptr || under->HasFlag(mini)) && i < m_Level->GetSceneCount();
             ++i)
        {
            under = m_Level->GetScene(i);
        }
        // Tested again because the scan can also run out of scenes while still holding a miniscene
        // or null.
        if (under != nullptr && !under->HasFlag(mini))
        {
            m_SceneStack.OpenScene(under);
        }
    }
    m_SceneStack.OpenScene(scene);
}

} // namespace hx::game

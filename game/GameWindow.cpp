#include "game/GameWindow.h"

#include "engine/core/Application.h"
#include "engine/core/CursorManager.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/GuiManager.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/StringTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/gui/Widget.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/Color16.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlWriter.h"
#include "engine/sound/AudioManager.h"
#include "game/GameMenuWindow.h"
#include "game/GenericDialog.h"
#include "game/MainMenuHandOff.h"
#include "game/ProfileStore.h"
#include "game/SceneData.h"
#include "game/minigames/kit/GameWindowHud.h"
#include "qe/Level.h"
#include "qe/ObjectLooks.h"
#include "qe/QuestData.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/SceneView.h"
#include "qe/StateReader.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <string>
#include <system_error>

namespace hx::game
{
namespace
{
CGameWindow* g_Instance = nullptr;

constexpr const char* kPopupBackgroundName = "gui_gui_velmoria_popup_fon";
constexpr const char* kPopupFontName = "forum_22st";
constexpr float kPopupButtonX = 690.0f;
constexpr float kPopupButtonY = 490.0f;
constexpr int kPopupCaptionText = 490;
constexpr int kPopupMessageText = 503;
constexpr int kUnsavableText = 142;
constexpr std::uint32_t kPopupTextFlags = 0x48;
constexpr std::size_t kSavePathCapacity = 512;
constexpr const char* kBackgroundSoundsFile = "properties/background_sounds.xml";
// In modes 3 and 8 the minigame panel's middle band takes a click even where nothing is drawn.
constexpr std::int32_t kSwallowBandLeft = 573;
constexpr std::int32_t kSwallowBandRight = 704;
constexpr std::int32_t kSwallowBandTop = 670;

// The packs each level mounts, by level id, in mounting order.
struct LevelPacks
{
    const char* levelId;
    std::initializer_list<int> packs;
};
const LevelPacks kLevelPacks[] = {
    {"Block_0", {0}},         {"Block_1", {1}},         {"Block_2", {2}},
    {"Block_3", {1, 3}},      {"Block_4", {4, 12}},     {"blok_5", {1, 3, 5, 7, 12}},
    {"dream_koridor2", {12}}, {"blok_6", {6, 12}},      {"blok_7", {7, 5, 1, 3, 12}},
    {"dream_koridor3", {12}}, {"blok_8", {8, 12}},      {"blok_9", {1, 3, 5, 7, 9, 12}},
    {"blok_10", {10, 12}},    {"blok_11", {9, 11, 12}},
};

// Developer keys that jump to a fixed level index.
struct LevelJump
{
    int key;
    std::int32_t index;
};
const LevelJump kLevelJumps[] = {
    {gui::key::F1 + 3, 6},  {gui::key::F1 + 4, 7},   {gui::key::F1 + 5, 9},
    {gui::key::F1 + 6, 10}, {gui::key::F1 + 7, 12},  {gui::key::F1 + 8, 13},
    {gui::key::F1 + 9, 14}, {gui::key::F1 + 10, 15}, {gui::key::Home, 1},
};

std::string PackPath(int number)
{
    return "packs/game" + std::to_string(number) + ".pack";
}

const NameKey& ClickSound()
{
    static const NameKey name(names::Sound("click").c_str());
    return name;
}

void PlayClick()
{
    AudioManager::Instance().PlaySound(ClickSound());
}

int DebugLevel()
{
    core::CApplication* application = core::CApplication::GetInstance();
    return application != nullptr ? application->GetDebugLevel() : 0;
}

bool IsPressFrom(const char* name, const gui::CWidget* sender, const char* id)
{
    if (name == nullptr || std::strcmp(name, "pressed") != 0 || sender == nullptr)
    {
        return false;
    }
    const FixedString& senderId = sender->GetId();
    return std::string_view(reinterpret_cast<const char*>(senderId.TextBytes()), senderId.Length()) == id;
}

ProfileSlot* CurrentProfile()
{
    CProfileStore* store = CProfileStore::Instance();
    return store != nullptr ? store->GetCurrentProfile() : nullptr;
}

std::uint32_t ReadSize(qe::CStateReader& reader)
{
    return std::uint32_t(reader.ReadInt());
}
} // namespace

// --- lifecycle ------------------------------------------------------------------------------------

CGameWindow::CGameWindow()
    : gui::CBaseWindow(""), m_SceneStack(m_Interface.GetSayBox()),
      m_MinigameManager(m_Interface.GetMinigamePanel(), *this),
      m_CutscenePlayer(m_Interface.GetSayBox(), m_BackgroundSounds)
{
    g_Instance = this;
    m_MinigameHud = std::make_unique<CGameWindowHud>(*this);
    CMinigameHud::Install(m_MinigameHud.get());
    m_Paused = false;
    m_PauseSoundsAfterStart = false;
    m_PopupOpen = false;
    m_GameFinished = false;
    m_PopupFont = core::CFontManager::Instance().FindFont(kPopupFontName);
    m_PopupBackground = CTextureManager::Instance().GetImage(kPopupBackgroundName);
    m_MessagePopup.SetPosition(kPopupButtonX, kPopupButtonY);
    m_MessagePopup.SetCaption(CStringTable::Instance().GetString(names::StringId(kPopupCaptionText).Get()));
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

void CGameWindow::DetachFromLevel()
{
    m_Interface.GetActiveObject().Release();
    m_Interface.GetArrows().Clear();
    m_BackgroundSounds.Clear();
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
        m_Level->RequestSave();
        WriteSaveFile();
    }
    ShowModal(RefPtr<gui::CBaseWindow>(new CGameMenuWindow()));
}

bool CGameWindow::IsBusy() const
{
    return m_Level != nullptr && m_Level->IsScriptBusy();
}

// --- frame ----------------------------------------------------------------------------------------

void CGameWindow::Update()
{
    if (m_PopupOpen)
    {
        m_MessagePopup.Update();
        return;
    }
    if (m_LevelCompleted && !RunLevelCompletion())
    {
        return;
    }
    if (!m_Paused && m_Level != nullptr)
    {
        m_Level->Update();
        if (m_Interface.GetMode() != CInterface::kModeNotepad)
        {
            m_SceneStack.UpdateZoom();
        }
        if (!m_CutscenePlayer.IsPlaying())
        {
            m_Interface.Update();
            m_MinigameManager.Update();
        }
        m_CutscenePlayer.Update();
        m_BackgroundSounds.Update();
    }
    m_AutosaveCountdown -= CTimeSystem::Instance().GetFrameDelta();
    const bool busy = IsBusy();
    if (busy)
    {
        // A conversation keeps the script busy while it waits for the player's answer: its own
        // pointer shows there.
        if (!m_CutscenePlayer.IsPlaying() && !m_Interface.GetPersonDialog().IsRunning())
        {
            m_GameCursor.SetBusy();
        }
    }
    else
    {
        // A room entered without any script action since is a safe point of its own.
        if (m_ScenePending && IsAtRest() && SaveState())
        {
            m_ScenePending = false;
        }
        if (m_AutosaveCountdown <= 0)
        {
            WriteFreshSave();
            m_AutosaveCountdown = kAutosaveIntervalMs;
        }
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
        if (!m_Paused)
        {
            m_CutscenePlayer.Draw(renderer);
        }
        gui::CBaseWindow::Draw(renderer);
        return;
    }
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
    if (m_CutscenePlayer.IsPlaying())
    {
        return true;
    }
    if (m_LevelCompleted)
    {
        return false;
    }
    if (m_Interface.OnMouseDown(point.x, point.y))
    {
        PlayClick();
        return true;
    }
    CActiveObject& held = m_Interface.GetActiveObject();
    if (IsBusy())
    {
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
    const NameKey heldName = held.GetName();
    if (m_Level != nullptr && m_SceneStack.OnClick(point.x, point.y, heldName.c_str()))
    {
        PlayClick();
        if (!IsBusy())
        {
            RefreshHover();
        }
        return true;
    }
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
    return OnGameClick(point);
}

bool CGameWindow::OnMouseMove(gui::WidgetPoint point, int modifiers, bool pass)
{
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
    if (DebugLevel() == 0)
    {
        return false;
    }
    return HandleDeveloperKey(keyCode);
}

bool CGameWindow::HandleDeveloperKey(int keyCode)
{
    if (keyCode == gui::key::F1)
    {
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
    m_ScenePending = true;
    m_Interface.DropHint();
    qe::CSceneView* top = m_SceneStack.GetTopView();
    m_GameCursor.Refresh(top);
    m_MinigameManager.OnSceneChanged(top);
    m_Interface.SetArrowsScene(top);
    m_Interface.GetActiveObject().Release();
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
    if (scene == nullptr || scene == GetMainScene())
        return false;
    m_SceneStack.CloseScene(scene);
    const qe::CSceneView* top = GetTopView();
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
    const gui::WidgetPoint pointer = CCursorManager::Instance().GetPosition();
    m_SceneStack.OnMouseMove(pointer.x, pointer.y, heldName.c_str());
    m_GameCursor.OnMouseMove(m_SceneStack.GetTopView());
}

// --- level flow -----------------------------------------------------------------------------------

void CGameWindow::ContinueOrNewGame()
{
    ProfileSlot* profile = CurrentProfile();
    if (profile != nullptr && profile->GetOptions().completed)
    {
        m_Paused = true;
        if (!NewGame())
        {
            ShowMessageBox("Error", "Cannot start the game.");
        }
        return;
    }
    // A profile's first game has no save to miss: only a save that is there and does not load is
    // worth telling the player about.
    WString path;
    std::error_code error;
    const bool saved = SavePath(path) && std::filesystem::exists(WideToUtf8(path), error);
    if (saved && LoadGame())
    {
        return;
    }
    if (saved)
    {
        ShowMessageBox("Error", "Cannot load the game.");
    }
    m_Paused = true;
    if (!NewGame())
    {
        ShowMessageBox("Error", "Cannot start the game.");
    }
    m_Paused = false;
}

bool CGameWindow::NewGame()
{
    m_PauseSoundsAfterStart = true;
    if (!m_PopupOpen)
    {
        if (CProfileStore* store = CProfileStore::Instance())
        {
            store->SetDifficulty(0);
        }
        AudioManager::Instance().PauseAll(false);
        m_PauseSoundsAfterStart = false;
        m_Paused = false;
        if (ProfileSlot* profile = CurrentProfile())
        {
            profile->SetCompleted(false);
        }
    }
    const qe::CQuestData& scenes = GetSceneData();
    const qe::LevelRecord* first = scenes.GetLevelCount() > 0 ? scenes.GetLevelRecord(0) : nullptr;
    return first != nullptr && StartLevel(*first);
}

bool CGameWindow::StartLevelByIndex(std::int32_t index)
{
    m_PauseSoundsAfterStart = true;
    const qe::CQuestData& scenes = GetSceneData();
    if (index < 0 || unsigned(index) >= scenes.GetLevelCount())
    {
        return false;
    }
    const qe::LevelRecord* record = scenes.GetLevelRecord(unsigned(index));
    return record != nullptr && StartLevel(*record);
}

bool CGameWindow::StartLevel(const qe::LevelRecord& record)
{
    m_MinigameManager.Reset();
    m_Interface.ResetLevel();
    std::unique_ptr<qe::CLevel> level = GetSceneData().CreateLevel(record.id.c_str(), this, this);
    if (level == nullptr)
    {
        return false;
    }
    // The old level's scenes, videos and sounds are let go before its packs are unmapped.
    DetachFromLevel();
    m_Level = std::move(level);
    MountLevelPacks(m_Level->GetName());
    m_SceneStack.Bind(m_Level.get(), this);
    m_Interface.LoadArrows(*m_Level);
    qe::CScene* start = m_Level->GetStartScene();
    if (start == nullptr)
    {
        return false;
    }
    m_SaveImage.Allocate(GetSaveSize());
    OpenSavedScene(start);
    // The script's first refresh runs now rather than in the next tick, so the first capture holds
    // the minigames it makes: a load makes them in that same refresh and refuses a save without them.
    m_Level->StartScript();
    // Taken even while the level's opening (intro, cut-scene, sleep) runs: leaving during it must
    // continue in this level. The opening's block is not done yet, so a load plays it again.
    if (Capture(true))
    {
        WriteSaveFile();
    }
    m_ScenePending = false;
    m_BackgroundSounds.Load(kBackgroundSoundsFile, m_Level->GetName(), start);
    // Only a level started behind the popup keeps its sounds paused; closing the popup resumes them.
    if (m_PauseSoundsAfterStart && m_PopupOpen)
    {
        AudioManager::Instance().PauseAll(true);
    }
    return true;
}

void CGameWindow::MountLevelPacks(NameKey levelId)
{
    std::array<bool, kLevelPackCount> wanted = {};
    for (const LevelPacks& row : kLevelPacks)
    {
        if (levelId.View() == row.levelId)
        {
            for (int pack : row.packs)
            {
                wanted[std::size_t(pack)] = true;
            }
        }
    }
    CPackFileSystem& files = CPackFileSystem::Instance();
    bool soundsStopped = false;
    for (int i = 0; i < kLevelPackCount; ++i)
    {
        // A pack the new level keeps stays mapped, so nothing reading it has to stop.
        const std::string path = PackPath(i);
        if (!files.IsPackMounted(path) || wanted[std::size_t(i)])
        {
            continue;
        }
        // Sound streams decode straight from the pack's mapping on the streaming thread.
        if (!soundsStopped)
        {
            AudioManager::Instance().StopAll(0.0f);
            soundsStopped = true;
        }
        files.UnmountPack(path);
    }
    for (const LevelPacks& row : kLevelPacks)
    {
        if (levelId.View() == row.levelId)
        {
            for (int pack : row.packs)
            {
                // A damaged pack names itself in the log; a missing one is reported the same way.
                const std::string path = PackPath(pack);
                if (!files.MountPack(path) && CheckFileAccess(path, 0) != 0)
                {
                    CLog::Instance().Write("gamepack", kLogError, "%s is invalid: no such file",
                                           path.c_str());
                }
            }
        }
    }
}

bool CGameWindow::RunLevelCompletion()
{
    m_Interface.SelectMap("");
    const qe::CQuestData& scenes = GetSceneData();
    const unsigned count = scenes.GetLevelCount();
    unsigned index = 0;
    for (; index < count; ++index)
    {
        const qe::LevelRecord* record = scenes.GetLevelRecord(index);
        if (record == nullptr)
        {
            ExitToMainMenu();
            return false;
        }
        if (m_Level != nullptr && record->id.View() == m_Level->GetName().View())
        {
            break;
        }
    }
    if (index == count)
    {
        return true;
    }
    if (index + 1 == count)
    {
        EndGame();
        return false;
    }
    // The new level's first capture is taken inside the start, which a set flag would refuse.
    m_LevelCompleted = false;
    const qe::LevelRecord* next = scenes.GetLevelRecord(index + 1);
    if (next == nullptr || !StartLevel(*next))
    {
        m_LevelCompleted = true;
        ShowMessageBox("Error", "Error while initializing the next level.");
        ExitToMainMenu();
        return false;
    }
    return true;
}

void CGameWindow::EndGame()
{
    if (ProfileSlot* profile = CurrentProfile())
    {
        profile->SetCompleted(true);
        WString path;
        if (SavePath(path))
        {
            DeleteFilePath(path);
        }
    }
    m_GameFinished = true;
    ExitToMainMenu();
}

void CGameWindow::ExitToMainMenu()
{
    if (!m_GameFinished && m_Level != nullptr)
    {
        m_Level->RequestSave();
        WriteSaveFile();
    }
    RefPtr<gui::CBaseWindow> menu = CreateMainMenuWindow(m_GameFinished);
    if (core::CApplication* application = core::CApplication::GetInstance())
    {
        application->SwitchToWindow(menu.Get());
    }
}

// --- save file ------------------------------------------------------------------------------------

std::uint32_t CGameWindow::GetSaveSize() const
{
    const std::uint32_t level = m_Level != nullptr ? m_Level->GetStateSize() : 0;
    return kSaveHeaderSize + level + m_Interface.GetStateSize() + m_MinigameManager.GetStateSize() +
           m_SceneStack.GetStateSize();
}

bool CGameWindow::SavePath(WString& path) const
{
    CProfileStore* store = CProfileStore::Instance();
    const ProfileSlot* profile = store != nullptr ? store->GetCurrentProfile() : nullptr;
    std::array<WChar, kSavePathCapacity> buffer = {};
    if (profile == nullptr || !store->GetSavePath(*profile, buffer.data(), buffer.size()))
    {
        return false;
    }
    path = buffer.data();
    return true;
}

bool CGameWindow::SaveState()
{
    return Capture(false);
}

bool CGameWindow::Capture(bool evenWhileBusy)
{
    if (m_Level == nullptr || (!evenWhileBusy && m_Level->IsScriptBusy()) || m_LevelCompleted)
    {
        return false;
    }
    const std::uint32_t levelSize = m_Level->GetStateSize();
    const std::uint32_t hudSize = m_Interface.GetStateSize();
    const std::uint32_t minigameSize = m_MinigameManager.GetStateSize();
    const std::uint32_t stackSize = m_SceneStack.GetStateSize();
    const qe::CScene* mainScene = m_SceneStack.GetMainView().GetScene();
    // Without a main scene the header would have no scene to name.
    if (levelSize == 0 || hudSize == 0 || minigameSize == 0 || stackSize == 0 || mainScene == nullptr ||
        m_SaveImage.GetData() == nullptr)
    {
        return false;
    }
    const auto capture = [&](qe::CStateWriter& writer)
    {
        writer.Rewind();
        writer.WriteString(m_Level->GetName());
        writer.WriteString(mainScene->GetId());
        writer.WriteInt(std::int32_t(levelSize));
        writer.WriteInt(std::int32_t(hudSize));
        writer.WriteInt(std::int32_t(minigameSize));
        writer.WriteInt(std::int32_t(stackSize));
        m_Level->SaveState(writer);
        const bool levelExact = writer.GetPosition() == kSaveHeaderSize + levelSize;
        m_Interface.SaveState(writer);
        m_MinigameManager.SaveState(writer);
        m_SceneStack.SaveState(writer);
        // In the padding behind the sections, so the sizes they record stay what they were.
        qe::CObjectLooks::Save(*m_Level, writer);
        const bool fits = levelExact && !writer.HasOverflowed();
        writer.Rewind();
        return fits;
    };
    // A trial run first: a capture that does not fit must leave the last good one in the image.
    qe::CStateWriter trial;
    trial.Allocate(m_SaveImage.GetCapacity());
    if (!capture(trial))
    {
        CLog::Instance().Write("game", kLogError, "The game state does not fit its save image; not captured");
        return false;
    }
    capture(m_SaveImage);
    m_CaptureTaken = true;
    return true;
}

bool CGameWindow::IsAtRest() const
{
    return m_Level != nullptr && !m_Level->IsScriptBusy() && !m_LevelCompleted && !m_GameFinished &&
           !m_CutscenePlayer.IsPlaying();
}

void CGameWindow::WriteFreshSave()
{
    if (IsAtRest())
    {
        SaveState();
    }
    WriteSaveFile();
}

void CGameWindow::WriteSaveFile()
{
    // After the last level the save is gone for good; nothing may bring it back.
    if (!m_CaptureTaken || m_GameFinished || m_SaveImage.GetData() == nullptr ||
        m_SaveImage.GetData()[0] == 0)
    {
        return;
    }
    WString path;
    if (!SavePath(path))
    {
        return;
    }
    // A first play killed before any clean quit must still find its profile at the next start.
    if (CProfileStore* store = CProfileStore::Instance();
        store != nullptr && store->GetCurrentProfile() != nullptr)
    {
        store->KeepProfileOfSave(*store->GetCurrentProfile());
    }
    CXmlWriter file(false);
    file.Append(reinterpret_cast<const char*>(m_SaveImage.GetData()),
                std::ptrdiff_t(m_SaveImage.GetCapacity()));
    if (!file.SaveToFile(path))
    {
        CLog::Instance().Write("game", kLogError,
                               "The save file could not be written; the previous one is kept");
        if (CProfileStore* store = CProfileStore::Instance())
        {
            store->NoteWriteFailed();
        }
    }
}

bool CGameWindow::LoadGame()
{
    WString path;
    if (!SavePath(path))
    {
        return false;
    }
    std::size_t size = 0;
    const unsigned char* data = MapWholeFileW(path, size);
    if (data == nullptr)
    {
        // An empty file, or a folder in its place, maps to nothing but is no missing save: left
        // there it would fail every Play and never be replaced.
        std::error_code error;
        const std::filesystem::path file(WideToUtf8(path));
        const std::filesystem::file_status status = std::filesystem::status(file, error);
        if (std::filesystem::is_directory(status) ||
            (std::filesystem::is_regular_file(status) && std::filesystem::file_size(file, error) == 0))
        {
            ReleaseLevel();
            SetAsideBadSave(path);
            m_PopupOpen = true;
        }
        return false;
    }
    // A save replaces whatever runs; the minigames and the HUD must not meet two levels at once.
    ReleaseLevel();
    const bool loaded = ReadSave(data, size);
    if (!loaded)
    {
        UnmapWholeFile(data);
        SetAsideBadSave(path);
        m_PopupOpen = true;
    }
    return loaded;
}

bool CGameWindow::ReadSave(const unsigned char* data, std::size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max())
    {
        return false;
    }
    qe::CStateReader header(data, std::uint32_t(size));
    const NameKey levelId(header.ReadString()->View());
    const NameKey sceneId(header.ReadString()->View());
    const std::uint32_t levelSize = ReadSize(header);
    const std::uint32_t hudSize = ReadSize(header);
    const std::uint32_t minigameSize = ReadSize(header);
    const std::uint32_t stackSize = ReadSize(header);
    const std::uint64_t expected =
        std::uint64_t(kSaveHeaderSize) + levelSize + hudSize + minigameSize + stackSize;
    if (header.HasFailed() || expected != size || hudSize != m_Interface.GetStateSize() ||
        minigameSize != CMinigameManager::kStateSize || stackSize != m_SceneStack.GetStateSize())
    {
        CLog::Instance().Write("game", kLogWarning, "The save's header does not match this game");
        return false;
    }
    std::unique_ptr<qe::CLevel> level = GetSceneData().CreateLevel(levelId.c_str(), this, this);
    if (level == nullptr)
    {
        CLog::Instance().Write("game", kLogWarning, "The save names level '%s', which the quest lacks",
                               levelId.c_str());
        return false;
    }
    qe::CScene* scene = level->FindScene(sceneId);
    if (levelSize != level->GetStateSize() || scene == nullptr ||
        !level->LoadState(data + kSaveHeaderSize, std::uint32_t(size) - kSaveHeaderSize))
    {
        CLog::Instance().Write("game", kLogWarning, "The save's level state does not fit level '%s'",
                               levelId.c_str());
        return false;
    }
    // Before the scripts make the unsolved puzzles again, which lay themselves out afresh; a save
    // without the record leaves the objects as their scenes made them.
    qe::CObjectLooks::Load(*level, data + kSaveHeaderSize + levelSize,
                           std::uint32_t(size) - kSaveHeaderSize - levelSize);
    level->StartScript();
    const std::uint32_t rest = kSaveHeaderSize + levelSize;
    qe::CStateReader parts(data + rest, std::uint32_t(size) - rest);
    if (!m_Interface.LoadState(parts, *level) || !m_MinigameManager.LoadState(parts) ||
        !m_SceneStack.LoadState(parts))
    {
        // The minigames just made and the HUD's bindings point into the level: they go first.
        m_MinigameManager.Reset();
        m_Interface.GetActiveObject().Release();
        CLog::Instance().Write("game", kLogWarning, "A part of the game refused its saved state");
        return false;
    }
    UnmapWholeFile(data);
    AdoptLoadedLevel(std::move(level), NameKey(scene->GetId().View()));
    if (ProfileSlot* profile = CurrentProfile())
    {
        profile->SetCompleted(false);
    }
    return true;
}

void CGameWindow::AdoptLoadedLevel(std::unique_ptr<qe::CLevel> level, const NameKey& sceneId)
{
    m_Level = std::move(level);
    m_Interface.LoadArrows(*m_Level);
    MountLevelPacks(m_Level->GetName());
    m_SceneStack.Bind(m_Level.get(), this);
    m_SaveImage.Allocate(GetSaveSize());
    qe::CScene* scene = m_Level->FindScene(sceneId);
    m_BackgroundSounds.Load(kBackgroundSoundsFile, m_Level->GetName(), scene);
    OpenSavedScene(scene);
    // The scene a load opens is the one the save holds: no new safe point yet.
    m_ScenePending = false;
}

void CGameWindow::OpenSavedScene(qe::CScene* scene)
{
    // A miniscene opens over a main scene: without one the main view is empty, and a capture has
    // no scene to name.
    constexpr std::uint32_t mini = CSceneViewStack::kMinisceneFlag;
    if (scene != nullptr && scene->HasFlag(mini))
    {
        qe::CScene* under = m_Level->GetStartScene();
        for (std::int32_t i = 0; (under == nullptr || under->HasFlag(mini)) && i < m_Level->GetSceneCount();
             ++i)
        {
            under = m_Level->GetScene(i);
        }
        if (under != nullptr && !under->HasFlag(mini))
        {
            m_SceneStack.OpenScene(under);
        }
    }
    m_SceneStack.OpenScene(scene);
}

void CGameWindow::SetAsideBadSave(const WString& path)
{
    const std::string kept = SetPathAside(path);
    if (kept.empty())
    {
        CLog::Instance().Write("game", kLogWarning, "The save %s does not load and could not be set aside",
                               WideToUtf8(path).c_str());
    }
    else
    {
        CLog::Instance().Write("game", kLogWarning, "The save %s does not load; kept as %s",
                               WideToUtf8(path).c_str(), kept.c_str());
    }
}
} // namespace hx::game

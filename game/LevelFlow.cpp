#include "game/LevelFlow.h"

#include "engine/core/Application.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/PackFileSystem.h"
#include "engine/sound/AudioManager.h"
#include "game/GameWindow.h"
#include "game/MainMenuHandOff.h"
#include "game/ProfileStore.h"
#include "game/SceneData.h"
#include "qe/Level.h"
#include "qe/QuestData.h"

#include <array>
#include <initializer_list>
#include <string>

namespace hx::game
{
namespace
{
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

std::string LevelPackPath(int number)
{
    return "packs/game" + std::to_string(number) + ".pack";
}
} // namespace

void CLevelFlow::ContinueOrNewGame()
{
    ProfileSlot* profile = CGameWindow::CurrentProfile();
    if (profile != nullptr && profile->GetOptions().completed)
    {
        m_Window.m_Paused = true;
        if (!NewGame())
        {
            ShowMessageBox("Error", "Cannot start the game.");
        }
        return;
    }
    // A profile's first game has no save to miss: only a save that is there and does not load is
    // worth telling the player about.
    const bool saved = m_Window.m_SaveFile.Exists();
    if (saved && m_Window.m_SaveFile.Load())
    {
        return;
    }
    if (saved)
    {
        ShowMessageBox("Error", "Cannot load the game.");
    }
    m_Window.m_Paused = true;
    if (!NewGame())
    {
        ShowMessageBox("Error", "Cannot start the game.");
    }
    m_Window.m_Paused = false;
}

bool CLevelFlow::NewGame()
{
    m_Window.m_PauseSoundsAfterStart = true;
    if (!m_Window.m_PopupOpen)
    {
        if (CProfileStore* store = CProfileStore::Instance())
        {
            store->SetDifficulty(0);
        }
        AudioManager::Instance().PauseAll(false);
        m_Window.m_PauseSoundsAfterStart = false;
        m_Window.m_Paused = false;
        if (ProfileSlot* profile = CGameWindow::CurrentProfile())
        {
            profile->SetCompleted(false);
        }
    }
    const qe::CQuestData& scenes = GetSceneData();
    const qe::LevelRecord* first = scenes.GetLevelCount() > 0 ? scenes.GetLevelRecord(0) : nullptr;
    return first != nullptr && StartLevel(*first);
}

bool CLevelFlow::StartLevelByIndex(std::int32_t index)
{
    m_Window.m_PauseSoundsAfterStart = true;
    const qe::CQuestData& scenes = GetSceneData();
    if (index < 0 || unsigned(index) >= scenes.GetLevelCount())
    {
        return false;
    }
    const qe::LevelRecord* record = scenes.GetLevelRecord(unsigned(index));
    return record != nullptr && StartLevel(*record);
}

bool CLevelFlow::StartLevel(const qe::LevelRecord& record)
{
    m_Window.m_MinigameManager.Reset();
    m_Window.m_Interface.ResetLevel();
    std::unique_ptr<qe::CLevel> level = GetSceneData().CreateLevel(record.id.c_str(), &m_Window, &m_Window);
    if (level == nullptr)
    {
        return false;
    }
    // The old level's scenes, videos and sounds are let go before its packs are unmapped.
    m_Window.DetachFromLevel();
    m_Window.m_Level = std::move(level);
    MountLevelPacks(m_Window.m_Level->GetName());
    m_Window.m_SceneStack.Bind(m_Window.m_Level.get(), &m_Window);
    m_Window.m_Interface.LoadArrows(*m_Window.m_Level);
    qe::CScene* start = m_Window.m_Level->GetStartScene();
    if (start == nullptr)
    {
        return false;
    }
    m_Window.m_SaveFile.Allocate();
    m_Window.OpenSavedScene(start);
    // The script's first refresh runs now rather than in the next tick, so the first capture holds
    // the minigames it makes: a load makes them in that same refresh and refuses a save without them.
    m_Window.m_Level->StartScript();
    // Taken even while the level's opening (intro, cut-scene, sleep) runs: leaving during it must
    // continue in this level. The opening's block is not done yet, so a load plays it again.
    if (m_Window.m_SaveFile.Capture(true))
    {
        m_Window.m_SaveFile.Write();
    }
    m_Window.m_ScenePending = false;
    m_Window.m_BackgroundSounds.Load(CGameWindow::kBackgroundSoundsFile, m_Window.m_Level->GetName(), start);
    // Only a level started behind the popup keeps its sounds paused; closing the popup resumes them.
    if (m_Window.m_PauseSoundsAfterStart && m_Window.m_PopupOpen)
    {
        AudioManager::Instance().PauseAll(true);
    }
    return true;
}

void CLevelFlow::MountLevelPacks(NameKey levelId)
{
    std::array<bool, kPackCount> wanted = {};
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
    for (int i = 0; i < kPackCount; ++i)
    {
        // A pack the new level keeps stays mapped, so nothing reading it has to stop.
        const std::string path = LevelPackPath(i);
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
                const std::string path = LevelPackPath(pack);
                if (!files.MountPack(path) && CheckFileAccess(path, 0) != 0)
                {
                    CLog::Instance().Write("gamepack", kLogError, "%s is invalid: no such file",
                                           path.c_str());
                }
            }
        }
    }
}

bool CLevelFlow::RunLevelCompletion()
{
    m_Window.m_Interface.SelectMap("");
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
        if (m_Window.m_Level != nullptr && record->id.View() == m_Window.m_Level->GetName().View())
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
    m_Window.m_LevelCompleted = false;
    const qe::LevelRecord* next = scenes.GetLevelRecord(index + 1);
    if (next == nullptr || !StartLevel(*next))
    {
        m_Window.m_LevelCompleted = true;
        ShowMessageBox("Error", "Error while initializing the next level.");
        ExitToMainMenu();
        return false;
    }
    return true;
}

void CLevelFlow::EndGame()
{
    if (ProfileSlot* profile = CGameWindow::CurrentProfile())
    {
        profile->SetCompleted(true);
        m_Window.m_SaveFile.Remove();
    }
    m_Window.m_GameFinished = true;
    ExitToMainMenu();
}

void CLevelFlow::ExitToMainMenu()
{
    if (!m_Window.m_GameFinished && m_Window.m_Level != nullptr)
    {
        m_Window.m_Level->RequestSave();
        m_Window.m_SaveFile.Write();
    }
    RefPtr<gui::CBaseWindow> menu = CreateMainMenuWindow(m_Window.m_GameFinished);
    if (core::CApplication* application = core::CApplication::GetInstance())
    {
        application->SwitchToWindow(menu.Get());
    }
}
} // namespace hx::game

#include "game/GameSaveFile.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/Log.h"
#include "engine/misc/TextConversion.h"
#include "engine/misc/XmlWriter.h"
#include "game/GameWindow.h"
#include "game/ProfileStore.h"
#include "game/SceneData.h"
#include "qe/Level.h"
#include "qe/ObjectLooks.h"
#include "qe/QuestData.h"
#include "qe/Scene.h"
#include "qe/StateReader.h"

#include <array>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace hx::game
{
namespace
{
constexpr std::size_t kSavePathCapacity = 512;

std::uint32_t ReadSectionSize(qe::CStateReader& reader)
{
    return std::uint32_t(reader.ReadInt());
}
} // namespace

std::uint32_t CGameSaveFile::GetSize() const
{
    const std::uint32_t level = m_Window.m_Level != nullptr ? m_Window.m_Level->GetStateSize() : 0;
    return kHeaderSize + level + m_Window.m_Interface.GetStateSize() +
           m_Window.m_MinigameManager.GetStateSize() + m_Window.m_SceneStack.GetStateSize();
}

bool CGameSaveFile::GetPath(WString& path) const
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

bool CGameSaveFile::Exists() const
{
    WString path;
    std::error_code error;
    return GetPath(path) && std::filesystem::exists(WideToUtf8(path), error);
}

void CGameSaveFile::Remove()
{
    WString path;
    if (GetPath(path))
    {
        DeleteFilePath(path);
    }
}

bool CGameSaveFile::Capture(bool evenWhileBusy)
{
    if (m_Window.m_Level == nullptr || (!evenWhileBusy && m_Window.m_Level->IsScriptBusy()) ||
        m_Window.m_LevelCompleted)
    {
        return false;
    }
    const std::uint32_t levelSize = m_Window.m_Level->GetStateSize();
    const std::uint32_t hudSize = m_Window.m_Interface.GetStateSize();
    const std::uint32_t minigameSize = m_Window.m_MinigameManager.GetStateSize();
    const std::uint32_t stackSize = m_Window.m_SceneStack.GetStateSize();
    const qe::CScene* mainScene = m_Window.m_SceneStack.GetMainView().GetScene();
    // Without a main scene the header would have no scene to name.
    if (levelSize == 0 || hudSize == 0 || minigameSize == 0 || stackSize == 0 || mainScene == nullptr ||
        m_Image.GetData() == nullptr)
    {
        return false;
    }
    const auto capture = [&](qe::CStateWriter& writer)
    {
        writer.Rewind();
        writer.WriteString(m_Window.m_Level->GetName());
        writer.WriteString(mainScene->GetId());
        writer.WriteInt(std::int32_t(levelSize));
        writer.WriteInt(std::int32_t(hudSize));
        writer.WriteInt(std::int32_t(minigameSize));
        writer.WriteInt(std::int32_t(stackSize));
        m_Window.m_Level->SaveState(writer);
        const bool levelExact = writer.GetPosition() == kHeaderSize + levelSize;
        m_Window.m_Interface.SaveState(writer);
        m_Window.m_MinigameManager.SaveState(writer);
        m_Window.m_SceneStack.SaveState(writer);
        // In the padding behind the sections, so the sizes they record stay what they were.
        qe::CObjectLooks::Save(*m_Window.m_Level, writer);
        const bool fits = levelExact && !writer.HasOverflowed();
        writer.Rewind();
        return fits;
    };
    // A trial run first: a capture that does not fit must leave the last good one in the image.
    qe::CStateWriter trial;
    trial.Allocate(m_Image.GetCapacity());
    if (!capture(trial))
    {
        CLog::Instance().Write("game", kLogError, "The game state does not fit its save image; not captured");
        return false;
    }
    capture(m_Image);
    m_CaptureTaken = true;
    return true;
}

void CGameSaveFile::Write()
{
    // After the last level the save is gone for good; nothing may bring it back.
    if (!m_CaptureTaken || m_Window.m_GameFinished || m_Image.GetData() == nullptr ||
        m_Image.GetData()[0] == 0)
    {
        return;
    }
    WString path;
    if (!GetPath(path))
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
    file.Append(reinterpret_cast<const char*>(m_Image.GetData()), std::ptrdiff_t(m_Image.GetCapacity()));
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

bool CGameSaveFile::Load()
{
    WString path;
    if (!GetPath(path))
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
            m_Window.ReleaseLevel();
            SetAside(path);
            m_Window.m_PopupOpen = true;
        }
        return false;
    }
    // A save replaces whatever runs; the minigames and the HUD must not meet two levels at once.
    m_Window.ReleaseLevel();
    const bool loaded = Read(data, size);
    if (!loaded)
    {
        UnmapWholeFile(data);
        SetAside(path);
        m_Window.m_PopupOpen = true;
    }
    return loaded;
}

bool CGameSaveFile::Read(const unsigned char* data, std::size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max())
    {
        return false;
    }
    qe::CStateReader header(data, std::uint32_t(size));
    const NameKey levelId(header.ReadString()->View());
    const NameKey sceneId(header.ReadString()->View());
    const std::uint32_t levelSize = ReadSectionSize(header);
    const std::uint32_t hudSize = ReadSectionSize(header);
    const std::uint32_t minigameSize = ReadSectionSize(header);
    const std::uint32_t stackSize = ReadSectionSize(header);
    const std::uint64_t expected =
        std::uint64_t(kHeaderSize) + levelSize + hudSize + minigameSize + stackSize;
    if (header.HasFailed() || expected != size || hudSize != m_Window.m_Interface.GetStateSize() ||
        minigameSize != CMinigameManager::kStateSize || stackSize != m_Window.m_SceneStack.GetStateSize())
    {
        CLog::Instance().Write("game", kLogWarning, "The save's header does not match this game");
        return false;
    }
    std::unique_ptr<qe::CLevel> level = GetSceneData().CreateLevel(levelId.c_str(), &m_Window, &m_Window);
    if (level == nullptr)
    {
        CLog::Instance().Write("game", kLogWarning, "The save names level '%s', which the quest lacks",
                               levelId.c_str());
        return false;
    }
    qe::CScene* scene = level->FindScene(sceneId);
    if (levelSize != level->GetStateSize() || scene == nullptr ||
        !level->LoadState(data + kHeaderSize, std::uint32_t(size) - kHeaderSize))
    {
        CLog::Instance().Write("game", kLogWarning, "The save's level state does not fit level '%s'",
                               levelId.c_str());
        return false;
    }
    // Before the scripts make the unsolved puzzles again, which lay themselves out afresh; a save
    // without the record leaves the objects as their scenes made them.
    qe::CObjectLooks::Load(*level, data + kHeaderSize + levelSize,
                           std::uint32_t(size) - kHeaderSize - levelSize);
    level->StartScript();
    const std::uint32_t rest = kHeaderSize + levelSize;
    qe::CStateReader parts(data + rest, std::uint32_t(size) - rest);
    if (!m_Window.m_Interface.LoadState(parts, *level) || !m_Window.m_MinigameManager.LoadState(parts) ||
        !m_Window.m_SceneStack.LoadState(parts))
    {
        // The minigames just made and the HUD's bindings point into the level: they go first.
        m_Window.m_MinigameManager.Reset();
        m_Window.m_Interface.GetActiveObject().Release();
        CLog::Instance().Write("game", kLogWarning, "A part of the game refused its saved state");
        return false;
    }
    UnmapWholeFile(data);
    Adopt(std::move(level), NameKey(scene->GetId().View()));
    if (ProfileSlot* profile = CGameWindow::CurrentProfile())
    {
        profile->SetCompleted(false);
    }
    return true;
}

void CGameSaveFile::Adopt(std::unique_ptr<qe::CLevel> level, const NameKey& sceneId)
{
    m_Window.m_Level = std::move(level);
    m_Window.m_Interface.LoadArrows(*m_Window.m_Level);
    m_Window.m_LevelFlow.MountLevelPacks(m_Window.m_Level->GetName());
    m_Window.m_SceneStack.Bind(m_Window.m_Level.get(), &m_Window);
    Allocate();
    qe::CScene* scene = m_Window.m_Level->FindScene(sceneId);
    m_Window.m_BackgroundSounds.Load(CGameWindow::kBackgroundSoundsFile, m_Window.m_Level->GetName(), scene);
    m_Window.OpenSavedScene(scene);
    // The scene a load opens is the one the save holds: no new safe point yet.
    m_Window.m_ScenePending = false;
}

void CGameSaveFile::SetAside(const WString& path)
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

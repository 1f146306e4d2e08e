/*
 * Holds a level's scenes, its script and the placeholder objects that typed lookups fall back on,
 * and saves and restores their state. Build makes them in that order from a record and adds up the
 * size of the saved state as it goes, so Build, SaveState and LoadState have to agree on one
 * layout. The script depends on the scenes and placeholders, and the scenes on the timer group,
 * which fixes the order in which they are taken down.
 */
#include "qe/Level.h"

#include "engine/core/Log.h"
#include "engine/core/TimeSystem.h"
#include "qe/LevelScript.h"
#include "qe/QuestData.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/SceneDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <string_view>

namespace qe
{
namespace
{
// A level without a script saves what a script of no scene scripts would, its count 0, so the
// level section keeps one layout whether or not the content has blocks for it.
constexpr std::uint32_t kEmptyScriptStateSize = 4;
constexpr std::uint32_t kStartSceneFlag = 1;
} // namespace

// The timer group lives as long as the level: Build hands it to the scenes, and a second Build
// uses the same one.
CLevel::CLevel(CSavableState* owner)
    : m_Owner(owner), m_Timers(hx::CTimeSystem::Instance().CreateGroup("", nullptr))
{
}

CLevel::~CLevel()
{
    // Blocks hold pointers into scenes and placeholders: the script goes first.
    m_Script.reset();
    m_Placeholders.Clear();
    // The scenes' images read the group's frame time: they go before it. A level a player starts
    // again and again must not leave a group behind each time.
    m_Scenes.reset();
    hx::CTimeSystem::Instance().DestroyGroup(m_Timers);
}

void CLevel::Build(const LevelRecord& record, void* context, CSavableState* owner)
{
    m_Id = record.id;
    // Build may run on a level that is already built, so the old script and placeholders go before
    // the old scenes are replaced, as in the destructor.
    m_Script.reset();
    m_Placeholders.Clear();
    m_SceneCount = std::int32_t(record.sceneCount);
    m_Scenes = std::make_unique<CScene[]>(record.sceneCount);
    // Starts with 4 bytes for the scene count; each scene then adds 8 for its GUID plus its own
    // state. Scenes of 100 and 50 bytes make 4 + 108 + 58 = 170 before the script's share. A
    // change to the layout in SaveState has to be made here too.
    m_StateSize = 4;
    const SceneRecord* scene = record.sceneCount ? record.FirstScene() : nullptr;
    for (std::int32_t i = 0; i < m_SceneCount && scene; ++i, scene = record.NextScene(scene))
    {
        m_Scenes[i].Build(*scene, this, m_Timers);
        m_StateSize += 8 + m_Scenes[i].GetStateSize();
    }

    // Made after the scenes, so that they are in place when the script is built from this level.
    m_Script = GetScriptData().CreateQuestScript(*this, context);
    if (m_Script)
        m_StateSize += m_Script->GetStateSize();
    else
    {
        hx::CLog::Instance().Write("qe", hx::kLogWarning,
                                   "level '%s' has no quest script; its scenes have no blocks", m_Id.c_str());
        m_StateSize += kEmptyScriptStateSize;
    }
    m_Owner = owner;

    // The start scene, or else the first one: every caller of a typed lookup uses what it gets.
    CScene* home = GetStartScene();
    if (home == nullptr && m_SceneCount > 0)
        home = &m_Scenes[0];
    // A level with no scenes has no home, and its placeholders stay cleared.
    if (home)
        m_Placeholders.Create(*home);
}

void CLevel::SetOverlayEnabled(bool enabled)
{
    for (std::int32_t i = 0; i < m_SceneCount; ++i)
        m_Scenes[i].SetOverlayEnabled(enabled);
}

// Steps only the script from here; without one the call does nothing.
void CLevel::Update()
{
    if (m_Script)
        m_Script->Update();
}

void CLevel::StartScript()
{
    if (m_Script)
        m_Script->Start();
}

bool CLevel::IsScriptBusy() const
{
    return m_Script && m_Script->IsBusy();
}

// False without an owner, otherwise whatever the owner's save reports.
bool CLevel::RequestSave()
{
    return m_Owner && m_Owner->SaveState();
}

// With duplicate ids the earliest scene wins.
CScene* CLevel::FindScene(const hx::NameKey& id) const
{
    for (std::int32_t i = 0; i < m_SceneCount; ++i)
        if (m_Scenes[i].GetId().Equals(id))
            return &m_Scenes[i];
    return nullptr;
}

CScene* CLevel::FindSceneByGuid(std::uint64_t guid) const
{
    for (std::int32_t i = 0; i < m_SceneCount; ++i)
        if (m_Scenes[i].GetGuid() == guid)
            return &m_Scenes[i];
    return nullptr;
}

// Splits at the first slash, so "cellar/box/lid" asks the scene "cellar" for "box/lid". A path
// without a slash or with an unknown scene gives null.
CSceneObject* CLevel::FindObjectByPath(const hx::NameKey& path) const
{
    const std::string_view text(path.c_str(), path.Length());
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return nullptr;
    const CScene* scene = FindScene(hx::NameKey(text.substr(0, slash)));
    return scene ? scene->FindObject(hx::NameKey(text.substr(slash + 1))) : nullptr;
}

CScene* CLevel::GetScene(std::int32_t index) const
{
    return index >= 0 && index < m_SceneCount ? &m_Scenes[index] : nullptr;
}

// Null when no scene has the flag; Build then takes scene 0 as the home of the placeholders.
CScene* CLevel::GetStartScene() const
{
    for (std::int32_t i = 0; i < m_SceneCount; ++i)
        if (m_Scenes[i].HasFlag(kStartSceneFlag))
            return &m_Scenes[i];
    return nullptr;
}

// Writes the scene count, a GUID and state for each scene, then the script's state or a plain 0 in
// its place.
void CLevel::SaveState(CStateWriter& writer)
{
    writer.WriteInt(m_SceneCount);
    for (std::int32_t i = 0; i < m_SceneCount; ++i)
    {
        writer.WriteInt64(m_Scenes[i].GetGuid());
        m_Scenes[i].SaveState(writer);
    }
    if (m_Script)
        m_Script->SaveState(writer);
    else
        writer.WriteInt(0);
}

// Loads straight into the live scenes. After a failure partway the earlier scenes already hold
// saved values, so false does not mean the level is unchanged.
bool CLevel::LoadState(const void* data, std::uint32_t size)
{
    CStateReader reader(data, size);
    const std::int32_t count = reader.ReadInt();
    if (reader.HasFailed() || count != m_SceneCount)
    {
        hx::CLog::Instance().Write("state", hx::kLogError, "level '%s': %d saved scenes for its %d",
                                   m_Id.c_str(), count, m_SceneCount);
        return false;
    }
    for (std::int32_t i = 0; i < m_SceneCount; ++i)
    {
        const std::uint64_t guid = reader.ReadInt64();
        // Scenes are matched by position and GUID together, so a save made with the scenes in
        // another order is refused here.
        if (reader.HasFailed() || guid != m_Scenes[i].GetGuid())
        {
            hx::CLog::Instance().Write("state", hx::kLogError, "level '%s': saved scene %d is not '%s'",
                                       m_Id.c_str(), i, m_Scenes[i].GetId().c_str());
            return false;
        }
        if (!m_Scenes[i].LoadState(reader))
            return false;
    }
    if (m_Script)
        return m_Script->LoadState(reader);
    // Counterpart of the 0 that SaveState writes without a script; any other count is refused, as
    // there is nothing here to load it into.
    const std::int32_t scripts = reader.ReadInt();
    if (reader.HasFailed() || scripts != 0)
    {
        hx::CLog::Instance().Write("state", hx::kLogError, "level '%s': %d saved scene scripts for none",
                                   m_Id.c_str(), scripts);
        return false;
    }
    return true;
}
} // namespace qe

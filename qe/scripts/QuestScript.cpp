/*
 * Holds the scene scripts of one level, connects their blocks and drives them. The constructor
 * builds the scripts and then links the blocks, and the first Update refreshes all scripts before
 * it updates one. Command trees report their start and finish here, and the pending count dropping
 * to zero asks the level to save. Hint searches walk from scene to scene along the active scene
 * blocks. Saved state follows script order, with guids to confirm the match.
 */
#include "qe/scripts/QuestScript.h"

#include "engine/core/Log.h"
#include "qe/Level.h"
#include "qe/QuestData.h"
#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/CycleBlock.h"
#include "qe/scripts/GroupBlock.h"
#include "qe/scripts/HintFinder.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneScript.h"

#include <cstring>

namespace qe::scripts
{
CQuestScript::CQuestScript(const ScriptLevelRecord& record, CLevel& level, void* context) : m_Level(level)
{
    m_SceneScripts.reserve(record.sceneScriptCount);
    const SceneScriptRecord* script = record.sceneScriptCount ? FirstSceneScript(record) : nullptr;
    for (std::uint32_t i = 0; i < record.sceneScriptCount && script;
         ++i, script = NextSceneScript(record, script))
    {
        CScene* scene = level.FindSceneByGuid(script->sceneGuid.Value());
        // Its blocks would open, hide and find objects in a scene that is not there.
        if (scene == nullptr)
        {
            hx::CLog::Instance().Write("qe", hx::kLogError,
                                       "level '%s': a scene script names no scene of the level; left out",
                                       level.GetName().c_str());
            continue;
        }
        m_SceneScripts.push_back(std::make_unique<CSceneScript>(*script, this, scene, context));
    }
    // Comes after the loop because a block of the first scene may feed one of the last, so all of
    // them must exist.
    Link();
}

CQuestScript::~CQuestScript()
{
    // Resetting one by one fixes the order from first to last, which the vector's own destructor
    // does not promise.
    for (auto& script : m_SceneScripts)
        script.reset();
}

void CQuestScript::Install()
{
    CQuestData::SetQuestScriptBuilder(&CQuestScript::Build);
}

std::unique_ptr<ILevelScript> CQuestScript::Build(const ScriptLevelRecord& record, CLevel& level,
                                                  void* context)
{
    return std::make_unique<CQuestScript>(record, level, context);
}

// Any block of the level may wait for any other, across scenes and itself included. A group or
// cycle resolves its members right after its own outputs are set.
void CQuestScript::Link()
{
    std::vector<CBlockBase*> all;
    for (const auto& script : m_SceneScripts)
        for (std::uint32_t i = 0; i < script->GetBlockCount(); ++i)
            all.push_back(script->GetBlocks()[i].get());

    // One buffer reused for all sources; each gets its own array of exact size to keep. Pairing
    // every source with every target takes quadratic time: 200 blocks mean 40000 IsInputFrom
    // calls.
    std::vector<CBlockBase*> outputs;
    for (CBlockBase* source : all)
    {
        outputs.clear();
        for (CBlockBase* target : all)
            if (target->IsInputFrom(*source))
                outputs.push_back(target);
        if (!outputs.empty())
        {
            auto array = std::make_unique<CBlockBase*[]>(outputs.size());
            for (std::size_t i = 0; i < outputs.size(); ++i)
                array[i] = outputs[i];
            source->SetOutputs(std::move(array), std::uint32_t(outputs.size()));
        }
        if (auto* group = dynamic_cast<CGroupBlock*>(source))
            group->SetMembers(all.data(), std::uint32_t(all.size()));
        else if (auto* cycle = dynamic_cast<CCycleBlock*>(source))
            cycle->SetMembers(all.data(), std::uint32_t(all.size()));
    }
}

void CQuestScript::Update()
{
    if (!m_Started)
        Start();
    for (auto& script : m_SceneScripts)
        script->UpdateAll();
}

// Runs at the first Update and not at construction, so state loaded in between is already in place
// when the blocks are refreshed.
void CQuestScript::Start()
{
    for (auto& script : m_SceneScripts)
        script->RefreshAll();
    m_Started = true;
}

void CQuestScript::CommandStarted()
{
    ++m_Pending;
}

bool CQuestScript::CommandFinished()
{
    // A finish without its start would leave the level idle for a tree still running later.
    if (m_Pending <= 0)
    {
        hx::CLog::Instance().Write("qe", hx::kLogError,
                                   "level '%s': a command tree finished that never started",
                                   m_Level.GetName().c_str());
        m_Pending = 0;
        return false;
    }
    // Of two trees running, the first to finish leaves 1 and returns false; the second reaches 0
    // and returns the level's answer to the save request.
    if (--m_Pending == 0)
        return m_Level.RequestSave();
    return false;
}

CScene* CQuestScript::FindScene(const hx::NameKey& id) const
{
    return m_Level.FindScene(id);
}

std::int32_t CQuestScript::FindSceneScriptIndex(const char* id) const
{
    for (std::size_t i = 0; i < m_SceneScripts.size(); ++i)
    {
        const CScene* scene = m_SceneScripts[i]->GetScene();
        if (scene && std::strcmp(scene->GetId().c_str(), id) == 0)
            return std::int32_t(i);
    }
    return -1;
}

// Counts the steps from start to the nearest scene with a hint when the first step leads into
// target: 1 if target has one itself, 2 if a scene behind it does. The result is kUnreachable when
// target is start itself, has no scene script or leads to no hint. The visited marks and the best
// distance are members shared with ExploreHint, so one search must end before another begins.
std::int32_t CQuestScript::HintDistance(const CSceneScript& start, const char* target, const char* item)
{
    if (item == nullptr)
        item = "";
    m_Visited.assign(m_SceneScripts.size(), 0);
    m_BestDistance = CHintFinder::kUnreachable;
    // This mark stays for the whole search, so no route can lead back through the starting scene.
    for (std::size_t i = 0; i < m_SceneScripts.size(); ++i)
        if (m_SceneScripts[i].get() == &start)
            m_Visited[i] = 1;
    const std::int32_t index = FindSceneScriptIndex(target);
    if (index < 0 || m_Visited[std::size_t(index)])
        return m_BestDistance;
    CSceneScript& first = *m_SceneScripts[std::size_t(index)];
    if (first.HasHintTarget(item))
        return m_BestDistance = 1;
    m_Visited[std::size_t(index)] = 1;
    // A copy: exploring never changes the lists, but the walk must not depend on that.
    const std::vector<const CSceneBlock*> passages = first.GetHintFinder().GetActiveSceneBlocks();
    for (const CSceneBlock* passage : passages)
        ExploreHint(passage->GetTargetSceneName(), 2, item);
    m_Visited[std::size_t(index)] = 0;
    return m_BestDistance;
}

// Walks depth first and shortens m_BestDistance as it goes. Once a hint is found at depth 4, a
// branch reaching depth 4 is dropped, while one that finds a hint at depth 3 replaces the result.
void CQuestScript::ExploreHint(const char* id, std::int32_t depth, const char* item)
{
    if (depth >= m_BestDistance)
        return;
    const std::int32_t index = FindSceneScriptIndex(id);
    if (index < 0 || m_Visited[std::size_t(index)])
        return;
    CSceneScript& script = *m_SceneScripts[std::size_t(index)];
    // Nothing behind this scene can be nearer than the scene itself, so the branch ends here.
    if (script.HasHintTarget(item))
    {
        m_BestDistance = depth;
        return;
    }
    m_Visited[std::size_t(index)] = 1;
    const std::vector<const CSceneBlock*> passages = script.GetHintFinder().GetActiveSceneBlocks();
    for (const CSceneBlock* passage : passages)
        ExploreHint(passage->GetTargetSceneName(), depth + 1, item);
    // The mark covers only the current route. A scene first reached at depth 4 may be reached
    // again at depth 2, and leaving it marked would hide the shorter way.
    m_Visited[std::size_t(index)] = 0;
}

std::uint32_t CQuestScript::GetStateSize() const
{
    // Four bytes for the script count and eight for each guid, in step with what SaveState writes;
    // a change to one needs the same change in the other.
    std::uint32_t size = 4;
    for (const auto& script : m_SceneScripts)
        size += 8 + script->GetStateSize();
    return size;
}

void CQuestScript::SaveState(CStateWriter& writer)
{
    writer.WriteInt(GetSceneScriptCount());
    for (const auto& script : m_SceneScripts)
    {
        writer.WriteInt64(script->GetGuid());
        script->SaveState(writer);
    }
}

bool CQuestScript::LoadState(CStateReader& reader)
{
    const std::int32_t count = reader.ReadInt();
    // Scripts are matched by position with the guid as confirmation, so state from a level with
    // other scripts, or the same ones in another order, is refused.
    if (reader.HasFailed() || count != GetSceneScriptCount())
        return false;
    for (auto& script : m_SceneScripts)
    {
        const std::uint64_t guid = reader.ReadInt64();
        if (reader.HasFailed() || guid != script->GetGuid() || !script->LoadState(reader))
            return false;
    }
    return true;
}
} // namespace qe::scripts

#pragma once

#include "engine/misc/FixedString.h"
#include "qe/LevelScript.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qe
{
class CLevel;
class CScene;
struct ScriptLevelRecord;
} // namespace qe

namespace qe::scripts
{
class CSceneScript;

// The script of one running level: a scene script per scene, every block linked to the blocks of
// the level that wait for it, all blocks ticked once a frame, and the count of running command
// trees that marks the level busy. When that count returns to zero the level is asked for a save
// capture, so saves are taken between trees, never while one runs. Main thread only.
class CQuestScript : public ILevelScript
{
public:
    // The record must outlive the script; context is handed on to blocks and commands.
    CQuestScript(const ScriptLevelRecord& record, CLevel& level, void* context);
    ~CQuestScript() override;
    CQuestScript(const CQuestScript&) = delete;
    CQuestScript& operator=(const CQuestScript&) = delete;

    // Makes the quest script of every level the quest data creates from now on.
    static void Install();
    static std::unique_ptr<ILevelScript> Build(const ScriptLevelRecord& record, CLevel& level, void* context);

    // Refreshes every block on the first call, then ticks them all.
    void Update() override;
    void Start() override;
    bool IsBusy() const override { return m_Pending > 0; }

    void CommandStarted();
    // The level's save answer when the count falls to zero, otherwise false.
    bool CommandFinished();
    std::int32_t GetPendingCount() const { return m_Pending; }

    CScene* FindScene(const hx::NameKey& id) const;
    // The fewest active passages from start to a scene with a hint for item, the scene named
    // target counting 1; 2147483647 when none leads there.
    std::int32_t HintDistance(const CSceneScript& start, const char* target, const char* item);
    std::int32_t GetSceneScriptCount() const { return std::int32_t(m_SceneScripts.size()); }
    CSceneScript& GetSceneScript(std::int32_t index) const { return *m_SceneScripts[std::size_t(index)]; }

    std::uint32_t GetStateSize() const override;
    void SaveState(CStateWriter& writer) override;
    bool LoadState(CStateReader& reader) override;

private:
    void Link();
    // The first scene script whose scene has the id; -1 for none.
    std::int32_t FindSceneScriptIndex(const char* id) const;
    void ExploreHint(const char* id, std::int32_t depth, const char* item);

    CLevel& m_Level;
    std::vector<std::unique_ptr<CSceneScript>> m_SceneScripts;
    bool m_Started = false;
    std::int32_t m_Pending = 0;
    // Working data of the hint search: marks on the current path only.
    std::vector<std::uint8_t> m_Visited;
    std::int32_t m_BestDistance = 0;
};
} // namespace qe::scripts

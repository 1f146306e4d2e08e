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
    std::int32_t GetSceneScriptCount() const { return std::int32_t(m_SceneScripts.size()); }
    CSceneScript& GetSceneScript(std::int32_t index) const { return *m_SceneScripts[std::size_t(index)]; }

    std::uint32_t GetStateSize() const override;
    void SaveState(CStateWriter& writer) override;
    bool LoadState(CStateReader& reader) override;

private:
    void Link();

    CLevel& m_Level;
    std::vector<std::unique_ptr<CSceneScript>> m_SceneScripts;
    bool m_Started = false;
    std::int32_t m_Pending = 0;
};
} // namespace qe::scripts

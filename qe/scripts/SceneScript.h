#pragma once

#include "qe/SceneScript.h"
#include "qe/ScriptDataFormat.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/CheatOverlay.h"
#include "qe/scripts/HintFinder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qe
{
class CScene;
class CSceneObject;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace qe::scripts
{
class CBlockBase;
class CQuestScript;

// The blocks of one scene, built from its record in the script data and owned in one array,
// grouped by kind (action, environment, auto-action, scene, minigame, scene-event, group, cycle,
// or), within a kind in record order. Clicks and held items reach the blocks through it, the
// scene's opening and closing reach its scene-event blocks, and it writes the scene's share of
// the level's saved state. Main thread only.
class CSceneScript : public IBlockHost, public ISceneScript
{
public:
    // The record must outlive the script. questScript may be null (then no block takes a click);
    // scene may be null only in a script that has no blocks needing one.
    CSceneScript(const SceneScriptRecord& record, CQuestScript* questScript, CScene* scene, void* context);
    ~CSceneScript() override;
    CSceneScript(const CSceneScript&) = delete;
    CSceneScript& operator=(const CSceneScript&) = delete;

    const std::unique_ptr<CBlockBase>* GetBlocks() const override { return m_Blocks.data(); }
    std::uint32_t GetBlockCount() const override { return std::uint32_t(m_Blocks.size()); }
    std::uint64_t GetGuid() const { return m_Guid; }

    // object is the clicked object (null counts as one without an id), item the held item's name
    // or "". True when a block took the click; the first pass with a taker wins.
    bool OnClick(const CSceneObject* object, const char* item) override;
    // opened: the scene opens (true) or closes (false).
    void OnSceneEvent(bool opened) override;

    // True when the developer overlay takes the point; otherwise the hint finder recomputes the
    // hover object and kind for it.
    bool UpdateHover(std::int32_t x, std::int32_t y, const char* item) override;
    std::int32_t GetHoverTarget(CSceneObject*& object) const override
    {
        object = m_HintFinder.GetHoverObject();
        return m_HintFinder.GetHoverKind();
    }
    CScene* GetHoverScene() const override { return m_HintFinder.GetHoverScene(); }
    bool HasHintTarget(const char* item) const { return m_HintFinder.FindHintTarget(item) != nullptr; }
    CScene* FindNearestHintScene(const char* item, std::int32_t* distance) const override
    {
        return m_HintFinder.FindNearestHintScene(item, distance);
    }
    CSceneObject* FindHintObject(const char* item, bool searchNeighbours) const override;
    std::uint32_t GetLinkedScenes(CScene** out, std::uint32_t capacity, bool minigames) const override;
    const CHintFinder& GetHintFinder() const { return m_HintFinder; }

    void DrawOverlay(hx::CRenderer& renderer) const override { m_Overlay.Draw(renderer); }
    bool OverlayClick(std::int32_t x, std::int32_t y) override { return m_Overlay.Click(x, y); }
    void SetOverlayEnabled(bool enabled) override { m_Overlay.SetEnabled(enabled); }
    const CCheatOverlay& GetOverlay() const { return m_Overlay; }

    void RefreshAll();
    void UpdateAll();

    // 4 + 9 bytes per block.
    std::uint32_t GetStateSize() const;
    void SaveState(CStateWriter& writer) const;
    // False on a block count or guid that is not this script's; blocks before it stay restored.
    bool LoadState(CStateReader& reader);

    void CommandStarted() override;
    void CommandFinished() override;
    std::int32_t GetPendingCount() const override;
    void SetActionActive(const CActionBlock& block, bool active) override;
    void SetMinigameActive(const CMinigameBlock& block, bool active) override;
    void SetSceneBlockActive(const CSceneBlock& block, bool active) override;
    CScene* GetScene() const override { return m_Scene; }
    CSceneObject* FindObject(const hx::NameKey& id) const override;
    std::unique_ptr<ICommand> CreateTree(const CommandRecord& tree, void* context) override;

private:
    template <typename T> T& BlockAt(std::uint32_t kind, std::uint32_t index) const;

    CScene* m_Scene;
    CQuestScript* m_QuestScript;
    // By block kind: where its run starts in the array and how long it is.
    std::uint32_t m_First[kBlockKindCount] = {};
    std::uint32_t m_Count[kBlockKindCount] = {};
    // Before the blocks, which report to it from the moment they exist until they are gone.
    CHintFinder m_HintFinder;
    CCheatOverlay m_Overlay;
    std::vector<std::unique_ptr<CBlockBase>> m_Blocks;
    std::uint64_t m_Guid;
};
} // namespace qe::scripts

/*
 * Builds the blocks of one scene and passes traffic between them and the rest of the level. Clicks
 * and scene events go to the blocks of certain kinds, found through the run each kind has in the
 * array; refreshes, ticks and saved state go through the whole array in order. In the other
 * direction, blocks report whether they are active, which feeds the hint finder and the overlay,
 * and when their trees start and end, which the quest script counts. Clicks and hint searches read
 * that count and give nothing while it is above zero.
 */
#include "qe/scripts/SceneScript.h"

#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/AutoActionBlock.h"
#include "qe/scripts/CommandRegistry.h"
#include "qe/scripts/CycleBlock.h"
#include "qe/scripts/EnvironmentBlock.h"
#include "qe/scripts/GroupBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/OrBlock.h"
#include "qe/scripts/QuestScript.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneEventBlock.h"

#include <algorithm>

namespace qe::scripts
{
namespace
{
template <typename Record, typename Block>
std::unique_ptr<CBlockBase> Make(const BlockRecord& record, IBlockHost& host, void* context)
{
    // The cast needs the BlockRecord to be the first member of Record, and the kind of the block
    // to match the maker's place in kMakers; neither is checked at run time.
    return std::make_unique<Block>(reinterpret_cast<const Record&>(record), host, context);
}

using Maker = std::unique_ptr<CBlockBase> (*)(const BlockRecord&, IBlockHost&, void*);

// By block kind, in array order.
constexpr Maker kMakers[kBlockKindCount] = {
    &Make<ActionBlockRecord, CActionBlock>,
    &Make<EnvironmentBlockRecord, CEnvironmentBlock>,
    &Make<AutoActionBlockRecord, CAutoActionBlock>,
    &Make<SceneBlockRecord, CSceneBlock>,
    &Make<MinigameBlockRecord, CMinigameBlock>,
    &Make<SceneEventBlockRecord, CSceneEventBlock>,
    &Make<GroupBlockRecord, CGroupBlock>,
    &Make<CycleBlockRecord, CCycleBlock>,
    &Make<OrBlockRecord, COrBlock>,
};

constexpr std::uint32_t kAction = std::uint32_t(BlockKind::Action);
constexpr std::uint32_t kEnvironment = std::uint32_t(BlockKind::Environment);
constexpr std::uint32_t kScene = std::uint32_t(BlockKind::Scene);
constexpr std::uint32_t kSceneEvent = std::uint32_t(BlockKind::SceneEvent);
} // namespace

CSceneScript::CSceneScript(const SceneScriptRecord& record, CQuestScript* questScript, CScene* scene,
                           void* context)
    : m_Scene(scene), m_QuestScript(questScript), m_HintFinder(*this, questScript),
      m_Guid(record.sceneGuid.Value())
{
    std::uint32_t total = 0;
    for (std::uint32_t kind = 0; kind < kBlockKindCount; ++kind)
        total += record.BlockCount(BlockKind(kind));
    m_Blocks.reserve(total);
    // Only these three kinds report themselves active or inactive to the hint finder.
    m_HintFinder.Reserve(record.BlockCount(BlockKind::Action) + record.BlockCount(BlockKind::Scene) +
                         record.BlockCount(BlockKind::Minigame));
    if (m_Scene)
        m_Scene->SetScript(this, this);

    for (std::uint32_t kind = 0; kind < kBlockKindCount; ++kind)
    {
        // With 2 action blocks and 1 environment block, the action run is first 0, count 2, the
        // environment run first 2, count 1, and the next kind starts at 3.
        m_First[kind] = std::uint32_t(m_Blocks.size());
        const std::uint32_t count = record.BlockCount(BlockKind(kind));
        const BlockRecord* block = count ? record.FirstBlock(BlockKind(kind)) : nullptr;
        for (std::uint32_t i = 0; i < count && block; ++i, block = block->NextBlock())
        {
            m_Blocks.push_back(kMakers[kind](*block, *this, context));
            m_Blocks.back()->SetIndex(std::uint32_t(m_Blocks.size() - 1));
        }
        // Counted from the blocks really made, since a null NextBlock ends the run before the
        // record's count is reached.
        m_Count[kind] = std::uint32_t(m_Blocks.size()) - m_First[kind];
    }
}

CSceneScript::~CSceneScript()
{
    // In array order, as they were made.
    for (auto& block : m_Blocks)
        block.reset();
    // The scene may have been given another script since; that one must stay attached.
    if (m_Scene && m_Scene->GetScript() == this)
        m_Scene->SetScript(nullptr, nullptr);
}

template <typename T> T& CSceneScript::BlockAt(std::uint32_t kind, std::uint32_t index) const
{
    // index counts within the kind's run and must be below m_Count[kind]. The cast is unchecked,
    // so T has to be the class that kMakers builds for that kind.
    return static_cast<T&>(*m_Blocks[m_First[kind] + index]);
}

bool CSceneScript::OnClick(const CSceneObject* object, const char* item)
{
    // No block takes a click while any command tree of the level runs.
    if (m_QuestScript == nullptr || m_QuestScript->IsBusy())
        return false;
    if (item == nullptr)
        item = "";
    // Each pass visits all action blocks before the next pass begins, so a block that takes the
    // click in ClickCorrect wins over an earlier block that would take it in ClickIncorrect.
    for (auto pass :
         {&CActionBlock::ClickCorrect, &CActionBlock::ClickIncorrect, &CActionBlock::ClickWithItem})
        for (std::uint32_t i = 0; i < m_Count[kAction]; ++i)
            if ((BlockAt<CActionBlock>(kAction, i).*pass)(object, item))
                return true;
    for (std::uint32_t i = 0; i < m_Count[kEnvironment]; ++i)
        if (BlockAt<CEnvironmentBlock>(kEnvironment, i).ClickWithItem(object, item))
            return true;
    // Passages come last: the player leaves through one only if no action or environment block
    // wanted the click.
    for (std::uint32_t i = 0; i < m_Count[kScene]; ++i)
        if (BlockAt<CSceneBlock>(kScene, i).Click(object))
            return true;
    return false;
}

void CSceneScript::OnSceneEvent(bool opened)
{
    // Running trees do not hold scene events back as they do clicks; each block checks its own
    // state.
    for (std::uint32_t i = 0; i < m_Count[kSceneEvent]; ++i)
        BlockAt<CSceneEventBlock>(kSceneEvent, i).OnSceneEvent(opened);
}

void CSceneScript::RefreshAll()
{
    for (auto& block : m_Blocks)
        block->Refresh();
}

void CSceneScript::UpdateAll()
{
    for (auto& block : m_Blocks)
        block->Update();
}

std::uint32_t CSceneScript::GetStateSize() const
{
    // The block count takes 4 bytes, then each block 8 for its guid and 1 for its state, so 10
    // blocks take 94. This must stay in step with SaveState, and a block that writes more than one
    // byte would break it.
    return 4 + 9 * GetBlockCount();
}

void CSceneScript::SaveState(CStateWriter& writer) const
{
    writer.WriteInt(std::int32_t(m_Blocks.size()));
    for (const auto& block : m_Blocks)
    {
        writer.WriteInt64(block->GetGuid());
        block->SaveState(writer);
    }
}

bool CSceneScript::LoadState(CStateReader& reader)
{
    const std::int32_t count = reader.ReadInt();
    if (reader.HasFailed() || count != std::int32_t(m_Blocks.size()))
        return false;
    // Blocks are matched by position and guid together, so a save fits only while the script data
    // keeps the same blocks in the same order.
    for (auto& block : m_Blocks)
    {
        const std::uint64_t guid = reader.ReadInt64();
        if (reader.HasFailed() || guid != block->GetGuid() || !block->LoadState(reader))
            return false;
    }
    return true;
}

void CSceneScript::CommandStarted()
{
    if (m_QuestScript)
        m_QuestScript->CommandStarted();
}

void CSceneScript::CommandFinished()
{
    // The quest script's answer about the save ends here; blocks are not told of it.
    if (m_QuestScript)
        m_QuestScript->CommandFinished();
}

std::int32_t CSceneScript::GetPendingCount() const
{
    return m_QuestScript ? m_QuestScript->GetPendingCount() : 0;
}

void CSceneScript::SetActionActive(const CActionBlock& block, bool active)
{
    // The hint finder and the overlay are told in the same call, so that both work from the same
    // set of active blocks.
    m_HintFinder.SetActionActive(block, active);
    // The script owns its blocks; the overlay runs them when their marker is clicked.
    m_Overlay.SetActionActive(const_cast<CActionBlock&>(block), active);
}

void CSceneScript::SetMinigameActive(const CMinigameBlock& block, bool active)
{
    m_HintFinder.SetMinigameActive(block, active);
    m_Overlay.SetMinigameActive(const_cast<CMinigameBlock&>(block), active);
}

void CSceneScript::SetSceneBlockActive(const CSceneBlock& block, bool active)
{
    m_HintFinder.SetSceneBlockActive(block, active);
    m_Overlay.SetSceneBlockActive(const_cast<CSceneBlock&>(block), active);
}

bool CSceneScript::UpdateHover(std::int32_t x, std::int32_t y, const char* item)
{
    // When the overlay takes the point, the hint finder keeps the hover object and kind of the
    // last point it was given.
    if (m_Overlay.HoverTest(x, y))
        return true;
    m_HintFinder.UpdateHover(x, y, item);
    return false;
}

CSceneObject* CSceneScript::FindHintObject(const char* item, bool searchNeighbours) const
{
    // Hints wait while a command tree of the level runs.
    if (m_QuestScript == nullptr || m_QuestScript->IsBusy())
        return nullptr;
    CSceneObject* result = m_HintFinder.FindHintTarget(item);
    if (result != nullptr || !searchNeighbours)
        return result;
    // Only a distance below kUnreachable sets a result, so passages that lead to no hint leave it
    // null. The strict comparison keeps the first of equals: distances 3, 2, 2 choose the second
    // passage.
    std::int32_t best = CHintFinder::kUnreachable;
    for (const CSceneBlock* passage : m_HintFinder.GetActiveSceneBlocks())
    {
        const std::int32_t d = m_QuestScript->HintDistance(*this, passage->GetTargetSceneName(), item);
        if (d < best)
        {
            best = d;
            result = passage->GetObject();
        }
        // The passage's own target scene counts 1, so nothing nearer can follow.
        if (best == 1)
            break;
    }
    return result;
}

std::uint32_t CSceneScript::GetLinkedScenes(CScene** out, std::uint32_t capacity, bool minigames) const
{
    if (m_QuestScript == nullptr || out == nullptr)
        return 0;
    const auto& passages = m_HintFinder.GetActiveSceneBlocks();
    // Limiting the passages looked at keeps written within capacity: with 6 passages and room for
    // 4, the last 2 are not examined.
    const std::size_t examined = std::min<std::size_t>(passages.size(), capacity);
    std::uint32_t written = 0;
    for (std::size_t i = 0; i < examined; ++i)
    {
        CScene* target = m_QuestScript->FindScene(hx::NameKey(passages[i]->GetTargetSceneName()));
        // One passage whose target is not in the level makes the whole answer 0, even if entries
        // of out are already filled.
        if (target == nullptr)
            return 0;
        if (target->HasFlag(2) == minigames)
            out[written++] = target;
    }
    return written;
}

CSceneObject* CSceneScript::FindObject(const hx::NameKey& id) const
{
    return m_Scene ? m_Scene->FindObject(id) : nullptr;
}

std::unique_ptr<ICommand> CSceneScript::CreateTree(const CommandRecord& tree, void* context)
{
    // The caller owns the tree and must expect null. Nothing is counted here: the block calls
    // CommandStarted itself once it holds a tree.
    return CCommandRegistry::Instance().Create(tree, m_Scene, context);
}
} // namespace qe::scripts

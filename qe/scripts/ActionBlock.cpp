/*
 * Answers clicks on a scene object by running command trees read in place from the script data. A
 * click method tests the object, the held item and the inputs, then starts a tree, which Update
 * steps until it finishes. One pointer holds whichever tree is running; m_Executed, set by
 * Execute, marks it as the correct one, whose end sets kDone and fires the outputs. A created tree
 * raises the host's pending count through CommandStarted, and CommandFinished lowers it when the
 * tree ends.
 */
#include "qe/scripts/ActionBlock.h"

#include "engine/core/Log.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"

namespace qe::scripts
{
namespace
{
const CommandRecord* TreeAt(const unsigned char* at)
{
    return reinterpret_cast<const CommandRecord*>(at);
}
} // namespace

CActionBlock::CActionBlock(const ActionBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context), m_Record(record)
{
    const unsigned char* at = record.block.Bytes() + sizeof(ActionBlockRecord);
    const auto* lists = reinterpret_cast<const StoredGuid*>(at);
    m_Conditions.Init(lists, record.conditionCount);
    m_Unblocks.Init(lists + record.conditionCount, record.unblockCount);
    // Each stored guid takes 8 bytes, so 2 conditions and 1 unblock move this 24 bytes on. A tree
    // is stored only when its flag is set, so the flags must be tested in this order.
    at += 8 * (std::size_t(record.conditionCount) + record.unblockCount);
    if (record.flags & action_flags::Correct)
    {
        m_CorrectTree = TreeAt(at);
        at += m_CorrectTree->size;
    }
    if (record.flags & action_flags::Incorrect)
    {
        m_IncorrectTree = TreeAt(at);
        at += m_IncorrectTree->size;
    }
    m_PerItemLists = at;
}

CActionBlock::~CActionBlock() = default;

bool CActionBlock::MatchesObject(const CSceneObject* object) const
{
    static const hx::NameKey noId;
    return (object != nullptr ? object->GetId() : noId).Equals(m_Record.object);
}

bool CActionBlock::MatchesItem(const char* item) const
{
    return m_Record.activeObject.CompareText(item != nullptr ? item : "") == 0;
}

// kDone needs no test here: completion and LoadState both leave m_Executed at 1 beside it, and
// Reset clears the two together.
bool CActionBlock::IsIdle() const
{
    return m_Unblocks.IsComplete() && m_Tree == nullptr && m_Executed == 0 && (m_State & kBlocked) == 0;
}

bool CActionBlock::IsActive() const
{
    return m_Conditions.IsComplete() && m_Unblocks.IsComplete() && m_Tree == nullptr && m_Executed == 0 &&
           (m_State & (kDone | kBlocked)) == 0;
}

bool CActionBlock::AcceptsItem(const char* item) const
{
    return (m_Record.flags & action_flags::Correct) != 0 && IsActive() && MatchesItem(item);
}

CSceneObject* CActionBlock::GetObject() const
{
    return GetSceneScript().FindObject(m_Record.object);
}

void CActionBlock::ReportActive(bool active)
{
    GetSceneScript().SetActionActive(*this, active);
}

bool CActionBlock::ClickCorrect(const CSceneObject* object, const char* item)
{
    if (!MatchesObject(object) || !AcceptsItem(item))
        return false;
    // Reported before the run, because Execute may finish the tree and fire the outputs before it
    // returns.
    ReportActive(false);
    Execute();
    // A tree that names no command leaves the block as it was, and so still active.
    if (IsActive())
        ReportActive(true);
    return true;
}

bool CActionBlock::ClickIncorrect(const CSceneObject* object, const char* item)
{
    // IsIdle asks for complete unblocks, while the conditions must still be open; once both are
    // complete, the click is for ClickCorrect. The click counts as taken even when no tree could
    // be created.
    if (!MatchesObject(object) || m_Conditions.IsComplete() || !IsIdle() || m_IncorrectTree == nullptr ||
        !MatchesItem(item))
        return false;
    m_Tree = GetSceneScript().CreateTree(*m_IncorrectTree, GetContext());
    if (m_Tree)
    {
        GetSceneScript().CommandStarted();
        FinishIfDone();
    }
    return true;
}

bool CActionBlock::ClickWithItem(const CSceneObject* object, const char* item)
{
    if (m_Record.perItemCount == 0 || !IsIdle() || !MatchesObject(object) || MatchesItem(item))
        return false;
    const unsigned char* at = m_PerItemLists;
    for (std::uint32_t i = 0; i < m_Record.perItemCount; ++i)
    {
        const auto& list = *reinterpret_cast<const PerItemListRecord*>(at);
        // Stepped before the tests, so a skipped list still leads to the next: after sizes 40 and
        // 60, the third list starts 100 bytes in.
        at += list.size;
        // A list without commands holds no tree: what follows its header belongs to the next one.
        if (list.hasTree == 0 || list.item.CompareText(item != nullptr ? item : "") != 0)
            continue;
        m_Tree = GetSceneScript().CreateTree(
            *TreeAt(reinterpret_cast<const unsigned char*>(&list) + sizeof(PerItemListRecord)), GetContext());
        // Only a created tree is counted, or the level would stay busy for good.
        if (m_Tree)
        {
            GetSceneScript().CommandStarted();
            FinishIfDone();
        }
        return true;
    }
    return false;
}

void CActionBlock::FinishIfDone()
{
    if (!m_Tree || !m_Tree->IsFinished())
        return;
    m_Tree.reset();
    if (m_Executed)
    {
        m_State |= kDone;
        FireOutputs(false);
    }
    GetSceneScript().CommandFinished();
}

// Does not look at the inputs or kBlocked; ClickCorrect checks them beforehand. m_Executed is set
// only once a tree exists, so a failed creation leaves the block free to try again.
void CActionBlock::Execute()
{
    if (m_CorrectTree == nullptr)
        return;
    // A second run would drop the tree that is running without ending its count.
    if (m_Tree != nullptr || m_Executed != 0)
    {
        hx::CLog::Instance().Write("qe", hx::kLogWarning, "action block %s: already running or done",
                                   GetId());
        return;
    }
    std::unique_ptr<ICommand> tree = GetSceneScript().CreateTree(*m_CorrectTree, GetContext());
    if (!tree)
        return;
    m_Executed = 1;
    m_Tree = std::move(tree);
    GetSceneScript().CommandStarted();
    if (m_Tree->IsFinished())
    {
        m_Tree.reset();
        m_State |= kDone;
        FireOutputs(false);
        // Comes after the outputs: if one of them starts a tree, a count of 1 goes to 2 and back
        // to 1, without touching 0 in between.
        GetSceneScript().CommandFinished();
    }
}

void CActionBlock::Update()
{
    if (!m_Tree)
        return;
    m_Tree->Update();
    if (!m_Tree->IsFinished())
        return;
    m_Tree.reset();
    // An incorrect or per-item tree ends with m_Executed at 0, so it fires nothing and may be
    // started again.
    if (m_Executed)
    {
        m_State |= kDone;
        FireOutputs(false);
    }
    GetSceneScript().CommandFinished();
}

void CActionBlock::Refresh()
{
    ReportActive(IsActive());
}

void CActionBlock::Reset()
{
    m_Conditions.Reset();
    m_Unblocks.Reset();
    // kBlocked is kept: a state of 3 becomes 2, and the block stays inactive until Unblock.
    m_State &= std::uint8_t(~kDone);
    m_Executed = 0;
    ReportActive(IsActive());
}

bool CActionBlock::IsInputFrom(const CBlockBase& block) const
{
    return m_Unblocks.IsExpected(block) || m_Conditions.IsExpected(block);
}

void CActionBlock::OnInput(const CBlockBase& source, bool silent)
{
    m_Unblocks.Receive(source);
    m_Conditions.Receive(source);
    if (!silent && IsActive())
        ReportActive(true);
}

void CActionBlock::Block()
{
    // Asked before the bit is set, since IsActive is false afterwards and the report would be
    // lost.
    if (IsActive())
        ReportActive(false);
    m_State |= kBlocked;
}

void CActionBlock::Unblock()
{
    m_State &= std::uint8_t(~kBlocked);
    if (IsActive())
        ReportActive(true);
}

void CActionBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CActionBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_State = state;
    if (m_State & kDone)
    {
        // Not saved itself, so it is rebuilt from kDone; otherwise IsIdle could let incorrect and
        // per-item trees run on a completed block.
        m_Executed = 1;
        FireOutputs(true);
    }
    return true;
}
} // namespace qe::scripts

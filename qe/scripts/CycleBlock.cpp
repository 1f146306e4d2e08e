#include "qe/scripts/CycleBlock.h"

#include "engine/core/Log.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockHost.h"

namespace qe::scripts
{
CCycleBlock::CCycleBlock(const CycleBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context), m_Record(record)
{
    const auto* lists = reinterpret_cast<const StoredGuid*>(record.block.Bytes() + sizeof(CycleBlockRecord));
    m_Unblocks.Init(lists, record.unblockCount);
    m_Blocks.Init(lists + record.unblockCount, record.blockCount);
    m_Loops.Init(lists + record.unblockCount + record.blockCount, record.loopCount);
}

void CCycleBlock::SetMembers(CBlockBase* const* blocks, std::uint32_t count)
{
    const auto* guids =
        reinterpret_cast<const StoredGuid*>(m_Record.block.Bytes() + sizeof(CycleBlockRecord)) +
        m_Record.unblockCount + m_Record.blockCount + m_Record.loopCount;
    m_Members.Link(guids, m_Record.memberCount, blocks, count, *this);
    if (!m_Unblocks.IsComplete())
        BlockMembers();
}

void CCycleBlock::BlockMembers()
{
    m_State |= kMembersBlocked;
    m_Members.BlockAll();
}

void CCycleBlock::UnblockMembers()
{
    m_State &= std::uint8_t(~kMembersBlocked);
    m_Members.UnblockAll(*this);
}

void CCycleBlock::Fire()
{
    const bool wasFiring = m_Firing;
    m_Firing = true;
    m_State |= kOutputsFired;
    FireOutputs(false);
    m_Firing = wasFiring;
}

void CCycleBlock::Update()
{
    if (m_SkipUpdate)
        m_SkipUpdate = false;
    else if (m_State & kLoopPending)
    {
        m_State &= std::uint8_t(~kLoopPending);
        Reset();
    }
    if (m_FireDeferred)
    {
        m_FireDeferred = false;
        if ((m_State & kMembersBlocked) == 0)
            Fire();
    }
}

void CCycleBlock::Refresh()
{
    if ((m_State & kMembersBlocked) == 0)
        Fire();
}

void CCycleBlock::Reset()
{
    // Cycles that are members of each other, or a member that is this cycle, reach here again
    // while the first reset runs: each cycle resets once per pass.
    if (m_Resetting)
        return;
    m_Resetting = true;
    // What the outputs gave the members is gone with the reset; the fire below gives it anew.
    m_State &= std::uint8_t(~kOutputsFired);
    for (std::uint32_t i = 0; i < m_Members.GetCount(); ++i)
        m_Members.Get(i)->Reset();
    if ((m_State & kMembersBlocked) == 0)
        Fire();
    m_Resetting = false;
}

void CCycleBlock::RunLoop()
{
    const std::int32_t before = GetSceneScript().GetPendingCount();
    // A member that completes at once inside the reset would loop again without end, and a cycle
    // known to restart lasting trees would never let the level rest: the next pass waits for the
    // next update.
    if (m_Resetting)
    {
        m_State |= kLoopPending;
        return;
    }
    if (m_KeepsLevelBusy && before > 0)
    {
        m_State |= kLoopPending;
        m_SkipUpdate = true;
        return;
    }
    Reset();
    if (before > 0 && GetSceneScript().GetPendingCount() > before && !m_KeepsLevelBusy)
    {
        m_KeepsLevelBusy = true;
        hx::CLog::Instance().Write("qe", hx::kLogError,
                                   "cycle %s: its loop restarts a command tree while the tree that ended the "
                                   "last pass is still finishing, which would keep the level busy for good; "
                                   "each further pass starts a frame later",
                                   GetId());
    }
}

bool CCycleBlock::IsInputFrom(const CBlockBase& block) const
{
    return m_Blocks.IsExpected(block) || m_Unblocks.IsExpected(block) || m_Loops.IsExpected(block);
}

void CCycleBlock::OnInput(const CBlockBase& source, bool silent)
{
    if (silent)
    {
        m_Blocks.Receive(source);
        m_Unblocks.Receive(source);
        m_Loops.Receive(source);
        return;
    }
    // An empty list is complete already: only a source it expects may act on it.
    if (m_Blocks.IsExpected(source) && m_Blocks.Receive(source))
    {
        BlockMembers();
        m_Blocks.Reset();
    }
    if (m_Unblocks.IsExpected(source) && m_Unblocks.Receive(source))
    {
        UnblockMembers();
        m_Unblocks.Reset();
        // Outputs that lead back to this cycle's unblock inputs (itself, or blocks sharing its
        // guid) would unblock and fire again without end: that fire waits for the next update.
        if (m_Firing)
            m_FireDeferred = true;
        else
            Fire();
    }
    if (m_Loops.IsExpected(source) && m_Loops.Receive(source))
    {
        m_Loops.Reset();
        RunLoop();
    }
}

void CCycleBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CCycleBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_State = state;
    m_FireDeferred = false;
    m_SkipUpdate = false;
    // The targets outside the loop still held the outputs; the refresh that follows fires them
    // again only while the members are free.
    if (m_State & kOutputsFired)
        FireOutputs(true);
    return true;
}
} // namespace qe::scripts

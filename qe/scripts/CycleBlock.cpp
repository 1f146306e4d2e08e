#include "qe/scripts/CycleBlock.h"

#include "engine/core/Log.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/MemberList.h"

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
    m_Members = FindMembers(guids, m_Record.memberCount, blocks, count, GetId(), m_MemberCount);
    if (!m_Unblocks.IsComplete())
        BlockMembers();
}

void CCycleBlock::BlockMembers()
{
    m_State |= kMembersBlocked;
    for (std::uint32_t i = 0; i < m_MemberCount; ++i)
        m_Members[i]->Block();
}

void CCycleBlock::UnblockMembers()
{
    m_State &= std::uint8_t(~kMembersBlocked);
    for (std::uint32_t i = 0; i < m_MemberCount; ++i)
        m_Members[i]->Unblock();
}

void CCycleBlock::Update()
{
    if (!m_LoopDeferred)
        return;
    m_LoopDeferred = false;
    Reset();
}

void CCycleBlock::Refresh()
{
    if ((m_State & kMembersBlocked) == 0)
        FireOutputs(false);
}

void CCycleBlock::Reset()
{
    // Cycles that are members of each other, or a member that is this cycle, reach here again
    // while the first reset runs: each cycle resets once per pass.
    if (m_Resetting)
        return;
    m_Resetting = true;
    for (std::uint32_t i = 0; i < m_MemberCount; ++i)
        m_Members[i]->Reset();
    if ((m_State & kMembersBlocked) == 0)
        FireOutputs(false);
    m_Resetting = false;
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
        FireOutputs(false);
    }
    if (m_Loops.IsExpected(source) && m_Loops.Receive(source))
    {
        m_Loops.Reset();
        // A member that completes at once inside the reset would loop again without end: the
        // next pass waits for the next frame.
        if (m_Resetting)
            m_LoopDeferred = true;
        else
            Reset();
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
    m_LoopDeferred = false;
    return true;
}
} // namespace qe::scripts

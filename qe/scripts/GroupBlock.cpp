/*
 * Passes blocking and unblocking on to a list of member blocks. The constructor sets up the two
 * input lists, SetMembers links the members, and OnInput then switches them whenever a list
 * completes. A single state bit remembers the last switch and is what gets saved.
 */
#include "qe/scripts/GroupBlock.h"

#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace qe::scripts
{
CGroupBlock::CGroupBlock(const GroupBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context), m_Record(record)
{
    const auto* lists = reinterpret_cast<const StoredGuid*>(record.block.Bytes() + sizeof(GroupBlockRecord));
    m_Unblocks.Init(lists, record.unblockCount);
    m_Blocks.Init(lists + record.unblockCount, record.blockCount);
}

void CGroupBlock::SetMembers(CBlockBase* const* blocks, std::uint32_t count)
{
    // The member guids come after both input lists: with 2 unblock and 1 block inputs they start
    // at the fourth guid.
    const auto* guids =
        reinterpret_cast<const StoredGuid*>(m_Record.block.Bytes() + sizeof(GroupBlockRecord)) +
        m_Record.unblockCount + m_Record.blockCount;
    m_Members.Link(guids, m_Record.memberCount, blocks, count, *this);
    // This has to wait until the members are linked; in the constructor there would be none to
    // block.
    if (!m_Unblocks.IsComplete())
        BlockMembers();
}

void CGroupBlock::BlockMembers()
{
    m_State |= kMembersBlocked;
    m_Members.BlockAll();
}

void CGroupBlock::UnblockMembers()
{
    // Cleared before the call, so BlocksMembers() already answers false while UnblockAll works
    // with this group.
    m_State &= std::uint8_t(~kMembersBlocked);
    m_Members.UnblockAll(*this);
}

bool CGroupBlock::IsInputFrom(const CBlockBase& block) const
{
    return m_Blocks.IsExpected(block) || m_Unblocks.IsExpected(block);
}

void CGroupBlock::OnInput(const CBlockBase& source, bool silent)
{
    if (silent)
    {
        m_Blocks.Receive(source);
        m_Unblocks.Receive(source);
        return;
    }
    // An empty list is complete already: only a source it expects may act on it.
    if (m_Blocks.IsExpected(source) && m_Blocks.Receive(source))
    {
        BlockMembers();
        m_Blocks.Reset();
    }
    // Comes second, so a source completing both lists leaves the members unblocked.
    if (m_Unblocks.IsExpected(source) && m_Unblocks.Receive(source))
    {
        UnblockMembers();
        m_Unblocks.Reset();
    }
}

void CGroupBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CGroupBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    // Only the bit is restored; the members are not blocked or unblocked from here.
    m_State = state;
    return true;
}
} // namespace qe::scripts

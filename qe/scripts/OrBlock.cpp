/*
 * Fires the outputs when an input has arrived and the block is neither done nor blocked. OnInput
 * does so directly; a silent input, or one that comes while blocked, only leaves its arrival bit,
 * which FirePending picks up on Refresh or Unblock.
 */
#include "qe/scripts/OrBlock.h"

#include "qe/StateReader.h"
#include "qe/StateWriter.h"

namespace qe::scripts
{
COrBlock::COrBlock(const OrBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context),
      m_Inputs(reinterpret_cast<const StoredGuid*>(record.block.Bytes() + sizeof(OrBlockRecord))),
      m_InputCount(record.inputCount)
{
}

bool COrBlock::IsInputFrom(const CBlockBase& block) const
{
    for (std::uint32_t i = 0; i < m_InputCount; ++i)
        if (m_Inputs[i].Value() == block.GetGuid())
            return true;
    return false;
}

void COrBlock::OnInput(const CBlockBase&, bool silent)
{
    const bool waiting = (m_State & (kDone | kBlocked)) == 0;
    m_State |= kArrived;
    if (!silent && waiting)
    {
        // Set before firing: a block may be its own output, and an input coming back during the
        // call must find it done.
        m_State |= kDone;
        FireOutputs(false);
    }
}

void COrBlock::FirePending()
{
    if ((m_State & kArrived) != 0 && (m_State & (kDone | kBlocked)) == 0)
    {
        m_State |= kDone;
        FireOutputs(false);
    }
}

void COrBlock::Unblock()
{
    m_State &= std::uint8_t(~kBlocked);
    FirePending();
}

void COrBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool COrBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_State = state;
    // Silent firing gives the outputs their input again. A block saved as arrived but not done
    // waits for FirePending.
    if (m_State & kDone)
        FireOutputs(true);
    return true;
}
} // namespace qe::scripts

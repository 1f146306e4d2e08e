/*
 * Starts a command tree when the owning scene opens or closes, as the record asks, and sees it to
 * its end. An event passes the checks in OnSceneEvent into Execute; the tree finishes there or in
 * a later Update, and both ways lead to FinishOff. Between start and finish the tree is counted as
 * running, which keeps the level busy.
 */
#include "qe/scripts/SceneEventBlock.h"

#include "engine/core/Log.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"

namespace qe::scripts
{
CSceneEventBlock::CSceneEventBlock(const SceneEventBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context), m_Record(record)
{
    const unsigned char* at = record.block.Bytes() + sizeof(SceneEventBlockRecord);
    // The unblock guids, 8 bytes each, follow the record and the tree follows them: with 3 guids
    // it starts at + 24.
    m_Unblocks.Init(reinterpret_cast<const StoredGuid*>(at), record.unblockCount);
    if (record.flags & scene_event_flags::Commands)
        m_TreeRecord = reinterpret_cast<const CommandRecord*>(at + 8 * std::size_t(record.unblockCount));
}

CSceneEventBlock::~CSceneEventBlock() = default;

void CSceneEventBlock::OnSceneEvent(bool opening)
{
    const bool onOpen = (m_Record.flags & scene_event_flags::Open) != 0;
    if ((m_State & (kDone | kBlocked)) == 0 && onOpen == opening && m_Unblocks.IsComplete() &&
        m_Tree == nullptr)
        Execute();
}

void CSceneEventBlock::Execute()
{
    if (m_Tree != nullptr)
    {
        hx::CLog::Instance().Write("qe", hx::kLogWarning, "scene-event block %s: already running", GetId());
        return;
    }
    if (m_TreeRecord == nullptr)
    {
        m_State |= kOutputsFired;
        FireOutputs(false);
        return;
    }
    m_Tree = GetSceneScript().CreateTree(*m_TreeRecord, GetContext());
    // Nothing is counted or marked done yet, so the next matching event tries again.
    if (!m_Tree)
        return;
    GetSceneScript().CommandStarted();
    if (m_Tree->IsFinished())
        FinishOff();
}

void CSceneEventBlock::FinishOff()
{
    m_Tree.reset();
    m_State |= kDone;
    // Outputs go out before the count drops: a tree started by a receiver then keeps it above
    // zero, and no save is taken in between.
    FireOutputs(false);
    GetSceneScript().CommandFinished();
}

void CSceneEventBlock::Update()
{
    if (!m_Tree)
        return;
    m_Tree->Update();
    if (m_Tree->IsFinished())
        FinishOff();
}

void CSceneEventBlock::Reset()
{
    // A running tree and the blocked bit are left as they are.
    m_Unblocks.Reset();
    m_State &= std::uint8_t(~(kDone | kOutputsFired));
}

void CSceneEventBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CSceneEventBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_State = state;
    if (m_State & (kDone | kOutputsFired))
        FireOutputs(true);
    return true;
}
} // namespace qe::scripts

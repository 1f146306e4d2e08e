/*
 * Starts a block's commands by itself once its inputs are complete and it is neither blocked nor
 * done. Inputs, refresh, reset and unblock go through RunWhenReady to Execute, and Update steps
 * the tree until FinishOff marks the block done and fires its outputs. A block without commands
 * goes straight to FinishOff and never touches the host's pending count.
 */
#include "qe/scripts/AutoActionBlock.h"

#include "engine/core/Log.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"

namespace qe::scripts
{
CAutoActionBlock::CAutoActionBlock(const AutoActionBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context)
{
    const unsigned char* at = record.block.Bytes() + sizeof(AutoActionBlockRecord);
    if (record.flags & kAutoActionCommands)
    {
        m_TreeRecord = reinterpret_cast<const CommandRecord*>(at);
        at += m_TreeRecord->size;
    }
    // The guids are stored after the tree, so their start depends on its size; without commands
    // they directly follow the header.
    m_Unblocks.Init(reinterpret_cast<const StoredGuid*>(at), record.unblockCount);
}

CAutoActionBlock::~CAutoActionBlock() = default;

bool CAutoActionBlock::IsReady() const
{
    return (m_State & (kDone | kBlocked)) == 0 && m_Tree == nullptr && m_Unblocks.IsComplete();
}

void CAutoActionBlock::RunWhenReady()
{
    if (IsReady())
        Execute();
}

void CAutoActionBlock::Execute()
{
    // A second run would drop the running tree without ending its count.
    if (m_Tree != nullptr || (m_State & kDone) != 0)
    {
        hx::CLog::Instance().Write("qe", hx::kLogWarning, "auto-action block %s: already running or done",
                                   GetId());
        return;
    }
    if (m_TreeRecord == nullptr)
    {
        FinishOff(false);
        return;
    }
    m_Tree = GetSceneScript().CreateTree(*m_TreeRecord, GetContext());
    // kDone stays clear when no tree could be created, so a later RunWhenReady tries again.
    if (!m_Tree)
        return;
    GetSceneScript().CommandStarted();
    if (m_Tree->IsFinished())
        FinishOff(true);
}

void CAutoActionBlock::FinishOff(bool counted)
{
    m_Tree.reset();
    // Set before the outputs fire: if they lead back to this block, IsReady is already false and
    // it does not run twice.
    m_State |= kDone;
    FireOutputs(false);
    // Only a tree that was started may end its count.
    if (counted)
        GetSceneScript().CommandFinished();
}

void CAutoActionBlock::Update()
{
    if (!m_Tree)
        return;
    m_Tree->Update();
    if (m_Tree->IsFinished())
        FinishOff(true);
}

// Inputs restored by a load arrive silently, so a block they made ready gets its start here.
void CAutoActionBlock::Refresh()
{
    RunWhenReady();
}

void CAutoActionBlock::Reset()
{
    m_Unblocks.Reset();
    m_State &= std::uint8_t(~kDone);
    RunWhenReady();
}

void CAutoActionBlock::OnInput(const CBlockBase& source, bool silent)
{
    m_Unblocks.Receive(source);
    if (!silent)
        RunWhenReady();
}

void CAutoActionBlock::Unblock()
{
    m_State &= std::uint8_t(~kBlocked);
    RunWhenReady();
}

void CAutoActionBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CAutoActionBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_State = state;
    if (m_State & kDone)
        FireOutputs(true);
    return true;
}
} // namespace qe::scripts

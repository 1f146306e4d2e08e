/*
 * Runs a command tree when a listed item is used on the block's object. ClickWithItem starts the
 * tree, Update drives it, and FinishOff drops it and fires the outputs; a tree that is finished on
 * creation goes through FinishOff within the click. The closed bit follows the input lists and the
 * blocked bit follows Block and Unblock. Either bit turns new clicks away, but neither stops a
 * tree that is already running.
 */
#include "qe/scripts/EnvironmentBlock.h"

#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"

namespace qe::scripts
{
CEnvironmentBlock::CEnvironmentBlock(const EnvironmentBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context), m_Record(record)
{
    const unsigned char* at = record.block.Bytes() + sizeof(EnvironmentBlockRecord);
    const auto* lists = reinterpret_cast<const StoredGuid*>(at);
    m_Unblocks.Init(lists, record.unblockCount);
    m_Blocks.Init(lists + record.unblockCount, record.blockCount);
    // The record is followed by the unblock guids, the block guids and then the per-item lists. A
    // guid takes 8 bytes, so 2 unblock and 1 block inputs put the lists 24 bytes after the first
    // guid.
    m_PerItemLists = at + 8 * (std::size_t(record.unblockCount) + record.blockCount);
    if (record.unblockCount != 0)
        m_State = kClosed;
}

CEnvironmentBlock::~CEnvironmentBlock() = default;

bool CEnvironmentBlock::ClickWithItem(const CSceneObject* object, const char* item)
{
    static const hx::NameKey noId;
    // A running tree also refuses the click, so there is at most one tree at a time.
    if (!(object != nullptr ? object->GetId() : noId).Equals(m_Record.object) || m_Tree != nullptr ||
        (m_State & (kClosed | kBlocked)) != 0)
        return false;
    const unsigned char* at = m_PerItemLists;
    for (std::uint32_t i = 0; i < m_Record.perItemCount; ++i)
    {
        const auto& list = *reinterpret_cast<const PerItemListRecord*>(at);
        // Lists differ in length, so each one's size leads to the next. The pointer has already
        // moved on when a match is handled, which is why the tree's address below subtracts the
        // size again.
        at += list.size;
        if (list.item.CompareText(item != nullptr ? item : "") != 0)
            continue;
        if (list.hasTree == 0)
        {
            // Nothing to run and nothing counted, so nothing to finish either.
            m_State |= kOutputsFired;
            FireOutputs(false);
            return true;
        }
        m_Tree = GetSceneScript().CreateTree(
            *reinterpret_cast<const CommandRecord*>(at - list.size + sizeof(PerItemListRecord)),
            GetContext());
        // Without a tree nothing is counted and no outputs fire, yet the click still returns true.
        if (m_Tree)
        {
            // Must come before FinishOff, which reports the matching CommandFinished.
            GetSceneScript().CommandStarted();
            if (m_Tree->IsFinished())
                FinishOff();
        }
        return true;
    }
    return false;
}

void CEnvironmentBlock::FinishOff()
{
    // The tree goes first, so the block is no longer running when its outputs fire. The script
    // hears of the finish only after they have run.
    m_Tree.reset();
    m_State |= kOutputsFired;
    FireOutputs(false);
    GetSceneScript().CommandFinished();
}

void CEnvironmentBlock::Update()
{
    if (!m_Tree)
        return;
    m_Tree->Update();
    if (m_Tree->IsFinished())
        FinishOff();
}

void CEnvironmentBlock::Reset()
{
    m_Blocks.Reset();
    m_Unblocks.Reset();
    // kBlocked is kept, and a running tree runs on. Closed is worked out anew from the emptied
    // unblock list.
    m_State &= std::uint8_t(~(kClosed | kOutputsFired));
    if (!m_Unblocks.IsComplete())
        m_State |= kClosed;
}

bool CEnvironmentBlock::IsInputFrom(const CBlockBase& block) const
{
    return m_Blocks.IsExpected(block) || m_Unblocks.IsExpected(block);
}

void CEnvironmentBlock::OnInput(const CBlockBase& source, bool silent)
{
    // Silent inputs are only recorded; the state bits stay as they are.
    if (silent)
    {
        m_Blocks.Receive(source);
        m_Unblocks.Receive(source);
        return;
    }
    // An empty list is complete already: only a source it expects may act on it.
    if (m_Blocks.IsExpected(source) && m_Blocks.Receive(source))
    {
        m_State |= kClosed;
        m_Blocks.Reset();
    }
    // Handled after the block list, so a source that completes both leaves the block open.
    if (m_Unblocks.IsExpected(source) && m_Unblocks.Receive(source))
    {
        m_State &= std::uint8_t(~kClosed);
        m_Unblocks.Reset();
    }
}

void CEnvironmentBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CEnvironmentBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_State = state;
    if (m_State & kOutputsFired)
        FireOutputs(true);
    return true;
}
} // namespace qe::scripts

#include "qe/scripts/MinigameBlock.h"

#include "qe/MinigameBase.h"
#include "qe/MinigameRegistry.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockHost.h"

namespace qe::scripts
{
CMinigameBlock::CMinigameBlock(const MinigameBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context), m_Record(record),
      m_Arguments(reinterpret_cast<const CommandPair*>(record.block.Bytes() + sizeof(MinigameBlockRecord)))
{
    const auto* lists = reinterpret_cast<const StoredGuid*>(m_Arguments + record.argumentCount);
    m_Conditions.Init(lists, record.conditionCount);
    m_Unblocks.Init(lists + record.conditionCount, record.unblockCount);
}

// The minigame belongs to the game's manager, which deletes it with the level.
CMinigameBlock::~CMinigameBlock() = default;

CSceneObject* CMinigameBlock::GetHintObject(const char* name) const
{
    return m_Minigame != nullptr ? m_Minigame->GetHintObject(name) : nullptr;
}

CSceneObject* CMinigameBlock::GetAnchorObject() const
{
    return m_Minigame != nullptr ? m_Minigame->GetAnchorObject() : nullptr;
}

bool CMinigameBlock::IsReady() const
{
    return (m_State & (kDone | kBlocked)) == 0 && m_Unblocks.IsComplete();
}

void CMinigameBlock::ReportActive(bool active)
{
    GetSceneScript().SetMinigameActive(*this, active);
}

void CMinigameBlock::MakeMinigame()
{
    ReportActive(true);
    // One minigame per block: a block that is unblocked again, or whose unblock source fires once
    // more, keeps the one the manager already holds. A completed one is only waiting to finish.
    if (m_Minigame != nullptr || (m_State & kCompleted) != 0)
        return;
    m_Minigame = CMinigameRegistry::Instance().Create(*this, m_Record.minigame);
}

void CMinigameBlock::MarkCompleted()
{
    // A second completion before the next update (solved and skipped in one frame, or a direct run
    // of a done block) would raise the pending count without the drop that ends it.
    if ((m_State & (kDone | kCompleted)) != 0)
        return;
    m_State |= kCompleted;
    GetSceneScript().CommandStarted();
}

void CMinigameBlock::Update()
{
    if ((m_State & kDone) != 0 || (m_State & kCompleted) == 0)
        return;
    m_State = std::uint8_t((m_State | kDone) & ~kCompleted);
    FireOutputs(false);
    GetSceneScript().CommandFinished();
    m_Minigame = nullptr;
    ReportActive(false);
}

void CMinigameBlock::Refresh()
{
    if ((m_State & kDone) != 0)
        return;
    if (!IsReady())
        ReportActive(false);
    else
        MakeMinigame();
}

// Done is final: cycles do not repeat minigames.
void CMinigameBlock::Reset() {}

void CMinigameBlock::Execute()
{
    if (m_Minigame != nullptr)
        m_Minigame->Skip();
    if ((m_State & kCompleted) == 0)
        MarkCompleted();
}

bool CMinigameBlock::IsInputFrom(const CBlockBase& block) const
{
    return m_Unblocks.IsExpected(block) || m_Conditions.IsExpected(block);
}

void CMinigameBlock::OnInput(const CBlockBase& source, bool silent)
{
    const bool complete = m_Unblocks.Receive(source);
    m_Conditions.Receive(source);
    if (!silent && complete && (m_State & (kDone | kBlocked)) == 0)
        MakeMinigame();
}

void CMinigameBlock::Block()
{
    if (IsReady())
        ReportActive(false);
    m_State |= kBlocked;
}

void CMinigameBlock::Unblock()
{
    m_State &= std::uint8_t(~kBlocked);
    if (IsReady())
        MakeMinigame();
}

void CMinigameBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CMinigameBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_State = state;
    if ((m_State & kDone) != 0)
    {
        m_State &= std::uint8_t(~kCompleted);
        FireOutputs(true);
    }
    else if ((m_State & kCompleted) != 0)
    {
        // Captures are taken only while nothing is pending, so a byte like this comes from outside;
        // counting it keeps the drop at the next update matched.
        GetSceneScript().CommandStarted();
    }
    return true;
}
} // namespace qe::scripts

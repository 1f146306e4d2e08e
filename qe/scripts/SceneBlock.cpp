#include "qe/scripts/SceneBlock.h"

#include "engine/core/Log.h"
#include "qe/SceneObject.h"
#include "qe/StateReader.h"
#include "qe/StateWriter.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"

namespace qe::scripts
{
CSceneBlock::CSceneBlock(const SceneBlockRecord& record, IBlockHost& host, void* context)
    : CBlockBase(record.block, host, context), m_Record(record)
{
    const unsigned char* at = record.block.Bytes() + sizeof(SceneBlockRecord);
    const auto* lists = reinterpret_cast<const StoredGuid*>(at);
    m_Unblocks.Init(lists, record.unblockCount);
    m_Blocks.Init(lists + record.unblockCount, record.blockCount);
    at += 8 * (std::size_t(record.unblockCount) + record.blockCount);
    if (record.flags & scene_block_flags::PreOpen)
        m_PreOpenTree = reinterpret_cast<const CommandRecord*>(at);
    if (record.flags & scene_block_flags::PostOpen)
        m_PostOpenTree = reinterpret_cast<const CommandRecord*>(record.block.Bytes() + record.postOpenOffset);
    // Closed from the start, as the first refresh would make it: the level's first save is taken
    // before that refresh, and a load trusts the saved closed bit.
    if (record.unblockCount != 0)
        m_State |= kClosed;
}

CSceneBlock::~CSceneBlock() = default;

bool CSceneBlock::MatchesObject(const CSceneObject* object) const
{
    static const hx::NameKey noId;
    return (object != nullptr ? object->GetId() : noId).Equals(m_Record.object);
}

bool CSceneBlock::AcceptsClick(const CSceneObject* object) const
{
    return IsActive() && m_Tree == nullptr && MatchesObject(object);
}

CSceneObject* CSceneBlock::GetObject() const
{
    return GetSceneScript().FindObject(m_Record.object);
}

void CSceneBlock::ReportActive(bool active)
{
    GetSceneScript().SetSceneBlockActive(*this, active);
}

bool CSceneBlock::Click(const CSceneObject* object)
{
    if (!AcceptsClick(object))
        return false;
    ReportActive(false);
    Execute();
    return true;
}

void CSceneBlock::Execute()
{
    // A second start would drop the running tree without ending its count.
    if (m_Tree != nullptr)
    {
        hx::CLog::Instance().Write("qe", hx::kLogWarning, "scene block %s: already running", GetId());
        return;
    }
    if (m_PreOpenTree == nullptr)
    {
        StartOpenScene();
        return;
    }
    m_Tree = GetSceneScript().CreateTree(*m_PreOpenTree, GetContext());
    if (!m_Tree)
    {
        ReturnToIdle();
        return;
    }
    SetPhase(kPreOpen);
    GetSceneScript().CommandStarted();
    Advance();
}

void CSceneBlock::StartOpenScene()
{
    NamedCommandRecord open{};
    open.command.size = sizeof(NamedCommandRecord);
    open.command.kind = std::uint32_t(CommandKind::Named);
    open.keyword.Set("open_scene");
    open.keyword.UpdateHash();
    open.pairCount = 1;
    open.pairs[0].name.Set("scene");
    open.pairs[0].name.UpdateHash();
    open.pairs[0].value = m_Record.targetScene;
    // The game's command acts while it is made; the record is not needed after this call.
    m_Tree = GetSceneScript().CreateTree(open.command, GetContext());
    if (!m_Tree)
    {
        ReturnToIdle();
        return;
    }
    SetPhase(kOpening);
    Advance();
}

void CSceneBlock::StartPostOpen()
{
    if (m_PostOpenTree == nullptr)
    {
        ReturnToIdle();
        return;
    }
    m_Tree = GetSceneScript().CreateTree(*m_PostOpenTree, GetContext());
    if (!m_Tree)
    {
        ReturnToIdle();
        return;
    }
    SetPhase(kPostOpen);
    GetSceneScript().CommandStarted();
    Advance();
}

void CSceneBlock::ReturnToIdle()
{
    SetPhase(kIdle);
    // It was reported inactive at the click; left unreported the passage would vanish from the
    // hint finder until the next load.
    ReportActive(IsActive());
}

void CSceneBlock::Advance()
{
    if (!m_Tree || !m_Tree->IsFinished())
        return;
    m_Tree.reset();
    if (m_State & kPreOpen)
    {
        GetSceneScript().CommandFinished();
        StartOpenScene();
    }
    else if (m_State & kOpening)
    {
        StartPostOpen();
    }
    else if (m_State & kPostOpen)
    {
        SetPhase(kIdle);
        m_State |= kOutputsFired;
        FireOutputs(false);
        GetSceneScript().CommandFinished();
        // A group may have blocked or closed it meanwhile: then it is not active.
        ReportActive(IsActive());
    }
}

void CSceneBlock::Update()
{
    if (!m_Tree)
        return;
    m_Tree->Update();
    Advance();
}

void CSceneBlock::Refresh()
{
    // Sources that fired before a save may have been reset since, leaving the set short of what
    // opened the block.
    if (!m_Loaded && !m_Opened && !m_Unblocks.IsComplete())
        m_State |= kClosed;
    ReportActive(IsActive());
}

void CSceneBlock::Reset()
{
    m_Blocks.Reset();
    m_Unblocks.Reset();
    m_Opened = false;
    m_State &= std::uint8_t(~(kClosed | kOutputsFired));
    if (!m_Unblocks.IsComplete())
        m_State |= kClosed;
    ReportActive(IsActive());
}

bool CSceneBlock::IsInputFrom(const CBlockBase& block) const
{
    return m_Blocks.IsExpected(block) || m_Unblocks.IsExpected(block);
}

void CSceneBlock::OnInput(const CBlockBase& source, bool silent)
{
    if (silent)
    {
        m_Blocks.Receive(source);
        m_Unblocks.Receive(source);
        return;
    }
    if (m_Blocks.IsExpected(source) && m_Blocks.Receive(source))
    {
        if (IsActive())
            ReportActive(false);
        m_State |= kClosed;
        m_Blocks.Reset();
    }
    if (m_Unblocks.IsExpected(source) && m_Unblocks.Receive(source))
    {
        m_State &= std::uint8_t(~kClosed);
        m_Unblocks.Reset();
        m_Opened = true;
        if (IsActive())
            ReportActive(true);
    }
}

void CSceneBlock::Block()
{
    if (IsActive())
        ReportActive(false);
    m_State |= kBlocked;
}

void CSceneBlock::Unblock()
{
    m_State &= std::uint8_t(~kBlocked);
    if (IsActive())
        ReportActive(true);
}

void CSceneBlock::SaveState(CStateWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CSceneBlock::LoadState(CStateReader& reader)
{
    const std::uint8_t state = reader.ReadByte();
    if (reader.HasFailed())
        return false;
    m_State = state;
    m_Loaded = true;
    if (m_State & kOutputsFired)
        FireOutputs(true);
    return true;
}
} // namespace qe::scripts

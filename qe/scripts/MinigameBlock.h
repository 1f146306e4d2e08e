#pragma once

#include "qe/ScriptDataFormat.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputSet.h"

#include <cstdint>

namespace qe
{
class CMinigameBase;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{
// The block that decides when its minigame exists and completes once the minigame is solved. The
// minigame is made by name through the registry; the game's minigame manager owns it, the block
// only points at it until it is done. Its condition inputs count for linking and gate nothing.
class CMinigameBlock : public CBlockBase
{
public:
    enum StateBits : std::uint8_t
    {
        kDone = 1,
        kBlocked = 2,
        kCompleted = 4, // reported by the minigame, not yet finished off by Update
    };

    CMinigameBlock(const MinigameBlockRecord& record, IBlockHost& host, void* context);
    ~CMinigameBlock() override;

    CSceneObject* GetHintObject(const char* name) const;
    CSceneObject* GetAnchorObject() const;
    bool IsIgnoredByHint() const { return (m_Record.flags & minigame_flags::IgnoredByHint) != 0; }
    bool IsDone() const { return (m_State & kDone) != 0; }
    // The minigame's completion: counted on the level's pending count until the next Update.
    void MarkCompleted();

    // The record's argument pairs, in record order.
    const CommandPair* GetArguments() const { return m_Arguments; }
    std::uint32_t GetArgumentCount() const { return m_Record.argumentCount; }
    const hx::NameKey& GetMinigameName() const { return m_Record.minigame; }
    CMinigameBase* GetMinigame() const { return m_Minigame; }
    std::uint8_t GetState() const { return m_State; }

    void Update() override;
    void Refresh() override;
    void Reset() override;
    void Execute() override;
    bool IsInputFrom(const CBlockBase& block) const override;
    void OnInput(const CBlockBase& source, bool silent) override;
    void Block() override;
    void Unblock() override;
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;

private:
    bool IsReady() const;
    void MakeMinigame();
    void ReportActive(bool active);

    const MinigameBlockRecord& m_Record;
    const CommandPair* m_Arguments;
    CInputSet m_Conditions;
    CInputSet m_Unblocks;
    CMinigameBase* m_Minigame = nullptr;
    std::uint8_t m_State = 0;
};
} // namespace qe::scripts

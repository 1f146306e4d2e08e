#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputSet.h"
#include "qe/scripts/MemberList.h"

#include <cstdint>

namespace qe::scripts
{
// A group that also repeats its members: when its loop inputs have all arrived it resets every
// member and fires its outputs to start the loop anew. It never completes.
//
// A pass that would start inside the one before it (a member that completes at once, outputs that
// lead back to the cycle, cycles that are members of each other) waits for the cycle's next update
// instead of recursing. A cycle whose loop restarts a lasting tree while the tree that completed the
// loop is still finishing would keep the level busy for good: that is reported once, and its later
// passes start at its next update, so the level is idle (and a save taken) between them.
class CCycleBlock : public CBlockBase
{
public:
    enum StateBits : std::uint8_t
    {
        kMembersBlocked = 1,
        // A pass is waiting for the next update; saved so that a load keeps the loop going.
        kLoopPending = 2,
        // The outputs were fired since the last reset: a load fires them again, silently.
        kOutputsFired = 0x80,
    };

    CCycleBlock(const CycleBlockRecord& record, IBlockHost& host, void* context);

    // All blocks of the level in level order; called once while the level links its blocks.
    void SetMembers(CBlockBase* const* blocks, std::uint32_t count);
    void BlockMembers();
    void UnblockMembers();

    std::uint32_t GetMemberCount() const { return m_Members.GetCount(); }
    CBlockBase* GetMember(std::uint32_t index) const { return m_Members.Get(index); }
    std::uint8_t GetState() const { return m_State; }
    bool IsLoopDeferred() const { return (m_State & kLoopPending) != 0; }
    bool BlocksMembers() const override { return (m_State & kMembersBlocked) != 0; }

    // Runs a loop that completed while this cycle was resetting.
    void Update() override;
    void Refresh() override;
    void Reset() override;
    void Execute() override {}
    bool IsInputFrom(const CBlockBase& block) const override;
    void OnInput(const CBlockBase& source, bool silent) override;
    void Block() override {}
    void Unblock() override {}
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;

private:
    const CycleBlockRecord& m_Record;
    CInputSet m_Unblocks;
    CInputSet m_Blocks;
    CInputSet m_Loops;
    CMemberList m_Members;
    void Fire();
    void RunLoop();

    std::uint8_t m_State = 0;
    bool m_Resetting = false;
    bool m_Firing = false;
    bool m_FireDeferred = false;
    // Set once the loop was seen restarting a tree inside the finish of another.
    bool m_KeepsLevelBusy = false;
    // The next update lets the pending pass wait once more, so a frame ends with the level idle.
    bool m_SkipUpdate = false;
};
} // namespace qe::scripts

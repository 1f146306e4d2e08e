#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputSet.h"
#include "qe/scripts/MemberList.h"

#include <cstdint>

namespace qe::scripts
{
// Blocks its member blocks when its block inputs have all arrived and unblocks them when its
// unblock inputs have. Members may live in any scene script of the level.
class CGroupBlock : public CBlockBase
{
public:
    enum StateBits : std::uint8_t
    {
        kMembersBlocked = 1,
    };

    CGroupBlock(const GroupBlockRecord& record, IBlockHost& host, void* context);

    // All blocks of the level in level order; called once while the level links its blocks.
    void SetMembers(CBlockBase* const* blocks, std::uint32_t count);
    void BlockMembers();
    void UnblockMembers();

    std::uint32_t GetMemberCount() const { return m_Members.GetCount(); }
    CBlockBase* GetMember(std::uint32_t index) const { return m_Members.Get(index); }
    std::uint8_t GetState() const { return m_State; }
    bool BlocksMembers() const override { return (m_State & kMembersBlocked) != 0; }

    void Update() override {}
    void Refresh() override {}
    void Reset() override {}
    void Execute() override {}
    bool IsInputFrom(const CBlockBase& block) const override;
    void OnInput(const CBlockBase& source, bool silent) override;
    void Block() override {}
    void Unblock() override {}
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;

private:
    const GroupBlockRecord& m_Record;
    CInputSet m_Unblocks;
    CInputSet m_Blocks;
    CMemberList m_Members;
    std::uint8_t m_State = 0;
};
} // namespace qe::scripts

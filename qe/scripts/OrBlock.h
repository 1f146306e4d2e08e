#pragma once

#include "qe/scripts/BlockBase.h"

#include <cstdint>

namespace qe::scripts
{
// Fires its outputs once, at the first of its inputs; one that arrives while it is blocked is
// kept and fires it when it is unblocked.
class COrBlock : public CBlockBase
{
public:
    enum StateBits : std::uint8_t
    {
        kDone = 1,
        kBlocked = 2,
        kArrived = 4,
    };

    COrBlock(const OrBlockRecord& record, IBlockHost& host, void* context);

    std::uint8_t GetState() const { return m_State; }

    void Update() override {}
    void Refresh() override { FirePending(); }
    void Reset() override { m_State &= std::uint8_t(~(kDone | kArrived)); }
    void Execute() override {}
    bool IsInputFrom(const CBlockBase& block) const override;
    void OnInput(const CBlockBase& source, bool silent) override;
    void Block() override { m_State |= kBlocked; }
    void Unblock() override;
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;

private:
    void FirePending();

    const StoredGuid* m_Inputs;
    std::uint32_t m_InputCount;
    std::uint8_t m_State = 0;
};
} // namespace qe::scripts

/*
 * Declares a block that keeps one command tree and one set of awaited inputs, with a single
 * readiness test behind the calls that may start it.
 */
#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputSet.h"

#include <cstdint>
#include <memory>

namespace qe::scripts
{
class ICommand;

// Runs its tree, without a click, as soon as its unblock inputs are complete; once, until a cycle
// resets it.
class CAutoActionBlock : public CBlockBase
{
public:
    // SaveState writes these bits as they stand, so changing a value changes the meaning of
    // existing saves.
    enum StateBits : std::uint8_t
    {
        kDone = 1,
        kBlocked = 2,
    };

    CAutoActionBlock(const AutoActionBlockRecord& record, IBlockHost& host, void* context);
    ~CAutoActionBlock() override;

    bool IsReady() const;
    bool IsRunning() const { return m_Tree != nullptr; }
    std::uint8_t GetState() const { return m_State; }

    void Update() override;
    void Refresh() override;
    void Reset() override;
    void Execute() override;
    bool IsInputFrom(const CBlockBase& block) const override { return m_Unblocks.IsExpected(block); }
    void OnInput(const CBlockBase& source, bool silent) override;
    // Holds back a later automatic start; a tree already running is still stepped by Update.
    void Block() override { m_State |= kBlocked; }
    void Unblock() override;
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;

private:
    void RunWhenReady();
    void FinishOff(bool counted);

    // Null when the record has no commands; Execute then completes the block at once.
    const CommandRecord* m_TreeRecord = nullptr;
    CInputSet m_Unblocks;
    std::unique_ptr<ICommand> m_Tree;
    std::uint8_t m_State = 0;
};
} // namespace qe::scripts

#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputSet.h"

#include <cstdint>
#include <memory>

namespace qe::scripts
{
class ICommand;

// Runs its tree when its scene opens, or when it closes. Without a tree it only fires its
// outputs, at every matching event.
class CSceneEventBlock : public CBlockBase
{
public:
    enum StateBits : std::uint8_t
    {
        kDone = 1,
        kBlocked = 2,
        // Outputs fired by a block without a tree, which never becomes done: a load fires them
        // again, silently. Cleared by a reset, as done is.
        kOutputsFired = 0x80,
    };

    CSceneEventBlock(const SceneEventBlockRecord& record, IBlockHost& host, void* context);
    ~CSceneEventBlock() override;

    // opening: true when the scene opens, false when it closes.
    void OnSceneEvent(bool opening);

    bool IsRunning() const { return m_Tree != nullptr; }
    std::uint8_t GetState() const { return m_State; }

    void Update() override;
    void Refresh() override {}
    void Reset() override;
    void Execute() override;
    bool IsInputFrom(const CBlockBase& block) const override { return m_Unblocks.IsExpected(block); }
    void OnInput(const CBlockBase& source, bool) override { m_Unblocks.Receive(source); }
    void Block() override { m_State |= kBlocked; }
    void Unblock() override { m_State &= std::uint8_t(~kBlocked); }
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;

private:
    void FinishOff();

    const SceneEventBlockRecord& m_Record;
    CInputSet m_Unblocks;
    const CommandRecord* m_TreeRecord = nullptr;
    std::unique_ptr<ICommand> m_Tree;
    std::uint8_t m_State = 0;
};
} // namespace qe::scripts

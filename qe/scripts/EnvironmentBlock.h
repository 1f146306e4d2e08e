#pragma once

#include "qe/scripts/BlockBase.h"
#include "qe/scripts/InputSet.h"

#include <cstdint>
#include <memory>

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{
class ICommand;

// Answers the use of listed items on its object with that item's tree, as often as the player
// likes; it never completes, and fires its outputs after every use.
class CEnvironmentBlock : public CBlockBase
{
public:
    enum StateBits : std::uint8_t
    {
        kClosed = 1,
        kBlocked = 2,
        // The outputs were fired since the last reset: a load fires them again, silently, since
        // the blocks waiting for them keep no saved record of it.
        kOutputsFired = 0x80,
    };

    CEnvironmentBlock(const EnvironmentBlockRecord& record, IBlockHost& host, void* context);
    ~CEnvironmentBlock() override;

    // The clicked object (null counts as one without an id) and the held item's name, "" when
    // nothing is held; whether a list for the item was found.
    bool ClickWithItem(const CSceneObject* object, const char* item);

    bool IsRunning() const { return m_Tree != nullptr; }
    std::uint8_t GetState() const { return m_State; }

    void Update() override;
    void Refresh() override {}
    void Reset() override;
    void Execute() override {}
    bool IsInputFrom(const CBlockBase& block) const override;
    void OnInput(const CBlockBase& source, bool silent) override;
    void Block() override { m_State |= kBlocked; }
    void Unblock() override { m_State &= std::uint8_t(~kBlocked); }
    void SaveState(CStateWriter& writer) const override;
    bool LoadState(CStateReader& reader) override;

private:
    void FinishOff();

    const EnvironmentBlockRecord& m_Record;
    CInputSet m_Unblocks;
    CInputSet m_Blocks;
    const unsigned char* m_PerItemLists = nullptr;
    std::unique_ptr<ICommand> m_Tree;
    std::uint8_t m_State = 0;
};
} // namespace qe::scripts

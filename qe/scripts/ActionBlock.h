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

// The block behind a click on a scene object and behind the use of an inventory item on it. Its
// correct commands complete it and fire its outputs; its incorrect commands answer a matching use
// before its conditions are met, and its per-item commands a use of another item. Neither of
// those completes the block, and either may run again.
class CActionBlock : public CBlockBase
{
public:
    enum StateBits : std::uint8_t
    {
        kDone = 1,
        kBlocked = 2,
    };

    CActionBlock(const ActionBlockRecord& record, IBlockHost& host, void* context);
    ~CActionBlock() override;

    // The clicked object (null counts as an object without an id) and the held item's name, ""
    // when nothing is held. Each returns whether this block took the click.
    bool ClickCorrect(const CSceneObject* object, const char* item);
    bool ClickIncorrect(const CSceneObject* object, const char* item);
    bool ClickWithItem(const CSceneObject* object, const char* item);

    bool IsActive() const;
    bool AcceptsItem(const char* item) const;
    bool IsIgnoredByHint() const { return (m_Record.flags & action_flags::IgnoredByHint) != 0; }
    const hx::NameKey& GetActiveObject() const { return m_Record.activeObject; }
    CSceneObject* GetObject() const;

    bool IsExecuted() const { return m_Executed != 0; }
    bool IsRunning() const { return m_Tree != nullptr; }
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
    bool MatchesObject(const CSceneObject* object) const;
    bool MatchesItem(const char* item) const;
    // Free to start an incorrect or per-item tree: unblocked, idle and not executed.
    bool IsIdle() const;
    // After an incorrect or per-item tree was started.
    void FinishIfDone();
    void ReportActive(bool active);

    const ActionBlockRecord& m_Record;
    CInputSet m_Conditions;
    CInputSet m_Unblocks;
    const CommandRecord* m_CorrectTree = nullptr;
    const CommandRecord* m_IncorrectTree = nullptr;
    const unsigned char* m_PerItemLists = nullptr;
    std::unique_ptr<ICommand> m_Tree;
    std::uint8_t m_Executed = 0;
    std::uint8_t m_State = 0;
};
} // namespace qe::scripts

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

// The passage behind a scene object: a click takes the player to the target scene, with optional
// trees before and after it opens. Block inputs close it, unblock inputs open it again.
class CSceneBlock : public CBlockBase
{
public:
    enum StateBits : std::uint8_t
    {
        kClosed = 1,
        kBlocked = 2,
        kIdle = 4,
        kPreOpen = 8,
        kOpening = 16,
        kPostOpen = 32,
        kPhaseBits = kIdle | kPreOpen | kOpening | kPostOpen,
        // The outputs were fired since the last reset: a load fires them again, silently, since
        // the blocks waiting for them keep no saved record of it.
        kOutputsFired = 0x80,
    };

    CSceneBlock(const SceneBlockRecord& record, IBlockHost& host, void* context);
    ~CSceneBlock() override;

    // The clicked object, null counting as one without an id; whether this block took the click.
    bool Click(const CSceneObject* object);
    bool AcceptsClick(const CSceneObject* object) const;
    bool IsActive() const { return (m_State & (kClosed | kBlocked)) == 0; }
    CSceneObject* GetObject() const;
    const char* GetTargetSceneName() const { return m_Record.targetScene.c_str(); }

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
    void SetPhase(std::uint8_t phase) { m_State = std::uint8_t((m_State & ~kPhaseBits) | phase); }
    void StartOpenScene();
    void StartPostOpen();
    void Advance();
    // Back to idle without the outputs: after the opening when nothing follows, or when a phase's
    // tree cannot be made.
    void ReturnToIdle();
    void ReportActive(bool active);

    const SceneBlockRecord& m_Record;
    CInputSet m_Unblocks;
    CInputSet m_Blocks;
    const CommandRecord* m_PreOpenTree = nullptr;
    const CommandRecord* m_PostOpenTree = nullptr;
    std::unique_ptr<ICommand> m_Tree;
    std::uint8_t m_State = kIdle;
    // After a load the saved closed bit holds; the refresh only re-reports.
    bool m_Loaded = false;
    // The unblock inputs have all arrived since the block was made or reset; a refresh after that
    // (a source that finished inside the first-tick refresh) must not close it again.
    bool m_Opened = false;
};
} // namespace qe::scripts

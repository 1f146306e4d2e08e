#pragma once

#include "engine/misc/FixedString.h"
#include "qe/ScriptDataFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qe
{
class CScene;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace qe::scripts
{
class IBlockHost;

// A block of a scene script, read in place from its record in the script data. Blocks know each
// other only by guid; the quest script hands each the blocks that wait for it (its outputs), and
// a completed block fires them. Every kind saves exactly one byte.
class CBlockBase
{
public:
    CBlockBase(const BlockRecord& record, IBlockHost& host, void* context)
        : m_Record(record), m_Host(host), m_Context(context)
    {
    }
    CBlockBase(const CBlockBase&) = delete;
    CBlockBase& operator=(const CBlockBase&) = delete;
    virtual ~CBlockBase() = default;

    virtual void Update() = 0;
    // Re-reports whether the block is active and changes nothing else.
    virtual void Refresh() = 0;
    virtual void Reset() = 0;
    virtual void Execute() = 0;
    virtual bool IsInputFrom(const CBlockBase& block) const = 0;
    // Silent while a save loads: activity is reported by the refresh that follows.
    virtual void OnInput(const CBlockBase& source, bool silent) = 0;
    virtual void Block() = 0;
    virtual void Unblock() = 0;
    virtual void SaveState(CStateWriter& writer) const = 0;
    virtual bool LoadState(CStateReader& reader) = 0;

    void FireOutputs(bool silent);
    void SetOutputs(std::unique_ptr<CBlockBase*[]> outputs, std::uint32_t count);
    std::uint32_t GetOutputCount() const { return m_OutputCount; }

    // The block's place in its scene script's array: the fixed order the hint finder lists by.
    void SetIndex(std::uint32_t index) { m_Index = index; }
    std::uint32_t GetIndex() const { return m_Index; }

    // Groups and cycles that hold this block as a member; set while the level links its blocks.
    void AddHolder(const CBlockBase& holder);
    // Whether a group or cycle other than except holds this block and now blocks its members.
    bool IsHeldBlockedByOther(const CBlockBase& except) const;
    // For groups and cycles: whether they block their members now.
    virtual bool BlocksMembers() const { return false; }

    std::uint64_t GetGuid() const { return m_Record.guid.Value(); }
    const char* GetId() const { return m_Record.id.c_str(); }
    IBlockHost& GetSceneScript() const { return m_Host; }
    CScene* GetScene() const;

protected:
    void* GetContext() const { return m_Context; }

private:
    const BlockRecord& m_Record;
    IBlockHost& m_Host;
    void* m_Context;
    std::unique_ptr<CBlockBase*[]> m_Outputs;
    std::uint32_t m_OutputCount = 0;
    std::uint32_t m_Index = 0;
    std::vector<const CBlockBase*> m_Holders;
};
} // namespace qe::scripts

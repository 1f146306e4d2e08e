#pragma once

#include "qe/QuestImageFormat.h"

#include <cstdint>
#include <memory>

namespace qe::scripts
{
class CBlockBase;

// The members of a group or cycle, in the level's block order, found by guid, and their blocking
// on the holder's behalf.
class CMemberList
{
public:
    // Finds the members among all blocks of the level and enters the holder into each. Two blocks
    // sharing a guid could match more often than the record lists members: the list never grows
    // past that.
    void Link(const StoredGuid* guids, std::uint32_t guidCount, CBlockBase* const* blocks,
              std::uint32_t blockCount, CBlockBase& holder);
    void BlockAll();
    // A member that another group or cycle still blocks stays blocked.
    void UnblockAll(const CBlockBase& holder);

    std::uint32_t GetCount() const { return m_Count; }
    CBlockBase* Get(std::uint32_t index) const { return m_Members[index]; }

private:
    std::unique_ptr<CBlockBase*[]> m_Members;
    std::uint32_t m_Count = 0;
};
} // namespace qe::scripts

#pragma once

#include "qe/QuestImageFormat.h"

#include <cstdint>
#include <vector>

namespace qe::scripts
{
class CBlockBase;

// The inputs one list of a block waits for. The expected guids stay in the block record; the
// received ones are kept distinct, so a guid listed twice can never complete its list.
class CInputSet
{
public:
    void Init(const StoredGuid* list, std::uint32_t count);
    bool IsExpected(const CBlockBase& block) const;
    // Whether the set is complete after taking the block; an unexpected block changes nothing.
    bool Receive(const CBlockBase& block);
    bool IsComplete() const { return m_Received.size() == m_ExpectedCount; }
    void Reset() { m_Received.clear(); }

private:
    bool IsExpected(std::uint64_t guid) const;

    const StoredGuid* m_Expected = nullptr;
    std::uint32_t m_ExpectedCount = 0;
    std::vector<std::uint64_t> m_Received; // sorted
};
} // namespace qe::scripts

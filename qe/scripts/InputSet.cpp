/*
 * Tracks which of a block's expected inputs have arrived by keeping the received guids as a sorted
 * list without repeats; the set is complete once that list is as long as the expected one. A null
 * or empty list is therefore complete from the start.
 */
#include "qe/scripts/InputSet.h"

#include "qe/scripts/BlockBase.h"

#include <algorithm>

namespace qe::scripts
{
void CInputSet::Init(const StoredGuid* list, std::uint32_t count)
{
    m_Expected = list;
    m_ExpectedCount = list != nullptr ? count : 0;
    m_Received.clear();
    m_Received.reserve(m_ExpectedCount);
}

bool CInputSet::IsExpected(std::uint64_t guid) const
{
    for (std::uint32_t i = 0; i < m_ExpectedCount; ++i)
        if (m_Expected[i].Value() == guid)
            return true;
    return false;
}

bool CInputSet::IsExpected(const CBlockBase& block) const
{
    return IsExpected(block.GetGuid());
}

bool CInputSet::Receive(const CBlockBase& block)
{
    const std::uint64_t guid = block.GetGuid();
    if (!IsExpected(guid))
        return false;
    // The sorted position doubles as the duplicate test, so a source that fires again does not
    // raise the count.
    const auto at = std::lower_bound(m_Received.begin(), m_Received.end(), guid);
    if (at == m_Received.end() || *at != guid)
        m_Received.insert(at, guid);
    return IsComplete();
}
} // namespace qe::scripts

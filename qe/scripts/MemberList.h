#pragma once

#include "qe/QuestImageFormat.h"

#include <cstdint>
#include <memory>

namespace qe::scripts
{
class CBlockBase;

// The members of a group or cycle, in the level's block order, found by guid. Two blocks sharing
// a guid could match more often than the record lists members: the array never grows past that.
std::unique_ptr<CBlockBase*[]> FindMembers(const StoredGuid* guids, std::uint32_t guidCount,
                                           CBlockBase* const* blocks, std::uint32_t blockCount,
                                           const char* ownerId, std::uint32_t& found);
} // namespace qe::scripts

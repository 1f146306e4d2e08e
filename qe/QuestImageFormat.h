#pragma once

#include "engine/misc/FixedString.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the scene image and the script image share: 4-byte aligned little-endian records read in
// place, 96-byte name keys and 8-byte guids that sit on 4-byte boundaries.
namespace qe
{
// A guid as stored: two 32-bit halves, so records that hold one keep their 4-byte alignment.
struct StoredGuid
{
    std::uint32_t low;
    std::uint32_t high;

    std::uint64_t Value() const { return (std::uint64_t(high) << 32) | low; }
};
static_assert(sizeof(StoredGuid) == 8 && alignof(StoredGuid) == 4);

// The longest text a stored key holds.
constexpr std::size_t kStoredKeyMaxLength = 87;

// Checks a key read from a file: capacity 88, a length that fits with its terminator, and the
// hash of its text (or 0 where allowZeroHash), so comparisons never write into a read-only view.
bool IsValidStoredKey(const hx::NameKey& key, bool allowZeroHash = false);
} // namespace qe

#pragma once

#include "engine/misc/FixedString.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// The pack file, byte for byte (little-endian):
//   0   magic "HXP" and version byte 1
//   4   u32 entry count n
//   8   u32 total size, equal to the file size
//   12  n directory entries of 128 bytes, sorted ascending by name bytes
//   ... file data, stored unchanged at the offsets the entries give
// An entry is a stored name key of capacity 112 (length, capacity, hash, spare, then the name with
// "/" separators and a terminator) followed by the u32 data size and the u32 data offset from the
// start of the file. Packs are used in place from a read-only mapping, so the stored hashes are
// mandatory: lookups compare them and never write. In place means in the host's byte order: the
// structs below are read as they lie, which is the file's little-endian order on every machine
// this runs on (asserted), while the check reads the same fields explicitly little-endian.

namespace hx
{
static_assert(std::endian::native == std::endian::little, "packs are read in place as little-endian");

constexpr std::uint32_t kPackMagic = 0x01505848u; // 'H' 'X' 'P' 1
constexpr std::size_t kPackHeaderSize = 12;
constexpr std::size_t kPackEntrySize = 128;
constexpr std::uint16_t kPackNameCapacity = 112;
// Names of this many bytes or more have no room for their terminator.
constexpr std::size_t kPackMaxNameLength = kPackNameCapacity - 1;

struct PackHeader
{
    std::uint32_t magic;
    std::uint32_t entryCount;
    std::uint32_t totalSize;
};
static_assert(sizeof(PackHeader) == kPackHeaderSize);
static_assert(offsetof(PackHeader, entryCount) == 4 && offsetof(PackHeader, totalSize) == 8);

struct PackEntry
{
    // The bytes of a PackNameKey; read through Name().
    unsigned char nameKey[sizeof(PackNameKey)];
    std::uint32_t size;
    std::uint32_t offset;

    const FixedString& Name() const { return *reinterpret_cast<const FixedString*>(nameKey); }
    const char* NameText() const { return reinterpret_cast<const char*>(nameKey + FixedString::kHeaderSize); }
};
static_assert(sizeof(PackNameKey) == 120);
static_assert(sizeof(PackEntry) == kPackEntrySize);
static_assert(offsetof(PackEntry, size) == 120 && offsetof(PackEntry, offset) == 124);

// What is wrong with a pack image, for the log and the pack tool.
enum class PackProblem
{
    None,
    TooSmall,
    BadMagic,
    SizeMismatch,
    DirectoryOutside,
    BadCapacity,
    NameTooLong,
    NameNotTerminated,
    BadHash,
    NotSorted,
    DataOutside,
};

struct PackCheck
{
    PackProblem problem = PackProblem::None;
    std::uint32_t entry = 0; // the first bad entry, for the entry problems

    bool Ok() const { return problem == PackProblem::None; }
};

// Checks a whole pack image against the bytes there: header, directory bounds, and every entry's
// capacity, name length and terminator, stored hash (present and right), sort order and data range.
// Nothing behind a failing check is read. Pure; safe on any bytes.
PackCheck CheckPackImage(const unsigned char* bytes, std::size_t size);

// One line of English for a problem, such as "entry names out of order".
const char* DescribePackProblem(PackProblem problem);
} // namespace hx

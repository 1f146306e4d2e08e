/*
 * Validates a pack image in one forward pass before its structs are used in place. The header
 * fields come first, then the directory as a whole, then the entries one by one; the first failure
 * ends the check and is returned with its entry index. The order matters, since each test makes
 * the reads of the next ones valid. DescribePackProblem turns the result into text.
 */
#include "engine/core/PackFormat.h"

#include "engine/misc/ByteReader.h"

#include <cstring>

namespace hx
{
namespace
{
PackProblem CheckName(const FixedString& name)
{
    // Capacity and length are tested before the text is touched: with a capacity of 112 and a
    // length of at most 111, text[length] still lies inside the stored key.
    if (name.Capacity() != kPackNameCapacity)
        return PackProblem::BadCapacity;
    const std::size_t length = name.Length();
    if (length > kPackMaxNameLength)
        return PackProblem::NameTooLong;
    const unsigned char* text = name.TextBytes();
    // The memchr refuses a zero byte inside the name, which would make the name look shorter to
    // code that reads it as a C string.
    if (text[length] != 0 || std::memchr(text, 0, length) != nullptr)
        return PackProblem::NameNotTerminated;
    // Zero is refused by itself, even if the computed hash were zero, because lookups in the
    // read-only mapping cannot fill in a hash.
    if (name.CachedHash() == 0 || name.CachedHash() != FixedString::ComputeHash(text, length))
        return PackProblem::BadHash;
    return PackProblem::None;
}
} // namespace

PackCheck CheckPackImage(const unsigned char* bytes, std::size_t size)
{
    CByteReader reader(bytes, size);
    const std::uint32_t magic = reader.ReadU32();
    const std::uint32_t count = reader.ReadU32();
    const std::uint32_t totalSize = reader.ReadU32();
    if (reader.HasFailed())
        return {PackProblem::TooSmall, 0};
    if (magic != kPackMagic)
        return {PackProblem::BadMagic, 0};
    if (totalSize != size)
        return {PackProblem::SizeMismatch, 0};
    CByteReader directory = reader.TakeReader(count, kPackEntrySize);
    if (reader.HasFailed())
        return {PackProblem::DirectoryOutside, 0};
    // The first byte behind the directory, and the lowest offset allowed for file data: with 2
    // entries it is 12 + 2 * 128 = 268.
    const std::uint64_t directoryEnd = reader.GetPosition();

    const FixedString* previous = nullptr;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // The name key takes 120 bytes and the two numbers 4 each, so each round uses up exactly
        // one 128-byte entry.
        const FixedString& name = *reinterpret_cast<const FixedString*>(directory.Take(sizeof(PackNameKey)));
        const std::uint64_t dataSize = directory.ReadU32();
        const std::uint64_t dataOffset = directory.ReadU32();
        const PackProblem nameProblem = CheckName(name);
        if (nameProblem != PackProblem::None)
            return {nameProblem, i};
        // Strictly ascending: the binary search needs the order, and a name stored twice is a lie.
        if (previous != nullptr && previous->Compare(1, name) >= 0)
            return {PackProblem::NotSorted, i};
        // Both values are 64 bits wide so that the sum cannot wrap: offset 0xFFFFFFFF with size 2
        // would give 1 in 32 bits and pass. An empty file has no data to place, so its offset may
        // point anywhere up to the end of the file, even into the header.
        if (dataOffset + dataSize > size || (dataSize != 0 && dataOffset < directoryEnd))
            return {PackProblem::DataOutside, i};
        previous = &name;
    }
    return {};
}

const char* DescribePackProblem(PackProblem problem)
{
    switch (problem)
    {
    case PackProblem::None:
        return "valid";
    case PackProblem::TooSmall:
        return "shorter than the pack header";
    case PackProblem::BadMagic:
        return "not a pack (wrong magic or version)";
    case PackProblem::SizeMismatch:
        return "stored total size differs from the file size";
    case PackProblem::DirectoryOutside:
        return "directory runs past the end of the file";
    case PackProblem::BadCapacity:
        return "entry name key does not have capacity 112";
    case PackProblem::NameTooLong:
        return "entry name longer than 111 bytes";
    case PackProblem::NameNotTerminated:
        return "entry name not terminated at its length";
    case PackProblem::BadHash:
        return "entry name hash missing or wrong";
    case PackProblem::NotSorted:
        return "entry names out of order or repeated";
    case PackProblem::DataOutside:
        return "entry data outside the file's data area";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new problem lacks its text.
    return "unknown problem";
}
} // namespace hx

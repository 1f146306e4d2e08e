/*
 * Takes a small valid pack built in memory, breaks it one field at a time and checks that
 * CheckPackImage reports the expected problem and directory entry. The sample comes from
 * test::BuildPack, and the byte writers patch it at fixed offsets, so the tests pin down the file
 * layout as well as the checker. The header holds the magic with its version byte, the entry count
 * at 4 and the total size at 8, and the directory starts right after it. A change to the layout
 * has to be matched by the offsets used here.
 */
#include "engine/core/PackFormat.h"

#include "tests/engine/core/PackTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace hx;

namespace
{
// The names are given in ascending order, so entry 0 is a.txt, entry 1 is b/c.txt and entry 2 is
// the empty b/d.txt. The damage table and the empty-file test rely on these indices.
std::vector<unsigned char> SamplePack()
{
    return test::BuildPack({{"a.txt", "alpha"}, {"b/c.txt", "bravo charlie"}, {"b/d.txt", ""}});
}

// Copies the value in the machine's own byte order, with no need for alignment at the offset. The
// caller must keep at + 2 within the vector, as nothing is checked or grown.
void PutU16(std::vector<unsigned char>& bytes, std::size_t at, std::uint16_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

void PutU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

std::size_t EntryAt(std::size_t i)
{
    return kPackHeaderSize + i * kPackEntrySize;
}

void FixTotal(std::vector<unsigned char>& bytes)
{
    PutU32(bytes, 8, static_cast<std::uint32_t>(bytes.size()));
}
} // namespace

TEST(PackFormat, WriterOutputPassesTheCheck)
{
    const std::vector<unsigned char> pack = SamplePack();
    const PackCheck check = CheckPackImage(pack.data(), pack.size());
    EXPECT_TRUE(check.Ok()) << DescribePackProblem(check.problem) << " at entry " << check.entry;

    const std::vector<unsigned char> empty = test::BuildPack({});
    EXPECT_EQ(empty.size(), kPackHeaderSize);
    EXPECT_TRUE(CheckPackImage(empty.data(), empty.size()).Ok()) << "a pack with no files is a pack";
}

TEST(PackFormat, LayoutIsTheFileLayout)
{
    const std::vector<unsigned char> pack = SamplePack();
    std::uint32_t magic;
    std::memcpy(&magic, pack.data(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pack.data()), 3), "HXP");
    EXPECT_EQ(pack[3], 1);
    // Laying the struct straight over the bytes makes a changed member order or padding in
    // PackEntry show up here.
    const auto* entry = reinterpret_cast<const PackEntry*>(pack.data() + kPackHeaderSize);
    EXPECT_EQ(entry->Name().Length(), 5u);
    EXPECT_EQ(entry->Name().Capacity(), 112u);
    EXPECT_EQ(entry->Name().CachedHash(), FixedString::ComputeHash("a.txt", 5));
    EXPECT_EQ(entry->Name().Spare(), 0u);
    EXPECT_STREQ(entry->NameText(), "a.txt");
    EXPECT_EQ(entry->size, 5u);
    EXPECT_EQ(std::memcmp(pack.data() + entry->offset, "alpha", 5), 0);
    EXPECT_EQ(entry->offset % 16, 0u) << "data starts aligned";
}

// Every lie a pack can tell about itself, each refused before anything behind it is read.
TEST(PackFormat, DamagedPacksAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        PackProblem problem;
        std::uint32_t entry;
    };
    // Offsets within an entry: name length at 0, capacity at 2, hash at 4, text from 8, data size
    // at 120, data offset at 124. Problems in the header are expected with entry 0.
    const Case cases[] = {
        {"truncated header", [](auto& b) { b.resize(11); }, PackProblem::TooSmall, 0},
        {"wrong magic", [](auto& b) { b[0] = 'Z'; }, PackProblem::BadMagic, 0},
        {"wrong version", [](auto& b) { b[3] = 2; }, PackProblem::BadMagic, 0},
        {"total one byte short", [](auto& b) { PutU32(b, 8, static_cast<std::uint32_t>(b.size() - 1)); },
         PackProblem::SizeMismatch, 0},
        {"file truncated", [](auto& b) { b.pop_back(); }, PackProblem::SizeMismatch, 0},
        {"count past the file", [](auto& b) { PutU32(b, 4, 4); }, PackProblem::DirectoryOutside, 0},
        {"count overflowing 32 bits", [](auto& b) { PutU32(b, 4, 0xFFFFFFFFu); },
         PackProblem::DirectoryOutside, 0},
        {"capacity not 112", [](auto& b) { PutU16(b, EntryAt(1) + 2, 88); }, PackProblem::BadCapacity, 1},
        {"length 112", [](auto& b) { PutU16(b, EntryAt(0), 112); }, PackProblem::NameTooLong, 0},
        {"length past the terminator", [](auto& b) { PutU16(b, EntryAt(2), 8); },
         PackProblem::NameNotTerminated, 2},
        {"no terminator at the length", [](auto& b) { b[EntryAt(0) + 8 + 5] = 'x'; },
         PackProblem::NameNotTerminated, 0},
        {"NUL inside the name", [](auto& b) { b[EntryAt(1) + 8 + 1] = 0; }, PackProblem::NameNotTerminated,
         1},
        {"zero hash", [](auto& b) { PutU16(b, EntryAt(1) + 4, 0); }, PackProblem::BadHash, 1},
        {"wrong hash", [](auto& b) { b[EntryAt(2) + 4] ^= 0x40; }, PackProblem::BadHash, 2},
        {"entries swapped",
         [](auto& b)
         {
             // Afterwards b/c.txt stands before a.txt. The order breaks at the second of the two,
             // so entry 1 is the one reported.
             std::vector<unsigned char> first(b.begin() + EntryAt(0), b.begin() + EntryAt(1));
             std::copy(b.begin() + EntryAt(1), b.begin() + EntryAt(2), b.begin() + EntryAt(0));
             std::copy(first.begin(), first.end(), b.begin() + EntryAt(1));
         },
         PackProblem::NotSorted, 1},
        {"name stored twice",
         [](auto& b) { std::copy(b.begin() + EntryAt(1), b.begin() + EntryAt(2), b.begin() + EntryAt(2)); },
         PackProblem::NotSorted, 2},
        {"data past the end", [](auto& b) { PutU32(b, EntryAt(1) + 120, 1000); }, PackProblem::DataOutside,
         1},
        {"offset past the end", [](auto& b) { PutU32(b, EntryAt(0) + 124, 0xFFFFFFF0u); },
         PackProblem::DataOutside, 0},
        {"offset plus size wrapping 32 bits",
         [](auto& b)
         {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would look like an end well
             // inside the pack. The case fails if the bounds check adds the two without widening.
             PutU32(b, EntryAt(0) + 124, 0xFFFFFFF0u);
             PutU32(b, EntryAt(0) + 120, 0x20u);
         },
         PackProblem::DataOutside, 0},
        {"data inside the directory", [](auto& b) { PutU32(b, EntryAt(1) + 124, 20); },
         PackProblem::DataOutside, 1},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> pack = SamplePack();
        c.damage(pack);
        // Rewriting the total would undo the damage in the size cases, and in the 11-byte image
        // the field at 8 to 11 would run past the buffer.
        if (c.problem != PackProblem::TooSmall && c.problem != PackProblem::SizeMismatch)
            FixTotal(pack);
        const PackCheck check = CheckPackImage(pack.data(), pack.size());
        EXPECT_EQ(check.problem, c.problem) << c.what << ": " << DescribePackProblem(check.problem);
        EXPECT_EQ(check.entry, c.entry) << c.what;
    }
}

TEST(PackFormat, AnEmptyFileMayPointAtTheEnd)
{
    std::vector<unsigned char> pack = SamplePack();
    // Offset equals the total and the size is 0, so the data ends exactly at the end of the pack,
    // which is still inside.
    PutU32(pack, EntryAt(2) + 124, static_cast<std::uint32_t>(pack.size()));
    EXPECT_TRUE(CheckPackImage(pack.data(), pack.size()).Ok());
    EXPECT_EQ(CheckPackImage(nullptr, 0).problem, PackProblem::TooSmall);
}

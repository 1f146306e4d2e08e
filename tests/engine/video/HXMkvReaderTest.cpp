/*
 * Checks that a reader opened on a slice of a larger file treats that slice as the whole video:
 * positions start at 0, the length is the slice's, and neither the positioned nor the sequential
 * reads leave it.
 */
#include "engine/video/HXMkvReader.h"

#include "tests/engine/video/VideoFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using hx::graphics::HXMkvReader;

// A pack-like file: 100 bytes of something else, then the 50 bytes of the video (value 1000 + i).
void WritePack()
{
    std::vector<uint8_t> bytes(150);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i < 100 ? 0xEE : i - 100);
    hx::test::WriteBytes("entry.pack", bytes);
}

TEST(HXMkvReader, ReadsInsideItsEntryOnly)
{
    WritePack();
    HXMkvReader reader;
    EXPECT_EQ(reader.OpenPacked(nullptr, 0, 10), -1);
    std::FILE* file = std::fopen("entry.pack", "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(reader.OpenPacked(file, 100, 50), 0);
    EXPECT_EQ(reader.OpenPacked(file, 0, 1), -1) << "a file is already held";
    int64_t total = 0, available = 0;
    ASSERT_EQ(reader.Length(&total, &available), 0);
    EXPECT_EQ(total, 50);
    EXPECT_EQ(available, 50);

    uint8_t buffer[64] = {};
    struct Case
    {
        int64_t position, length;
        int result;
    };
    // A read must start before byte 50 and end no later than there: 46 + 4 just fits and 46 + 5
    // does not. An empty read follows the same rule, so it works at 49 but fails at 50.
    const Case cases[] = {{0, 4, 0},  {46, 4, 0},  {46, 5, -1}, {50, 0, -1},
                          {49, 0, 0}, {-1, 2, -1}, {3, -1, -1}, {60, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(reader.Read(c.position, c.length, buffer), c.result) << c.position << "+" << c.length;
    ASSERT_EQ(reader.Read(46, 4, buffer), 0);
    EXPECT_EQ(buffer[0], 46) << "positions count from the entry's start";
    EXPECT_EQ(buffer[3], 49);

    // The sequential side stops at the entry's end.
    uint64_t got = 0;
    // The positioned reads have not moved the sequential position: skipping 40 from 0 leads to
    // byte 40, so 10 of the 20 bytes asked for are left.
    EXPECT_EQ(reader.Skip(40, &got).code, webm::Status::kOkCompleted);
    EXPECT_EQ(reader.Read(20, buffer, &got).code, webm::Status::kOkPartial);
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(buffer[0], 40);
    EXPECT_EQ(reader.Read(1, buffer, &got).code, webm::Status::kEndOfFile);
    EXPECT_EQ(reader.Position(), 50u);
}

TEST(HXMkvReader, WithoutAFileNothingReads)
{
    HXMkvReader reader;
    uint8_t byte = 0;
    EXPECT_EQ(reader.Length(nullptr, nullptr), -1);
    EXPECT_EQ(reader.Read(0, 1, &byte), -1);
    EXPECT_EQ(reader.OpenFile("no such file"), -1);
}
} // namespace

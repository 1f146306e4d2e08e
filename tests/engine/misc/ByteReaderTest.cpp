#include "engine/misc/ByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using hx::CByteReader;

constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();

// Distinct bytes, so a value read from the wrong place or in the wrong order cannot pass.
const std::vector<std::uint8_t> kBytes = {0x01, 0x82, 0x03, 0x84, 0x05, 0x86, 0x07, 0x88, 0x09, 0xFA};

// One read of each width, as a format calls it; the value widened so that one table holds them all.
struct WidthCase
{
    const char* name;
    std::size_t width;
    std::function<std::uint64_t(CByteReader&)> read;
    std::uint64_t atStart; // the value read from kBytes at offset 0
    std::uint64_t atOne;   // at offset 1, where no multi-byte value is aligned
};

std::uint32_t FloatBits(CByteReader& reader)
{
    const float value = reader.ReadF32();
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

const std::vector<WidthCase>& WidthCases()
{
    static const std::vector<WidthCase> cases = {
        {"U8", 1, [](CByteReader& r) { return std::uint64_t(r.ReadU8()); }, 0x01, 0x82},
        {"U16", 2, [](CByteReader& r) { return std::uint64_t(r.ReadU16()); }, 0x8201, 0x0382},
        {"I16", 2, [](CByteReader& r) { return std::uint64_t(std::int64_t(r.ReadI16())); },
         std::uint64_t(std::int64_t(std::int16_t(0x8201))), 0x0382},
        {"U32", 4, [](CByteReader& r) { return std::uint64_t(r.ReadU32()); }, 0x84038201, 0x05840382},
        {"I32", 4, [](CByteReader& r) { return std::uint64_t(std::int64_t(r.ReadI32())); },
         std::uint64_t(std::int64_t(std::int32_t(0x84038201))), 0x05840382},
        {"U64", 8, [](CByteReader& r) { return r.ReadU64(); }, 0x8807860584038201, 0x0988078605840382},
        {"F32", 4, [](CByteReader& r) { return std::uint64_t(FloatBits(r)); }, 0x84038201, 0x05840382},
    };
    return cases;
}

TEST(ByteReaderTest, EveryWidthReadsLittleEndianAtAnyAlignment)
{
    for (const WidthCase& c : WidthCases())
    {
        SCOPED_TRACE(c.name);
        CByteReader atStart(kBytes.data(), kBytes.size());
        EXPECT_EQ(c.read(atStart), c.atStart);
        EXPECT_EQ(atStart.GetPosition(), c.width);

        CByteReader atOne(kBytes.data(), kBytes.size());
        atOne.Skip(1);
        EXPECT_EQ(c.read(atOne), c.atOne);
        EXPECT_EQ(atOne.GetPosition(), 1 + c.width);
        EXPECT_FALSE(atStart.HasFailed() || atOne.HasFailed());
    }
}

// The last value of a buffer is read whole; one byte short of it fails without moving.
TEST(ByteReaderTest, EveryWidthAtTheVeryEnd)
{
    for (const WidthCase& c : WidthCases())
    {
        SCOPED_TRACE(c.name);
        const std::size_t before = kBytes.size() - c.width;
        CByteReader whole(kBytes.data(), kBytes.size());
        whole.Seek(before);
        c.read(whole);
        EXPECT_FALSE(whole.HasFailed());
        EXPECT_EQ(whole.GetRemaining(), 0u);

        CByteReader cut(kBytes.data(), kBytes.size());
        cut.Seek(before + 1);
        EXPECT_EQ(c.read(cut), 0u);
        EXPECT_TRUE(cut.HasFailed());
        EXPECT_EQ(cut.GetPosition(), before + 1);
    }
}

// A format tests the flag once, at the end: nothing read after the first failure may look good,
// not even a value that would fit in what is left.
TEST(ByteReaderTest, FailureIsSticky)
{
    for (const WidthCase& c : WidthCases())
    {
        SCOPED_TRACE(c.name);
        CByteReader reader(kBytes.data(), kBytes.size());
        reader.Skip(kBytes.size() - 1);
        reader.ReadU16();
        ASSERT_TRUE(reader.HasFailed());
        reader.Seek(0);
        EXPECT_EQ(c.read(reader), 0u);
        EXPECT_EQ(reader.Take(0), nullptr);
        EXPECT_EQ(reader.TakeRecords<std::uint8_t>(1), nullptr);
        EXPECT_TRUE(reader.TakeReader(0).HasFailed());
        EXPECT_EQ(reader.GetPosition(), kBytes.size() - 1);
        EXPECT_TRUE(reader.HasFailed());
    }
}

// A value the format refuses (a name without its terminator, say) ends the structure as a short
// read does: what follows reads as zero although the bytes are there.
TEST(ByteReaderTest, AValueTheFormatRefusesFailsTheReadsAfterIt)
{
    CByteReader reader(kBytes.data(), kBytes.size());
    reader.ReadU16();
    reader.MarkFailed();
    EXPECT_TRUE(reader.HasFailed());
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_EQ(reader.Take(1), nullptr);
    EXPECT_EQ(reader.GetPosition(), 2u);
}

TEST(ByteReaderTest, SpansPointIntoTheBytesAndStopAtTheEnd)
{
    CByteReader reader(kBytes.data(), kBytes.size());
    EXPECT_EQ(reader.Take(3), kBytes.data());
    EXPECT_EQ(reader.Here(), kBytes.data() + 3);
    EXPECT_EQ(reader.TakeArray(3, 2), kBytes.data() + 3);
    EXPECT_EQ(reader.TakeRecords<std::uint8_t>(1), kBytes.data() + 9);
    // Zero bytes at the end are there; one more is not.
    EXPECT_EQ(reader.Take(0), kBytes.data() + kBytes.size());
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(reader.Take(1), nullptr);
    EXPECT_TRUE(reader.HasFailed());
}

// Counts come from files: neither the cursor plus a count nor a count times a record size may
// wrap around into a small number that passes the check.
TEST(ByteReaderTest, SizesNearTheLimitsFail)
{
    struct Case
    {
        const char* name;
        std::function<void(CByteReader&)> act;
    };
    const std::vector<Case> cases = {
        {"skip everything", [](CByteReader& r) { r.Skip(kMax); }},
        {"take everything", [](CByteReader& r) { r.Take(kMax); }},
        {"skip one past what is left", [](CByteReader& r) { r.Skip(kBytes.size()); }},
        {"product wraps to zero", [](CByteReader& r) { r.TakeArray(kMax / 2 + 1, 2); }},
        {"product wraps to a little", [](CByteReader& r) { r.TakeArray(kMax / 4 + 1, 8); }},
        {"largest count of bytes", [](CByteReader& r) { r.TakeArray(kMax, 1); }},
        {"largest u32 count of records",
         [](CByteReader& r) { r.TakeRecords<std::uint32_t>(std::numeric_limits<std::uint32_t>::max()); }},
        {"sub-reader wraps", [](CByteReader& r) { r.TakeReader(kMax / 2 + 1, 2); }},
        {"seek to the largest offset", [](CByteReader& r) { r.Seek(kMax); }},
        {"seek one past the end", [](CByteReader& r) { r.Seek(kBytes.size() + 1); }},
        {"trailer larger than the buffer", [](CByteReader& r) { r.SeekFromEnd(kBytes.size() + 1); }},
        {"largest trailer", [](CByteReader& r) { r.SeekFromEnd(kMax); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CByteReader reader(kBytes.data(), kBytes.size());
        reader.Skip(1); // the cursor off zero, so that position plus count can wrap
        c.act(reader);
        EXPECT_TRUE(reader.HasFailed());
        EXPECT_EQ(reader.GetPosition(), 1u);
    }
}

TEST(ByteReaderTest, ZeroSizedRecordsAndEmptyCountsPass)
{
    CByteReader reader(kBytes.data(), kBytes.size());
    reader.Skip(kBytes.size());
    EXPECT_NE(reader.TakeArray(kMax, 0), nullptr);
    EXPECT_NE(reader.TakeRecords<std::uint32_t>(0), nullptr);
    EXPECT_FALSE(reader.HasFailed());
}

TEST(ByteReaderTest, SeekingStandsAnywhereUpToTheEnd)
{
    CByteReader reader(kBytes.data(), kBytes.size());
    reader.Seek(kBytes.size());
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(reader.GetRemaining(), 0u);
    reader.SeekFromEnd(4);
    EXPECT_EQ(reader.GetPosition(), kBytes.size() - 4);
    EXPECT_EQ(reader.ReadU32(), 0xFA098807u);
    reader.SeekFromEnd(kBytes.size());
    EXPECT_EQ(reader.ReadU8(), 0x01);
    EXPECT_FALSE(reader.HasFailed());
}

TEST(ByteReaderTest, SubReaderSeesOnlyItsBytes)
{
    CByteReader reader(kBytes.data(), kBytes.size());
    reader.Skip(2);
    CByteReader part = reader.TakeReader(2, 2);
    EXPECT_EQ(reader.GetPosition(), 6u);
    EXPECT_EQ(part.GetSize(), 4u);
    EXPECT_EQ(part.ReadU32(), 0x86058403u);
    EXPECT_EQ(part.ReadU8(), 0);
    EXPECT_TRUE(part.HasFailed());
    // The part's failure is its own.
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(reader.ReadU8(), 0x07);

    CByteReader tooLong = reader.TakeReader(kBytes.size());
    EXPECT_TRUE(tooLong.HasFailed());
    EXPECT_EQ(tooLong.GetSize(), 0u);
    EXPECT_TRUE(reader.HasFailed());
}

// A missing block reads as an empty one whatever size comes with it, and still hands out a
// non-null span for zero bytes, so that null means failure only.
TEST(ByteReaderTest, NullDataIsEmpty)
{
    CByteReader reader(nullptr, 64);
    EXPECT_EQ(reader.GetSize(), 0u);
    EXPECT_NE(reader.Take(0), nullptr);
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(reader.ReadU8(), 0);
    EXPECT_TRUE(reader.HasFailed());
}
} // namespace

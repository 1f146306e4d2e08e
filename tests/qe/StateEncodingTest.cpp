/*
 * Pins down the byte format shared by the state writer and the state reader, and how both behave
 * at the limits of their buffers. The writer fills a block of fixed capacity from a moving
 * position; the reader walks the same bytes in the same order, since the stream carries no tags.
 * They treat trouble differently: a writer that has overflowed still accepts what fits, until
 * Rewind clears the flag, while a reader that has failed returns only zeros and empty keys.
 */
#include "qe/StateReader.h"
#include "qe/StateWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace qe
{
namespace
{

// Copies up to the position and not the capacity, so the unused tail of the block is left out.
std::vector<std::uint8_t> Written(const CStateWriter& writer)
{
    return {writer.GetData(), writer.GetData() + writer.GetPosition()};
}

TEST(StateEncodingTest, PrimitivesHaveTheirLittleEndianByteForms)
{
    CStateWriter writer;
    writer.Allocate(64);
    writer.WriteInt64((std::uint64_t(1) << 32) | 2);
    writer.WriteInt(-2);
    // A flag takes a full 4-byte word, like an int.
    writer.WriteBool(true);
    writer.WriteBool(false);
    writer.WriteByte(0xA5);
    writer.WriteFloat(1.0f);
    const std::vector<std::uint8_t> expected = {
        0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // guid: low word first
        0xFE, 0xFF, 0xFF, 0xFF,                         // -2
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // true, false
        0xA5,                                           // one byte, no padding
        0x00, 0x00, 0x80, 0x3F,                         // 1.0f
    };
    EXPECT_EQ(Written(writer), expected);
    EXPECT_FALSE(writer.HasOverflowed());
}

TEST(StateEncodingTest, EveryPrimitiveReadsBackWhatWasWritten)
{
    CStateWriter writer;
    writer.Allocate(200);
    hx::NameKey name("door");
    writer.WriteInt(std::numeric_limits<std::int32_t>::min());
    writer.WriteInt64(0xFEDCBA9876543210ull);
    writer.WriteByte(7);
    writer.WriteFloat(-0.125f);
    writer.WriteString(name);
    writer.WriteBool(true);

    CStateReader reader(writer.GetData(), writer.GetPosition());
    EXPECT_EQ(reader.ReadInt(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reader.ReadInt64(), 0xFEDCBA9876543210ull);
    EXPECT_EQ(reader.ReadByte(), 7);
    EXPECT_EQ(reader.ReadFloat(), -0.125f);
    const hx::NameKey* read = reader.ReadString();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->View(), "door");
    EXPECT_TRUE(reader.ReadBool());
    // Equal positions show that each read consumed as many bytes as its write produced: 4 + 8 + 1
    // + 4 + 96 + 4 = 117.
    EXPECT_EQ(reader.GetPosition(), writer.GetPosition());
    EXPECT_FALSE(reader.HasFailed());
}

TEST(StateEncodingTest, AnyNonZeroFlagReadsAsTrue)
{
    const struct
    {
        std::uint8_t bytes[4];
        // The row with only 0x80 in the last byte shows that the whole word is tested; looking at
        // the first byte alone would give false.
        bool value;
    } cases[] = {{{1, 0, 0, 0}, true}, {{2, 0, 0, 0}, true}, {{0, 0, 0, 0x80}, true}, {{0, 0, 0, 0}, false}};
    for (const auto& c : cases)
    {
        CStateReader reader(c.bytes, 4);
        EXPECT_EQ(reader.ReadBool(), c.value) << int(c.bytes[0]) << " " << int(c.bytes[3]);
        EXPECT_FALSE(reader.HasFailed());
    }
}

TEST(StateEncodingTest, AStringIsTheKeysWholeStorageReadInPlace)
{
    hx::NameKey key("lamp");
    // The hash is computed before the write because the writer stores the key as it stands.
    const std::uint16_t hash = key.UpdateHash();
    CStateWriter writer;
    writer.Allocate(96);
    writer.WriteString(key);
    // 8 bytes of header and 88 of text storage, whatever the length of the text.
    ASSERT_EQ(writer.GetPosition(), 96u);
    const std::uint8_t* bytes = writer.GetData();
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 4);  // length
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 88); // capacity
    EXPECT_EQ(bytes[4] | bytes[5] << 8, hash);
    // Five bytes, so the terminator is compared too.
    EXPECT_EQ(std::memcmp(bytes + 8, "lamp", 5), 0);
    EXPECT_EQ(std::memcmp(bytes, &key, 96), 0);

    CStateReader reader(bytes, 96);
    const hx::NameKey* read = reader.ReadString();
    // The result is a pointer into the caller's buffer, so it is good only as long as those bytes
    // are.
    EXPECT_EQ(static_cast<const void*>(read), static_cast<const void*>(bytes)) << "nothing is copied";

    hx::NameKey unhashed("lamp");
    // Writes over the same 96 bytes, so the hash stored by the first key must be replaced by 0.
    writer.Rewind();
    writer.WriteString(unhashed);
    EXPECT_EQ(writer.GetData()[4] | writer.GetData()[5] << 8, 0) << "a hash not computed stays 0";
}

TEST(StateEncodingTest, AllocateKeepsThePositionAndOnlyRewindResetsIt)
{
    CStateWriter writer;
    writer.Allocate(16);
    writer.WriteInt(5);
    writer.WriteInt(6);
    // The position stays at 8 but the two ints are not carried over: the new block is all zeros,
    // and the next int goes to bytes 8 to 11.
    writer.Allocate(32);
    EXPECT_EQ(writer.GetPosition(), 8u);
    EXPECT_EQ(writer.GetCapacity(), 32u);
    for (std::uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(writer.GetData()[i], 0) << "a new block is zero-filled, byte " << i;
    writer.WriteInt(7);
    EXPECT_EQ(writer.GetPosition(), 12u);
    writer.Rewind();
    EXPECT_EQ(writer.GetPosition(), 0u);
    writer.WriteInt(9);
    EXPECT_EQ(writer.GetData()[0], 9);
}

// The image is sized from the parts' size queries; one that writes more than it reported must not
// reach past the block, nor must any write after the block is gone.
TEST(StateEncodingTest, WritesThatDoNotFitStoreNothing)
{
    CStateWriter writer;
    writer.Allocate(6);
    writer.WriteInt(1);
    // The int is refused whole. Nothing goes into the 2 free bytes and the position stays at 4,
    // which leaves room for the two single bytes below.
    writer.WriteInt(2); // 2 bytes left
    EXPECT_TRUE(writer.HasOverflowed());
    EXPECT_EQ(writer.GetPosition(), 4u);
    writer.WriteByte(3);
    writer.WriteByte(4);
    EXPECT_EQ(writer.GetPosition(), 6u) << "smaller writes still fit";
    writer.WriteByte(5);
    EXPECT_EQ(writer.GetPosition(), 6u);
    writer.Rewind();
    EXPECT_FALSE(writer.HasOverflowed());

    writer.Free();
    EXPECT_EQ(writer.GetData(), nullptr);
    // A capacity above zero therefore does not show that there is a block to write to.
    EXPECT_EQ(writer.GetCapacity(), 6u) << "the capacity is kept";
    writer.WriteInt(1);
    EXPECT_TRUE(writer.HasOverflowed()) << "no block, no write";
    EXPECT_EQ(writer.GetPosition(), 0u);

    CStateWriter empty;
    empty.WriteString(hx::NameKey("x"));
    EXPECT_TRUE(empty.HasOverflowed());
}

// A part that writes at the image's end skips forward over what an earlier capture left there,
// never back and never past the end.
TEST(StateEncodingTest, ASkipMovesOnlyForwardWithinTheBlockAndKeepsTheBytesPassed)
{
    CStateWriter writer;
    writer.Allocate(12);
    const std::uint8_t earlier[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    writer.WriteBytes(earlier, 12);
    writer.Rewind();
    writer.WriteByte(0xEE);
    // Bytes 1 to 7 keep 2 to 8 from the earlier write; only byte 0 and the last four change.
    writer.SkipTo(8);
    writer.WriteInt(-1);
    EXPECT_FALSE(writer.HasOverflowed());
    const std::uint8_t expected[12] = {0xEE, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(writer.GetData(), expected, 12), 0);
    writer.SkipTo(12);
    EXPECT_FALSE(writer.HasOverflowed()) << "to the very end";
    // 4 lies behind the position 6, and 13 lies one past the capacity of 12.
    for (const std::uint32_t bad : {4u, 13u})
    {
        // Clears the overflow flag left by the previous round, so each bad target is judged by
        // itself.
        writer.Rewind();
        writer.SkipTo(6);
        writer.SkipTo(bad);
        EXPECT_TRUE(writer.HasOverflowed()) << bad;
        EXPECT_EQ(writer.GetPosition(), 6u) << bad;
    }
    CStateWriter empty;
    // Position 0 is where the writer already stands, so it is the missing block alone that makes
    // this fail.
    empty.SkipTo(0);
    EXPECT_TRUE(empty.HasOverflowed()) << "no block";
}

// A save file is outside input: a short one fails the load instead of reading past its end.
TEST(StateEncodingTest, ReadsPastTheEndFailAndReturnZero)
{
    const std::uint8_t bytes[10] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0};
    CStateReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.ReadInt(), 1);
    // The failed read consumes nothing, so the position stays at 4.
    EXPECT_EQ(reader.ReadInt64(), 0u) << "8 bytes wanted, 6 left";
    EXPECT_TRUE(reader.HasFailed());
    // Six bytes are left and the next one is 2, so the 0 comes from the failed state and not from
    // the data.
    EXPECT_EQ(reader.ReadByte(), 0) << "a failed reader stays failed";
    EXPECT_EQ(reader.GetPosition(), 4u);

    const struct
    {
        const char* what;
        // One byte less than the type needs: 4 for int, float and bool, 8 for int64, 1 for byte
        // and 96 for string.
        std::uint32_t size;
    } shortCases[] = {{"int", 3}, {"float", 3}, {"int64", 7}, {"byte", 0}, {"bool", 2}, {"string", 95}};
    // All-zero data makes a successful read look the same as a failed one, so the HasFailed check
    // is what decides each case.
    const std::vector<std::uint8_t> zeros(96, 0);
    for (const auto& c : shortCases)
    {
        CStateReader r(zeros.data(), c.size);
        const std::string what = c.what;
        if (what == "int")
            EXPECT_EQ(r.ReadInt(), 0);
        else if (what == "float")
            EXPECT_EQ(r.ReadFloat(), 0.0f);
        else if (what == "int64")
            EXPECT_EQ(r.ReadInt64(), 0u);
        else if (what == "byte")
            EXPECT_EQ(r.ReadByte(), 0);
        else if (what == "bool")
            EXPECT_FALSE(r.ReadBool());
        else
        {
            const hx::NameKey* key = r.ReadString();
            ASSERT_NE(key, nullptr) << "callers get a key they may use";
            EXPECT_TRUE(key->Empty());
        }
        EXPECT_TRUE(r.HasFailed()) << c.what;
    }

    CStateReader none(nullptr, 100);
    EXPECT_EQ(none.ReadInt(), 0);
    EXPECT_TRUE(none.HasFailed()) << "no data means nothing to read, whatever the size";
}

// A stored key whose header lies about its text would send every key operation past its storage.
TEST(StateEncodingTest, MalformedStoredKeysFailTheRead)
{
    // Builds the 96 bytes of a stored key by hand: length and capacity low byte first, four zero
    // bytes, then the text. A fill of 0 puts a terminator everywhere, 'a' puts one nowhere, so a
    // row can break a single rule.
    auto image = [](std::uint16_t length, std::uint16_t capacity, std::uint8_t fill)
    {
        std::vector<std::uint8_t> bytes(96, fill);
        bytes[0] = std::uint8_t(length);
        bytes[1] = std::uint8_t(length >> 8);
        bytes[2] = std::uint8_t(capacity);
        bytes[3] = std::uint8_t(capacity >> 8);
        bytes[4] = bytes[5] = bytes[6] = bytes[7] = 0;
        return bytes;
    };
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"a terminated text of 87",
         [&]
         {
             auto b = image(87, 88, 'a');
             // 87 is the longest text that 88 bytes can hold; its terminator lands in the last
             // byte, index 95.
             b[8 + 87] = 0;
             return b;
         }(),
         true},
        {"length 88 leaves no terminator", image(88, 88, 'a'), false},
        {"length beyond the key", image(500, 88, 0), false},
        {"no terminator after the text", image(3, 88, 'a'), false},
        {"another capacity",
         [&]
         {
             auto b = image(0, 24, 0);
             return b;
         }(),
         false},
        {"empty", image(0, 88, 0), true},
    };
    for (const auto& c : cases)
    {
        // A reader for each row, because a failure would stick and spoil the rows after it.
        CStateReader reader(c.bytes.data(), 96);
        const hx::NameKey* key = reader.ReadString();
        ASSERT_NE(key, nullptr) << c.what;
        EXPECT_EQ(!reader.HasFailed(), c.ok) << c.what;
        if (!c.ok)
        {
            EXPECT_TRUE(key->Empty()) << c.what;
        }
        // A malformed key is still consumed in full, unlike a read that runs short, which leaves
        // the position where it was.
        EXPECT_EQ(reader.GetPosition(), 96u) << c.what;
    }
}

} // namespace
} // namespace qe

/*
 * Builds PVR files in memory with the PVR writer, then feeds them whole, cut or altered to the
 * reading code. The tests go from the header alone to level sizes, then to LZO-packed files, and
 * last to reading by path, which has to handle plain and packed files alike. Unpacked data may sit
 * in a buffer shared between calls, so the LZO tests also look at who holds the bytes and at what
 * a failed call leaves in its result.
 */
#include "engine/misc/imagelib/PvrContainer.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tools/pvr/PvrWriter.h"

#include <gtest/gtest.h>

namespace hx
{
namespace
{

// The data size is taken as given and not worked out from width, height and type. This lets a test
// declare a zero or huge width without supplying the matching pixels.
std::vector<uint8_t> MakePvr(uint32_t width, uint32_t height, uint32_t type, size_t dataSize,
                             uint8_t fill = 0)
{
    tools::PvrImage image;
    image.m_Width = width;
    image.m_Height = height;
    image.m_PixelType = type;
    image.m_Data.assign(dataSize, fill);
    return tools::WritePvr(image);
}

TEST(PvrContainer, PixelTypesMapToTheirFormatCodes)
{
    // Pairs of pixel type and expected format code. Types may share a code, as 2 and 19 both give
    // 5. Code 0 marks a type that is not supported, and parsing a header with such a type must
    // fail.
    const std::pair<uint32_t, uint8_t> table[] = {
        {0, 3},   {1, 6},   {2, 5},   {19, 5},  {5, 1}, {16, 4}, {17, 7}, {18, 2},  {24, 9},  {25, 8},
        {32, 11}, {34, 13}, {36, 15}, {54, 10}, {3, 0}, {4, 0},  {33, 0}, {255, 0}, {1000, 0}};
    for (const auto& [type, format] : table)
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(PvrPixelTypeToFormat(type), format);
        const std::vector<uint8_t> file = MakePvr(8, 4, type, 8 * 4 * 4);
        uint32_t width = 0;
        uint32_t height = 0;
        uint8_t code = 99;
        // Only the low byte of the flags is the pixel type.
        std::vector<uint8_t> flagged = file;
        // Byte 17 is the second byte of the little-endian flags word at offset 16. Type 5 must
        // still parse as format 1 with these extra bits set.
        flagged[17] = 0x81;
        const bool knownType = format != 0 && type < 256;
        EXPECT_EQ(ParsePvrHeader(flagged.data(), flagged.size(), width, height, code), knownType);
        if (knownType)
        {
            EXPECT_EQ(width, 8u);
            EXPECT_EQ(height, 4u);
            EXPECT_EQ(code, format);
        }
    }
}

TEST(PvrContainer, HeadersThatCannotBeTrustedAreRefused)
{
    const std::vector<uint8_t> good = MakePvr(4, 4, 5, 64);
    std::vector<uint8_t> badTag = good;
    // Byte 47 is the last of the four tag characters, so comparing just the first three would let
    // this file through.
    badTag[47] = '?';
    std::vector<uint8_t> zeroWidth = MakePvr(0, 4, 5, 0);
    std::vector<uint8_t> huge = MakePvr(1u << 20, 4, 5, 0);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"tag", badTag},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 51)},
        {"zero width", zeroWidth},
        {"huge width", huge},
        {"empty", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PvrHeader header;
        EXPECT_FALSE(ParsePvrHeader(c.bytes.data(), c.bytes.size(), header));
        EXPECT_EQ(header.m_Format, 0);
    }
    PvrHeader header;
    EXPECT_FALSE(ParsePvrHeader(nullptr, 100, header));
}

TEST(PvrContainer, LevelSizesCountWholeBlocks)
{
    // 3 x 2 is six pixels: at four bytes each format 1 needs 24, at two bytes each format 5 needs
    // 12.
    EXPECT_EQ(FormatLevelSize(1, 3, 2), 24u);
    EXPECT_EQ(FormatLevelSize(5, 3, 2), 12u);
    EXPECT_EQ(FormatLevelSize(11, 4, 4), 8u);  // one DXT1 block
    EXPECT_EQ(FormatLevelSize(11, 5, 4), 16u); // a partial block is a whole one
    // 8 x 8 is four blocks of 16 bytes. An unknown code, like 99 below, gives size 0.
    EXPECT_EQ(FormatLevelSize(15, 8, 8), 64u);
    EXPECT_EQ(FormatLevelSize(99, 8, 8), 0u);
}

TEST(PvrContainer, LzoFilesUseTheSharedBufferUpToItsSize)
{
    // The limit is inclusive: exactly the shared size stays in the shared buffer, one byte more
    // gets its own allocation. The small file comes last to show that the shared buffer is used
    // again after an owned one.
    struct Case
    {
        size_t unpacked;
        bool owned;
    } cases[] = {{kPvrLzoSharedSize, false}, {kPvrLzoSharedSize + 1, true}, {kPvrHeaderSize + 4, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.unpacked);
        std::vector<uint8_t> pvr = MakePvr(1, 1, 5, c.unpacked - kPvrHeaderSize, 0x5A);
        // The last byte differs from the fill, so losing or misplacing the end of the data shows
        // up in the comparison.
        pvr.back() = 0xA5;
        const std::vector<uint8_t> packed = tools::PackPvrLzo(pvr);
        ASSERT_FALSE(packed.empty());
        PvrLzoUnpacked out;
        ASSERT_TRUE(UnpackPvrLzo(packed.data(), packed.size(), out));
        EXPECT_EQ(out.m_Owned != nullptr, c.owned);
        ASSERT_EQ(out.m_Size, pvr.size());
        EXPECT_EQ(std::vector<uint8_t>(out.m_Data, out.m_Data + out.m_Size), pvr);
    }
}

TEST(PvrContainer, CorruptLzoFilesFailInsteadOfShowingThePreviousFile)
{
    // A good small file first, so the shared buffer holds a valid picture.
    const std::vector<uint8_t> pvr = MakePvr(16, 16, 5, 16 * 16 * 4, 0x11);
    const std::vector<uint8_t> packed = tools::PackPvrLzo(pvr);
    ASSERT_GE(packed.size(), 16u); // the size word at the end is edited below
    PvrLzoUnpacked first;
    ASSERT_TRUE(UnpackPvrLzo(packed.data(), packed.size(), first));

    std::vector<uint8_t> garbled = packed;
    // Stops before the last eight bytes, so the trailer with the declared size stays intact and
    // just the stream is damaged.
    for (size_t i = 0; i + 8 < garbled.size(); i += 3)
        garbled[i] ^= 0xC3;
    std::vector<uint8_t> cut = packed;
    cut.erase(cut.begin() + long(cut.size() / 2), cut.end() - 8);
    std::vector<uint8_t> wrongSize = packed;
    wrongSize[wrongSize.size() - 4] += 1; // declares one byte more than the stream gives
    std::vector<uint8_t> smallerSize = packed;
    smallerSize[smallerSize.size() - 4] -= 1; // the stream would overrun what it declares
    std::vector<uint8_t> zeroSize = packed;
    for (size_t i = zeroSize.size() - 4; i < zeroSize.size(); ++i)
        zeroSize[i] = 0;
    std::vector<uint8_t> hugeSize = packed;
    // This is the top byte of the little-endian size word, so the declared size becomes at least
    // 0x7F000000, over two billion bytes.
    hugeSize[hugeSize.size() - 1] = 0x7F;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"garbled", garbled},
        {"cut", cut},
        {"declares more", wrongSize},
        {"declares less", smallerSize},
        {"zero size", zeroSize},
        {"huge size", hugeSize},
        {"shorter than the trailer", {1, 2, 3, 4, 5, 6, 7}},
        {"empty", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PvrLzoUnpacked out;
        EXPECT_FALSE(UnpackPvrLzo(c.bytes.data(), c.bytes.size(), out));
        // A pointer left set here could lead the caller to the picture that the first call put in
        // the shared buffer.
        EXPECT_EQ(out.m_Data, nullptr);
        EXPECT_EQ(out.m_Size, 0u);
    }
}

TEST(PvrContainer, ReadPvrInfoReadsPlainAndPackedFiles)
{
    const std::vector<uint8_t> pvr = MakePvr(32, 8, 0, 32 * 8 * 2);
    test::CMemoryFiles files;
    files.Add("a/plain.pvr", pvr);
    files.Add("a/packed.pvrlzo", tools::PackPvrLzo(pvr));
    files.Add("a/broken.pvrlzo", {0, 1, 2, 3, 4, 5, 6, 7, 8});
    for (const char* path : {"a/plain.pvr", "a/packed.pvrlzo"})
    {
        SCOPED_TRACE(path);
        uint32_t width = 0;
        uint32_t height = 0;
        uint8_t format = 0;
        ASSERT_TRUE(ReadPvrInfo(files, path, width, height, format));
        EXPECT_EQ(width, 32u);
        EXPECT_EQ(height, 8u);
        EXPECT_EQ(format, 3);
    }
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t format = 0;
    EXPECT_FALSE(ReadPvrInfo(files, "a/broken.pvrlzo", width, height, format));
    EXPECT_FALSE(ReadPvrInfo(files, "a/missing.pvr", width, height, format));
    // Views must be closed on the failing path too, not just after a successful read.
    EXPECT_EQ(files.OpenViews(), 0);
}

} // namespace
} // namespace hx

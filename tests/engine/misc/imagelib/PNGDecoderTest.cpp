/*
 * Checks the PNG decoder by comparing a folder of test pictures with libpng's simplified reader,
 * and by decoding small files made with known pixels. For the comparison the colour-space chunks
 * are cut out of the reference input, and 16-bit files are compared in premultiplied form. The
 * remaining tests change single bytes or cut files short, and expect an error text and an empty
 * image.
 */
#include "engine/misc/imagelib/PNGDecoder.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace hx::misc::imagelib
{
namespace
{

const std::string kSuite = std::string(HX_SOURCE_DIR) + "/tests/data/pngsuite/";

// The simplified API corrects gamma; without colour-space chunks it takes the samples as they are,
// which is what the engine's decoder promises. Chunks are dropped whole, their CRCs go with them.
std::vector<uint8_t> WithoutColorSpaceChunks(const std::vector<uint8_t>& file)
{
    // Copies the 8-byte signature without looking at it, so the file must be at least that long.
    std::vector<uint8_t> out(file.begin(), file.begin() + 8);
    size_t at = 8;
    // A chunk is length (4), type (4), data and CRC (4), so fewer than 12 bytes cannot hold
    // another one.
    while (at + 12 <= file.size())
    {
        const uint32_t length = uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 |
                                uint32_t(file[at + 2]) << 8 | file[at + 3];
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        // The length counts the data alone: IHDR has 13 bytes of data and so runs from 8 to 8 + 12
        // + 13 = 33.
        const size_t end = at + 12 + length;
        // A chunk that claims more than the file holds ends the copy, and the rest is dropped.
        if (end > file.size())
            break;
        if (type != "gAMA" && type != "sRGB" && type != "iCCP" && type != "cHRM")
            out.insert(out.end(), file.begin() + at, file.begin() + end);
        at = end;
    }
    return out;
}

// Reference pixels from libpng's simplified API: 8-bit files as 0xAARRGGBB; 16-bit files (which that
// API takes as linear) as linear 16-bit B, G, R, A with the colour premultiplied by alpha.
bool ReferenceDecode(const std::vector<uint8_t>& file, bool sixteen, uint32_t& width, uint32_t& height,
                     std::vector<uint16_t>& samples)
{
    const std::vector<uint8_t> plain = WithoutColorSpaceChunks(file);
    png_image image;
    // The simplified API expects a zeroed structure with the version filled in before the first
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, plain.data(), plain.size()))
        return false;
    // Set between the two calls: the first one fills in the picture's properties, and the buffer
    // size and output depend on the format chosen here. A 32 x 32 picture takes 4096 bytes as BGRA
    // and 8192 in the linear format.
    image.format = sixteen ? PNG_FORMAT_LINEAR_RGB_ALPHA | PNG_FORMAT_FLAG_BGR : PNG_FORMAT_BGRA;
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
    // Row stride 0 asks for rows packed without gaps, which the flat indexing below needs.
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr))
        return false;
    width = image.width;
    height = image.height;
    samples.resize(size_t(width) * height * 4);
    // Both depths end up in one 16-bit vector so that the comparison has a single type to deal
    // with; 8-bit samples keep their values of 0 to 255.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = sixteen ? reinterpret_cast<const uint16_t*>(buffer.data())[i] : buffer[i];
    return true;
}

// Worst channel difference in 8-bit steps. For 16-bit references the decoded colour is premultiplied
// the same way before comparing.
int WorstDifference(const ImageBuffer& image, const std::vector<uint16_t>& reference, bool sixteen)
{
    int worst = 0;
    for (size_t i = 0; i < size_t(image.m_Width) * image.m_Height; ++i)
    {
        const uint32_t p = image.m_Pixels[i];
        const double alpha = double(p >> 24);
        // Channel c is the byte at bit 8 * c of the pixel, that is blue, green, red, alpha, the
        // same order as the reference samples.
        for (int c = 0; c < 4; ++c)
        {
            const double ours = double((p >> (8 * c)) & 0xFF);
            double expected = reference[i * 4 + c];
            double got = ours;
            if (sixteen)
            {
                // 65535 / 257 = 255, so this brings 16-bit samples to the 8-bit scale: 0x8080, or
                // 32896, becomes 128.
                expected /= 257.0;
                // Alpha itself is not premultiplied. A colour of 200 at alpha 128 becomes about
                // 100.4.
                if (c < 3)
                    got = ours * alpha / 255.0;
            }
            // Rounded to whole steps, so a difference below one half counts as 0.
            worst = std::max(worst, int(std::lround(std::abs(got - expected))));
        }
    }
    return worst;
}

TEST(PNGDecoder, EveryCorpusFileMatchesTheReferenceDecode)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(name);
        ++files;
        // Interlaced files are checked against the plain file of the same picture: the reference
        // reader's own interlace path is known to convert some low depths wrongly.
        const std::string referenceName = name[0] == 'i' ? name.substr(1) : name;
        // The text "16" anywhere in the name selects the 16-bit comparison, so a file added to the
        // folder has to follow that naming.
        const bool sixteen = name.find("16") != std::string::npos;
        uint32_t refWidth = 0;
        uint32_t refHeight = 0;
        std::vector<uint16_t> reference;
        ASSERT_TRUE(ReferenceDecode(test::ReadBytes(kSuite + referenceName), sixteen, refWidth, refHeight,
                                    reference));

        const std::vector<uint8_t> bytes = test::ReadBytes(entry.path().string());
        CPNGDecoder decoder;
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_TRUE(decoder.ReadHeader(bytes.data(), bytes.size(), width, height)) << decoder.GetError();
        EXPECT_EQ(width, refWidth);
        EXPECT_EQ(height, refHeight);

        ImageBuffer image;
        ASSERT_TRUE(decoder.Decode(bytes.data(), bytes.size(), image)) << decoder.GetError();
        // Asserted because WorstDifference indexes the reference by the image's own size.
        ASSERT_EQ(image.m_Width, refWidth);
        ASSERT_EQ(image.m_Height, refHeight);
        // 16-bit samples keep their high byte, and the premultiplied comparison rounds twice.
        EXPECT_LE(WorstDifference(image, reference, sixteen), sixteen ? 2 : 0);
    }
    // Without this an empty folder would let the test pass with nothing compared.
    EXPECT_GT(files, 0) << "no corpus under " << kSuite;
}

TEST(PNGDecoder, ColourTypesComeOutAsBgraWithTheirAlpha)
{
    // The third pixel is blue with alpha 0: the decoder must keep the colour under full
    // transparency and must not premultiply.
    const std::vector<uint32_t> pixels = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0xFF123456};
    struct Case
    {
        int colorType;
        bool interlaced;
        // Types without alpha come out opaque. Grey files carry the green channel, so red and blue
        // turn black and 0x123456 turns into 0x343434.
        std::vector<uint32_t> expected;
    } cases[] = {
        {6, false, pixels},
        {6, true, pixels},
        {3, false, pixels}, // palette with transparency keeps each entry's alpha
        {2, false, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456}},
        {0, false, {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF343434}},
        {4, false, {0x80000000, 0xFFFFFFFF, 0x00000000, 0xFF343434}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "colour type " << c.colorType << " interlaced " << c.interlaced);
        const std::vector<uint8_t> file = test::EncodePng(2, 2, pixels, c.colorType, c.interlaced);
        CPNGDecoder decoder;
        ImageBuffer image;
        ASSERT_TRUE(decoder.Decode(file.data(), file.size(), image)) << decoder.GetError();
        ASSERT_EQ(image.m_Width, 2u);
        ASSERT_EQ(image.m_Height, 2u);
        EXPECT_EQ(std::vector<uint32_t>(image.m_Pixels.get(), image.m_Pixels.get() + 4), c.expected);
    }
}

TEST(PNGDecoder, DamagedFilesAreRefusedWithTheLibraryMessage)
{
    const std::vector<uint32_t> pixels(64 * 64, 0xFF336699);
    const std::vector<uint8_t> good = test::EncodePng(64, 64, pixels, 2);

    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'X';
    std::vector<uint8_t> badCrc = good;
    // IHDR's data fills bytes 16 to 28 and its CRC bytes 29 to 32, so this flips bits of the
    // checksum while the header values stay right.
    badCrc[30] ^= 0x55; // inside IHDR
    // 33 bytes are the signature and the complete IHDR chunk, so the size can be read but no pixel
    // data follows.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 33);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"truncated", truncated, "Read Error"},
        {"header only", headerOnly, "Read Error"},
        {"bad signature", badSignature, ""},
        {"bad crc", badCrc, ""},
        {"empty", {}, "Read Error"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPNGDecoder decoder;
        ImageBuffer image;
        EXPECT_FALSE(decoder.Decode(c.bytes.data(), c.bytes.size(), image));
        EXPECT_FALSE(decoder.GetError().empty());
        EXPECT_NE(decoder.GetError().find(c.message), std::string::npos) << decoder.GetError();
        // A caller must not find a half-decoded picture after a failure, even where the header had
        // been read.
        EXPECT_EQ(image.m_Pixels, nullptr);
        EXPECT_EQ(image.m_Width, 0u);
    }
}

TEST(PNGDecoder, HugeDeclaredSizesAreRefusedBeforeAllocating)
{
    // A valid one-pixel file whose header is rewritten in place; each round sets the same size and
    // CRC bytes, so nothing carries over from the round before.
    std::vector<uint8_t> file = test::EncodePng(1, 1, {0xFFFFFFFF}, 6);
    // IHDR width and height at bytes 16..23, followed by the chunk CRC at 29..32.
    const uint32_t sizes[][2] = {{100000, 100000}, {kMaxImageSide + 1, 1}, {0x7FFFFFFF, 0x7FFFFFFF}};
    // The second size has a single row and is just one over the side limit, so a check of the
    // total alone might not catch it. The third is the largest value PNG allows for a side.
    for (const auto& size : sizes)
    {
        for (int i = 0; i < 4; ++i)
        {
            // PNG numbers are big-endian, so byte 0 takes the top eight bits.
            file[16 + i] = uint8_t(size[0] >> (24 - 8 * i));
            file[20 + i] = uint8_t(size[1] >> (24 - 8 * i));
        }
        // The CRC covers the chunk type and data, 4 + 13 = 17 bytes from offset 12. It has to be
        // renewed, or the file would be refused for its checksum and the size limits would not be
        // tested.
        const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), &file[12], 17));
        for (int i = 0; i < 4; ++i)
            file[29 + i] = uint8_t(crc >> (24 - 8 * i));
        CPNGDecoder decoder;
        ImageBuffer image;
        uint32_t width = 0;
        uint32_t height = 0;
        // The header read alone must refuse the size, so a caller cannot get such numbers to
        // allocate with.
        EXPECT_FALSE(decoder.ReadHeader(file.data(), file.size(), width, height));
        EXPECT_FALSE(decoder.Decode(file.data(), file.size(), image));
        EXPECT_EQ(image.m_Pixels, nullptr);
    }
}

} // namespace
} // namespace hx::misc::imagelib

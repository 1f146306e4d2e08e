/*
 * Checks the JPEG decoder against a reference picture on disk and against files encoded on the
 * spot. The corpus test reads the reference from a PPM file and measures the worst and mean
 * channel differences, because JPEG is lossy and decoders round differently. The other tests cover
 * grey and CMYK input, a cut file that still gives a picture with a warning, and input that must
 * be refused with an error and no pixels.
 */
#include "engine/misc/imagelib/JPEGDecoder.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace hx::misc::imagelib
{
namespace
{

const std::string kCorpus = std::string(HX_SOURCE_DIR) + "/tests/data/jpeg/";

// Binary PPM (P6, maxval 255) as 0xFFRRGGBB.
bool ReadPpm(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint32_t>& pixels)
{
    // A missing file reads as empty; the first token is then not "P6" and the function returns
    // false.
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    size_t at = 0;
    // Returns the next word of the header and consumes exactly one whitespace byte after it. That
    // matters after "255": the pixels start right behind that byte, and a pixel value may itself
    // look like a space.
    auto token = [&]()
    {
        std::string text;
        while (at < bytes.size())
        {
            const char c = char(bytes[at]);
            // Skips a comment up to its newline, which is left for the whitespace branch.
            if (c == '#')
                while (at < bytes.size() && bytes[at] != '\n')
                    ++at;
            else if (std::isspace(static_cast<unsigned char>(c)))
            {
                ++at;
                if (!text.empty())
                    return text;
            }
            else
                text += c, ++at;
        }
        return text;
    };
    if (token() != "P6")
        return false;
    width = uint32_t(std::stoul(token()));
    height = uint32_t(std::stoul(token()));
    // By now "at" stands on the first pixel byte, and three bytes per pixel must remain: a 2 x 1
    // picture needs 6.
    if (token() != "255" || bytes.size() - at < size_t(width) * height * 3)
        return false;
    pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i, at += 3)
        pixels[i] = 0xFF000000u | uint32_t(bytes[at]) << 16 | uint32_t(bytes[at + 1]) << 8 | bytes[at + 2];
    return true;
}

struct Difference
{
    int worst = 0;
    double mean = 0;
};

Difference Compare(const ImageBuffer& image, const std::vector<uint32_t>& reference)
{
    Difference d;
    double sum = 0;
    // Runs over the reference, so the image must have at least as many pixels; the caller asserts
    // equal sizes first.
    for (size_t i = 0; i < reference.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int delta =
                std::abs(int((image.m_Pixels[i] >> shift) & 0xFF) - int((reference[i] >> shift) & 0xFF));
            d.worst = std::max(d.worst, delta);
            sum += delta;
        }
    // Four channels are summed but three counted. The reference alpha is 0xFF, so for an opaque
    // picture alpha adds nothing and the mean is per colour channel: differences of 1, 2 and 3 in
    // one pixel give 2.
    d.mean = sum / double(reference.size() * 3);
    return d;
}

TEST(JPEGDecoder, CorpusFilesDecodeToTheReferencePixels)
{
    uint32_t refWidth = 0;
    uint32_t refHeight = 0;
    std::vector<uint32_t> reference;
    ASSERT_TRUE(ReadPpm(kCorpus + "testorig.ppm", refWidth, refHeight, reference));
    // The baseline file is the one the reference pixels were decoded from (by a decoder whose
    // upsampling rounds a little differently); the other two are further
    // encodings of the same picture (one arithmetic-coded), so only their average error is small.
    struct Case
    {
        const char* file;
        // Two channel values differ by 255 at most, so a limit of 255 switches this check off and
        // leaves the mean to decide.
        int worst;
        double mean;
    } cases[] = {{"testorig.jpg", 4, 0.3}, {"testimgint.jpg", 255, 4.0}, {"testimgari.jpg", 255, 4.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = test::ReadBytes(kCorpus + c.file);
        ASSERT_FALSE(bytes.empty());
        CJPEGDecoder decoder;
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_TRUE(decoder.ReadHeader(bytes.data(), bytes.size(), width, height)) << decoder.GetError();
        EXPECT_EQ(width, refWidth);
        EXPECT_EQ(height, refHeight);
        ImageBuffer image;
        // The same decoder object has already read the header, so this also shows that Decode
        // starts again from the first byte.
        ASSERT_TRUE(decoder.Decode(bytes.data(), bytes.size(), image)) << decoder.GetError();
        ASSERT_EQ(image.m_Width, refWidth);
        ASSERT_EQ(image.m_Height, refHeight);
        const Difference d = Compare(image, reference);
        EXPECT_LE(d.worst, c.worst);
        EXPECT_LE(d.mean, c.mean);
        // A complete file must decode without any warning, unlike the cut one further down.
        EXPECT_TRUE(decoder.GetWarnings().empty());
    }
}

TEST(JPEGDecoder, TwelveBitSamplesAreRefusedWithTheLibraryMessage)
{
    const std::vector<uint8_t> bytes = test::ReadBytes(kCorpus + "monkey12.jpg");
    ASSERT_FALSE(bytes.empty());
    CJPEGDecoder decoder;
    ImageBuffer image;
    EXPECT_FALSE(decoder.Decode(bytes.data(), bytes.size(), image));
    // Searches for one word of the library's message, so the test does not hang on its full
    // wording.
    EXPECT_NE(decoder.GetError().find("precision"), std::string::npos) << decoder.GetError();
    EXPECT_EQ(image.m_Pixels, nullptr);
}

// Red grows by 4 per column and green by 4 per row, with blue fixed: column 2, row 3 is
// 0xFF080C80. Neither side may exceed 64, as 64 * 4 = 256 would spill into the next channel. The
// slow change keeps the loss from compression small.
std::vector<uint32_t> Gradient(uint32_t width, uint32_t height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = 0xFF000000u | (x * 4) << 16 | (y * 4) << 8 | 0x80;
    return pixels;
}

TEST(JPEGDecoder, GreyAndInkFilesAreConvertedToOpaqueRgb)
{
    const std::vector<uint32_t> pixels = Gradient(48, 40);
    struct Case
    {
        int components;
        const char* name;
    } cases[] = {{3, "rgb"}, {1, "grey"}, {4, "cmyk"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = test::EncodeJpeg(48, 40, pixels, c.components, 100);
        CJPEGDecoder decoder;
        ImageBuffer image;
        ASSERT_TRUE(decoder.Decode(file.data(), file.size(), image)) << decoder.GetError();
        ASSERT_EQ(image.m_Width, 48u);
        ASSERT_EQ(image.m_Height, 40u);
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            const uint32_t got = image.m_Pixels[i];
            EXPECT_EQ(got >> 24, 0xFFu);
            const uint32_t want = pixels[i];
            const uint32_t g = (want >> 8) & 0xFF;
            // The grey file was made from the green channel, so green is expected in all three
            // colours: 0x0C gives 0xFF0C0C0C. The CMYK file stores red, green and blue as inverted
            // inks without black, so the original pixel should come back.
            const uint32_t expected = c.components == 1 ? (0xFF000000u | g << 16 | g << 8 | g) : want;
            // Alpha is left out because it was compared exactly above; the colours have a
            // tolerance of 8 for the lossy coding.
            for (int shift = 0; shift < 24; shift += 8)
                worst =
                    std::max(worst, std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)));
        }
        EXPECT_LE(worst, 8);
    }
}

TEST(JPEGDecoder, TruncatedFileStillYieldsAPictureAndAWarning)
{
    const std::vector<uint32_t> pixels = Gradient(64, 64);
    const std::vector<uint8_t> file = test::EncodeJpeg(64, 64, pixels, 3, 90);
    // The cut must fall behind the headers, or there would be no size and no picture. libjpeg
    // fills in for the missing data and reports a warning instead of an error.
    const std::vector<uint8_t> truncated(file.begin(), file.begin() + file.size() * 2 / 3);
    CJPEGDecoder decoder;
    ImageBuffer image;
    ASSERT_TRUE(decoder.Decode(truncated.data(), truncated.size(), image)) << decoder.GetError();
    EXPECT_EQ(image.m_Width, 64u);
    EXPECT_EQ(image.m_Height, 64u);
    // An assertion, because front() below needs at least one warning.
    ASSERT_FALSE(decoder.GetWarnings().empty());
    EXPECT_NE(decoder.GetWarnings().front().find("Premature end"), std::string::npos)
        << decoder.GetWarnings().front();
    // The rows that were in the file are there.
    EXPECT_NEAR(int((image.m_Pixels[1] >> 16) & 0xFF), 4, 8);
}

TEST(JPEGDecoder, FilesThatAreNotPicturesAreRefused)
{
    const std::vector<uint8_t> file = test::EncodeJpeg(16, 16, Gradient(16, 16), 3, 90);
    // The first 20 bytes hold just the start marker (2) and the JFIF segment (18), so they end
    // before the frame header that carries the size. The empty case passes size 0, where data()
    // may be null.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"marker only", {0xFF, 0xD8}},
        {"not a jpeg", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"first bytes", std::vector<uint8_t>(file.begin(), file.begin() + 20)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new decoder for each case, so an error text cannot be left over from the one before.
        CJPEGDecoder decoder;
        ImageBuffer image;
        uint32_t width = 0;
        uint32_t height = 0;
        EXPECT_FALSE(decoder.ReadHeader(c.bytes.data(), c.bytes.size(), width, height));
        EXPECT_FALSE(decoder.Decode(c.bytes.data(), c.bytes.size(), image));
        EXPECT_FALSE(decoder.GetError().empty());
        EXPECT_EQ(image.m_Pixels, nullptr);
    }
}

} // namespace
} // namespace hx::misc::imagelib

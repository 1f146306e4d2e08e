/*
 * Checks who keeps and who gives up the pixel block of an image buffer. A request that fits the
 * block reuses it, a refused size or Clear releases it, and a decoder that fails on a used buffer
 * must leave it empty. The tests read the buffer's public pointer and sizes directly.
 */
#include "engine/misc/imagelib/ImageBuffer.h"

#include "engine/misc/imagelib/PNGDecoder.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace hx
{
namespace
{

TEST(ImageBufferTest, StorageIsReusedForSmallerPicturesAndZeroedWhenAskedAndGivenBackByClear)
{
    ImageBuffer image;
    ASSERT_TRUE(image.AllocateUnfilled(8, 8));
    // The address tells reuse from a new allocation in the cases below.
    const uint32_t* block = image.m_Pixels.get();
    // The filler makes missing zeroing visible; fresh memory might be zero by chance.
    std::fill_n(image.m_Pixels.get(), 64, 0xDEADBEEFu);

    struct Case
    {
        uint32_t width, height;
        bool zeroed;
    };
    // What counts is the number of pixels, not the sides: 2 x 16 needs 32 and fits the block of
    // 64. The last 8 x 8 shows that the full capacity is remembered after smaller pictures, and
    // that pixels 32 to 63, which may still hold the filler, are cleared too.
    for (const Case& c : {Case{4, 4, true}, Case{8, 8, false}, Case{2, 16, true}, Case{8, 8, true}})
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.zeroed ? " zeroed" : ""));
        ASSERT_TRUE(c.zeroed ? image.Allocate(c.width, c.height) : image.AllocateUnfilled(c.width, c.height));
        EXPECT_EQ(image.m_Pixels.get(), block);
        EXPECT_EQ(image.m_Width, c.width);
        EXPECT_EQ(image.m_Height, c.height);
        // An unfilled allocation promises nothing about its contents, so its pixels are not looked
        // at.
        if (!c.zeroed)
            continue;
        for (uint32_t i = 0; i < c.width * c.height; ++i)
        {
            ASSERT_EQ(image.m_Pixels[i], 0u) << i;
        }
    }

    // A larger picture needs a block of its own, every pixel of it writable (ASan checks the ends).
    ASSERT_TRUE(image.Allocate(16, 16));
    for (uint32_t i = 0; i < 256; ++i)
    {
        ASSERT_EQ(image.m_Pixels[i], 0u) << i;
    }
    image.m_Pixels[255] = 1;

    // A refused size empties the buffer, as Clear does.
    EXPECT_FALSE(image.Allocate(0, 4));
    EXPECT_EQ(image.m_Pixels, nullptr);
    EXPECT_EQ(image.m_Width, 0u);
    // An emptied buffer must still be usable for a new picture.
    ASSERT_TRUE(image.Allocate(1, 1));
    image.Clear();
    EXPECT_EQ(image.m_Pixels, nullptr);
    EXPECT_EQ(image.m_Height, 0u);
}

TEST(ImageBufferTest, ADecoderReusingTheBufferLeavesNothingOfThePictureBeforeWhenItFails)
{
    std::vector<uint32_t> first(32 * 32, 0xFF102030u);
    std::vector<uint32_t> second(16 * 16, 0xFF405060u);
    const std::vector<uint8_t> firstFile = test::EncodePng(32, 32, first, 6);
    const std::vector<uint8_t> secondFile = test::EncodePng(16, 16, second, 6);
    std::vector<uint8_t> cut = test::EncodePng(32, 32, first, 0);
    cut.resize(cut.size() / 2);

    ImageBuffer image;
    misc::imagelib::CPNGDecoder decoder;
    // One decoder and one buffer go through three files, so the failing one meets a block that
    // already holds a picture.
    ASSERT_TRUE(decoder.Decode(firstFile.data(), firstFile.size(), image));
    ASSERT_TRUE(decoder.Decode(secondFile.data(), secondFile.size(), image));
    // Just the first 256 pixels belong to the 16 x 16 picture; the block may be longer, as it
    // served 32 x 32 before.
    EXPECT_EQ(std::vector<uint32_t>(image.m_Pixels.get(), image.m_Pixels.get() + 256), second);
    EXPECT_FALSE(decoder.Decode(cut.data(), cut.size(), image));
    EXPECT_EQ(image.m_Pixels, nullptr);
    EXPECT_EQ(image.m_Width, 0u);
    EXPECT_EQ(image.m_Height, 0u);
}

} // namespace
} // namespace hx

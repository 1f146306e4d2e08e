/*
 * Checks that pictures are decoded, and their sizes read, by the decoder that the path's extension
 * names. Files come from an in-memory source that counts open views, so the tests also prove that
 * each mapped view is given back, whether decoding works or not.
 */
#include "engine/misc/imagelib/ImageFile.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <gtest/gtest.h>

namespace hx::misc::imagelib
{
namespace
{

TEST(ImageFile, TheExtensionChoosesTheDecoderIgnoringCase)
{
    // The second pixel's alpha shows which decoder ran: PNG keeps 0x80, while JPEG has no alpha
    // and comes out as 0xFF.
    const std::vector<uint32_t> pixels = {0xFF102030, 0x80405060};
    const std::vector<uint8_t> png = test::EncodePng(2, 1, pixels, 6);
    const std::vector<uint8_t> jpg = test::EncodeJpeg(2, 1, pixels, 3, 100);
    test::CMemoryFiles files;
    // The refused entries hold the same good bytes as the others, so the name alone can be the
    // reason. What follows the last dot counts ("d.png.bak" is a bak file), a dot in a folder name
    // does not, and "jpeg" is not taken for "jpg".
    struct Case
    {
        const char* path;
        bool png;
        bool decodes;
    } cases[] = {
        {"pics/a.png", true, true},        {"pics/A.PNG", true, true},    {"pics/b.jpg", false, true},
        {"pics/B.JpG", false, true},       {"pics/c.jpeg", false, false}, {"pics/d.png.bak", true, false},
        {"pics/noextension", true, false}, {"pics.dir/e", true, false},   {"pics/f.pvr", true, false},
    };
    for (const Case& c : cases)
        files.Add(c.path, c.png ? png : jpg);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ImageBuffer image;
        EXPECT_EQ(DecodeImageFile(files, c.path, image), c.decodes);
        uint32_t width = 0;
        uint32_t height = 0;
        EXPECT_EQ(ReadImageSize(files, c.path, width, height), c.decodes);
        if (c.decodes)
        {
            EXPECT_EQ(width, 2u);
            EXPECT_EQ(height, 1u);
            ASSERT_EQ(image.m_Width, 2u);
            EXPECT_EQ(image.m_Pixels[1] >> 24, c.png ? 0x80u : 0xFFu);
        }
        else
        {
            EXPECT_EQ(image.m_Pixels, nullptr);
        }
    }
    EXPECT_EQ(files.OpenViews(), 0);
}

TEST(ImageFile, MissingAndRefusedFilesReportFailure)
{
    test::CMemoryFiles files;
    // Three bytes are less than a PNG signature. This file fails after it was mapped, the missing
    // one before.
    files.Add("bad.png", {1, 2, 3});
    ImageBuffer image;
    std::string error;
    EXPECT_FALSE(DecodeImageFile(files, "missing.png", image, &error));
    EXPECT_FALSE(DecodeImageFile(files, "bad.png", image, &error));
    EXPECT_FALSE(error.empty());
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_FALSE(ReadImageSize(files, "bad.png", width, height));
    // A view not returned would leave 1 here, and an unmap for the missing file would give -1.
    EXPECT_EQ(files.OpenViews(), 0);
}

} // namespace
} // namespace hx::misc::imagelib

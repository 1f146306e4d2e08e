/*
 * Checks CImage apart from drawing: which frame a time selects, when the image description is
 * shared or copied, how texture uses are counted, and how pixels are read back per frame.
 * MakeRecord builds a description in a byte vector and Info views it as an ImageInfo, so the
 * vector has to outlive the images that point into it. Only the last test needs a GPU device, and
 * it skips itself when none can be created.
 */
#include "engine/graphics/Image.h"

#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace hx
{
namespace
{

// An image record laid out as the table holds it.
std::vector<uint8_t> MakeRecord(uint32_t type, std::vector<int16_t> delays, std::vector<uint8_t> sequence,
                                std::vector<UVRect> frames, bool shared, uint16_t width = 8,
                                uint16_t height = 8)
{
    // The frames lie behind the fixed part in the same block, so the size depends on their number.
    std::vector<uint8_t> bytes(ImageInfo::ByteSize(uint32_t(frames.size())), 0);
    auto* info = reinterpret_cast<ImageInfo*>(bytes.data());
    // The buffer holds only raw zero bytes, so the key is constructed in place.
    new (&info->m_Id) NameKey("record");
    info->m_AnimType = type;
    info->m_Flags = shared ? kImageFlagShared : 0;
    info->m_Width = width;
    info->m_Height = height;
    // Unused slots get their end markers first; the copies below then overwrite the front. The
    // lists passed in must fit these arrays, as std::copy checks no bound.
    std::fill(std::begin(info->m_Delays), std::end(info->m_Delays), int16_t(-1));
    std::fill(std::begin(info->m_Sequence), std::end(info->m_Sequence), kSequenceEnd);
    int total = 0;
    std::copy(delays.begin(), delays.end(), info->m_Delays);
    std::copy(sequence.begin(), sequence.end(), info->m_Sequence);
    // Delays are looked up by frame number, not by position in the sequence: delays {10, 20, 30}
    // with sequence {2, 1, 0, 1} total 30 + 20 + 10 + 20 = 80. A frame without a delay adds
    // nothing.
    for (uint8_t f : sequence)
        total += f < delays.size() ? delays[f] : 0;
    info->m_DelayCount = uint8_t(delays.size());
    info->m_SequenceLength = uint8_t(sequence.size());
    info->m_TotalDuration = int16_t(total);
    info->m_FrameCount = uint16_t(frames.size());
    std::copy(frames.begin(), frames.end(), info->Frames());
    return bytes;
}

const ImageInfo* Info(const std::vector<uint8_t>& bytes)
{
    return reinterpret_cast<const ImageInfo*>(bytes.data());
}

TEST(Image, FrameIndexFollowsDelaysSequenceAndType)
{
    // Some sequences name frames 2 and 3 although the record has two frames: GetFrameIndex returns
    // the sequence entry as it stands and doesn't limit it to the frame count.
    const std::vector<UVRect> two(2, UVRect{0, 0, 1, 1});
    struct Case
    {
        const char* name;
        uint32_t type;
        std::vector<int16_t> delays;
        std::vector<uint8_t> sequence;
        // Pairs of time and expected frame, where -1 means that there is no frame to show.
        std::vector<std::pair<int, int>> timeToFrame;
    } cases[] = {
        {"loop", kAnimLoop, {100, 100}, {0, 1}, {{0, 0}, {150, 1}, {200, 0}, {350, 1}, {99, 0}, {100, 1}}},
        {"once", kAnimOnce, {100, 100}, {0, 1}, {{250, 1}, {150, 1}, {50, 0}, {100000, 1}}},
        {"one delay", kAnimLoop, {100}, {0, 1}, {{0, 0}, {150, 0}, {100000, 0}}},
        {"no delays", kAnimLoop, {}, {0, 1}, {{0, -1}}},
        {"no sequence", kAnimLoop, {10, 10}, {}, {{0, -1}}},
        {"single entry", kAnimLoop, {10, 10}, {1}, {{0, 1}, {55, 1}}},
        {"delays by frame",
         kAnimPingPong,
         {10, 20, 30},
         {2, 1, 0, 1},
         {{0, 2}, {29, 2}, {30, 1}, {50, 0}, {60, 1}, {80, 2}}},
        // All-zero delays: nothing to wait for, and no division by zero.
        {"zero total", kAnimLoop, {0, 0, 0, 0}, {0, 1, 2, 3}, {{0, 0}, {1234, 0}}},
        {"negative time", kAnimLoop, {100, 100}, {0, 1}, {{-50, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> record = MakeRecord(c.type, c.delays, c.sequence, two, true);
        CImage image;
        image.SetSharedInfo(Info(record));
        for (const auto& [t, frame] : c.timeToFrame)
            EXPECT_EQ(image.GetFrameIndex(t), frame) << "t = " << t;
    }
    CImage empty;
    EXPECT_EQ(empty.GetFrameIndex(0), -1);
}

TEST(Image, SharedDescriptionsAreSharedAndOthersCopied)
{
    const std::vector<UVRect> frames = {UVRect{0, 0, 0.5f, 1}, UVRect{0.5f, 0, 1, 1}};
    const std::vector<uint8_t> shared = MakeRecord(kAnimLoop, {10, 10}, {0, 1}, frames, true);
    const std::vector<uint8_t> owned = MakeRecord(kAnimLoop, {10, 10}, {0, 1}, frames, false);
    CImage a;
    a.SetSharedInfo(Info(shared));
    CImage copy(a);
    EXPECT_EQ(copy.GetInfo(), Info(shared));
    EXPECT_FALSE(copy.OwnsInfo());

    CImage b;
    b.SetSharedInfo(Info(owned));
    copy = b; // bit 1 clear: a private copy
    EXPECT_TRUE(copy.OwnsInfo());
    EXPECT_NE(copy.GetInfo(), Info(owned));
    // Compares the whole block, including the frames behind the fixed part, so a copy of the fixed
    // part alone would fail.
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(copy.GetInfo()),
                                   reinterpret_cast<const uint8_t*>(copy.GetInfo()) + owned.size()),
              owned);
    copy = a; // frees the private copy (ASan would see a leak otherwise)
    EXPECT_FALSE(copy.OwnsInfo());
    // Both sides are the same object here; self-assignment must not lose the description.
    const CImage& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetInfo(), Info(shared));

    EXPECT_FLOAT_EQ(a.GetFrameUV(1).left, 0.5f);
    EXPECT_FLOAT_EQ(a.GetFrameUV(7).left, 0.f); // out of range: frame 0
    EXPECT_FLOAT_EQ(a.GetFirstFrameUV().right, 0.5f);
    EXPECT_FLOAT_EQ(CImage().GetFirstFrameUV().right, 0.f);
}

TEST(Image, HandlesCountTheirTextureUses)
{
    CTextureManager manager;
    CTexture* texture = manager.GetTextureList().Add(4, 4, 0);
    {
        // The inner block ends the life of both images before the final count is read.
        CImage a;
        // Builds a description of the image's own, with one frame of the texture's size, so any
        // time gives frame 0.
        a.ConstructFromTexture(texture);
        EXPECT_EQ(texture->GetUseCount(), 1);
        EXPECT_EQ(a.GetWidth(), 4);
        EXPECT_EQ(a.GetDelayCount(), 1);
        EXPECT_EQ(a.GetFrameIndex(500), 0);
        CImage b = a;
        EXPECT_EQ(texture->GetUseCount(), 2);
        EXPECT_TRUE(b.OwnsInfo());
        // Gives up only this image's use. Its destructor must not count down again, or the final
        // count would be wrong.
        b.SetTexture(nullptr);
        EXPECT_EQ(texture->GetUseCount(), 1);
    }
    EXPECT_EQ(texture->GetUseCount(), 0);
}

TEST(Image, PixelsOfAFrameComeFromItsCellOfTheTexture)
{
    test::GpuTestWindow window(32, 32);
    platform::gpu::PresentParams params;
    platform::gpu::Result result = platform::gpu::kOk;
    std::unique_ptr<platform::gpu::CGpuDevice> device =
        platform::gpu::CGpuDevice::Create(window.Get(), params, result);
    if (!device)
        GTEST_SKIP() << "no OpenGL 3.3 core context here";
    {
        // The manager and image live in this inner block, so they are gone before the device and
        // window.
        CTextureManager manager;
        manager.SetDevice(device.get());
        CTexture* texture = manager.CreateTexture(12, 2); // three 4 x 2 cells side by side
        ASSERT_NE(texture, nullptr);
        std::vector<uint32_t> pixels(24);
        // Each texel stores its own position, x in bits 8 to 15 and y in the low byte, so a pixel
        // read back tells where it came from.
        for (uint32_t i = 0; i < 24; ++i)
            pixels[i] = 0xFF000000u | (i % 12) << 8 | (i / 12);
        ASSERT_TRUE(texture->UploadPixels(pixels.data()));
        const std::vector<uint8_t> record = MakeRecord(
            kAnimLoop, {10, 10, 10}, {0, 1, 2},
            {UVRect{0, 0, 1.f / 3, 1}, UVRect{1.f / 3, 0, 2.f / 3, 1}, UVRect{2.f / 3, 0, 1, 1}}, true, 4, 2);
        CImage image;
        image.SetTexture(texture);
        image.SetSharedInfo(Info(record));
        EXPECT_EQ(image.GetPixel(0, 0, 2), nullptr); // no pixel copy yet
        // Reading needs the buffer, so allocation comes first.
        image.AllocatePixels();
        image.ReadPixels();
        ASSERT_NE(image.GetPixel(1, 1, 2), nullptr);
        // Frame 2 starts at texture column 2 * 4 = 8, so its pixel (1, 1) is texel (9, 1).
        EXPECT_EQ(*image.GetPixel(1, 1, 2), 0xFF000000u | 9u << 8 | 1u);
        EXPECT_EQ(*image.GetPixel(3, 0, 0), 0xFF000000u | 3u << 8);
        EXPECT_EQ(*image.GetPixel(0, 0, 9), *image.GetPixel(0, 0, 0)); // out of range: frame 0
        // Limits are those of the 4 x 2 cell, not of the texture: column 4 exists in the texture
        // but belongs to frame 1.
        EXPECT_EQ(image.GetPixel(4, 0, 0), nullptr);
        EXPECT_EQ(image.GetPixel(0, 2, 0), nullptr);
    }
}

} // namespace
} // namespace hx

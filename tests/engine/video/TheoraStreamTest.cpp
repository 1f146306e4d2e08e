/*
 * Runs CTheoraStream on small fixture videos whose frames are solid greys, so that the luma at the
 * centre of a picture tells which frame was decoded. The playing tests open a file, may measure
 * its duration, then call DecodeNext once per frame. Measuring must leave the first frame as the
 * next one to decode, and a refused file must go on answering calls with false and 0.
 */
#include "engine/video/TheoraStream.h"

#include "tests/engine/video/VideoFixtures.h"

#include <gtest/gtest.h>

namespace
{
using hx::graphics::CTheoraStream;
using hx::test::VideoFixture;

// Rows are counted by y_stride because a row in memory can be wider than the picture. The -1 for
// no picture matches no frame index, so a comparison with a frame fails.
int PictureIndex(CTheoraStream& stream)
{
    yuv_buffer picture{};
    if (!stream.GetPicture(picture))
        return -1;
    return hx::test::RampIndexFromLuma(
        picture.y[(picture.y_height / 2) * picture.y_stride + picture.y_width / 2]);
}

TEST(TheoraStream, ChunkSizeFollowsTheFileSize)
{
    // The neighbours 65535 and 65536 pin the jump from 8192 straight to 32768. The sizes 3 and 1
    // pin the lower limit of one byte, since a chunk of 0 would read nothing.
    const std::pair<size_t, size_t> cases[] = {{10000, 2048},   {40000, 8192}, {65535, 8192}, {65536, 32768},
                                               {100000, 32768}, {4096, 512},   {3, 1},        {1, 1}};
    for (auto [size, chunk] : cases)
        EXPECT_EQ(CTheoraStream::ComputeChunkSize(size), chunk) << size;
}

TEST(TheoraStream, DecodesEveryFrameInOrderWithItsEndTime)
{
    CTheoraStream stream;
    ASSERT_TRUE(stream.Open(VideoFixture("ramp.ogv")));
    EXPECT_EQ(stream.GetPictureWidth(), 64);
    EXPECT_EQ(stream.GetPictureHeight(), 48);
    EXPECT_EQ(stream.MeasureDuration(), 2000u);
    for (int frame = 0; frame < 20; ++frame)
    {
        ASSERT_TRUE(stream.DecodeNext()) << frame;
        // The time is the end of the frame: frame 0 gives 100 and frame 19 gives 2000, the whole
        // duration.
        EXPECT_EQ(stream.GetDecodedTime(), 100u * (frame + 1));
        EXPECT_EQ(PictureIndex(stream), frame);
    }
    EXPECT_FALSE(stream.DecodeNext());
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_EQ(PictureIndex(stream), 19) << "the last picture stays";
}

TEST(TheoraStream, RewindStartsAgainAtTheFirstFrame)
{
    CTheoraStream stream;
    ASSERT_TRUE(stream.Open(VideoFixture("ramp.ogv")));
    stream.MeasureDuration();
    for (int i = 0; i < 12; ++i)
        stream.DecodeNext();
    stream.Rewind();
    EXPECT_EQ(stream.GetDecodedTime(), 0u);
    ASSERT_TRUE(stream.DecodeNext());
    EXPECT_EQ(PictureIndex(stream), 0);
    EXPECT_EQ(stream.GetDecodedTime(), 100u);
}

TEST(TheoraStream, FindsTheVideoBehindAnAudioStreamAndAppliesThePictureRegion)
{
    CTheoraStream stream;
    ASSERT_TRUE(stream.Open(VideoFixture("region_audio_first.ogv")));
    EXPECT_EQ(stream.GetPictureWidth(), 40);
    EXPECT_EQ(stream.GetPictureHeight(), 30);
    EXPECT_EQ(stream.MeasureDuration(), 2000u);
    // Six decodes leave frame 5 current, with luma 16 + 50 = 66.
    for (int frame = 0; frame < 6; ++frame)
        ASSERT_TRUE(stream.DecodeNext());
    yuv_buffer picture{};
    ASSERT_TRUE(stream.GetPicture(picture));
    EXPECT_EQ(picture.y_width, 40);
    EXPECT_EQ(picture.y_height, 30);
    // Every pixel of the region, corners included, belongs to the frame: no coded padding.
    for (int r : {0, 29})
        for (int x : {0, 39})
            EXPECT_EQ(hx::test::RampIndexFromLuma(picture.y[r * picture.y_stride + x]), 5) << r << "," << x;
}

TEST(TheoraStream, BrokenFilesAreRefused)
{
    const std::vector<uint8_t> ramp = hx::test::ReadBytes(VideoFixture("ramp.ogv"));
    ASSERT_GT(ramp.size(), 3000u);
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        std::vector<uint8_t>(ramp.begin(), ramp.begin() + 100), // headers cut short
        std::vector<uint8_t>(4000, 0x4F),
        hx::test::ReadBytes(VideoFixture("ramp.webm")),
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        CTheoraStream stream;
        EXPECT_FALSE(stream.Open(cases[i])) << "case " << i;
        EXPECT_FALSE(stream.DecodeNext());
        EXPECT_EQ(stream.MeasureDuration(), 0u);
    }
    CTheoraStream missing;
    EXPECT_FALSE(missing.Open(std::string("no such file.ogv")));
}
} // namespace

/*
 * Drives CWebMDecoder without a player or a renderer, reading the frame index from the luma of the
 * decoded image. The decoder keeps two things that the tests check apart: the image decoded last,
 * and a cursor with the time windows of the current and next frame. DecodeNext and Seek move both,
 * while DecodeAhead moves only the image and leaves it to Advance to bring the cursor up. Several
 * tests patch or cut the bytes of a good file and open the result from the working directory.
 */
#include "engine/video/WebMDecoder.h"

#include "tests/engine/video/VideoFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
using hx::graphics::CWebMDecoder;
using hx::test::VideoFixture;

// Gives -1 while no image is decoded, which matches no frame. The row is multiplied by the stride,
// as a plane's rows can be longer than the visible width.
int ShownIndex(const CWebMDecoder& decoder)
{
    const vpx_image_t* image = decoder.GetFrame();
    if (!image)
        return -1;
    const int y = image->d_h / 2, x = image->d_w / 2;
    return hx::test::RampIndexFromLuma(image->planes[VPX_PLANE_Y][y * image->stride[VPX_PLANE_Y] + x]);
}

TEST(WebMDecoder, OpensTheVideoTrack)
{
    CWebMDecoder decoder;
    ASSERT_TRUE(decoder.Open(VideoFixture("ramp.webm")));
    EXPECT_TRUE(decoder.IsOpen());
    EXPECT_EQ(decoder.GetWidth(), 64);
    EXPECT_EQ(decoder.GetHeight(), 48);
    EXPECT_EQ(decoder.GetDuration(), 2000);
    // Opening decodes nothing; the first image appears only after DecodeNext.
    EXPECT_EQ(decoder.GetFrame(), nullptr);
    decoder.DecodeNext();
    EXPECT_EQ(ShownIndex(decoder), 0);
    EXPECT_EQ(decoder.GetCurrentWindow().time, 0);
    EXPECT_EQ(decoder.GetCurrentWindow().duration, 100);
    EXPECT_EQ(decoder.GetNextWindow().time, 100);
}

TEST(WebMDecoder, SeeksToTheFrameOfEveryTime)
{
    CWebMDecoder decoder;
    ASSERT_TRUE(decoder.Open(VideoFixture("ramp.webm")));
    // Forwards within a group, across key frames, backwards into an earlier group, back to 0.
    for (int64_t t : {0, 99, 100, 250, 720, 1999, 1210, 340, 399, 0, 1000, 1099})
    {
        decoder.Seek(t);
        EXPECT_EQ(ShownIndex(decoder), t / 100) << "at " << t;
        EXPECT_TRUE(decoder.CurrentContains(t)) << "at " << t;
    }
    // The frames cover 0 to 1999, so 2000 is the first time outside. The cursor stays on frame 10,
    // where the seek to 1099 left it.
    decoder.Seek(2000); // at the end: ignored
    EXPECT_TRUE(decoder.CurrentContains(1099));
}

TEST(WebMDecoder, DecodeAheadLeavesTheCursorWhereItWas)
{
    CWebMDecoder decoder;
    ASSERT_TRUE(decoder.Open(VideoFixture("ramp.webm")));
    decoder.Seek(300);
    // The result is the number of frames decoded, and Advance takes the same number. In between,
    // the image is already frame 4 while the window still starts at 300.
    EXPECT_EQ(decoder.DecodeAhead(), 1);
    EXPECT_EQ(ShownIndex(decoder), 4);
    EXPECT_EQ(decoder.GetCurrentWindow().time, 300);
    decoder.Advance(1);
    EXPECT_EQ(decoder.GetCurrentWindow().time, 400);
    decoder.Seek(1900);
    EXPECT_EQ(decoder.DecodeAhead(), 0) << "nothing after the last frame";
    EXPECT_EQ(ShownIndex(decoder), 19);
}

TEST(WebMDecoder, FramesSharingATimeAreDecodedTogether)
{
    // Ticks 0,1,1,2,3,3,...: the first of two frames at one tick lasts 0 ms.
    CWebMDecoder decoder;
    ASSERT_TRUE(decoder.Open(VideoFixture("sametime.webm")));
    decoder.DecodeNext();
    ASSERT_EQ(decoder.GetNextWindow().time, 1);
    EXPECT_EQ(decoder.GetNextWindow().duration, 0);
    // Frames 1 and 2 both start at tick 1, so one call decodes both and the image is frame 2.
    EXPECT_EQ(decoder.DecodeAhead(), 2);
    EXPECT_EQ(ShownIndex(decoder), 2);
    decoder.Advance(2);
    EXPECT_TRUE(decoder.CurrentContains(1));
    decoder.Seek(3);
    EXPECT_EQ(ShownIndex(decoder), 5) << "the later frame of a shared tick is the one shown";
}

TEST(WebMDecoder, DurationWithoutHeaderDurationComesFromTheFrames)
{
    CWebMDecoder decoder;
    ASSERT_TRUE(decoder.Open(VideoFixture("nodur.webm")));
    EXPECT_EQ(decoder.GetDuration(), 2000);
    // 1950 lies in the last frame, whose end no following frame marks.
    decoder.Seek(1950);
    EXPECT_EQ(ShownIndex(decoder), 19);
}

TEST(WebMDecoder, TimecodeScaleSetsTheTimes)
{
    // TimecodeScale 1 000 000 (0x0F4240) becomes 2 000 000 (0x1E8480): every tick lasts 2 ms.
    std::vector<uint8_t> bytes = hx::test::ReadBytes(VideoFixture("ramp.webm"));
    // The pattern takes in the bytes before the value, so that the same three bytes elsewhere are
    // not matched. Its length stays the same, so nothing after it moves.
    ASSERT_TRUE(hx::test::Patch(bytes, {0x2A, 0xD7, 0xB1, 0x83, 0x0F, 0x42, 0x40},
                                {0x2A, 0xD7, 0xB1, 0x83, 0x1E, 0x84, 0x80}));
    hx::test::WriteBytes("scaled.webm", bytes);
    CWebMDecoder decoder;
    ASSERT_TRUE(decoder.Open(std::string("scaled.webm")));
    EXPECT_EQ(decoder.GetDuration(), 4000);
    // 250 ms is tick 125, which lies in frame 1 (ticks 100 to 199, now 200 to 399 ms).
    decoder.Seek(250);
    EXPECT_EQ(ShownIndex(decoder), 1);
    decoder.Seek(3999);
    EXPECT_EQ(ShownIndex(decoder), 19);
}

TEST(WebMDecoder, BrokenFilesAreRefused)
{
    const std::vector<uint8_t> ramp = hx::test::ReadBytes(VideoFixture("ramp.webm"));
    ASSERT_GT(ramp.size(), 200u);
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {0x1A, 0x45, 0xDF, 0xA3},
        std::vector<uint8_t>(ramp.begin(), ramp.begin() + 60), // header only, no frames
        std::vector<uint8_t>(500, 0xFF),
        hx::test::ReadBytes(VideoFixture("ramp.ogv")),
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        hx::test::WriteBytes("broken.webm", cases[i]);
        CWebMDecoder decoder;
        EXPECT_FALSE(decoder.Open(std::string("broken.webm"))) << "case " << i;
        EXPECT_FALSE(decoder.IsOpen());
        // Decoding and seeking after a refused open must do nothing and leave no image.
        decoder.DecodeNext();
        decoder.Seek(10);
        EXPECT_EQ(decoder.GetFrame(), nullptr);
    }
    CWebMDecoder missing;
    EXPECT_FALSE(missing.Open(std::string("no such file.webm")));
}

TEST(WebMDecoder, AKeyFrameOverTwiceItsTracksSizeIsSkippedAndTheNextOnePlays)
{
    // The first key frame claims 15045x12288 in a 64x48 track: decoding it would take seconds.
    std::vector<uint8_t> bytes = hx::test::ReadBytes(VideoFixture("ramp.webm"));
    const uint8_t startCode[] = {0x9d, 0x01, 0x2a};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(startCode), std::end(startCode));
    ASSERT_NE(at, bytes.end());
    // In a VP8 key frame the width and height follow the three start code bytes, low byte first:
    // c5 3a is 0x3AC5 = 15045 and 00 30 is 0x3000 = 12288.
    const size_t dims = size_t(at - bytes.begin()) + 3;
    ASSERT_LE(dims + 4, bytes.size());
    bytes[dims] = 0xc5;
    bytes[dims + 1] = 0x3a;
    bytes[dims + 2] = 0x00;
    bytes[dims + 3] = 0x30;
    hx::test::WriteBytes("oversized.webm", bytes);
    CWebMDecoder decoder;
    ASSERT_TRUE(decoder.Open(std::string("oversized.webm")));
    decoder.DecodeNext();
    EXPECT_EQ(decoder.GetFrame(), nullptr);
    // The frames after the skipped one need a later key frame to start from, so the last frame is
    // asked for.
    decoder.Seek(1999);
    EXPECT_EQ(ShownIndex(decoder), 19);
    EXPECT_EQ(int(decoder.GetFrame()->d_w), 64);
}

TEST(WebMDecoder, AFileCutShortPlaysTheFramesBeforeTheCut)
{
    std::vector<uint8_t> bytes = hx::test::ReadBytes(VideoFixture("ramp.webm"));
    bytes.resize(bytes.size() * 2 / 3);
    hx::test::WriteBytes("cut.webm", bytes);
    CWebMDecoder decoder;
    ASSERT_TRUE(decoder.Open(std::string("cut.webm")));
    // Frame 3 lies well before the cut, and Open must succeed although the end of the file is
    // gone.
    decoder.Seek(300);
    EXPECT_EQ(ShownIndex(decoder), 3);
}
} // namespace

namespace
{
TEST(WebMDecoder, LooseFilesForgiveSeparatorsAndLetterCase)
{
    std::filesystem::create_directories("Videos");
    std::filesystem::copy_file(VideoFixture("ramp.webm"), "Videos/Intro.webm",
                               std::filesystem::copy_options::overwrite_existing);
    CWebMDecoder decoder;
    EXPECT_TRUE(decoder.Open(std::string("videos\\intro.WEBM")));
}
} // namespace

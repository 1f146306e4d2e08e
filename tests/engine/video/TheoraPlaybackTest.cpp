/*
 * Plays small fixture videos on a hand-driven clock and checks which picture is on the surface at
 * a given time. The fixtures carry the picture's number in their colour or alpha, so reading a
 * pixel back tells the shown frame, which is compared with the one DueFrame works out. Playback
 * goes in rounds of ShowFrame, check, Tick and Update, while a seek is checked at once, with
 * neither ShowFrame nor Update after it.
 */
#include "engine/video/TheoraOpaqueVideo.h"
#include "engine/video/TheoraTranslucentVideo.h"

#include "tests/engine/video/ManualClock.h"
#include "tests/engine/video/VideoFixtures.h"
#include "tests/engine/video/VideoGpu.h"

#include <gtest/gtest.h>

namespace
{
using hx::graphics::CTheoraOpaqueVideo;
using hx::graphics::CTheoraTranslucentVideo;
using hx::graphics::CVideoSurface;
using hx::test::VideoFixture;

std::array<uint8_t, 4> Centre(const CVideoSurface& surface)
{
    return hx::test::ShownCentre(surface);
}

int ShownFrame(const CVideoSurface& surface)
{
    return hx::test::RampIndexFromBgra(Centre(surface).data());
}

// A frame is shown until its display ends: frame k from just after k x 100 ms to (k + 1) x 100 ms.
int DueFrame(uint32_t t)
{
    // Subtracting 1 keeps a frame through the end of its display: 100 still gives 0 and 101 gives
    // 1. Time 0 needs its own case because the unsigned t - 1 would wrap and end up as frame 19,
    // the last one, which also stands for times past the end.
    return t == 0 ? 0 : std::min<int>((t - 1) / 100, 19);
}

TEST(TheoraPlayback, StartsOnTheFirstFrameAndFollowsTheClock)
{
    HX_REQUIRE_VIDEO_GPU();
    hx::test::ManualClock clock;
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.ogv")));
    EXPECT_EQ(video.GetDuration(), 2000u);
    EXPECT_EQ(video.GetWidth(), 64);
    EXPECT_EQ(video.GetHeight(), 48);
    EXPECT_EQ(ShownFrame(video.GetSurface()), 0);
    // 80 steps of 31 ms reach 2480 ms, so the last steps run past the 2000 ms of the video and
    // expect frame 19 to stay.
    for (int step = 0; step < 80; ++step)
    {
        hx::test::ShowFrame(video);
        ASSERT_EQ(ShownFrame(video.GetSurface()), DueFrame(video.GetTime())) << "at " << video.GetTime();
        clock.Tick(31);
        video.Update();
    }
    EXPECT_GT(video.GetTime(), 2000u);
}

TEST(TheoraPlayback, LoopsAndSeeks)
{
    HX_REQUIRE_VIDEO_GPU();
    hx::test::ManualClock clock;
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.ogv")));
    video.SetLooping(true);
    video.Seek(1950);
    EXPECT_EQ(ShownFrame(video.GetSurface()), 19);
    clock.Tick(250); // 2200: 200 ms into the next round
    video.Update();
    hx::test::ShowFrame(video);
    EXPECT_EQ(video.GetTime(), 200u);
    EXPECT_EQ(ShownFrame(video.GetSurface()), 1);
    // The order mixes jumps back, a step within one picture (1250 and 1201 both show frame 12) and
    // the exact end, 2000, which still belongs to frame 19.
    for (uint32_t t : {1250u, 1201u, 350u, 1999u, 50u, 2000u})
    {
        video.Seek(t);
        EXPECT_EQ(video.GetTime(), t);
        EXPECT_EQ(ShownFrame(video.GetSurface()), DueFrame(t)) << "seek to " << t;
    }
    video.Seek(2001); // beyond the end: ignored
    EXPECT_EQ(video.GetTime(), 2000u);
}

TEST(TheoraPlayback, PausesNest)
{
    hx::test::ManualClock clock;
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.ogv")));
    video.Pause();
    video.Pause();
    video.Resume();
    clock.Tick(300);
    video.Update();
    EXPECT_EQ(video.GetTime(), 0u);
    video.Resume();
    // The clock has not ticked since the first Update, so the 300 ms frame is still the current
    // one and is counted now that both pauses are undone.
    video.Update();
    EXPECT_EQ(video.GetTime(), 300u);
}

TEST(TheoraPlayback, ThePictureRegionSetsTheSize)
{
    HX_REQUIRE_VIDEO_GPU();
    CTheoraOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("region_audio_first.ogv")));
    EXPECT_EQ(video.GetWidth(), 40);
    EXPECT_EQ(video.GetHeight(), 30);
    video.Seek(650);
    const std::vector<uint8_t> pixels = hx::test::ShownPixels(video.GetSurface());
    ASSERT_EQ(pixels.size(), 40u * 30u * 4u);
    EXPECT_EQ(hx::test::RampIndexFromBgra(&pixels[(29 * 40 + 39) * 4]), 6)
        << "the corner belongs to the picture";
}

TEST(TheoraPlayback, TranslucentPairsTakeAlphaFromTheSecondFile)
{
    HX_REQUIRE_VIDEO_GPU();
    hx::test::ManualClock clock;
    CTheoraTranslucentVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.ogv"), VideoFixture("fall.ogv")));
    video.SetLooping(true);
    // 90 steps of 47 ms cover 4230 ms, so the pair passes its end twice and both files must wrap
    // together.
    for (int step = 0; step < 90; ++step)
    {
        hx::test::ShowFrame(video);
        const uint32_t t = video.GetTime();
        const std::array<uint8_t, 4> pixel = Centre(video.GetSurface());
        ASSERT_EQ(hx::test::RampIndexFromBgra(pixel.data()), DueFrame(t)) << "colour at " << t;
        ASSERT_EQ(hx::test::FallIndexFromAlpha(pixel[3]), DueFrame(t)) << "alpha at " << t;
        clock.Tick(47);
        video.Update();
    }
    video.Seek(450);
    EXPECT_EQ(hx::test::FallIndexFromAlpha(Centre(video.GetSurface())[3]), 4);
    // Seeks many times a picture, as the hint button's are, and back: each shows the picture due.
    for (uint32_t t : {460u, 470u, 500u, 501u, 530u, 120u, 130u, 199u, 1250u})
    {
        video.Seek(t);
        const std::array<uint8_t, 4> pixel = Centre(video.GetSurface());
        EXPECT_EQ(hx::test::RampIndexFromBgra(pixel.data()), DueFrame(t)) << "colour at " << t;
        EXPECT_EQ(hx::test::FallIndexFromAlpha(pixel[3]), DueFrame(t)) << "alpha at " << t;
    }
}

TEST(TheoraPlayback, APairOfTwoSizesOpensButIsNeverConverted)
{
    HX_REQUIRE_VIDEO_GPU();
    CTheoraTranslucentVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.ogv"), VideoFixture("small.ogv")));
    // At 500 ms a converted pair would show frame 4; the zeros tell that the surface, sized by the
    // first file, was left blank.
    video.Seek(500);
    const std::vector<uint8_t> pixels = hx::test::ShownPixels(video.GetSurface());
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    for (uint8_t byte : pixels)
        ASSERT_EQ(byte, 0);
}

TEST(TheoraPlayback, BrokenFilesDoNotOpenAndDrawNothing)
{
    hx::test::WriteBytes("empty.ogv", {});
    for (const std::string& path :
         {std::string("empty.ogv"), std::string("missing.ogv"), VideoFixture("ramp.webm")})
    {
        hx::test::ManualClock clock;
        CTheoraOpaqueVideo video;
        EXPECT_FALSE(video.Open(path)) << path;
        clock.Tick(100);
        video.Update();
        hx::test::ShowFrame(video);
        EXPECT_EQ(video.GetTime(), 0u);
        EXPECT_EQ(video.GetWidth(), 0);
        EXPECT_FALSE(video.GetSurface().Exists());
        CTheoraTranslucentVideo pair;
        // The first file is the good one here, so the refusal comes from the second, and the pair
        // must not go on to report the first file's 2000 ms.
        EXPECT_FALSE(pair.Open(VideoFixture("ramp.ogv"), path)) << path;
        EXPECT_EQ(pair.GetDuration(), 0u);
    }
}
} // namespace

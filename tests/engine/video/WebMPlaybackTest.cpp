/*
 * Plays WebM videos on a clock that the tests move by hand and compares the pixels in the player's
 * texture with the frame due at that time. A step ticks the clock, calls Update to move the
 * video's time, and draws a frame, after which the surface must hold the right picture; a seek
 * must show its picture without a draw. The playback tests run once on the main thread alone and
 * once with the thread pool, and both must give the same frames. The last test fills the pool's
 * queue, so that decoding cannot count on a worker.
 */
#include "engine/mt/ThreadPool.h"
#include "engine/video/WebMOpaqueVideo.h"
#include "engine/video/WebMTranslucentVideo.h"

#include "tests/engine/video/ManualClock.h"
#include "tests/engine/video/VideoFixtures.h"
#include "tests/engine/video/VideoGpu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
using hx::graphics::CVideoSurface;
using hx::graphics::CWebMOpaqueVideo;
using hx::graphics::CWebMTranslucentVideo;
using hx::test::VideoFixture;

std::array<uint8_t, 4> Centre(const CVideoSurface& surface)
{
    return hx::test::ShownCentre(surface);
}

// The zeros that ShownCentre gives without a texture also map to index 0, so it is the later
// frames that prove a picture was uploaded.
int ShownFrame(const CVideoSurface& surface)
{
    return hx::test::RampIndexFromBgra(Centre(surface).data());
}

// Runs with the thread pool stopped and running: decoding ahead must show the same frames.
class WebMPlayback : public testing::TestWithParam<bool>
{
protected:
    // The pool is started here, before the test body makes its video, because the video is
    // expected to report at once whether it uses the pool.
    void SetUp() override
    {
        HX_REQUIRE_VIDEO_GPU();
        if (GetParam())
        {
            hx::mt::CThreadPool::Create();
            ASSERT_TRUE(hx::mt::CThreadPool::Instance()->Start());
        }
    }
    // TearDown also runs after a skip in SetUp, when the pool may not have been created, hence the
    // check of the instance.
    void TearDown() override
    {
        if (GetParam() && hx::mt::CThreadPool::Instance())
            hx::mt::CThreadPool::Instance()->Stop();
    }

    hx::test::ManualClock clock;
};

std::string PoolName(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "Pool" : "MainThread";
}

TEST_P(WebMPlayback, ShowsTheFrameOfEachClockTimeThenHoldsTheLast)
{
    CWebMOpaqueVideo video;
    EXPECT_EQ(video.UsesThreadPool(), GetParam());
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm")));
    EXPECT_EQ(ShownFrame(video.GetSurface()), 0) << "open shows the first frame";
    clock.Tick(5000); // a long loading frame: the first Update still starts at 0
    video.Update();
    EXPECT_EQ(video.GetTime(), 0u);
    // 80 steps of 33 ms reach 2640, so the last steps run past the end at 2000 and must keep
    // showing frame 19.
    for (int step = 0; step < 80; ++step)
    {
        hx::test::ShowFrame(video);
        const uint32_t t = video.GetTime();
        const int expected = t < 2000 ? static_cast<int>(t / 100) : 19;
        ASSERT_EQ(ShownFrame(video.GetSurface()), expected) << "at " << t;
        clock.Tick(33);
        video.Update();
    }
    EXPECT_GT(video.GetTime(), 2000u) << "time goes on after the end";
}

TEST_P(WebMPlayback, LoopsPastTheEndAndSeeks)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm")));
    video.SetLooping(true);
    video.Update();
    video.Seek(1950);
    EXPECT_EQ(ShownFrame(video.GetSurface()), 19) << "a seek shows its frame at once";
    clock.Tick(90); // 2040: 40 ms into the next round
    video.Update();
    hx::test::ShowFrame(video);
    EXPECT_EQ(video.GetTime(), 40u);
    EXPECT_EQ(ShownFrame(video.GetSurface()), 0);
    // The times go forwards and backwards, and 1100 to 1099 crosses a frame border by 1 ms. The
    // draw after each seek must not move the picture on.
    for (uint32_t t : {1234u, 1100u, 1099u, 310u, 1999u, 0u})
    {
        video.Seek(t);
        EXPECT_EQ(ShownFrame(video.GetSurface()), static_cast<int>(t / 100)) << "seek to " << t;
        hx::test::ShowFrame(video);
        EXPECT_EQ(ShownFrame(video.GetSurface()), static_cast<int>(t / 100)) << "draw after seek to " << t;
    }
    video.Seek(500);
    video.Seek(2000); // beyond the end: ignored
    EXPECT_EQ(video.GetTime(), 500u);
}

TEST_P(WebMPlayback, AnEndedVideoPlaysAgainAfterASeek)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm")));
    video.Update();
    video.Seek(1990);
    // 1990 + 500 is past the end, so the video has stopped at its last frame before the next seek.
    clock.Tick(500);
    video.Update();
    hx::test::ShowFrame(video);
    EXPECT_EQ(ShownFrame(video.GetSurface()), 19);
    // 250 + 100 = 350, which lies in frame 3: time must run on from the seek, not from the end.
    video.Seek(250);
    clock.Tick(100);
    video.Update();
    hx::test::ShowFrame(video);
    EXPECT_EQ(ShownFrame(video.GetSurface()), 3);
}

TEST_P(WebMPlayback, PausesNest)
{
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm")));
    video.Update();
    video.Pause();
    video.Pause();
    video.Resume();
    // Two pauses and one resume leave one pause open, so the time stays at 0. The 300 ms are not
    // lost: they appear with the first Update after the second resume.
    clock.Tick(300);
    video.Update();
    EXPECT_EQ(video.GetTime(), 0u);
    video.Resume();
    video.Update();
    EXPECT_EQ(video.GetTime(), 300u);
    video.Resume(); // no lower bound: -1 holds the time as well
    video.Update();
    EXPECT_EQ(video.GetTime(), 300u);
}

TEST_P(WebMPlayback, FramesSharingATimeShowTheSameWithAndWithoutThePool)
{
    // Ticks 0,1,1,2,3,3,4,5,5,6,7,7: the expected frame at each ms is the last one starting by then.
    const int expected[] = {0, 2, 3, 5, 6, 8, 9, 11};
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("sametime.webm")));
    video.Update();
    for (int t = 0; t < 8; ++t)
    {
        hx::test::ShowFrame(video);
        EXPECT_EQ(ShownFrame(video.GetSurface()), expected[t]) << "at " << t;
        clock.Tick(1);
        video.Update();
    }
}

TEST_P(WebMPlayback, APictureLargerThanItsTrackHeaderStaysInsideTheBuffer)
{
    // The track header claims 32 pixels across; the VP8 frames are 64 wide.
    std::vector<uint8_t> bytes = hx::test::ReadBytes(VideoFixture("ramp.webm"));
    // Only the width byte changes, from 0x40 to 0x20. The height bytes are part of the pattern to
    // make a chance match less likely.
    ASSERT_TRUE(
        hx::test::Patch(bytes, {0xB0, 0x81, 0x40, 0xBA, 0x81, 0x30}, {0xB0, 0x81, 0x20, 0xBA, 0x81, 0x30}));
    hx::test::WriteBytes("narrow.webm", bytes);
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open("narrow.webm"));
    // The size comes from the track header, so the 64 pixel wide pictures must be cut to 32.
    EXPECT_EQ(video.GetWidth(), 32);
    video.Update();
    video.Seek(720);
    EXPECT_EQ(ShownFrame(video.GetSurface()), 7);
}

TEST_P(WebMPlayback, TranslucentPairsTakeAlphaFromTheSecondFile)
{
    CWebMTranslucentVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm"), VideoFixture("fall.webm")));
    EXPECT_EQ(video.GetWidth(), 64);
    clock.Tick(3000);
    video.Update();
    EXPECT_EQ(video.GetTime(), 0u);
    video.SetLooping(true);
    // 90 steps of 47 ms cover more than two rounds of 2000 ms, so both files must also start over
    // together.
    for (int step = 0; step < 90; ++step)
    {
        hx::test::ShowFrame(video);
        const uint32_t t = video.GetTime();
        const std::array<uint8_t, 4> pixel = Centre(video.GetSurface());
        ASSERT_EQ(hx::test::RampIndexFromBgra(pixel.data()), static_cast<int>(t / 100)) << "colour at " << t;
        ASSERT_EQ(hx::test::FallIndexFromAlpha(pixel[3]), static_cast<int>(t / 100)) << "alpha at " << t;
        clock.Tick(47);
        video.Update();
    }
    video.Seek(1510);
    EXPECT_EQ(hx::test::FallIndexFromAlpha(Centre(video.GetSurface())[3]), 15);
}

TEST_P(WebMPlayback, TranslucentPairsOfTwoFrameRatesKeepBothInStep)
{
    CWebMTranslucentVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm"), VideoFixture("fall_5fps.webm")));
    video.Update();
    video.SetLooping(true);
    // The ticks of 130, 35 and 35 ms add up to 200, one alpha frame. At 130 only the colour has
    // changed (colour 1, alpha 0); at 200 both have (colour 2, alpha 1).
    for (int step = 0; step < 70; ++step)
    {
        hx::test::ShowFrame(video);
        const uint32_t t = video.GetTime();
        const std::array<uint8_t, 4> pixel = Centre(video.GetSurface());
        ASSERT_EQ(hx::test::RampIndexFromBgra(pixel.data()), static_cast<int>(t / 100)) << "colour at " << t;
        ASSERT_EQ(hx::test::FallIndexFromAlpha(pixel[3]), static_cast<int>(t / 200)) << "alpha at " << t;
        clock.Tick(step % 3 == 0 ? 130 : 35);
        video.Update();
    }
    // At 1650 the colour is frame 16 and the alpha frame 8, as an alpha frame lasts 200 ms.
    for (uint32_t t : {1650u, 250u, 1999u})
    {
        video.Seek(t);
        const std::array<uint8_t, 4> pixel = Centre(video.GetSurface());
        EXPECT_EQ(hx::test::RampIndexFromBgra(pixel.data()), static_cast<int>(t / 100)) << "seek to " << t;
        EXPECT_EQ(hx::test::FallIndexFromAlpha(pixel[3]), static_cast<int>(t / 200)) << "seek to " << t;
    }
}

TEST_P(WebMPlayback, TranslucentPairsOfTwoSizesAndBrokenFilesDoNotOpen)
{
    // The three pairs fail for different reasons: unequal sizes, an alpha file that is not WebM,
    // and a colour file that does not exist.
    const std::pair<const char*, const char*> cases[] = {
        {"ramp.webm", "small.webm"}, {"ramp.webm", "ramp.ogv"}, {"missing.webm", "fall.webm"}};
    for (auto [colour, alpha] : cases)
    {
        CWebMTranslucentVideo video;
        EXPECT_FALSE(video.Open(VideoFixture(colour), VideoFixture(alpha))) << colour << " + " << alpha;
        EXPECT_EQ(video.GetWidth(), 0);
        EXPECT_EQ(video.GetDuration(), 0u);
        video.Update();
        hx::test::ShowFrame(video);
        EXPECT_EQ(video.GetTime(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Decoding, WebMPlayback, testing::Bool(), PoolName);

TEST(WebMPlaybackPool, AFullQueueStillShowsEveryFrame)
{
    HX_REQUIRE_VIDEO_GPU();
    hx::test::ManualClock clock;
    hx::mt::CThreadPool::Create();
    hx::mt::CThreadPool& pool = *hx::mt::CThreadPool::Instance();
    ASSERT_TRUE(pool.Start());
    // Every worker busy and the queue full, until released.
    struct Blocker : hx::mt::CThreadPool::CTask
    {
        std::atomic<bool>* release;
        std::atomic<unsigned>* running;
        bool Run(hx::mt::ThreadPoolWorker&) override
        {
            // Counted before the wait, so the number equals the workers that are being held.
            ++*running;
            while (!release->load())
                std::this_thread::yield();
            return false;
        }
    };
    std::atomic<bool> release{false};
    std::atomic<unsigned> running{0};
    // The queue is given plain pointers, so this vector has to keep the blockers alive until the
    // pool has finished with them.
    std::vector<std::unique_ptr<Blocker>> blockers;
    std::vector<int> ids;
    // Workers wake one by one, each taking a task off the queue: it is full for good only once a
    // refusal comes with every worker held by a blocker, or a late worker would free a place that
    // the video's decoding then waits in, behind blockers that only the frames below release.
    for (int attempt = 0; attempt < 2000 && blockers.size() < 200; ++attempt)
    {
        auto blocker = std::make_unique<Blocker>();
        blocker->release = &release;
        blocker->running = &running;
        // A negative id is a refusal. That blocker was not queued, so it can be freed at the end
        // of the turn.
        const int id = pool.Enqueue(blocker.get());
        if (id >= 0)
        {
            ids.push_back(id);
            blockers.push_back(std::move(blocker));
            continue;
        }
        if (running.load() == pool.GetWorkerCount())
            break;
        // Refused while some worker is not held yet: give it time to take a task, then try again.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(running.load(), pool.GetWorkerCount()) << "every worker must be held";
    ASSERT_LT(blockers.size(), 200u) << "the queue must fill";
    CWebMOpaqueVideo video;
    ASSERT_TRUE(video.UsesThreadPool());
    // No worker is free and the queue has no place left, so the open and the frames up to the
    // release must be decoded without the pool's help.
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm")));
    video.Update();
    hx::test::ShowFrame(video);
    for (int step = 0; step < 12; ++step)
    {
        clock.Tick(50);
        video.Update();
        // The steps before this one, 50 to 300 ms, run with the pool blocked. From 350 ms on the
        // workers are free again, so the change from one way of decoding to the other is covered
        // too.
        if (step == 6)
            release.store(true);
        hx::test::ShowFrame(video);
        ASSERT_EQ(ShownFrame(video.GetSurface()), static_cast<int>(video.GetTime() / 100)) << video.GetTime();
    }
    release.store(true);
    // The blockers are freed when the test returns, so each accepted one must have finished first.
    for (int id : ids)
        pool.Wait(id);
    // The video is closed while the pool still runs, so that nothing of its decoding is left when
    // the workers stop.
    video.Close();
    pool.Stop();
}
} // namespace

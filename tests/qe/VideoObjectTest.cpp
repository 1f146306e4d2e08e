/*
 * Exercises a CVideoObject from load to end: playing, looping, hit-testing and drawing. Make
 * builds the object from a record, and Play then gives it the player that hit tests and play time
 * depend on. The timing tests step the clock by hand and call Update after each step, since the
 * object acts on the new time there.
 */
#include "qe/VideoObject.h"

#include "engine/core/MessageBox.h"
#include "tests/engine/video/ManualClock.h"
#include "tests/qe/SceneObjectWorld.h"
#include "tests/qe/SceneRecords.h"

#include <string>

namespace qe
{
namespace
{
// 32 x 24 pixels, one second at 10 frames a second, growing lighter from black.
const std::string kSmall = std::string(HX_VIDEO_FIXTURES) + "/small.webm";
// 64 x 48 pixels, two seconds, growing darker from white.
const std::string kFall = std::string(HX_VIDEO_FIXTURES) + "/fall.webm";

class VideoObjectTest : public test::SceneObjectWorld
{
protected:
    // Each call replaces the previous object, so a reference from an earlier call must not be used
    // afterwards. The record stays in a member declared before m_Video and therefore outlives the
    // object when the fixture is torn down.
    CVideoObject& Make(test::Placement at, bool loop, bool flipH = false, const std::string& file = kSmall)
    {
        hx::SetMessageBoxSilent(true);
        m_Record = test::VideoRecord("v", 7, file.c_str(), "", at, false, loop, flipH);
        m_Video = std::make_unique<CVideoObject>(nullptr);
        m_Video->LoadFromRecord(test::AsRecord(m_Record));
        return *m_Video;
    }

    hx::test::ManualClock m_Clock;
    std::vector<std::uint8_t> m_Record;
    std::unique_ptr<CVideoObject> m_Video;
};

TEST_F(VideoObjectTest, ANonLoopingVideoLeavesTheSceneWhenItEnds)
{
    CVideoObject& video = Make({16, 12, 32, 24, 0}, false);
    EXPECT_FALSE(video.HitTest(16, 12)) << "no player before it plays";
    video.Play();
    ASSERT_TRUE(video.HasPlayer());
    EXPECT_EQ(video.GetLength(), 1000u);
    // Centre (16, 12) and size 32 x 24 cover x 0 to 31 and y 0 to 23; the right edge at 32 is
    // already outside.
    EXPECT_TRUE(video.HitTest(0, 0));
    EXPECT_TRUE(video.HitTest(31, 23));
    EXPECT_FALSE(video.HitTest(32, 12));
    EXPECT_FALSE(video.HitTest(16, -1));
    std::uint32_t lastSeen = 0;
    // The cap of 40 steps is four seconds for a one-second clip, so a video that never ends fails
    // the test instead of hanging it. The time is read before each tick because it is 0 once the
    // player has gone.
    for (int frame = 0; frame < 40 && video.HasPlayer(); ++frame)
    {
        lastSeen = video.GetPlayTime();
        m_Clock.Tick(100);
        video.Update();
    }
    EXPECT_FALSE(video.HasPlayer());
    EXPECT_GE(lastSeen, 1000u) << "it plays to its end";
    EXPECT_LT(lastSeen, 1100u) << "and goes at the first update that sees the end";
    EXPECT_FALSE(video.HitTest(16, 12));
    EXPECT_EQ(video.GetPlayTime(), 0u);
}

TEST_F(VideoObjectTest, ALoopingVideoKeepsPlayingAndPlaysAgainOnOpen)
{
    CVideoObject& video = Make({16, 12, 32, 24, 0}, true);
    video.Play();
    // Four steps of 600 ms make 2400 ms, so the one-second clip has to wrap more than once.
    for (int i = 0; i < 4; ++i)
    {
        m_Clock.Tick(600);
        video.Update();
    }
    EXPECT_TRUE(video.HasPlayer());
    video.CloseForScene();
    EXPECT_FALSE(video.HasPlayer());
    video.ResumeOnOpen();
    EXPECT_TRUE(video.HasPlayer());
    EXPECT_EQ(video.GetPlayTime(), 0u) << "from its beginning";
    std::unique_ptr<CSceneObject> copy = video.Clone();
    EXPECT_FALSE(static_cast<CVideoObject&>(*copy).HasPlayer());
}

TEST_F(VideoObjectTest, HitsScaleToTheFrameAndFollowTheTurn)
{
    // Drawn twice as large: the frame's 32 x 24 pixels cover 64 x 48 units.
    CVideoObject& video = Make({32, 24, 64, 48, 0}, false);
    video.Play();
    EXPECT_TRUE(video.HitTest(63, 47));
    EXPECT_FALSE(video.HitTest(64, 24));
    video.SetSize(10, 40);
    video.SetAngle(1.5707964f); // a quarter turn: 40 wide and 10 high on screen
    // The turned box reaches 20 units sideways and 5 up or down from its centre, so 19 across hits
    // and 8 down misses. Unturned, both answers would be reversed.
    EXPECT_TRUE(video.HitTest(32 + 19, 24));
    EXPECT_FALSE(video.HitTest(32, 24 + 8));
}

TEST_F(VideoObjectTest, DrawsCentredAndMirrored)
{
    // This clip starts white, so its first frame stands out from the black background; the default
    // clip starts black and would prove nothing here.
    CVideoObject& plain = Make({16, 16, 16, 16, 0}, false, false, kFall);
    plain.Play();
    auto frame = FrameOf([&](hx::CRenderer& r) { plain.Render(r); });
    // A 16-unit square centred on 16 spans 8 to 23: 10 lies inside, 6 and 25 outside.
    EXPECT_NE(At(frame, 10, 10), test::kBlack);
    EXPECT_EQ(At(frame, 6, 16), test::kBlack);
    EXPECT_EQ(At(frame, 25, 16), test::kBlack);

    CVideoObject& mirrored = Make({40, 40, 16, 16, 0}, false, true, kFall);
    mirrored.Play();
    frame = FrameOf([&](hx::CRenderer& r) { mirrored.Render(r); });
    // The square now spans 32 to 47, so 34 and 45 must be drawn while 30 and 50 stay black.
    EXPECT_NE(At(frame, 34, 34), test::kBlack) << "mirrored in place about its centre";
    EXPECT_NE(At(frame, 45, 45), test::kBlack);
    EXPECT_EQ(At(frame, 30, 40), test::kBlack);
    EXPECT_EQ(At(frame, 50, 40), test::kBlack);
}
} // namespace
} // namespace qe

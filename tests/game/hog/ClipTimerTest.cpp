// The clip timer against the engine clock: both ways of driving a clip end on the frame that
// reaches its duration, the set-time way holds the clip at its end, a null clip ends at once and a
// new binding forgets the last run.

#include "game/hog/kit/ClipTimer.h"

#include "qe/ClipObject.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/StepSceneWorld.h"

#include <vector>

namespace hx::game::test
{
namespace
{
class ClipTimerTest : public StepSceneWorld
{
public:
    void SetUp() override
    {
        StepSceneWorld::SetUp();
        if (IsSkipped())
            return;
        // A scene of clips only: no minigame of that name runs there.
        Start("no_such_minigame", StepClip("half", {300, 300}) + StepClip("whole", {600, 300}, "wheel"));
        Boxes();
    }
    qe::CClipObject* Clip(const char* id) const { return dynamic_cast<qe::CClipObject*>(Object(id)); }
    // Frames until the timer ends, at most limit.
    int FramesToEnd(CClipTimer& timer, int limit = 200)
    {
        int frames = 0;
        while (frames < limit)
        {
            Step();
            ++frames;
            if (!timer.Update())
                break;
        }
        return frames;
    }
};

TEST_F(ClipTimerTest, EitherDriveEndsOnTheFrameThatReachesTheDuration)
{
    struct Case
    {
        CClipTimer::Drive drive;
        const char* clip;
        std::int32_t duration;
        // 16 ms frames: the first at or past the duration.
        int frames;
        std::int32_t elapsedAtEnd;
    };
    const std::vector<Case> cases = {
        {CClipTimer::Drive::kAdvance, "half", 500, 32, 512},
        {CClipTimer::Drive::kSetTime, "half", 500, 32, 500},
        {CClipTimer::Drive::kAdvance, "whole", 1000, 63, 1008},
        {CClipTimer::Drive::kSetTime, "whole", 1000, 63, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clip);
        CClipTimer timer(c.drive);
        timer.Bind(Clip(c.clip));
        EXPECT_EQ(timer.GetDuration(), c.duration);
        EXPECT_FALSE(timer.IsRunning());
        EXPECT_FALSE(timer.Update());
        timer.Start();
        EXPECT_TRUE(timer.IsRunning());
        EXPECT_FALSE(timer.IsDone());
        EXPECT_EQ(FramesToEnd(timer), c.frames);
        EXPECT_EQ(timer.GetElapsed(), c.elapsedAtEnd);
        EXPECT_FALSE(timer.IsRunning());
        EXPECT_TRUE(timer.IsDone());
        // Ended: further frames change nothing.
        Step();
        EXPECT_FALSE(timer.Update());
        EXPECT_EQ(timer.GetElapsed(), c.elapsedAtEnd);
        // Started again from 0; a new binding forgets that it ran.
        timer.Start();
        EXPECT_EQ(timer.GetElapsed(), 0);
        EXPECT_TRUE(timer.IsDone());
        timer.Bind(Clip(c.clip));
        EXPECT_FALSE(timer.IsDone());
    }
}

TEST_F(ClipTimerTest, AStoppedTimerHoldsItsTimeAndANullClipEndsAtOnce)
{
    CClipTimer timer;
    timer.Bind(Clip("half"));
    timer.Start();
    Step();
    EXPECT_TRUE(timer.Update());
    timer.Stop();
    Step();
    EXPECT_FALSE(timer.Update());
    EXPECT_EQ(timer.GetElapsed(), 16);
    EXPECT_FALSE(timer.IsDone());

    for (CClipTimer::Drive drive : {CClipTimer::Drive::kAdvance, CClipTimer::Drive::kSetTime})
    {
        CClipTimer none(drive);
        none.Bind(nullptr);
        none.Start();
        Step();
        EXPECT_FALSE(none.Update());
        EXPECT_TRUE(none.IsDone());
        EXPECT_EQ(none.GetClip(), nullptr);
    }
}
} // namespace
} // namespace hx::game::test

// The sparkle ring on real particle descriptions and the real engine clock stepped by hand: what
// a started and a stopped ring emit, where the three updates put the emitters, and that the merge
// emitters stay quiet until a burst.

#include "game/minigames/kit/SparkleRing.h"

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "tests/engine/graphics/LogCapture.h"
#include "tests/engine/misc/TestNames.h"
#include "tests/engine/misc/anim/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace hx::game::test
{
namespace
{
// Precise enough for the 1e-3 tolerance used on the positions below.
constexpr float kPi = 3.141593f;

// Time stands still between calls to Frame, so particle ages and ring angles come out the same on
// every run.
class SparkleRingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CTimeSystem& clock = CTimeSystem::Instance();
        // The clock is paused while its reader is swapped, so the jump from the old time to m_Now
        // is not taken for elapsed time. The Update that follows settles the clock at 1000 before
        // the first Frame.
        clock.PauseAll(true);
        CTimeSource::SetReader([this] { return m_Now; });
        clock.PauseAll(false);
        clock.Update();
        // "spark" emits for as long as it is switched on; "pop" bursts once and dies out.
        hx::test::LoadParticleXml(
            R"(<particle id="spark" life_time_min="100" life_time_max="100" emission="100"
                max_life_particles="50" flags="2048" system_life_time="50"/>
               <particle id="pop" life_time_min="100" life_time_max="100" emission="10"
                max_life_particles="20" flags="4096"/>)");
    }
    void TearDown() override
    {
        // The reader holds a pointer to this fixture, so it has to go before the fixture does,
        // under the same pause as in SetUp.
        CTimeSystem::Instance().PauseAll(true);
        CTimeSource::SetReader(nullptr);
        CTimeSystem::Instance().PauseAll(false);
    }
    // Moves the clock only. A ring sees the new time at its next update, so each test calls Frame
    // first and then the update.
    void Frame(double ms = 16)
    {
        m_Now += ms;
        CTimeSystem::Instance().Update();
    }

    double m_Now = 1000;
};

// Tells a switched-off emitter from a running one: stopped it reads kStoppedFlags, started it
// reads the flags of its particle's description.
std::uint32_t FlagsOf(const misc::anim::CParticleEmitter& emitter)
{
    return emitter.GetDescription().m_Flags;
}

TEST_F(SparkleRingTest, LoadedRingsWaitStoppedAndStartOnlyTheRingAskedFor)
{
    CSparkleRing ring;
    // The first particle is for the merge emitters, the second for both rings. With no count
    // given, three emitters of each ring are used.
    ASSERT_TRUE(ring.Load(hx::test::TestParticle("pop"), hx::test::TestParticle("spark")));
    EXPECT_EQ(ring.GetUsedCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(FlagsOf(ring.GetFirstEmitter(i)), CSparkleRing::kStoppedFlags);
        EXPECT_EQ(FlagsOf(ring.GetSecondEmitter(i)), CSparkleRing::kStoppedFlags);
    }
    // Unused emitters are never loaded.
    EXPECT_EQ(ring.GetFirstEmitter(3).GetDescription().m_MaxLifeParticles,
              misc::anim::ParticleDescription{}.m_MaxLifeParticles);

    ring.StartSecond(100, 200);
    EXPECT_TRUE(ring.IsSecondAlive());
    EXPECT_FALSE(ring.IsFirstAlive());
    // The centre lies 10 below the point given: 200 becomes 210.
    EXPECT_FLOAT_EQ(ring.GetSecondCentre().y, 210.0f);
    for (std::size_t i = 0; i < 3; ++i)
    {
        // 2048 is the flags value of "spark" above, so a start puts back the flags that stopping
        // replaced.
        EXPECT_EQ(FlagsOf(ring.GetSecondEmitter(i)), 2048u);
        EXPECT_EQ(FlagsOf(ring.GetFirstEmitter(i)), CSparkleRing::kStoppedFlags);
    }
    Frame();
    ring.Update();
    EXPECT_GT(ring.GetSecondEmitter(0).GetParticleCount(), 0);
    EXPECT_EQ(ring.GetFirstEmitter(0).GetParticleCount(), 0);
}

TEST_F(SparkleRingTest, StoppedRingAgesOutAndIsNoLongerAlive)
{
    CSparkleRing ring;
    ASSERT_TRUE(ring.Load(hx::test::TestParticle("pop"), hx::test::TestParticle("spark")));
    ring.StartFirst(0, 0);
    // Ten frames are 160 ms, longer than the 100 ms a spark lives and the 50 ms system life, so
    // the ring is alive only because it keeps emitting.
    for (int i = 0; i < 10; ++i)
    {
        Frame();
        ring.Update();
    }
    EXPECT_TRUE(ring.IsFirstAlive());
    ring.Stop();
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(FlagsOf(ring.GetFirstEmitter(i)), CSparkleRing::kStoppedFlags);
    }
    // Stopping ends emission but leaves the sparks in flight. 320 ms is over three spark lives, so
    // the last of them must be gone.
    for (int i = 0; i < 20; ++i)
    {
        Frame();
        ring.Update();
    }
    EXPECT_EQ(ring.GetFirstEmitter(0).GetParticleCount(), 0);
    EXPECT_FALSE(ring.IsFirstAlive());
}

TEST_F(SparkleRingTest, EachUpdatePutsTheEmittersOnItsCircle)
{
    enum class Kind
    {
        Plain,
        Pulsing,
        Swirl
    };
    struct Case
    {
        Kind kind;
        std::size_t capacity;
        std::size_t used;
    };
    const Case cases[] = {{Kind::Plain, 8, 3}, {Kind::Pulsing, 7, 5}, {Kind::Swirl, 7, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.kind));
        CSparkleRing ring(c.capacity);
        ASSERT_TRUE(ring.Load(hx::test::TestParticle("pop"), hx::test::TestParticle("spark"), c.used));
        ring.SetRadius(45);
        ring.StartFirst(300, 190);
        ring.StartSecond(600, 390);
        // Taken after the start and before the update, because the pulsing update must leave the
        // second ring where StartSecond put it.
        const FloatPoint secondBefore = ring.GetSecondEmitter(1).GetPosition();
        Frame(250); // angle 25; pulse and swirl phases 250 ms
        switch (c.kind)
        {
        case Kind::Plain:
            ring.Update();
            break;
        case Kind::Pulsing:
            ring.UpdatePulsing();
            break;
        case Kind::Swirl:
            ring.UpdateSwirl();
            break;
        }
        EXPECT_EQ(ring.GetAngle(), 25);
        const float step = 360.0f / float(c.used);
        for (std::size_t i = 0; i < c.used; ++i)
        {
            float a1 = step * float(i) + 25.0f;
            float a2 = a1;
            float r = 45.0f;
            if (c.kind == Kind::Pulsing)
                r = 45.0f + 10.0f * std::sin(0.25f * 2 * kPi); // 55 at a quarter second
            // The swirl takes two seconds a cycle, so 250 ms is an eighth and s is about 0.707.
            // The radius is then 52.07 and the swing 72 x 0.707 = 50.9 degrees. The turn is added
            // for the first ring and subtracted for the second: emitter 0 stands at 75.9 and 25.9.
            if (c.kind == Kind::Swirl)
            {
                const float s = std::sin(0.125f * 2 * kPi);
                r = 45.0f + 10.0f * s;
                a1 = step * s + 25.0f + step * float(i);
                a2 = step * s - 25.0f + step * float(i);
            }
            const FloatPoint first = ring.GetFirstEmitter(i).GetPosition();
            EXPECT_NEAR(first.x, 300 + std::sin(a1 * kPi / 180) * r, 1e-3) << i;
            EXPECT_NEAR(first.y, 200 + std::cos(a1 * kPi / 180) * r, 1e-3) << i;
            const FloatPoint second = ring.GetSecondEmitter(i).GetPosition();
            if (c.kind == Kind::Pulsing)
            {
                if (i == 1)
                {
                    EXPECT_FLOAT_EQ(second.x, secondBefore.x);
                    EXPECT_FLOAT_EQ(second.y, secondBefore.y);
                }
                continue;
            }
            EXPECT_NEAR(second.x, 600 + std::sin(a2 * kPi / 180) * r, 1e-3) << i;
            EXPECT_NEAR(second.y, 400 + std::cos(a2 * kPi / 180) * r, 1e-3) << i;
        }
    }
}

// 100 ms turns the ring 10 degrees. Frame 36 reaches 360, which is kept; frame 37 makes 370, which
// becomes 10. Fifty frames cross the wrap once.
TEST_F(SparkleRingTest, AngleWrapsOnceItPassesAFullTurn)
{
    CSparkleRing ring;
    ASSERT_TRUE(ring.Load(hx::test::TestParticle("pop"), hx::test::TestParticle("spark")));
    int angle = 0;
    for (int i = 0; i < 50; ++i)
    {
        Frame(100);
        ring.Update();
        angle += 10;
        if (angle > 360)
            angle -= 360;
        ASSERT_EQ(ring.GetAngle(), angle) << i;
    }
}

TEST_F(SparkleRingTest, MergeEmittersStayQuietUntilABurstAndEndWithIt)
{
    CSparkleRing ring;
    ASSERT_TRUE(ring.Load(hx::test::TestParticle("pop"), hx::test::TestParticle("spark")));
    // The merge emitters are loaded and updated with the rings, yet must not emit before a burst.
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        ring.Update();
    }
    EXPECT_FALSE(ring.IsMerge1Alive());
    EXPECT_FALSE(ring.IsMerge2Alive());

    ring.BurstMerge2(640, 400);
    EXPECT_TRUE(ring.IsMerge2Alive());
    EXPECT_FALSE(ring.IsMerge1Alive());
    int frames = 0;
    // The frame limit keeps a burst that never dies from hanging the test. A "pop" particle lives
    // 100 ms, a little over six frames, so more than 3 and fewer than 100 leaves room on both
    // sides.
    while (ring.IsMerge2Alive() && frames < 100)
    {
        Frame();
        ring.UpdateSwirl();
        ++frames;
    }
    EXPECT_GT(frames, 3);
    EXPECT_LT(frames, 100);
}

TEST_F(SparkleRingTest, UnknownParticlesAreLoggedAndTheRingStaysHarmless)
{
    // The capture has to be in place before Load, which writes the message looked for below.
    hx::test::CLogCapture log;
    CSparkleRing ring(7);
    EXPECT_FALSE(
        ring.Load(hx::test::TestParticle("no_such_merge"), hx::test::TestParticle("no_such_ring"), 9));
    // Nine emitters were asked for and the ring holds 7, so the count is cut to the capacity even
    // when loading fails.
    EXPECT_EQ(ring.GetUsedCount(), 7u);
    EXPECT_TRUE(log.Contains("no_such_ring"));
    // With nothing loaded, starting, bursting and all three updates must still run through and
    // leave no particles.
    ring.StartFirst(10, 10);
    ring.BurstMerge1(10, 10);
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        ring.Update();
        ring.UpdatePulsing();
        ring.UpdateSwirl();
    }
    ring.Stop();
    EXPECT_EQ(ring.GetFirstEmitter(0).GetParticleCount(), 0);
}
} // namespace
} // namespace hx::game::test

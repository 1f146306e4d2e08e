/*
 * Checks how a particle object drives its emitter: when emission starts and stops, how many
 * particles exist after a given time, and how the object's quad, position and angle reach the
 * emitter. The clip tests declare a one-object clip, load it and step it with Frame, which
 * advances a fake clock, so a count follows from elapsed time at one particle per 10 ms. The other
 * tests build a CParticleObject directly from the "spark" description and need no clip. Both kinds
 * rely on the fixture having loaded that description first, and on its emptying the two
 * process-wide libraries afterwards.
 */
#include "engine/misc/anim/ParticleObject.h"

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/misc/anim/ClipInstance.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "tests/engine/misc/anim/ClipTestFiles.h"
#include "tests/engine/misc/anim/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace hx::misc::anim
{
namespace
{
// Fake time in milliseconds, handed out by the reader installed for the suite. It moves only when
// Frame adds to it and is not reset between tests, so tests may rely on differences but not on its
// absolute value.
double s_now = 0.0;

// 100 particles a second that live long, from a 20 x 20 area.
const char* kSpark = R"(<particle id="spark" emission="100" life_time_min="5000" life_time_max="5000"
    max_life_particles="500" flags="2048" emiter_size="20 20" start_speed_max="10"/>)";

// Objects and keys declare the 50 x 50 quad of the 20 x 20 area: the quad sets the rate.
class ParticleObjectTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The reader goes in before the first Update, so that the time system takes its starting
        // sample from s_now and not from the real clock.
        CTimeSource::SetReader([] { return s_now; });
        CTimeSystem::Instance().Update();
    }
    static void TearDownTestSuite() { CTimeSource::SetReader(nullptr); }
    void SetUp() override
    {
        CParticleEmitter::SetRandomState(CParticleEmitter::kRandomStart);
        hx::test::LoadParticleXml(kSpark);
    }
    void TearDown() override
    {
        // Both libraries are process-wide, and the tests reuse the names "fx" and "spark".
        // Emptying them keeps one test's clip from being found by the next.
        CClipLibrary::Instance().Clear();
        CParticleLibrary::Instance().Release();
    }

    // Wraps the element in a 100 x 100 clip named "fx" and passes it through the loader into the
    // clip library. A failed ASSERT here returns only from this helper; the test itself then stops
    // at its own ASSERT on clip.Load.
    static void Declare(const std::string& particleElement)
    {
        const std::string xml =
            test::ClipXml("<Clip id=\"fx\" w=\"100\" h=\"100\">" + particleElement + "</Clip>");
        ClipsLoader loader;
        ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "fx.xml"));
        ASSERT_TRUE(CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
    }

    // One frame of ms: the clock, then the clip.
    static void Frame(CClipInstance& clip, int ms)
    {
        s_now += ms;
        CTimeSystem::Instance().Update();
        clip.Update();
    }

    // The returned reference points into an object the clip owns, so it must not be used after the
    // clip is gone.
    static CParticleObject& Particles(const CClipInstance& clip)
    {
        EXPECT_EQ(clip.Objects().size(), 1u);
        auto* object = dynamic_cast<CParticleObject*>(clip.Objects().front().get());
        EXPECT_NE(object, nullptr);
        return *object;
    }
};

// Neither key carries a cf value, so emission does not wait for a key and the pre-run particles
// are there right after Load.
TEST_F(ParticleObjectTest, WithoutAStartKeyTheSystemEmitsFromPlayAfterItsPreRun)
{
    Declare(
        R"(<particle id="p" vis="true" py="-25 -25 25 -25 25 25 -25 25" p_id="spark" adv_time="200" fix_emit="true" p="30 40">
        <kp t="0" py="-25 -25 25 -25 25 25 -25 25" p="30 40"/><kp t="1000" py="-25 -25 25 -25 25 25 -25 25" p="30 40"/></particle>)");
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("fx", true));
    CParticleObject& object = Particles(clip);
    EXPECT_EQ(std::string(object.GetTypeName()), "particle");
    EXPECT_EQ(object.GetResourceName().CompareText(1, "spark"), 0);
    EXPECT_EQ(object.GetPreRunTime(), 200);
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 20); // 200 ms at 100 per second
    EXPECT_FALSE(object.GetEmitter().IsTimerPaused());
    // With fix_emit on, the object's position is handed to the emitter itself, which is why it
    // shows up here.
    EXPECT_EQ(object.GetEmitter().GetPosition().x, 30.0f);
    Frame(clip, 100);
    // The 20 from the pre-run plus 100 ms at 100 per second. None has died yet, since they live
    // 5000 ms.
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 30);
}

// The key at 0 has cf="1" and starts the emission; the key at 1000 has cf="4" and stops it. The
// last key at 2000 leaves time after the stop to see that nothing comes back.
TEST_F(ParticleObjectTest, StartAndStopKeysBracketTheEmission)
{
    Declare(R"(<particle id="p" vis="true" py="-25 -25 25 -25 25 25 -25 25" p_id="spark" fix_emit="true">
        <kp t="0" py="-25 -25 25 -25 25 25 -25 25" cf="1"/><kp t="1000" py="-25 -25 25 -25 25 25 -25 25" cf="4"/><kp t="2000" py="-25 -25 25 -25 25 25 -25 25"/></particle>)");
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("fx", true));
    CParticleObject& object = Particles(clip);
    // Loading alone emits nothing, even though the start key sits at time 0.
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 0);
    Frame(clip, 20);
    Frame(clip, 480);
    const int midway = object.GetEmitter().GetParticleCount();
    // At 500 ms a full run gives 50. The tolerance of 2 is what the first 20 ms frame is worth, so
    // the check holds whether or not that frame already emits.
    EXPECT_NEAR(midway, 50, 2);
    // This brings the time to 900 ms, still short of the stop key at 1000.
    Frame(clip, 400);
    EXPECT_GT(object.GetEmitter().GetParticleCount(), midway);
    Frame(clip, 150); // past the stop key: everything cleared, and nothing new
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 0);
    EXPECT_TRUE(object.GetEmitter().IsTimerPaused());
    // The time goes from 1050 to 1550 ms, still inside the key range, so the zero comes from the
    // stop and not from the end of the keys.
    Frame(clip, 500);
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 0);
}

TEST_F(ParticleObjectTest, RestartingBeforeTheStartKeyStillStartsAtTheKey)
{
    Declare(R"(<particle id="p" vis="true" py="-25 -25 25 -25 25 25 -25 25" p_id="spark" fix_emit="true">
        <kp t="0" py="-25 -25 25 -25 25 25 -25 25"/><kp t="500" py="-25 -25 25 -25 25 25 -25 25" cf="1"/><kp t="3000" py="-25 -25 25 -25 25 25 -25 25"/></particle>)");
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("fx", true));
    CParticleObject& object = Particles(clip);
    Frame(clip, 200);
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 0);
    for (int restart = 0; restart < 3; ++restart)
    {
        object.Stop();
        object.Play();
        // The count is checked, not just the paused flag: if each restart added a pause, a single
        // resume at the start key would leave the timer paused.
        EXPECT_EQ(object.GetEmitter().GetTimer()->m_PauseCount, 1) << "restart " << restart;
    }
    Frame(clip, 300);
    Frame(clip, 300); // reaches the start key; the emitter runs from the next frame on
    EXPECT_FALSE(object.GetEmitter().IsTimerPaused());
    Frame(clip, 100);
    // Only the last 100 ms count. The second 300 ms frame ends at 600, past the key at 500, but
    // that overshoot emits nothing.
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 10);
    EXPECT_FALSE(object.GetEmitter().IsTimerPaused());
}

// A new object starts with fixed emission on and scale mode off. SetQuad is repeated after each
// mode change, so that the values read next come from the quad under the new mode.
TEST_F(ParticleObjectTest, TheQuadScalesTheEmissionAreaAndRate)
{
    CParticleObject object("spark");
    float quad[8];
    object.GetQuad(quad);
    const float expected[8] = {-25, -25, 25, -25, 25, 25, -25, 25}; // 20 x 20 counts as 50 x 50
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(quad[i], expected[i]) << i;
    EXPECT_EQ(object.GetEmitter().GetDescription().m_Emission, 100.0f);

    // This quad is 100 x 50, twice the default width at the same height. The area doubles, so the
    // rate goes from 100 to 200 and the emitter from 20 x 20 to 40 x 20, while the particles keep
    // their size.
    const float wide[8] = {-50, -25, 50, -25, 50, 25, -50, 25};
    object.SetQuad(wide);
    EXPECT_EQ(object.GetEmitter().GetDescription().m_Emission, 200.0f);
    EXPECT_EQ(object.GetEmitter().GetDescription().m_EmitterWidth, 40.0f);
    EXPECT_EQ(object.GetEmitter().GetDescription().m_EmitterHeight, 20.0f);
    EXPECT_EQ(object.GetEmitter().GetParticleScale().x, 1.0f);

    // In scale mode the particles stretch with the quad as well: 100 / 50 = 2 across and 50 / 50 =
    // 1 down.
    object.SetScaleMode(true);
    object.SetQuad(wide);
    EXPECT_EQ(object.GetEmitter().GetParticleScale().x, 2.0f);
    EXPECT_EQ(object.GetEmitter().GetParticleScale().y, 1.0f);

    // Without fixed emission the emitter falls back to the description's own rate, width and
    // particle scale, although the quad is still wide and scale mode is still on.
    object.SetFixedEmission(false);
    object.SetQuad(wide);
    EXPECT_EQ(object.GetEmitter().GetDescription().m_Emission, 100.0f);
    EXPECT_EQ(object.GetEmitter().GetParticleScale().x, 1.0f);
    EXPECT_EQ(object.GetEmitter().GetDescription().m_EmitterWidth, 20.0f);

    object.ResetQuad();
    EXPECT_EQ(object.GetScale().x, 1.0f);
}

TEST_F(ParticleObjectTest, FixedEmissionMovesAndTurnsTheEmitterItself)
{
    CParticleObject object("spark");
    object.SetPosition(10, 20);
    object.SetAngle(0.5f);
    EXPECT_EQ(object.GetEmitter().GetPosition().x, 10.0f);
    EXPECT_EQ(object.GetEmitter().GetEmitterRotation(), 0.5f);
    // After the switch the emitter keeps the position 10 it was given before, but its rotation
    // reads 0 again, not the earlier 0.5. The new position and angle are held by the object alone.
    object.SetFixedEmission(false);
    object.SetPosition(70, 80);
    object.SetAngle(0.25f);
    EXPECT_EQ(object.GetEmitter().GetPosition().x, 10.0f); // the drawing moves instead
    EXPECT_EQ(object.GetPosition().x, 70.0f);
    EXPECT_EQ(object.GetEmitter().GetEmitterRotation(), 0.0f);
    EXPECT_EQ(object.GetAngle(), 0.25f);
}

// A pre-run of -5000 ms must leave the emitter untouched: no particles and no elapsed time. The
// first 100 ms frame then gives 10, the same as with no pre-run at all.
TEST_F(ParticleObjectTest, ANegativePreRunIsNone)
{
    Declare(
        R"(<particle id="p" vis="true" py="-25 -25 25 -25 25 25 -25 25" p_id="spark" adv_time="-5000" fix_emit="true">
        <kp t="0" py="-25 -25 25 -25 25 25 -25 25"/><kp t="1000" py="-25 -25 25 -25 25 25 -25 25"/></particle>)");
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("fx", true));
    CParticleObject& object = Particles(clip);
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 0);
    EXPECT_EQ(object.GetEmitter().GetElapsed(), 0u);
    Frame(clip, 100);
    EXPECT_EQ(object.GetEmitter().GetParticleCount(), 10);
}

TEST_F(ParticleObjectTest, AClonedObjectRunsOnItsOwnEmitterTimer)
{
    CParticleObject object("spark");
    // The pre-run happens while a description loads, so the time is set first and "spark" is
    // loaded again. 100 ms at 100 per second gives the 10 particles.
    object.SetPreRunTime(100);
    object.LoadDescription("spark");
    ASSERT_EQ(object.GetEmitter().GetParticleCount(), 10);
    std::unique_ptr<CClipObject> copy = object.Clone();
    auto& clone = dynamic_cast<CParticleObject&>(*copy);
    EXPECT_EQ(clone.GetEmitter().GetParticleCount(), 10);
    // Separate timers let one emitter be paused or stepped without touching the other.
    EXPECT_NE(clone.GetEmitter().GetTimer(), object.GetEmitter().GetTimer());
    EXPECT_EQ(clone.GetPreRunTime(), 100);
}
} // namespace
} // namespace hx::misc::anim

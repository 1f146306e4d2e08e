/*
 * Plays short Ogg fixtures through the audio manager on a loopback OpenAL device and checks
 * handles, gains, fades, pauses and stops, both in the manager's answers and in the rendered
 * samples. Time is simulated: each frame moves a fake clock, renders the matching stretch of audio
 * and then updates the manager, so nothing waits for real time. The manager, its registered types
 * and the clock outlive a single test, which is why TearDown puts volumes, pauses and the debug
 * level back. Stopped sounds are erased during an update, so a test runs a frame after a stop
 * before it expects the handle to be gone.
 */
#include "engine/sound/AudioManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/PackFileSystem.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/core/TimerGroup.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "engine/sound/openalpool/DeviceChangeNotifier.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tools/pack/PackWriter.h"

namespace hx
{
namespace
{
using namespace sound;
using namespace sound::test;

// Each type isolates one rule. A limit of -1 means none, and a repeat of -1 loops without end;
// "single" allows one sound at a time and "spaced" wants 200 ms between starts. The path of
// "voice" uses a backslash and other letter case, and must still find sounds/stereo.ogg.
constexpr const char* kDeclarations = R"(<?xml version="1.0"?>
<sounds>
  <sound id="tone" file="sounds/mono.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="loop" file="sounds/mono.ogg" group_template="music" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="single" file="sounds/mono.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="1" concurrent_sound_play_delay="-1"/>
  <sound id="spaced" file="sounds/mono.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="200"/>
  <sound id="never" file="sounds/mono.ogg" group_template="sound" volume="100"/>
  <sound id="thrice" file="sounds/mono.ogg" group_template="sound" volume="100" repeat="3"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="mute_loop" file="sounds/headers.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="absent" file="sounds/absent.ogg" group_template="sound" volume="100"
         max_concurrent_sound_play="-1"/>
  <sound id="voice" file="SOUNDS\Stereo.ogg" group_template="voice" volume="30" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

// Shares one loopback device and one set of registered types among the tests, and gives them
// helpers to step time and look at the OpenAL source behind a handle.
class AudioManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Dialogs are forced headless before anything that might raise one, so an error cannot
        // block an unattended run.
        platform::ForceDialogHeadless(true);
        namespace fs = std::filesystem;
        fs::create_directories("sounds");
        // The files are copied below the working directory because the declarations name them by
        // relative paths; overwriting lets the suite run again in the same place.
        for (const char* name : {"mono.ogg", "stereo.ogg"})
            fs::copy_file(FixturePath(name), std::string("sounds/") + name,
                          fs::copy_options::overwrite_existing);
        const std::vector<uint8_t> mono = ReadBytes(FixturePath("mono.ogg"));
        // Cuts the fixture after its header pages. The result opens as a valid Ogg stream but
        // holds no audio, which the "mute_loop" type needs.
        WriteBytes("sounds/headers.ogg",
                   std::vector<uint8_t>(mono.begin(), mono.begin() + HeaderPagesEnd(mono)));

        // The fake clock must be in place before the types are registered, because registration
        // starts each type's delay clock. The lambda needs no capture, as s_now is static.
        CTimeSource::SetReader([] { return s_now; });
        EnsureLoopbackPool();
        SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(kDeclarations, std::strlen(kDeclarations), "test.xml"));
        AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
    }

    void SetUp() override
    {
        // A frame of zero length renders nothing, but brings the time system and the manager up to
        // the current value of s_now before the test starts.
        Frame(0);
        platform::TakeShownDialogs();
    }

    void TearDown() override
    {
        AudioManager& audio = AudioManager::Instance();
        // Stopping with no fade only marks the end; the update that follows lets the manager erase
        // the sounds, so their slots and type limits are free for the next test.
        audio.StopAll(0);
        audio.Update();
        for (const char* group : {"sound", "music", "voice"})
            audio.SetGroupVolume(group, 100);
        CTimerGroup* clock = audio.GetClockGroup();
        // Pauses of the clock group nest, so they are undone one level at a time. A test may
        // therefore leave the group paused.
        while (clock->PauseCount() != 0)
            clock->Pause(false);
        audio.SetDebugLevel(0);
    }

    // One frame of ms: the engine clock advances, the device renders that much, the manager updates.
    static std::vector<int16_t> Frame(double ms)
    {
        // The order matters: the time system reads s_now, the device then uses up audio for that
        // time, and the manager's update sees both the new time and the drained buffers. The
        // sample count is cut to a whole number, so a fractional frame may render slightly less
        // than the clock advanced.
        s_now += ms;
        CTimeSystem::Instance().Update();
        std::vector<int16_t> out = Render(static_cast<int>(ms * kRate / 1000.0));
        AudioManager::Instance().Update();
        return out;
    }

    // Runs several frames and joins their output. Many short frames are not the same as one long
    // one, since the manager gets to refill and fade only between them.
    static std::vector<int16_t> Frames(int count, double ms)
    {
        std::vector<int16_t> all;
        for (int i = 0; i < count; ++i)
        {
            const std::vector<int16_t> out = Frame(ms);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    }

    // Reads the gain from the OpenAL source itself, so it shows what the device really applies. A
    // missing sound or slot gives -1, which no real gain can equal.
    static float SourceGain(int handle)
    {
        CSound* sound = AudioManager::Instance().FindSound(handle);
        if (sound == nullptr || sound->GetSlot() == nullptr)
            return -1.0f;
        ALfloat gain = -1.0f;
        alGetSourcef(sound->GetSlot()->GetSource(), AL_GAIN, &gain);
        return gain;
    }

    // Carries over from test to test and only moves forward, so start times the manager remembers
    // from an earlier test never lie in the future.
    static inline double s_now = 10000.0;
};

// A handle is used up only by a start that succeeds, so consecutive numbers prove that the
// refusals in between, which return 0, took none.
TEST_F(AudioManagerTest, HandlesCountOnlyStartsThatPassTheLimits)
{
    AudioManager& audio = AudioManager::Instance();
    const int first = audio.PlaySound("single");
    ASSERT_GT(first, 0);
    // The limit refuses without using up a handle.
    EXPECT_EQ(audio.PlaySound("single"), 0);
    const int second = audio.PlaySound("tone");
    EXPECT_EQ(second, first + 1);

    // Starts of a spaced type within its delay are refused even with nothing of it playing (the
    // type's clock starts at its registration, as if it had started then).
    Frame(250);
    const int spaced = audio.PlaySound("spaced");
    ASSERT_EQ(spaced, second + 1);
    audio.StopSound(spaced, 0);
    Frame(100);
    EXPECT_FALSE(audio.IsPlaying(spaced));
    EXPECT_EQ(audio.PlaySound("spaced"), 0);
    // This is 220 ms after the accepted start but only 120 ms after the refused one. Success shows
    // that a refusal does not restart the 200 ms delay.
    Frame(120);
    EXPECT_EQ(audio.PlaySound("spaced"), spaced + 1);

    // Four ways to be refused: a type that leaves out both limits, a file that does not exist, an
    // id never declared and an empty id.
    for (const char* refused : {"never", "absent", "undeclared", ""})
        EXPECT_EQ(audio.PlaySound(refused), 0) << refused;
    EXPECT_EQ(audio.PlaySound("tone"), spaced + 2);
    EXPECT_FALSE(audio.IsPlaying(0));
    EXPECT_FALSE(audio.StopSound(12345, 0));
    EXPECT_EQ(audio.GetSoundVolume(12345), 0.0f);
}

TEST_F(AudioManagerTest, GainIsTheTruncatedProductOfGroupAndSoundVolume)
{
    AudioManager& audio = AudioManager::Instance();
    audio.SetGroupVolume("voice", 50);
    const int voice = audio.PlaySound("voice");
    ASSERT_GT(voice, 0);
    // Half of the type's volume of 30 is 15, hence 0.15. At a volume of 33 the product is 16.5,
    // which is cut to 16, not rounded, and gives 0.16.
    EXPECT_FLOAT_EQ(SourceGain(voice), 0.15f);
    audio.SetSoundVolume(voice, 33, 0, 0);
    EXPECT_FLOAT_EQ(SourceGain(voice), 0.16f);

    struct Case
    {
        float set;
        float stored;
    };
    // Group volumes are clamped to 0 through 100. The last case matters below: the group stays at
    // 70, where 33 gives 23.1 and so a gain of 0.23.
    for (const Case& c : {Case{150, 100}, Case{-5, 0}, Case{70, 70}})
    {
        audio.SetGroupVolume("voice", c.set);
        EXPECT_EQ(audio.GetGroupVolume("voice"), c.stored);
        // Applied to the playing voice in the same call.
        EXPECT_FLOAT_EQ(SourceGain(voice), static_cast<int>(c.stored / 100.0f * 33.0f) / 100.0f);
    }
    EXPECT_EQ(audio.GetGroupVolume("nobody"), 100.0f);

    // A sound started into another group follows that group's volume, known or not.
    const int moved = audio.PlaySoundInGroup("tone", "voice", -2, 40);
    // The "voice" group at 70 percent of 40 gives 28. An unknown group counts as 100, so the same
    // volume there stays at 0.40.
    EXPECT_FLOAT_EQ(SourceGain(moved), 0.28f);
    EXPECT_STREQ(audio.FindSound(moved)->GetGroupName().c_str(), "voice");
    const int elsewhere = audio.PlaySoundInGroup("tone", "nobody", -2, 40);
    EXPECT_FLOAT_EQ(SourceGain(elsewhere), 0.40f);
}

TEST_F(AudioManagerTest, ASoundPlaysAtItsVolumeAndPausingSilencesIt)
{
    AudioManager& audio = AudioManager::Instance();
    const int loud = audio.PlaySound("loop", -2, 100);
    ASSERT_GT(loud, 0);
    // Measuring starts at sample 1000 to leave out the onset. Later levels are compared as a ratio
    // to this one, so the loudness of the fixture does not matter.
    const double full = Rms(Channel(Frames(5, 40), 0), 1000);
    audio.StopSound(loud, 0);
    // Lets the stopped sound disappear from the output before the quieter one is measured.
    Frame(40);
    const int quiet = audio.PlaySound("loop", -2, 50);
    const double half = Rms(Channel(Frames(5, 40), 0), 1000);
    EXPECT_NEAR(half / full, 0.5, 0.02);

    EXPECT_TRUE(audio.PauseSound(quiet, true));
    const std::vector<int16_t> paused = Channel(Frames(5, 40), 0);
    // The first 300 samples may still hold the tail of the sound, and a deviation of 2 is allowed
    // for; past that, a paused sound must be silent while its handle stays alive.
    EXPECT_LE(MaxAbs(std::vector<int16_t>(paused.begin() + 300, paused.end())), 2);
    EXPECT_TRUE(audio.IsPlaying(quiet));
    EXPECT_TRUE(audio.PauseSound(quiet, false));
    EXPECT_NEAR(Rms(Channel(Frames(5, 40), 0), 1000) / full, 0.5, 0.02);
}

TEST_F(AudioManagerTest, StopSoundFadesOutWhileStopGroupCutsAtFullVolume)
{
    AudioManager& audio = AudioManager::Instance();
    const int faded = audio.PlaySound("tone");
    const int music = audio.PlaySound("loop");
    ASSERT_GT(faded, 0);
    ASSERT_GT(music, 0);
    audio.StopSound(faded, 500);
    audio.StopGroup("music", 500);
    Frames(5, 50);
    // After 250 of 500 ms the faded sound is down from 100 to 50. The group stop took the same 500
    // ms but only waits, so the music is still at 100.
    EXPECT_NEAR(audio.GetSoundVolume(faded), 50.0f, 0.01f);
    EXPECT_FLOAT_EQ(SourceGain(faded), 0.5f);
    EXPECT_EQ(audio.GetSoundVolume(music), 100.0f);
    EXPECT_FLOAT_EQ(SourceGain(music), 1.0f);
    // At 450 ms both must still exist. The tone lasts one second, so it cannot have ended by
    // itself.
    Frames(4, 50);
    EXPECT_TRUE(audio.IsPlaying(faded));
    EXPECT_TRUE(audio.IsPlaying(music));
    // The fade runs out in this frame; the next update erases both.
    Frame(50);
    Frame(10);
    EXPECT_FALSE(audio.IsPlaying(faded));
    EXPECT_FALSE(audio.IsPlaying(music));
    const std::vector<int16_t> after = Channel(Frames(2, 40), 0);
    EXPECT_LE(MaxAbs(std::vector<int16_t>(after.begin() + 300, after.end())), 2);
}

TEST_F(AudioManagerTest, VolumeFadesFollowTheClockAndHoldWhilePaused)
{
    AudioManager& audio = AudioManager::Instance();
    const int handle = audio.PlaySound("loop");
    ASSERT_GT(handle, 0);
    audio.SetSoundVolume(handle, 40, 1000, 0);
    // The steps add up to 500 ms, half of the fade from 100 to 40, so the volume stands at 70. The
    // 400 ms spent paused must not move it.
    Frames(3, 125);
    Frames(2, 62.5);
    EXPECT_NEAR(audio.GetSoundVolume(handle), 70.0f, 0.01f);
    audio.PauseSound(handle, true);
    Frames(4, 100);
    EXPECT_NEAR(audio.GetSoundVolume(handle), 70.0f, 0.01f);
    audio.PauseSound(handle, false);
    // Only 500 ms of the fade are left; 539 ms and another 100 overshoot it, and the volume must
    // stop at 40 rather than run past.
    Frames(7, 77);
    Frame(100);
    EXPECT_NEAR(audio.GetSoundVolume(handle), 40.0f, 0.01f);

    // Overlapping changes add up; a delayed change waits for its delay.
    CSound* sound = audio.FindSound(handle);
    sound->ChangeVolume(-10, 1000, 0);
    sound->ChangeVolume(-10, 1000, 0);
    sound->ChangeVolume(+5, 0, 300);
    // After 200 ms each of the two fades has taken off 2, so 40 becomes 36, and the delayed +5 is
    // not due yet. Once all have finished, 40 - 20 + 5 leaves 25.
    Frames(2, 100);
    EXPECT_NEAR(audio.GetSoundVolume(handle), 36.0f, 0.01f);
    Frames(10, 100);
    EXPECT_NEAR(audio.GetSoundVolume(handle), 25.0f, 0.01f);
    EXPECT_FLOAT_EQ(SourceGain(handle), 0.25f);
}

TEST_F(AudioManagerTest, ADelayedStopRunsOnWhileTheSoundIsPaused)
{
    AudioManager& audio = AudioManager::Instance();
    const int handle = audio.PlaySound("loop");
    audio.PauseSound(handle, true);
    // Unlike a volume fade, the delay of a stop keeps counting during a pause: alive at 200 ms,
    // due at 300, erased by the following frame.
    audio.FindSound(handle)->Stop(300);
    Frames(2, 100);
    EXPECT_TRUE(audio.IsPlaying(handle));
    Frame(100);
    Frame(10);
    EXPECT_FALSE(audio.IsPlaying(handle));
}

TEST_F(AudioManagerTest, PausesNest)
{
    AudioManager& audio = AudioManager::Instance();
    const int a = audio.PlaySound("loop");
    const int b = audio.PlaySound("tone");
    audio.PauseAll(true);
    audio.PauseAll(true);
    audio.PauseAll(false);
    // Pausing everything adds a level on each call, so one resume after two pauses leaves the
    // sounds paused.
    EXPECT_TRUE(audio.FindSound(a)->IsPaused());
    EXPECT_TRUE(audio.FindSound(b)->IsPaused());
    audio.PauseAll(false);
    EXPECT_FALSE(audio.FindSound(a)->IsPaused());

    // Pausing a group twice pauses once; one resume brings it back.
    audio.PauseGroup("music", true);
    audio.PauseGroup("music", true);
    EXPECT_EQ(audio.FindSound(a)->GetPauseDepth(), 1);
    EXPECT_FALSE(audio.FindSound(b)->IsPaused());
    audio.PauseGroup("music", false);
    EXPECT_FALSE(audio.FindSound(a)->IsPaused());
}

TEST_F(AudioManagerTest, ASoundStartedWhileTheClockGroupIsPausedWaitsForEveryLevel)
{
    AudioManager& audio = AudioManager::Instance();
    CTimerGroup* clock = audio.GetClockGroup();
    clock->Pause(true);
    clock->Pause(true);
    const int handle = audio.PlaySound("loop");
    ASSERT_GT(handle, 0);
    // The new sound takes over both pause levels of the clock group, so it needs two resumes of
    // its own before its slot plays. The clock group itself stays paused until TearDown.
    EXPECT_EQ(audio.FindSound(handle)->GetPauseDepth(), 2);
    EXPECT_EQ(audio.FindSound(handle)->GetSlot()->GetState(), COpenALPool::kPaused);
    audio.PauseSound(handle, false);
    EXPECT_TRUE(audio.FindSound(handle)->IsPaused());
    audio.PauseSound(handle, false);
    EXPECT_FALSE(audio.FindSound(handle)->IsPaused());
    EXPECT_EQ(audio.FindSound(handle)->GetSlot()->GetState(), COpenALPool::kPlaying);
}

TEST_F(AudioManagerTest, LengthIsKnownAfterTheFirstStart)
{
    AudioManager& audio = AudioManager::Instance();
    const char* fresh = R"(<?xml version="1.0"?><sound id="fresh" file="sounds/stereo.ogg" volume="30"
        repeat="-1" max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>)";
    SoundDeclarationTable table;
    table.BuildFromXml(fresh, std::strlen(fresh), "fresh.xml");
    // Registering a second table adds to the known types and does not replace them: "thrice" still
    // answers below.
    audio.RegisterSoundTypes(table);
    // A declared type that has not been started reports -1, while an undeclared one reports 0. The
    // first start makes the length known, here 1500 ms.
    EXPECT_EQ(audio.GetSoundLength("fresh"), -1.0);
    EXPECT_EQ(audio.GetSoundLength("undeclared"), 0.0);
    EXPECT_EQ(audio.GetSoundRepeat("thrice"), 3);
    const int handle = audio.PlaySound("fresh");
    ASSERT_GT(handle, 0);
    EXPECT_NEAR(audio.GetSoundLength("fresh"), 1500.0, 1e-6);
    EXPECT_NEAR(audio.GetPlayingLength(handle), 1500.0, 1e-6);
    EXPECT_EQ(audio.GetTypeVolume(handle), 30.0f);
}

TEST_F(AudioManagerTest, ARepeatCountPlaysTheFileThatManyTimes)
{
    AudioManager& audio = AudioManager::Instance();
    const int handle = audio.PlaySound("thrice");
    ASSERT_GT(handle, 0);
    // Renders 3.4 seconds, enough for three passes of the one-second file plus a stretch of
    // silence in which the end can be checked.
    const std::vector<int16_t> left = Channel(Frames(34, 100), 0);
    ASSERT_FALSE(audio.IsPlaying(handle));
    // Three seconds of tone, then silence: each second holds sound.
    for (int second = 0; second < 3; ++second)
        EXPECT_GT(Rms(left, size_t(second) * kRate + 2000, size_t(second + 1) * kRate - 2000), 3000.0)
            << second;
    EXPECT_LE(MaxAbs(std::vector<int16_t>(left.begin() + 3 * kRate + 3000, left.end())), 2);
}

TEST_F(AudioManagerTest, AResumeTheTypeWouldRefuseDoesNotStopTheSound)
{
    AudioManager& audio = AudioManager::Instance();
    const int first = audio.PlaySound("single");
    ASSERT_GT(first, 0);
    audio.PauseSound(first, true);
    // With the first paused the type has room for another.
    const int second = audio.PlaySound("single");
    ASSERT_GT(second, 0);
    // Resuming brings two sounds of the type to life although its limit is one. The limit governs
    // new starts only; a sound already running must not be stopped by its own resume.
    audio.PauseSound(first, false);
    Frame(40);
    ASSERT_TRUE(audio.IsPlaying(first));
    EXPECT_FALSE(audio.FindSound(first)->IsStopped());
    EXPECT_FALSE(audio.FindSound(first)->IsPaused());
    EXPECT_EQ(audio.FindSound(first)->GetSlot()->GetState(), COpenALPool::kPlaying);
}

TEST_F(AudioManagerTest, ALoopThatYieldsNoAudioIsStoppedAndFreesItsSlot)
{
    AudioManager& audio = AudioManager::Instance();
    const int handle = audio.PlaySound("mute_loop");
    ASSERT_GT(handle, 0);
    // The pointer is kept only to compare addresses after the sound is gone, when the slot belongs
    // to the pool again.
    COpenALPool::Slot* slot = audio.FindSound(handle)->GetSlot();
    // Without the stop, a loop with nothing to decode would start over forever and hold its slot.
    // Two frames are enough to stop and erase it.
    Frame(40);
    Frame(40);
    EXPECT_FALSE(audio.IsPlaying(handle));
    // The slot went back to the pool: the next sound gets it.
    const int next = audio.PlaySound("tone");
    ASSERT_GT(next, 0);
    EXPECT_EQ(audio.FindSound(next)->GetSlot(), slot);
}

TEST_F(AudioManagerTest, ADeviceChangeKeepsPlayingSoundsPlayingAndPausedOnesPaused)
{
    AudioManager& audio = AudioManager::Instance();
    audio.SetGroupVolume("music", 50);
    const int music = audio.PlaySound("loop");
    const int voice = audio.PlaySound("voice");
    Frames(3, 40);
    audio.PauseSound(voice, true);
    Frames(3, 40);
    // Announces a new default device while one sound plays and another is paused. The next frame
    // gives the manager its chance to carry both over.
    DeviceChangeNotifier::Instance().OnDefaultDeviceChanged(DeviceChangeNotifier::kRenderFlow, 0,
                                                            u"manager-sink");
    Frame(40);
    ASSERT_TRUE(audio.IsPlaying(music));
    ASSERT_TRUE(audio.IsPlaying(voice));
    EXPECT_EQ(audio.FindSound(music)->GetSlot()->GetState(), COpenALPool::kPlaying);
    // Gain must survive the change as well: the group at 50 and the sound at 100 give 0.5.
    EXPECT_FLOAT_EQ(SourceGain(music), 0.5f);
    EXPECT_TRUE(audio.FindSound(voice)->IsPaused());
    EXPECT_EQ(audio.FindSound(voice)->GetSlot()->GetState(), COpenALPool::kPaused);
    EXPECT_GT(Rms(Channel(Frames(3, 40), 0), 600), 1000.0);
    audio.PauseSound(voice, false);
    EXPECT_EQ(audio.FindSound(voice)->GetSlot()->GetState(), COpenALPool::kPlaying);
}

TEST_F(AudioManagerTest, StatisticsListPlayingSoundsByTypeEveryFiveSeconds)
{
    AudioManager& audio = AudioManager::Instance();
    namespace fs = std::filesystem;
    // Reports left by an earlier run would satisfy the checks for existing files, or break those
    // for missing ones.
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().rfind("sound_stat_", 0) == 0)
            fs::remove(entry.path());
    audio.SetDebugLevel(3);
    // Looping types are used so that all three sounds are still playing when the report falls due
    // five seconds later.
    audio.PlaySound("loop");
    audio.PlaySound("loop");
    audio.PlaySound("voice");
    Frame(10); // the first check only takes the time
    // Exactly 5000 ms after the first check is not enough; the interval must be exceeded, which
    // the next 10 ms do.
    Frame(5000);
    EXPECT_FALSE(fs::exists("sound_stat_000.txt"));
    Frame(10);
    ASSERT_TRUE(fs::exists("sound_stat_000.txt"));
    std::ifstream in("sound_stat_000.txt");
    std::stringstream text;
    text << in.rdbuf();
    // One line per type, with its id aligned to the right and the number of its sounds playing.
    EXPECT_EQ(text.str(), "                loop 2\n               voice 1\n");
    Frame(4000);
    EXPECT_FALSE(fs::exists("sound_stat_001.txt"));
    // Now 5100 ms have passed since the first report, so the second one gets the next number.
    Frame(1100);
    EXPECT_TRUE(fs::exists("sound_stat_001.txt"));

    // Level 2 writes no reports, even though more than six seconds go by.
    audio.SetDebugLevel(2);
    Frame(6000);
    Frame(10);
    EXPECT_FALSE(fs::exists("sound_stat_002.txt"));
}
TEST_F(AudioManagerTest, DeclarationsAndSoundsPlayFromAMountedPack)
{
    // The declaration spells the path with a backslash and capitals while the pack stores
    // packed/tone.ogg, so the lookup must ignore both differences.
    const std::string xml = R"(<?xml version="1.0"?><sound id="packed" file="Packed\Tone.ogg" volume="100"
        repeat="1" max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>)";
    tools::CPackWriter writer;
    ASSERT_TRUE(writer.AddFile("properties/sounds.xml", std::vector<unsigned char>(xml.begin(), xml.end())));
    const std::vector<uint8_t> tone = ReadBytes(FixturePath("mono.ogg"));
    ASSERT_TRUE(writer.AddFile("packed/tone.ogg", std::vector<unsigned char>(tone.begin(), tone.end())));
    ASSERT_TRUE(writer.WriteTo("sounds_test.pack"));
    CPackFileSystem& files = CPackFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("sounds_test.pack"));

    SoundDeclarationTable table;
    // Load takes no path; it finds the declarations as properties/sounds.xml, which the mounted
    // pack supplies.
    ASSERT_TRUE(table.Load());
    AudioManager& audio = AudioManager::Instance();
    audio.RegisterSoundTypes(table);
    table.Release();
    const int handle = audio.PlaySound("packed");
    ASSERT_GT(handle, 0);
    EXPECT_GT(Rms(Channel(Frames(5, 40), 0), 1000), 3000.0);
    // The sound is stopped and erased before the pack is unmounted, so nothing is still streaming
    // from it.
    audio.StopSound(handle, 0);
    Frame(10);
    EXPECT_FALSE(audio.IsPlaying(handle));
    files.UnmountPack("sounds_test.pack");
}
} // namespace
} // namespace hx

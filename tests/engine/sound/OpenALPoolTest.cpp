/*
 * Plays fixtures through COpenALPool on a loopback device and compares the rendered output with
 * the decoded files. Nothing sounds in real time: each Render call pulls a given number of frames,
 * so tests choose exactly how far playback gets. The usual path is to acquire a slot, set gain and
 * loop, start it, render and then inspect the slot, its OpenAL source and the samples. The second
 * fixture adds an engine clock under test control and replaces the device through the notifier.
 * Pool, notifier and dialog list are shared between tests, so each test has to release its slots.
 */
#include "engine/sound/openalpool/OpenALPool.h"

#include <gtest/gtest.h>

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/openalpool/DeviceChangeNotifier.h"
#include "tests/engine/sound/SoundTestSupport.h"

namespace hx::sound
{
namespace
{
using namespace test;
using Pool = COpenALPool;

// Gives every test a pool with a device and an empty dialog list, and releases the slots opened
// through Play afterwards.
class OpenALPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::ForceDialogHeadless(true);
        EnsureLoopbackPool();
        // Without a device AcquireSlot yields nullptr, so all the tests would fail in less obvious
        // ways.
        ASSERT_TRUE(Pool::HasDevice());
        platform::TakeShownDialogs();
    }

    void TearDown() override
    {
        // Slots come from a fixed set of 64; any left taken here would be missing in the
        // sixty-fifth sound test.
        for (Pool::Slot* slot : m_slots)
            Pool::ReleaseSlot(slot);
        m_slots.clear();
        Render(1024); // let released sources fall silent
    }

    // Returns nullptr if no slot could be had. The slot is recorded before it starts, so TearDown
    // releases it even when the test stops early.
    Pool::Slot* Play(const char* file, bool loop = false, float gain = 1.0f)
    {
        Pool::Slot* slot = Pool::AcquireSlot(FixturePath(file).c_str());
        if (slot == nullptr)
            return nullptr;
        m_slots.push_back(slot);
        // Gain and loop are set before Start so that they hold from the first rendered frame.
        Pool::SetGain(slot, gain);
        Pool::SetLoop(slot, loop);
        Pool::Start(slot);
        return slot;
    }

    // Slots TearDown will release; a test that releases one itself must also take it out of here,
    // or it is released twice.
    std::vector<Pool::Slot*> m_slots;
};

ALint SourceInt(Pool::Slot* slot, ALenum what)
{
    // Starts at -1, which equals none of the values the tests expect, so a query that writes
    // nothing is noticed.
    ALint value = -1;
    alGetSourcei(slot->GetSource(), what, &value);
    return value;
}

float SourceGain(Pool::Slot* slot)
{
    ALfloat value = -1.0f;
    alGetSourcef(slot->GetSource(), AL_GAIN, &value);
    return value;
}

TEST_F(OpenALPoolTest, AStereoToneReachesEachOutputAtItsLevelWithDirectChannels)
{
    Pool::Slot* slot = Play("stereo.ogg");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(SourceInt(slot, 0x1033), AL_TRUE);
    EXPECT_EQ(slot->GetState(), Pool::kPlaying);

    const std::vector<int16_t> out = Render(kRate);
    const std::vector<int16_t> reference = DecodeAll(FixturePath("stereo.ogg"));
    // Stereo goes straight through: left to left, right to right, at gain 1.
    const std::vector<int16_t> left = Channel(out, 0);
    const std::vector<int16_t> right = Channel(out, 1);
    const std::vector<int16_t> refLeft = Channel(reference, 0);
    const std::vector<int16_t> refRight = Channel(reference, 1);
    // The rendered tone may lag the file by up to 64 frames because of the mixer's delay, so the
    // best offset in that range is taken before comparing.
    EXPECT_LT(BestMatch(left, refLeft, -64, 0, 1.0), 64.0);
    EXPECT_LT(BestMatch(right, refRight, -64, 0, 1.0), 64.0);
    // The file holds amplitude 0.5 on the left and 0.25 on the right, so the ratio is 2; any
    // mixing between the sides would pull it towards 1. The first 1000 frames are left out.
    EXPECT_NEAR(Rms(left, 1000) / Rms(right, 1000), 2.0, 0.02);
}

TEST_F(OpenALPoolTest, GainScalesAMonoToneThatSitsInTheCentre)
{
    Pool::Slot* full = Play("mono.ogg", false, 1.0f);
    ASSERT_NE(full, nullptr);
    const std::vector<int16_t> loud = Render(8000);
    Pool::ReleaseSlot(full);
    // The slot was released by hand above, so it must not be released again in TearDown.
    m_slots.clear();
    // Lets the first sound die away, or its tail would be mixed into the quiet recording.
    Render(1024);

    Pool::Slot* half = Play("mono.ogg", false, 0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_FLOAT_EQ(SourceGain(half), 0.5f);
    const std::vector<int16_t> quiet = Render(8000);

    const std::vector<int16_t> loudLeft = Channel(loud, 0);
    const std::vector<int16_t> loudRight = Channel(loud, 1);
    EXPECT_LT(MaxError(loudLeft, loudRight, 1.0), 4.0); // a mono sound is not panned
    // The tone's peak is 0.5 of full scale, or 16384; the bound asks for at least 0.3 of that
    // level, about 3475 RMS, so that two silent channels cannot pass as equal.
    EXPECT_GT(Rms(loudLeft), 0.3 * 16384.0 / std::sqrt(2.0));
    // Both recordings start at the file's beginning and share the same delay, so they can be
    // fitted directly without searching for an offset.
    EXPECT_NEAR(Fit(Channel(quiet, 0), loudLeft), 0.5, 0.01);
    EXPECT_NEAR(Fit(Channel(quiet, 1), loudRight), 0.5, 0.01);
}

TEST_F(OpenALPoolTest, ALoopCrossesItsEndWithoutAGap)
{
    Pool::Slot* slot = Play("mono.ogg", true);
    ASSERT_NE(slot, nullptr);
    const std::vector<int16_t> once = DecodeAll(FixturePath("mono.ogg"));
    ASSERT_EQ(once.size(), size_t(kRate));
    std::vector<int16_t> thrice;
    for (int i = 0; i < 3; ++i)
        thrice.insert(thrice.end(), once.begin(), once.end());

    // A little short of three passes: both loop points are inside and the third end is not
    // reached.
    const std::vector<int16_t> left = Channel(Render(int(thrice.size()) - 100), 0);
    // A mono file reaches each output at a level set by the mixer, so the ratio is measured here
    // and used as the scale for the comparison.
    const double k = Rms(left, 1000) / Rms(thrice, 1000);
    EXPECT_GT(k, 0.5);
    // Sample by sample across both loop points: a lost buffer, a restart or a silent gap would
    // leave the rendered tone far from the file played back to back.
    EXPECT_LT(BestMatch(left, thrice, -64, 0, k), 40.0);
    EXPECT_EQ(slot->GetState(), Pool::kPlaying);
    Pool::UpdateState(slot);
    // Finished must stay false for a loop however often the file's end has been passed.
    EXPECT_FALSE(Pool::IsFinished(slot));
}

TEST_F(OpenALPoolTest, ASoundFinishesOnlyOnceItsSourceHasPlayedOut)
{
    Pool::Slot* slot = Play("mono.ogg");
    ASSERT_NE(slot, nullptr);
    // Half of the one second file.
    Render(kRate / 2);
    Pool::UpdateState(slot);
    EXPECT_FALSE(Pool::IsFinished(slot));
    // The stream may be at its end well before the last buffer has been heard.
    Render(kRate / 2 - 3000);
    Pool::UpdateState(slot);
    EXPECT_FALSE(Pool::IsFinished(slot));
    // 6000 more frames lead 3000 past the end, enough to cover the mixer's delay as well.
    Render(6000);
    // UpdateState comes before each IsFinished check, so that the slot's state reflects what has
    // been rendered since.
    Pool::UpdateState(slot);
    EXPECT_TRUE(Pool::IsFinished(slot));
    EXPECT_LE(MaxAbs(Render(2048)), 2); // the output's dither is all that is left
}

TEST_F(OpenALPoolTest, AFileWithoutAudioStaysStoppedAfterStart)
{
    const std::vector<uint8_t> mono = ReadBytes(FixturePath("mono.ogg"));
    WriteBytes("silent.ogg", std::vector<uint8_t>(mono.begin(), mono.begin() + HeaderPagesEnd(mono)));
    // Acquiring succeeds because the headers are valid; the lack of audio shows only at Start.
    Pool::Slot* slot = Pool::AcquireSlot("silent.ogg");
    ASSERT_NE(slot, nullptr);
    m_slots.push_back(slot);
    Pool::Start(slot);
    EXPECT_EQ(slot->GetState(), Pool::kStopped);
    EXPECT_TRUE(Pool::IsFinished(slot));
}

TEST_F(OpenALPoolTest, FilesThatCannotPlayLeaveTheSlotFree)
{
    // HX_SOUND_FIXTURES has to be a string literal, since it is joined to the file name by the
    // preprocessor's adjacent literals.
    for (const char* path : {"missing.ogg", HX_SOUND_FIXTURES "/three.ogg"})
        EXPECT_EQ(Pool::AcquireSlot(path), nullptr) << path;
    // The slot that tried is handed out again to the next good file.
    Pool::Slot* first = Play("mono.ogg");
    ASSERT_NE(first, nullptr);
    // Neither refusal may raise a box: a missing or unsuitable file is reported by the nullptr
    // alone.
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(OpenALPoolTest, PauseSilencesAndResumeGoesOnWhereItStopped)
{
    Pool::Slot* slot = Play("stereo.ogg");
    ASSERT_NE(slot, nullptr);
    const std::vector<int16_t> reference = DecodeAll(FixturePath("stereo.ogg"));
    Render(4096);
    Pool::Pause(slot);
    EXPECT_EQ(slot->GetState(), Pool::kPaused);
    EXPECT_EQ(SourceInt(slot, AL_SOURCE_STATE), AL_PAUSED);
    const std::vector<int16_t> silence = Channel(Render(8192), 0);
    // The first 256 frames are skipped because the mixer may still be fading the source out; up to
    // 2 is allowed for dither.
    EXPECT_LE(MaxAbs(std::vector<int16_t>(silence.begin() + 256, silence.end())), 2);
    Pool::Resume(slot);
    EXPECT_EQ(slot->GetState(), Pool::kPlaying);
    const std::vector<int16_t> after = Channel(Render(4096), 0);
    // 4096 frames were heard before the pause, so the continuation is looked for around that
    // place, within 512 frames. Starting over would match near 0 and fail.
    EXPECT_LT(BestMatch(after, Channel(reference, 0), 4096 - 512, 4096 + 512, 1.0), 64.0);
}

TEST_F(OpenALPoolTest, SeekingToZeroRewindsAndPlaysFromTheStart)
{
    Pool::Slot* slot = Play("stereo.ogg");
    ASSERT_NE(slot, nullptr);
    Render(10000);
    // Shows that the position had moved, so that the 0 after the seek means something.
    EXPECT_GT(slot->GetPlayed(), 0.0);
    Pool::Seek(slot, 0.0);
    EXPECT_EQ(slot->GetPlayed(), 0.0);
    EXPECT_EQ(slot->GetState(), Pool::kPlaying);
    const std::vector<int16_t> reference = DecodeAll(FixturePath("stereo.ogg"));
    const std::vector<int16_t> out = Channel(Render(4096), 0);
    // The same search range as for a fresh start: buffers queued before the seek must not be heard
    // first.
    EXPECT_LT(BestMatch(out, Channel(reference, 0), -64, 0, 1.0), 64.0);
    // The stream itself refuses a seek to 0.0, so the pool has to handle zero as a rewind, and
    // without a box.
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}

TEST_F(OpenALPoolTest, TheSixtyFifthSoundIsRefusedWhileTheOthersPlayOn)
{
    // All 64 loops hold the same tone, so their levels add up: 64 * 0.5 / 128 is a quarter of full
    // scale, which leaves room against clipping.
    for (int i = 0; i < Pool::kSlotCount; ++i)
        ASSERT_NE(Play("mono.ogg", true, 1.0f / 128.0f), nullptr) << i;
    EXPECT_EQ(Pool::AcquireSlot(FixturePath("mono.ogg").c_str()), nullptr);
    const std::vector<platform::ShownDialog> shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "Total number of concurrently playing sounds exceeded allowed maximum (64).");

    const std::vector<int16_t> left = Channel(Render(4096), 0);
    // Well above silence, so the refused sound has not stopped the mix.
    EXPECT_GT(Rms(left), 1000.0);
    for (Pool::Slot* slot : m_slots)
    {
        EXPECT_EQ(slot->GetState(), Pool::kPlaying);
        EXPECT_EQ(SourceInt(slot, AL_SOURCE_STATE), AL_PLAYING);
    }
}

// The device change is driven the way the sound server would, through the notifier, with the
// engine clock stepped by a test time source while the new device opens.
class DeviceChangeTest : public OpenALPoolTest
{
protected:
    // The base comes first because the pool must exist before a device change; the update then
    // makes the engine clock start from m_now.
    void SetUp() override
    {
        OpenALPoolTest::SetUp();
        CTimeSource::SetReader([this] { return m_now; });
        CTimeSystem::Instance().Update();
    }
    void TearDown() override
    {
        // The opener set by a test captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        Pool::SetDeviceOpener(LoopbackOpener());
        OpenALPoolTest::TearDown();
    }

    // The switch itself takes switchMs of engine time.
    void ChangeDevice(const char16_t* id, double switchMs)
    {
        // Keeps the rest of the loopback opener and replaces only the opening step.
        COpenALPool::DeviceOpener opener = LoopbackOpener();
        opener.open = [this, switchMs]
        {
            // The clock moves while the device opens, so the pool sees switchMs pass between
            // losing the old device and having the new one.
            m_now += switchMs;
            CTimeSystem::Instance().Update();
            ++m_opened;
            return OpenLoopback();
        };
        Pool::SetDeviceOpener(opener);
        // The notifier ignores an id equal to the last one it kept, and it outlives each test, so
        // a change needs an id not reported just before.
        DeviceChangeNotifier::Instance().OnDefaultDeviceChanged(DeviceChangeNotifier::kRenderFlow, 0, id);
    }

    // Engine time in milliseconds, as the 500.0 passed to ChangeDevice and the expected 0.5
    // seconds show.
    double m_now = 1000.0;
    // How often a device was opened; it stays put when a change is ignored.
    int m_opened = 0;
};

TEST_F(DeviceChangeTest, PlayingSoundsGoOnAtTheirPlaceAndPausedOnesStayPaused)
{
    Pool::Slot* looping = Play("mono.ogg", true, 0.25f);
    Pool::Slot* paused = Play("stereo.ogg", false, 0.5f);
    ASSERT_TRUE(looping && paused);
    Render(4096);
    Pool::Pause(paused);
    // Past the loop's end, so that its played time counts more than one pass.
    Render(kRate);
    Pool::Slot* playing = Play("stereo.ogg", false, 0.5f);
    ASSERT_NE(playing, nullptr);
    Render(4096);
    // Positions are taken after the last render, so only the switch itself can move them.
    const double playedBefore = playing->GetPlayed();
    const double pausedAt = paused->GetPlayed();
    const double loopedBefore = looping->GetPlayed();
    // The loop has run for one second plus 4096 frames, so its played time exceeds the file's
    // length and the wrap below is really tested.
    ASSERT_GT(loopedBefore, 1.0);
    ALCdevice* before = Pool::GetDevice();

    ChangeDevice(u"sink-b", 500.0);
    ASSERT_EQ(m_opened, 1);
    EXPECT_NE(Pool::GetDevice(), nullptr);
    EXPECT_NE(Pool::GetDevice(), before);
    EXPECT_TRUE(platform::TakeShownDialogs().empty());

    // The playing sound resumes half a second further on, the loop inside its file, the paused one
    // where it was paused, and still paused.
    EXPECT_EQ(playing->GetState(), Pool::kPlaying);
    EXPECT_NEAR(playing->GetPlayed(), playedBefore + 0.5, 1e-6);
    EXPECT_EQ(looping->GetState(), Pool::kPlaying);
    // Played time 1.2, for example, becomes 1.7 after the switch and wraps to 0.7 in the one
    // second file.
    EXPECT_NEAR(looping->GetPlayed(), std::fmod(loopedBefore + 0.5, 1.0), 1e-6);
    EXPECT_EQ(paused->GetState(), Pool::kPaused);
    EXPECT_EQ(SourceInt(paused, AL_SOURCE_STATE), AL_PAUSED);
    EXPECT_NEAR(paused->GetPlayed(), pausedAt, 1e-6);
    for (Pool::Slot* slot : {playing, looping, paused})
        EXPECT_EQ(SourceInt(slot, 0x1033), AL_TRUE);
    // Gain belongs to the OpenAL source, so it has to be set again for the new device.
    EXPECT_FLOAT_EQ(SourceGain(playing), 0.5f);
    EXPECT_FLOAT_EQ(SourceGain(looping), 0.25f);

    // What the new device plays is the files' content from those places on.
    const std::vector<int16_t> out = Render(2048);
    EXPECT_GT(Rms(Channel(out, 1)), 1000.0);
    Pool::Resume(paused);
    EXPECT_EQ(paused->GetState(), Pool::kPlaying);

    // The same device reported again changes nothing.
    ALCdevice* after = Pool::GetDevice();
    // The opener would step the clock and count, so an unchanged m_opened proves it never ran.
    ChangeDevice(u"sink-b", 500.0);
    EXPECT_EQ(m_opened, 1);
    EXPECT_EQ(Pool::GetDevice(), after);
    // Other flows are ignored.
    DeviceChangeNotifier::Instance().OnDefaultDeviceChanged(1, 0, u"capture");
    EXPECT_EQ(Pool::GetDevice(), after);
}

TEST_F(DeviceChangeTest, APlayingSoundResumesAtItsPlacePlusTheSwitchTime)
{
    const std::vector<int16_t> reference = Channel(DecodeAll(FixturePath("stereo.ogg")), 0);
    Pool::Slot* slot = Play("stereo.ogg");
    ASSERT_NE(slot, nullptr);
    // The mixer's own delay, seen where the file starts.
    const std::vector<int16_t> start = Channel(Render(8192), 0);
    // The first 2048 frames are matched against the start of the file; the offset found is 0 or
    // negative, as the output lags.
    const long delay =
        BestOffset(std::vector<int16_t>(start.begin(), start.begin() + 2048), reference, -64, 0);
    const double played = slot->GetPlayed();
    ASSERT_GT(played, 0.1);
    ChangeDevice(u"sink-c", 250.0);
    const double resumed = slot->GetPlayed();
    EXPECT_NEAR(resumed, played + 0.25, 1e-6);

    // The seek lands on the very sample of that time: only the mixer's delay lies between them.
    const std::vector<int16_t> out = Channel(Render(2048), 0);
    const long target = static_cast<long>(resumed * kRate);
    // The search is wide enough to catch a seek that misses by up to 2048 frames, yet the match
    // must be exact: with a delay of -20, the output has to begin 20 frames before the target.
    EXPECT_EQ(BestOffset(out, reference, target - 2048, target + 2048), target + delay);
    EXPECT_LT(BestMatch(out, reference, target + delay, target + delay, 1.0), 64.0);
}

TEST_F(DeviceChangeTest, ASoundThatWouldHavePlayedOutMeanwhileFinishes)
{
    Pool::Slot* slot = Play("mono.ogg");
    ASSERT_NE(slot, nullptr);
    Render(kRate / 2);
    // Half a second heard plus five seconds of switching lies beyond the one second file, and the
    // sound does not loop.
    ChangeDevice(u"sink-d", 5000.0);
    EXPECT_TRUE(Pool::IsFinished(slot));
    // The pool must not pass such a position on as a failed seek that raises a box.
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
}
TEST_F(DeviceChangeTest, WhenTheNewDeviceCannotOpenSoundsWaitForTheNextOne)
{
    Pool::Slot* slot = Play("mono.ogg", true, 0.5f);
    ASSERT_NE(slot, nullptr);
    Render(4096);

    COpenALPool::DeviceOpener none;
    // The return type is spelled out because nullptr alone would make the lambda return
    // std::nullptr_t.
    none.open = [this]() -> ALCdevice*
    {
        ++m_opened;
        return nullptr;
    };
    Pool::SetDeviceOpener(none);
    // Called directly, since ChangeDevice would put the working loopback opener back first.
    DeviceChangeNotifier::Instance().OnDefaultDeviceChanged(DeviceChangeNotifier::kRenderFlow, 0,
                                                            u"unplugged");
    EXPECT_EQ(m_opened, 1);
    EXPECT_FALSE(Pool::HasDevice());
    const std::vector<platform::ShownDialog> shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Cannot initialize audio subsystem.");
    // Without a device nothing starts, silently, and the loop is not taken for finished.
    EXPECT_EQ(Pool::AcquireSlot(FixturePath("mono.ogg").c_str()), nullptr);
    // A finished slot could be released by its owner, and the sound would then be lost when a
    // device returns.
    EXPECT_FALSE(Pool::IsFinished(slot));
    EXPECT_TRUE(platform::TakeShownDialogs().empty());

    // The id differs from the one that failed, so the notifier passes it on; the clock does not
    // move during this switch.
    ChangeDevice(u"plugged-again", 0.0);
    ASSERT_TRUE(Pool::HasDevice());
    EXPECT_EQ(slot->GetState(), Pool::kPlaying);
    // The slot kept its gain through the time without a device.
    EXPECT_FLOAT_EQ(SourceGain(slot), 0.5f);
    EXPECT_GT(Rms(Channel(Render(4096), 0)), 1000.0);
}
} // namespace
} // namespace hx::sound

// Background sounds on the real audio manager, rendering into OpenAL Soft's loopback device, with
// real Ogg Vorbis files and scenes built from scene records; the engine clock is stepped by hand.

#include "game/BackgroundSounds.h"

#include "engine/core/Log.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "qe/Scene.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/qe/SceneRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace hx::game
{
namespace
{
namespace fs = std::filesystem;

// "tone" lasts one second.
constexpr const char* kDeclarations = R"(<?xml version="1.0"?>
<sounds>
  <sound id="wind" file="sounds/mono.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="bird" file="sounds/mono.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="clock" file="sounds/mono.ogg" group_template="music" volume="100" repeat="-1"
         max_concurrent_sound_play="1" concurrent_sound_play_delay="-1"/>
  <sound id="bell" file="sounds/mono.ogg" group_template="sound" volume="100" repeat="1"
         max_concurrent_sound_play="1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

// The path is relative to the working directory, where SetUpTestSuite makes the "properties"
// folder. Successive loads overwrite the same file.
constexpr const char* kFile = "properties/background_sounds.xml";

// Wraps the entries in the level "town". A name found in neither level, such as "castle", leads to
// the missing-level message.
std::string BackgroundXml(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sounds>\n<level id=\"town\">\n" + entries +
           "</level>\n<level id=\"empty\"/>\n</sounds>\n";
}

// The suite shares one audio manager and one hand-stepped clock, while scenes and background
// sounds are made anew for each test. Sounds must therefore be stopped in TearDown, or they would
// play on into the next test and could take the single slot of "clock" or "bell".
class BackgroundSounds : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        platform::ForceDialogHeadless(true);
        fs::create_directories("sounds");
        fs::create_directories("properties");
        // Without overwrite_existing a second run in the same folder would throw, because the copy
        // is already there.
        fs::copy_file(sound::test::FixturePath("mono.ogg"), "sounds/mono.ogg",
                      fs::copy_options::overwrite_existing);
        // The reader captures nothing, which works because s_now is static; stepping that variable
        // is what moves engine time.
        CTimeSource::SetReader([] { return s_now; });
        sound::test::EnsureLoopbackPool();
        sound::SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(kDeclarations, std::strlen(kDeclarations), "test.xml"));
        AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
    }
    void SetUp() override
    {
        // Index 0 is "square", 1 "hall" and 2 "attic", the numbers Load and the tests use. The
        // size is read before the push, so the second argument runs 0x10, 0x11, 0x12.
        for (const char* id : {"square", "hall", "attic"})
        {
            m_Bytes.push_back(qe::test::SceneBytes(id, 0x10 + m_Bytes.size(), 0, {}));
            m_Scenes.push_back(std::make_unique<qe::CScene>());
            m_Scenes.back()->Build(*qe::test::AsScene(m_Bytes.back()), nullptr, nullptr);
        }
        // A frame of 0 ms brings the engine clock up to s_now without time passing; dialogs left
        // from earlier are then thrown away, so a test counts its own.
        Frame(0);
        platform::TakeShownDialogs();
    }
    void TearDown() override
    {
        m_Sounds.Clear();
        AudioManager::Instance().StopAll(0);
        // The audio manager lets go of stopped sounds at its next update, so one more frame is run
        // without moving the clock.
        Frame(0);
    }
    void Load(const std::string& entries, int scene = 0)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(kFile, std::ios::binary) << BackgroundXml(entries);
        m_Sounds.Load(kFile, NameKey("town"), m_Scenes[std::size_t(scene)].get());
    }
    // One frame of ms: the clock, the device, the audio manager, then the sounds.
    void Frame(double ms)
    {
        s_now += ms;
        CTimeSystem::Instance().Update();
        // The device renders as many samples as fit the step, rounded down, so sound and clock
        // advance together; 0 ms renders nothing.
        sound::test::Render(int(ms * sound::test::kRate / 1000.0));
        AudioManager::Instance().Update();
        m_Sounds.Update();
    }
    void Frames(int count, double ms = 16)
    {
        for (int i = 0; i < count; ++i)
            Frame(ms);
    }
    // An index out of range throws and fails the test instead of reading past the entries.
    const BackgroundSoundEntry& Entry(std::size_t i) const { return m_Sounds.GetEntries().at(i); }
    float Volume(std::size_t i) const { return AudioManager::Instance().GetSoundVolume(Entry(i).handle); }
    // Handle 0 means the entry has no sound, so it is ruled out before the audio manager is asked.
    bool Playing(std::size_t i) const
    {
        return Entry(i).handle != 0 && AudioManager::Instance().IsPlaying(Entry(i).handle);
    }

    // Carries on from test to test, so engine time does not jump back between them.
    static inline double s_now = 1000;
    std::vector<std::vector<std::uint8_t>> m_Bytes;
    std::vector<std::unique_ptr<qe::CScene>> m_Scenes;
    // Declared after the scenes and so destroyed before them, since it was given a raw pointer to
    // one of them.
    CBackgroundSounds m_Sounds;
};

TEST_F(BackgroundSounds, AnImmediateEntryStartsSilentAndFadesInOverThreeSeconds)
{
    Load(R"(<sound id="wind" start_delay="0" min_delay="0" max_delay="0" play_from_start="true">
              <scene id="square" vol="0.5"/></sound>)");
    ASSERT_TRUE(Playing(0));
    // The sound already plays here though no frame has run: Load itself starts an entry with no
    // delay. The target is the declared 100 times the scene's 0.5, so half the fade gives 25 and
    // the whole 50.
    EXPECT_EQ(Volume(0), 0.0f);
    Frames(1, 1500);
    EXPECT_FLOAT_EQ(Volume(0), 25.0f);
    Frames(1, 1500);
    EXPECT_FLOAT_EQ(Volume(0), 50.0f);
    Frames(1, 1500);
    EXPECT_FLOAT_EQ(Volume(0), 50.0f);
}

TEST_F(BackgroundSounds, LoopingEntriesKeepOneSoundAndOthersRepeatAfterAPause)
{
    Load(R"(<sound id="wind" start_delay="0" min_delay="-1" max_delay="-1" play_from_start="true">
              <scene id="square" vol="1"/></sound>
            <sound id="bird" start_delay="200" min_delay="5000" max_delay="9000" play_from_start="true">
              <scene id="square" vol="1"/></sound>)");
    const int loop = Entry(0).handle;
    EXPECT_EQ(Entry(1).handle, 0);
    // 12 frames make 192 ms, just short of the 200 ms delay; two more make 224 ms and pass it.
    Frames(12, 16);
    EXPECT_EQ(Entry(1).handle, 0) << "still in its start delay";
    Frames(2, 16);
    ASSERT_NE(Entry(1).handle, 0) << Entry(1).countdown << " " << Entry(1).active;
    // The one-second bird ends; its pause is 5000 plus up to 3999 ms.
    Frames(100, 16);
    EXPECT_EQ(Entry(1).handle, 0);
    // Of the 1600 ms just run the bird took about 1000, so roughly 600 ms of the pause are already
    // gone; the bound of 4000 leaves room for that.
    EXPECT_GE(Entry(1).countdown, 5000 - 1000);
    EXPECT_LT(Entry(1).countdown, 9000);
    const std::int32_t pause = Entry(1).countdown;
    int waited = 0;
    // The limit lies above the longest pause of 8999 ms, so a bird that stays silent fails the
    // test instead of hanging it.
    while (Entry(1).handle == 0 && waited < 10000)
    {
        Frame(16);
        waited += 16;
    }
    EXPECT_NE(Entry(1).handle, 0) << "played again after its pause";
    // Time moves in steps of 16 ms, so the restart may miss the countdown by up to one frame: 4500
    // ms left is reached after 282 frames, at 4512.
    EXPECT_GE(waited, pause - 16);
    EXPECT_LE(waited, pause + 16);
    EXPECT_EQ(Entry(0).handle, loop);
    EXPECT_TRUE(Playing(0));
}

TEST_F(BackgroundSounds, ScenesThatDoNotListAnEntryStopItAndItsReturnRestartsIt)
{
    Load(R"(<sound id="wind" start_delay="100" min_delay="0" max_delay="0" play_from_start="true">
              <scene id="square" vol="1"/><scene id="hall" vol="0.25"/></sound>)");
    Frames(10, 16);
    const int first = Entry(0).handle;
    ASSERT_TRUE(Playing(0));

    m_Sounds.SetScene(m_Scenes[1].get());
    EXPECT_EQ(Entry(0).handle, first) << "both scenes list it: the same sound goes on";
    // After 160 ms, with a 100 ms start delay, the fade-in has barely begun, yet the volume is 25
    // at once: a scene change sets the new scene's volume directly.
    EXPECT_FLOAT_EQ(Volume(0), 25.0f);

    m_Sounds.SetScene(m_Scenes[2].get());
    // No time passes in this frame, so a sound that was fading out would still be playing.
    Frame(0);
    EXPECT_FALSE(Entry(0).active);
    EXPECT_FALSE(AudioManager::Instance().IsPlaying(first)) << "stopped without a fade";

    m_Sounds.SetScene(m_Scenes[0].get());
    EXPECT_EQ(Entry(0).handle, 0) << "waits for its start delay again";
    Frames(8, 16);
    EXPECT_TRUE(Playing(0));
}

TEST_F(BackgroundSounds, DisabledEntriesWaitToBeEnabled)
{
    // Only the exact text "true" starts an entry by itself; a missing flag, "yes" and a capital
    // letter all leave it disabled.
    for (const char* flag : {"", "play_from_start=\"yes\"", "play_from_start=\"True\""})
    {
        SCOPED_TRACE(flag);
        Load(std::string("<sound id=\"wind\" start_delay=\"0\" min_delay=\"0\" max_delay=\"0\" ") + flag +
             "><scene id=\"square\" vol=\"1\"/></sound>");
        Frames(5);
        EXPECT_EQ(Entry(0).handle, 0);
        EXPECT_TRUE(m_Sounds.EnableSound(NameKey("wind")));
        // No frame runs in between, so EnableSound itself starts the sound when the start delay is
        // 0.
        EXPECT_TRUE(Playing(0));
        EXPECT_FALSE(m_Sounds.EnableSound(NameKey("rain")));
    }
}

TEST_F(BackgroundSounds, SilenceStopsTheSceneSoundsAndRefreshStartsThemAgain)
{
    Load(R"(<sound id="wind" start_delay="0" min_delay="0" max_delay="0" play_from_start="true">
              <scene id="square" vol="1"/></sound>)");
    const int first = Entry(0).handle;
    m_Sounds.Silence();
    Frame(0);
    // The frame also updated the background sounds, so an update alone does not bring a silenced
    // entry back.
    EXPECT_FALSE(Entry(0).active);
    EXPECT_FALSE(AudioManager::Instance().IsPlaying(first));
    m_Sounds.Refresh();
    EXPECT_TRUE(Playing(0));
    EXPECT_EQ(Volume(0), 0.0f) << "fades in again";
}

TEST_F(BackgroundSounds, ARefusedStartWaitsInsteadOfRetryingEveryFrame)
{
    // Each of these types plays once at a time: a sound already playing makes the entry's start fail.
    const int clock = AudioManager::Instance().PlaySound(NameKey("clock"));
    const int bell = AudioManager::Instance().PlaySound(NameKey("bell"));
    ASSERT_NE(clock, 0);
    ASSERT_NE(bell, 0);
    Load(R"(<sound id="clock" start_delay="0" min_delay="0" max_delay="0" play_from_start="true">
              <scene id="square" vol="1"/></sound>
            <sound id="bell" start_delay="0" min_delay="400" max_delay="400" play_from_start="true">
              <scene id="square" vol="1"/></sound>)");
    EXPECT_EQ(Entry(0).handle, 0);
    EXPECT_FALSE(Entry(0).active) << "a looping sound stays silent until its scene is shown again";
    EXPECT_EQ(Entry(1).handle, 0);
    // Equal minimum and maximum delays leave nothing to chance, so the pause is exactly 400.
    EXPECT_EQ(Entry(1).countdown, 400);
    AudioManager::Instance().StopSound(clock, 0);
    AudioManager::Instance().StopSound(bell, 0);
    // 480 ms pass the bell's 400 ms pause but end well within its one second of sound. The clock
    // stays silent although its slot is free again, until Refresh.
    Frames(30, 16);
    EXPECT_FALSE(Entry(0).active);
    EXPECT_TRUE(Playing(1)) << "the bell tried again after its pause";
    m_Sounds.Refresh();
    EXPECT_TRUE(Playing(0));
}

TEST_F(BackgroundSounds, BadContentIsReportedAndNeverStopsTheLevel)
{
    Load(R"(<sound id="rain" start_delay="0" min_delay="0" max_delay="0" play_from_start="true">
              <scene id="square" vol="1"/></sound>
            <sound id="wind" start_delay="soon" min_delay="0" play_from_start="true">
              <scene id="square"/></sound>)");
    ASSERT_EQ(m_Sounds.GetEntries().size(), 1u) << "the undeclared sound is left out";
    // "soon" is not a number, and the maximum delay and the volume are missing; all three read as
    // 0 without a dialog.
    EXPECT_EQ(Entry(0).startDelay, 0);
    EXPECT_EQ(Entry(0).maxDelay, 0);
    EXPECT_EQ(Entry(0).scenes.at(0).volume, 0.0f);
    EXPECT_TRUE(platform::TakeShownDialogs().empty());

    std::ofstream(kFile, std::ios::binary) << BackgroundXml("");
    // Called directly because the helper asks for "town". The failed load also drops the entry
    // loaded above.
    m_Sounds.Load(kFile, NameKey("castle"), m_Scenes[0].get());
    EXPECT_TRUE(m_Sounds.GetEntries().empty());
    const auto shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "Can't find level 'castle' in background_sounds.xml");

    // The tags are left unclosed, so the XML cannot be parsed; that too gives one dialog and an
    // empty list.
    std::ofstream(kFile, std::ios::binary) << "<sounds><level id=\"town\">";
    m_Sounds.Load(kFile, NameKey("town"), m_Scenes[0].get());
    EXPECT_TRUE(m_Sounds.GetEntries().empty());
    EXPECT_EQ(platform::TakeShownDialogs().size(), 1u);
}

TEST_F(BackgroundSounds, ClearStopsEverySound)
{
    Load(R"(<sound id="wind" start_delay="0" min_delay="0" max_delay="0" play_from_start="true">
              <scene id="square" vol="1"/></sound>)");
    // The handle is kept aside because Clear removes the entry that holds it.
    const int handle = Entry(0).handle;
    m_Sounds.Clear();
    Frame(0);
    EXPECT_TRUE(m_Sounds.GetEntries().empty());
    EXPECT_FALSE(AudioManager::Instance().IsPlaying(handle));
}
} // namespace
} // namespace hx::game

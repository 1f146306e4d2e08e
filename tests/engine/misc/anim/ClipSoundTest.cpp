/*
 * Plays the sound points of clip objects on a loopback device and checks which sounds start,
 * pause, stop or fall silent. Declare turns a piece of XML into a one-object clip held by the
 * library, Start loads it into a CProbe, and RunTo moves the object on frame by frame. Frame must
 * advance the clock, the device and the audio manager together, since the object's keys and its
 * sounds run on them. Playing then asks ClipSoundList and AudioManager what is heard. TearDown
 * silences the manager before it empties the library.
 */
#include "engine/misc/anim/ClipObject.h"

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipSoundList.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "tests/engine/misc/anim/ClipProbe.h"
#include "tests/engine/misc/anim/ClipTestFiles.h"
#include "tests/engine/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace hx::misc::anim
{
namespace
{
using test::CProbe;

// Milliseconds read by the engine clock. Only Frame adds to it and no test sets it back, so time
// does not run backwards from one test to the next.
double s_now = 0.0;

// "tone" plays once (1 s), "hum" loops (1.5 s); both are real Ogg files played on the loopback device.
constexpr const char* kSounds = R"(<?xml version="1.0"?>
<sounds>
  <sound id="tone" file="sounds/mono.ogg" group_template="sound" volume="80" repeat="1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
  <sound id="hum" file="sounds/stereo.ogg" group_template="sound" volume="60" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

class ClipSoundTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        platform::ForceDialogHeadless(true);
        std::filesystem::create_directories("sounds");
        // Overwriting is asked for because copy_file would otherwise throw on files left by an
        // earlier run.
        for (const char* name : {"mono.ogg", "stereo.ogg"})
            std::filesystem::copy_file(sound::test::FixturePath(name), std::string("sounds/") + name,
                                       std::filesystem::copy_options::overwrite_existing);
        CTimeSource::SetReader([] { return s_now; });
        sound::test::EnsureLoopbackPool();
        sound::SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(kSounds, std::strlen(kSounds), "sounds.xml"));
        AudioManager::Instance().RegisterSoundTypes(table);
        // The table serves only to register the types and is given up at once; the tests reach the
        // sounds by their ids.
        table.Release();
    }

    void TearDown() override
    {
        AudioManager::Instance().StopAll(0);
        // A frame of 0 ms lets the manager act on StopAll without moving the clock.
        Frame(0);
        CClipLibrary::Instance().Clear();
    }

    // One frame: the clock, the device and the audio manager advance by ms.
    static void Frame(int ms)
    {
        s_now += ms;
        CTimeSystem::Instance().Update();
        // Multiplies before dividing to keep whole samples: at a rate of 44100, 20 ms gives 882,
        // where dividing first would give 880.
        sound::test::Render(ms * sound::test::kRate / 1000);
        AudioManager::Instance().Update();
    }

    // Builds the binary image from the text and hands it to the library. The returned declaration
    // belongs to the library's clip, so it is used only until TearDown clears the library.
    static const ObjectDeclaration& Declare(const std::string& body)
    {
        const std::string xml = test::ClipXml("<Clip id=\"c\"><image id=\"i\">" + body + "</image></Clip>");
        ClipsLoader loader;
        EXPECT_TRUE(loader.LoadText(xml.data(), xml.size(), "sound.xml"));
        EXPECT_TRUE(CClipLibrary::Instance().AdoptImage(loader.BuildImage()));
        return *CClipLibrary::Instance().FindClip("c")->FirstObject();
    }

    void Start(CClipObject& object, const ObjectDeclaration& declaration)
    {
        object.Load(declaration, m_NoPaths);
        // Time 0 is applied before Play. The tests with a sound on the key at 0 call Update after
        // this and only then look for it.
        object.ApplyTime(0, true, ClipTransform::Identity());
        object.Play();
    }

    void RunTo(CClipObject& object, int t, int step = 20)
    {
        // The last step is shortened to land exactly on t: a run from 0 to 150 takes seven steps
        // of 20 and one of 10. The object must be playing and able to reach t, or the loop does
        // not end.
        while (object.GetCurrentTime() < t)
        {
            Frame(std::min(step, t - object.GetCurrentTime()));
            object.Update(ClipTransform::Identity());
        }
    }

    // The files of the sounds the object follows now.
    static std::vector<std::string> Playing(const CClipObject& object)
    {
        std::vector<std::string> files;
        for (int handle : ClipSoundList::Instance().HandlesOf(&object))
        {
            sound::CSound* s = AudioManager::Instance().FindSound(handle);
            // A followed handle may belong to a sound that is gone or has ended, so both are
            // checked before its file is listed.
            if (s && AudioManager::Instance().IsPlaying(handle))
                files.push_back(s->GetType().GetFile());
        }
        return files;
    }

    struct NoPaths : CClipObject::LoadPathHelper
    {
        // Load needs a helper to look up paths; the declarations of these tests use none, so null
        // will do.
        CPathObject* FindPath(const FixedString&) override { return nullptr; }
    } m_NoPaths;
};

TEST_F(ClipSoundTest, ASoundPointStartsWhenItsKeyArrives)
{
    const ObjectDeclaration& d = Declare(R"(<kp t="0"/><kp t="500"/><kp t="1000"/><sd k="500" id="tone"/>)");
    CProbe probe;
    Start(probe, d);
    RunTo(probe, 480);
    EXPECT_TRUE(Playing(probe).empty());
    RunTo(probe, 520);
    EXPECT_EQ(Playing(probe), (std::vector<std::string>{"sounds/mono.ogg"}));
    // The handle is kept because the sound must still be looked up after Stop, when Playing lists
    // nothing.
    const int handle = ClipSoundList::Instance().HandlesOf(&probe)[0];
    probe.Pause();
    EXPECT_TRUE(AudioManager::Instance().FindSound(handle)->IsPaused());
    probe.Play();
    EXPECT_FALSE(AudioManager::Instance().FindSound(handle)->IsPaused());
    probe.Stop();
    // One frame for the manager to carry out the stop before its result is checked.
    Frame(20);
    EXPECT_FALSE(AudioManager::Instance().IsPlaying(handle)) << "stopping the object stops its sounds";
    EXPECT_TRUE(Playing(probe).empty());
}

TEST_F(ClipSoundTest, OnlyTheFirstSoundPointOfATimePlays)
{
    const ObjectDeclaration& d =
        Declare(R"(<kp t="0"/><kp t="800"/><sd k="0" id="hum"/><sd k="0" id="tone"/>)");
    CProbe probe;
    Start(probe, d);
    // Both points sit on the key at 0. The hum is declared first and wins, although the tone is
    // valid too.
    probe.Update(ClipTransform::Identity());
    EXPECT_EQ(Playing(probe), (std::vector<std::string>{"sounds/stereo.ogg"}));
}

TEST_F(ClipSoundTest, ApplyTimeAfterStopStartsTheSoundsStillAudible)
{
    // From the time 1200: the one-second tone of the key at 0 is over, the loop and the tone of the
    // key at 700 are not.
    const ObjectDeclaration& d = Declare(R"(<kp t="0"/><kp t="700"/><kp t="100"/><kp t="1500"/>
        <sd k="0" id="tone"/><sd k="700" id="tone"/><sd k="100" id="hum"/>)");
    CProbe probe;
    probe.Load(d, m_NoPaths);
    probe.Stop();
    probe.Play();
    probe.ApplyTime(1200, true, ClipTransform::Identity());
    std::vector<std::string> files = Playing(probe);
    // Sorted so that the order in which the sounds started does not matter. A wrongly started tone
    // of the key at 0 would show as a second mono file.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"sounds/mono.ogg", "sounds/stereo.ogg"}));

    CProbe skipped;
    skipped.Load(d, m_NoPaths);
    skipped.Play();
    // The keys are at 0, 100, 700 and 1500, none at 1200, so nothing may start.
    skipped.SetTime(1200, true, ClipTransform::Identity());
    EXPECT_TRUE(Playing(skipped).empty()) << "SetTime reaches only a key exactly at its time";
}

TEST_F(ClipSoundTest, AMutedObjectStartsNothingAndUnmutingRestoresTheTypeVolume)
{
    const ObjectDeclaration& d = Declare(R"(<kp t="0"/><kp t="100"/><kp t="900"/><sd k="0" id="hum"/>
        <sd k="100" id="tone"/>)");
    CProbe probe;
    Start(probe, d);
    probe.Update(ClipTransform::Identity());
    ASSERT_EQ(Playing(probe).size(), 1u);
    const int hum = ClipSoundList::Instance().HandlesOf(&probe)[0];
    probe.SetMuted(true);
    EXPECT_FLOAT_EQ(AudioManager::Instance().GetSoundVolume(hum), 0.0f);
    // Passes the tone's key at 100 while muted. The hum goes on at volume 0, so the count stays at
    // one.
    RunTo(probe, 150);
    EXPECT_EQ(Playing(probe).size(), 1u) << "no sound starts while muted";
    probe.SetMuted(false);
    EXPECT_FLOAT_EQ(AudioManager::Instance().GetSoundVolume(hum),
                    AudioManager::Instance().GetTypeVolume(hum));
    // Without this check the comparison above would also hold if both volumes were 0.
    EXPECT_GT(AudioManager::Instance().GetSoundVolume(hum), 0.0f);
}
} // namespace
} // namespace hx::misc::anim

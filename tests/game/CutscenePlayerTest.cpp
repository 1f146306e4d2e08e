// The cut-scene player on real WebM files drawn on a real GL device, real Ogg sounds heard through
// OpenAL Soft's loopback device, a real background sound of a scene built from its record, and the
// engine clock stepped by hand: the order of the videos with their sounds, the skip label, the
// swallowed presses, the messages for bad definitions and the background sounds around it all.
#include "game/CutscenePlayer.h"

#include "engine/core/CursorManager.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "game/BackgroundSounds.h"
#include "game/interface/SayBoxPanel.h"
#include "qe/Scene.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/game/interface/HudWorld.h"
#include "tests/qe/SceneRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace hx::game
{
namespace
{
namespace fs = std::filesystem;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kOrange = 0xFFE6733Cu;

constexpr const char* kSounds = R"(<?xml version="1.0"?>
<sounds>
  <sound id="cs_one" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
  <sound id="cs_two" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
  <sound id="cs_three" file="sounds/mono.ogg" volume="100" max_concurrent_sound_play="-1"/>
  <sound id="wind" file="sounds/mono.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

// "small" lasts one second, "ramp" two.
constexpr const char* kCutscenes = R"(<?xml version="1.0" encoding="UTF-8"?>
<cutscenes>
  <cutscene id="three">
    <video path="videos/small.webm" sound="cs_one" subtitles="none" enable_skip="true"/>
    <note text="not a video"/>
    <video path="videos/ramp.webm" sound="cs_two" subtitles="none"/>
    <video path="videos/small.webm" sound="cs_three" subtitles="none" enable_skip="true"/>
  </cutscene>
  <cutscene id="empty"><note/></cutscene>
  <cutscene id="missing_file">
    <video path="videos/no_such.webm" sound="cs_one" enable_skip="true"/>
    <video path="videos/small.webm" sound="cs_two"/>
  </cutscene>
  <cutscene id="long">
    <video path="videos/small.webm"/><video path="videos/small.webm"/><video path="videos/small.webm"/>
    <video path="videos/small.webm"/><video path="videos/small.webm"/><video path="videos/small.webm"/>
    <video path="videos/small.webm"/><video path="videos/small.webm"/><video path="videos/small.webm"/>
  </cutscene>
  <wrapper><cutscene id="nested"><video path="videos/small.webm"/></cutscene></wrapper>
</cutscenes>
)";

constexpr const char* kBackground = R"(<?xml version="1.0" encoding="UTF-8"?>
<sounds><level id="town">
  <sound id="wind" start_delay="0" min_delay="0" max_delay="0" play_from_start="true">
    <scene id="square" vol="1"/></sound>
</level></sounds>
)";

class CutscenePlayerTest : public test::HudRendererFixture
{
protected:
    static void SetUpTestSuite()
    {
        test::SetUpHudWorld({}, {"forum_22st"}, {{898, "Skip"}});
        fs::create_directories("sounds");
        fs::create_directories("videos");
        fs::copy_file(sound::test::FixturePath("mono.ogg"), "sounds/mono.ogg", fs::copy_options::overwrite_existing);
        for (const char* name : {"small.webm", "ramp.webm"})
            fs::copy_file(std::string(HX_VIDEO_FIXTURES) + "/" + name, std::string("videos/") + name,
                          fs::copy_options::overwrite_existing);
        std::ofstream("properties/cutscenes.xml", std::ios::binary) << kCutscenes;
        std::ofstream("properties/background_sounds.xml", std::ios::binary) << kBackground;
        CTimeSource::SetReader([] { return s_now; });
        sound::test::EnsureLoopbackPool();
        sound::SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(kSounds, std::strlen(kSounds), "sounds.xml"));
        AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
    }
    void SetUp() override
    {
        HudRendererFixture::SetUp();
        if (IsSkipped())
            return;
        m_SceneBytes = qe::test::SceneBytes("square", 0x10, 0, {});
        m_Scene = std::make_unique<qe::CScene>();
        m_Scene->Build(*qe::test::AsScene(m_SceneBytes), nullptr, nullptr);
        m_Background.Load("properties/background_sounds.xml", NameKey("town"), m_Scene.get());
        platform::TakeShownDialogs();
        m_Player = std::make_unique<CCutscenePlayer>(m_SayBox, m_Background);
        m_Player->Init();
        Step(0);
    }
    void TearDown() override
    {
        m_Player.reset();
        m_Background.Clear();
        AudioManager::Instance().StopAll(0);
        HudRendererFixture::TearDown();
    }
    // One frame of ms: the clock, the sound device, the audio manager, then the player.
    void Step(double ms)
    {
        s_now += ms;
        CTimeSystem::Instance().Update();
        sound::test::Render(int(ms * sound::test::kRate / 1000.0));
        AudioManager::Instance().Update();
        m_Background.Update();
        m_Player->Update();
    }
    // Frames of 16 ms until the player shows another video (or stops), at most limit ms.
    int StepUntilNextVideo(int limit = 5000)
    {
        const std::int32_t current = m_Player->GetCurrent();
        int elapsed = 0;
        while (m_Player->GetCurrent() == current && elapsed < limit)
        {
            Step(16);
            elapsed += 16;
        }
        return elapsed;
    }
    static bool SoundPlays(std::int32_t handle)
    {
        return handle != 0 && AudioManager::Instance().IsPlaying(handle);
    }
    bool WindPlays() const
    {
        const auto& entries = m_Background.GetEntries();
        return !entries.empty() && SoundPlays(entries[0].handle);
    }
    void Draw()
    {
        Frame([&](CRenderer& renderer) { m_Player->Draw(renderer); });
    }
    std::vector<platform::ShownDialog> Shown() { return platform::TakeShownDialogs(); }

    static inline double s_now = 1000;
    std::vector<std::uint8_t> m_SceneBytes;
    std::unique_ptr<qe::CScene> m_Scene;
    CSayBoxPanel m_SayBox;
    CBackgroundSounds m_Background;
    std::unique_ptr<CCutscenePlayer> m_Player;
};

TEST_F(CutscenePlayerTest, TheVideosPlayInDocumentOrderEachWithItsOwnSound)
{
    if (IsSkipped())
        return;
    m_SayBox.SetText(u"Something");
    ASSERT_TRUE(WindPlays());
    ASSERT_TRUE(m_Player->Play("three"));
    EXPECT_TRUE(m_SayBox.GetSayText().empty()) << "a cut-scene empties the say box";
    EXPECT_FALSE(WindPlays()) << "background sounds fall silent";
    EXPECT_EQ(m_Player->GetCurrent(), 0);
    const std::int32_t first = m_Player->GetSoundHandle();
    EXPECT_TRUE(SoundPlays(first));

    // The first video lasts a second; the second two; each next video stops the sound before it.
    EXPECT_NEAR(StepUntilNextVideo(), 1000, 40);
    EXPECT_EQ(m_Player->GetCurrent(), 1);
    EXPECT_FALSE(SoundPlays(first));
    const std::int32_t second = m_Player->GetSoundHandle();
    EXPECT_NE(second, first);
    EXPECT_TRUE(SoundPlays(second));
    EXPECT_NEAR(StepUntilNextVideo(), 2000, 40);
    EXPECT_EQ(m_Player->GetCurrent(), 2);
    EXPECT_FALSE(SoundPlays(second));
    EXPECT_TRUE(m_Player->IsPlaying());
    StepUntilNextVideo();
    EXPECT_FALSE(m_Player->IsPlaying());
    EXPECT_EQ(m_Player->GetSoundHandle(), 0);
    Step(16);
    EXPECT_TRUE(WindPlays()) << "background sounds come back at the end";
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CutscenePlayerTest, TheSkipLabelSkipsOnlySkippableVideosAndEveryPressIsTaken)
{
    if (IsSkipped())
        return;
    // "Skip" in the block font: four advances of 8, one line of 10, centred one line above the bottom.
    const auto& skip = m_Player->GetSkipRect();
    EXPECT_EQ(skip.width, 32);
    EXPECT_EQ(skip.height, 10);
    EXPECT_EQ(skip.x, (1280 - 32) / 2);
    EXPECT_EQ(skip.y, 800 - 20);
    const std::int32_t inX = skip.x + 2;
    const std::int32_t inY = skip.y + 2;

    EXPECT_FALSE(m_Player->OnMouseDown(inX, inY)) << "nothing plays yet";
    ASSERT_TRUE(m_Player->Play("three"));
    Step(16);
    Draw();
    EXPECT_GT(Count(skip.x, skip.y, skip.x + skip.width, skip.y + skip.height, kWhite), 0);
    EXPECT_TRUE(m_Player->OnMouseMove(inX, inY));
    EXPECT_TRUE(m_Player->IsHovered());
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), 101);
    Draw();
    EXPECT_GT(Count(skip.x, skip.y, skip.x + skip.width, skip.y + skip.height, kOrange), 0);
    EXPECT_EQ(Count(skip.x, skip.y, skip.x + skip.width, skip.y + skip.height, kWhite), 0);
    EXPECT_TRUE(m_Player->OnMouseMove(10, 10));
    EXPECT_FALSE(m_Player->IsHovered());
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), 100);

    // A press beside the label is taken and changes nothing; on it, the next video starts.
    EXPECT_TRUE(m_Player->OnMouseDown(skip.x - 1, inY));
    EXPECT_EQ(m_Player->GetCurrent(), 0);
    EXPECT_TRUE(m_Player->OnMouseDown(inX, inY));
    EXPECT_EQ(m_Player->GetCurrent(), 1);

    // The second video may not be skipped: no label, presses swallowed without effect.
    Step(16);
    Draw();
    EXPECT_EQ(Count(skip.x, skip.y, skip.x + skip.width, skip.y + skip.height, kWhite), 0);
    EXPECT_TRUE(m_Player->OnMouseMove(inX, inY));
    EXPECT_FALSE(m_Player->IsHovered());
    EXPECT_TRUE(m_Player->OnMouseDown(inX, inY));
    EXPECT_EQ(m_Player->GetCurrent(), 1);

    // Skipping the last video ends the cut-scene.
    StepUntilNextVideo();
    ASSERT_EQ(m_Player->GetCurrent(), 2);
    EXPECT_TRUE(m_Player->OnMouseDown(inX, inY));
    EXPECT_FALSE(m_Player->IsPlaying());
    EXPECT_FALSE(m_Player->OnMouseMove(inX, inY));
}

TEST_F(CutscenePlayerTest, TheVideoFillsTheScreen)
{
    if (IsSkipped())
        return;
    ASSERT_TRUE(m_Player->Play("three"));
    Step(16);
    Draw();
    // The first frame of "small" is an even dark grey (luma 16) over the whole design screen.
    const std::uint32_t corner = At(0, 0);
    EXPECT_EQ(At(1279, 0), corner);
    EXPECT_EQ(At(640, 400), corner);
    EXPECT_EQ(At(0, 799), corner);
    EXPECT_EQ(corner & 0xFF000000u, 0xFF000000u);
}

TEST_F(CutscenePlayerTest, PlayingAnotherCutsceneStopsTheFirstAndItsSoundAtOnce)
{
    if (IsSkipped())
        return;
    ASSERT_TRUE(m_Player->Play("three"));
    StepUntilNextVideo();
    const std::int32_t old = m_Player->GetSoundHandle();
    ASSERT_EQ(m_Player->GetCurrent(), 1);
    ASSERT_TRUE(m_Player->Play("three"));
    EXPECT_EQ(m_Player->GetCurrent(), 0);
    Step(0); // the audio manager lets a stopped sound go at its next update
    EXPECT_FALSE(SoundPlays(old));
    EXPECT_TRUE(SoundPlays(m_Player->GetSoundHandle()));
    EXPECT_FALSE(WindPlays());
}

TEST_F(CutscenePlayerTest, BadDefinitionsAreReportedAndTheGameGoesOn)
{
    if (IsSkipped())
        return;
    struct Case
    {
        const char* name;
        const char* message; // empty: none
        bool plays;
        bool windAfter;
    } cases[] = {
        {"nobody", "Can't find 'nobody' cutscene in properties/cutscenes.xml.", false, true},
        {"nested", "Can't find 'nested' cutscene in properties/cutscenes.xml.", false, true},
        {"empty", "Cutscene 'empty' contains no video definitions. See properties\\cutscenes.xml.", false, true},
        {"missing_file", "Can't load video 'videos/no_such.webm'.", true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_Player->Play(c.name), c.plays) << c.name;
        const auto shown = Shown();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].caption, "Error") << c.name;
        EXPECT_EQ(shown[0].text, c.message) << c.name;
        Step(16);
        EXPECT_EQ(WindPlays(), c.windAfter) << c.name;
        m_Player->Stop();
        Step(16);
    }
    // A video that does not open still sounds, and the next update moves on to the next video.
    ASSERT_TRUE(m_Player->Play("missing_file"));
    Shown();
    EXPECT_TRUE(SoundPlays(m_Player->GetSoundHandle()));
    Step(16);
    EXPECT_EQ(m_Player->GetCurrent(), 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CutscenePlayerTest, ACutsceneOfMoreThanSevenVideosPlaysTheFirstSeven)
{
    if (IsSkipped())
        return;
    ASSERT_TRUE(m_Player->Play("long"));
    int videos = 1;
    while (m_Player->IsPlaying() && videos < 20)
    {
        StepUntilNextVideo();
        if (m_Player->IsPlaying())
            ++videos;
    }
    EXPECT_EQ(videos, 7);
    EXPECT_TRUE(Shown().empty());
}
} // namespace
} // namespace hx::game

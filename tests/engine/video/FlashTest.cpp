/*
 * Drives CFlash through scripted players, so that loading, playing, pausing, drawing and the
 * companion sound can be checked step by step without a real player. A factory installed before
 * each fixture test hands new players to the engine and keeps a pointer to the latest; the test
 * advances that player by hand and compares its state with what the movie reports. PauseAll is
 * static and reaches movies without naming them, so each pause in a test is followed by its
 * resume. The sound tests add a hand-driven clock and a loopback device, where a change is looked
 * for after the next Frame.
 */
#include "engine/video/Flash.h"

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/platform/flash/ScriptedFlashPlayer.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDeclarationTable.h"

#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/engine/video/VideoGpu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
using hx::NameKey;
using hx::graphics::CFlash;
using hx::platform::CScriptedFlashPlayer;

// Installs scripted players that know the given movies; the last one made is kept for the test.
class FlashHost : public testing::Test
{
protected:
    // The players are given full paths with forward slashes, so CFlash has to turn what it is
    // asked for into that form. The current folder is read once and copied into the factory, which
    // outlives this call.
    void SetUp() override
    {
        const std::string here = std::filesystem::current_path().string();
        hx::platform::SetFlashPlayerFactory(
            [this, here]
            {
                auto player = std::make_unique<CScriptedFlashPlayer>();
                player->AddMovie(here + "/intro.swf", 10);
                player->AddMovie("/abs/menu.swf", 4);
                // The returned unique_ptr passes ownership on, so this pointer is good only as
                // long as the movie keeps its player.
                last = player.get();
                return player;
            });
    }
    // The factory captured this fixture, which dies after the test, so it must not stay installed.
    void TearDown() override { hx::platform::SetFlashPlayerFactory(nullptr); }

    CScriptedFlashPlayer* last = nullptr;
};

// A plain TEST with a suite name of its own, so the fixture's factory is not installed and CFlash
// gets no player. Its calls must then give their resting results: stopped, an empty variable,
// depth 0 even inside a PauseAll, and no image.
TEST(FlashHostWithoutPlayer, HasNoControlAndDoesNothing)
{
    hx::platform::ForceDialogHeadless(true);
    hx::platform::TakeShownDialogs();
    CFlash movie(u"intro.swf", 64, 32, NameKey("music"));
    EXPECT_FALSE(movie.HasControl());
    EXPECT_FALSE(movie.LoadMovie(u"intro.swf", 64, 32, NameKey("music")));
    movie.Play();
    EXPECT_EQ(movie.GetState(), CFlash::kStopped);
    movie.Update();
    movie.Stop();
    EXPECT_EQ(movie.GetVariable(u"pause_count"), u"");
    CFlash::PauseAll(true);
    EXPECT_EQ(movie.GetPauseDepth(), 0);
    CFlash::PauseAll(false);
    EXPECT_EQ(movie.RenderToTexture(true), nullptr);
    EXPECT_TRUE(hx::platform::TakeShownDialogs().empty()) << "nothing is reported";
}

TEST_F(FlashHost, ARelativePathLoadsFromTheCurrentFolder)
{
    CFlash relative(u"intro.swf", 64, 32, NameKey("music"));
    EXPECT_EQ(last->GetMoviePath(), std::filesystem::current_path().string() + "/intro.swf");
    EXPECT_EQ(relative.GetState(), CFlash::kPlaying);
    CFlash absolute(u"\\abs\\menu.swf", 16, 16, NameKey());
    EXPECT_EQ(last->GetMoviePath(), "/abs/menu.swf") << "backslashes are separators";
    EXPECT_EQ(absolute.GetSize(), std::make_pair(16u, 16u));
    EXPECT_EQ(last->GetRectWidth(), 16);
}

TEST_F(FlashHost, NestedPausesNeedAsManyResumes)
{
    CFlash movie(u"intro.swf", 64, 32, NameKey("music"));
    CScriptedFlashPlayer& player = *last;
    CFlash::PauseAll(true);
    EXPECT_EQ(movie.GetVariable(u"pause_count"), u"1");
    CFlash::PauseAll(true);
    EXPECT_EQ(movie.GetState(), CFlash::kPaused);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(movie.GetVariable(u"pause_count"), u"2");
    movie.Play(); // a paused movie does not start this way
    EXPECT_EQ(movie.GetState(), CFlash::kPaused);
    CFlash::PauseAll(false);
    EXPECT_EQ(movie.GetState(), CFlash::kPaused);
    EXPECT_EQ(movie.GetVariable(u"pause_count"), u"1");
    CFlash::PauseAll(false);
    EXPECT_EQ(movie.GetState(), CFlash::kPlaying);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(movie.GetVariable(u"pause_count"), u"0");
    CFlash::PauseAll(false); // more resumes than pauses: the depth stays at 0
    EXPECT_EQ(movie.GetPauseDepth(), 0);
    // The count inside the movie is not held at 0 like the depth: three resumes against two pauses
    // leave 2 - 3 = -1.
    EXPECT_EQ(movie.GetVariable(u"pause_count"), u"-1");
}

TEST_F(FlashHost, PausingAStoppedMovieChangesOnlyItsCount)
{
    CFlash movie(u"intro.swf", 64, 32, NameKey("music"));
    movie.Stop();
    EXPECT_EQ(last->GetFrame(), 0);
    CFlash::PauseAll(true);
    EXPECT_EQ(movie.GetState(), CFlash::kStopped);
    EXPECT_EQ(movie.GetPauseDepth(), 1);
    EXPECT_EQ(movie.GetVariable(u"pause_count"), u"1");
    CFlash::PauseAll(false);
    EXPECT_EQ(movie.GetState(), CFlash::kStopped);
    EXPECT_EQ(movie.GetPauseDepth(), 0);
}

TEST_F(FlashHost, AMovieThatEndsIsStoppedAtFrameZero)
{
    CFlash movie(u"intro.swf", 64, 32, NameKey("music"));
    CScriptedFlashPlayer& player = *last;
    // The movie was registered with a length of 10, so two advances of 5 reach the end. CFlash
    // takes notice of it in Update, which therefore follows each advance.
    player.Advance(5);
    movie.Update();
    EXPECT_EQ(movie.GetState(), CFlash::kPlaying);
    player.Advance(5);
    movie.Update();
    EXPECT_EQ(movie.GetState(), CFlash::kStopped);
    EXPECT_EQ(player.GetFrame(), 0);
    movie.Play();
    EXPECT_EQ(movie.GetState(), CFlash::kPlaying);
}

TEST_F(FlashHost, ASecondMovieReplacesTheFirstAndARefusedOneChangesNothing)
{
    HX_REQUIRE_VIDEO_GPU();
    CFlash movie(u"intro.swf", 64, 32, NameKey("music"));
    ASSERT_NE(movie.RenderToTexture(false), nullptr);
    EXPECT_EQ(movie.RenderToTexture(false)->GetWidth(), 64);
    ASSERT_TRUE(movie.LoadMovie(u"/abs/menu.swf", 20, 10, NameKey("menu")));
    EXPECT_EQ(movie.GetState(), CFlash::kPlaying);
    EXPECT_EQ(movie.RenderToTexture(false)->GetWidth(), 20);
    EXPECT_EQ(movie.GetSize(), std::make_pair(20u, 10u));
    const auto& calls = last->GetCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "StopPlay"), calls.end())
        << "the first movie was stopped";
    // This path was not added to the player, so the load fails, and the 8 x 8 asked for must not
    // replace the 20 x 10 size and texture in use.
    EXPECT_FALSE(movie.LoadMovie(u"missing.swf", 8, 8, NameKey("other")));
    EXPECT_EQ(movie.GetSize(), std::make_pair(20u, 10u));
    EXPECT_EQ(movie.RenderToTexture(false)->GetHeight(), 10);
    EXPECT_FALSE(movie.LoadMovie(u"", 8, 8, NameKey("other")));
}

TEST_F(FlashHost, FramesDrawOverTheTextureWithoutClearingIt)
{
    HX_REQUIRE_VIDEO_GPU();
    CFlash movie(u"intro.swf", 32, 8, NameKey());
    CScriptedFlashPlayer& player = *last;
    // The first call draws frame 0 and the second, after one step, frame 1, whose colour is
    // expected kSquareSize pixels further right. The two squares lie apart, so the colour at pixel
    // 0 shows whether the texture was cleared in between.
    movie.RenderToTexture(true);
    player.Advance(1);
    hx::CImage* image = movie.RenderToTexture(true);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->GetTexture(), nullptr);
    std::vector<uint32_t> argb;
    ASSERT_TRUE(image->GetTexture()->PeekDeviceTexture()->ReadPixels(argb));
    ASSERT_EQ(argb.size(), 32u * 8u);
    EXPECT_EQ(argb[0], CScriptedFlashPlayer::FrameColour(0)) << "the earlier frame's square stays";
    EXPECT_EQ(argb[CScriptedFlashPlayer::kSquareSize], CScriptedFlashPlayer::FrameColour(1));
    EXPECT_EQ(argb[7 * 32 + 31] >> 24, 0u) << "the background stays transparent";
    // Passing false returns the image without drawing, so three calls leave two Draw entries.
    movie.RenderToTexture(false);
    EXPECT_EQ(std::count(last->GetCalls().begin(), last->GetCalls().end(), "Draw"), 2);
}
// The companion sound through the real sound manager, rendered on OpenAL's loopback device.
class FlashCompanionSound : public FlashHost
{
protected:
    // Runs once for the suite. The declared sound names a file relative to the current folder, so
    // the fixture is copied there before the declarations are registered, and its id is the key
    // the movies pass.
    static void SetUpTestSuite()
    {
        hx::platform::ForceDialogHeadless(true);
        std::filesystem::create_directories("sounds");
        std::filesystem::copy_file(hx::sound::test::FixturePath("mono.ogg"), "sounds/mono.ogg",
                                   std::filesystem::copy_options::overwrite_existing);
        hx::CTimeSource::SetReader([] { return s_now; });
        hx::sound::test::EnsureLoopbackPool();
        static const char* kDeclarations = R"(<?xml version="1.0"?>
<sounds>
  <sound id="music" file="sounds/mono.ogg" group_template="music" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";
        hx::sound::SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(kDeclarations, std::strlen(kDeclarations), "sounds.xml"));
        hx::AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
    }
    static void TearDownTestSuite() { hx::CTimeSource::SetReader(nullptr); }

    // The order matters: the clock moves first, the time system picks that up, the device renders,
    // and the sound manager then updates on the result. The tests call this after a change to the
    // movie, before they look for its effect on the sound.
    static void Frame()
    {
        s_now += 20;
        hx::CTimeSystem::Instance().Update();
        hx::sound::test::Render(441);
        hx::AudioManager::Instance().Update();
    }

    static bool Playing(int handle) { return handle > 0 && hx::AudioManager::Instance().IsPlaying(handle); }
    // A handle whose sound is no longer found reads as not paused.
    static bool Paused(int handle)
    {
        hx::sound::CSound* sound = hx::AudioManager::Instance().FindSound(handle);
        return sound && sound->IsPaused();
    }

    // Static, because the reader is set in SetUpTestSuite, before a fixture object exists, and
    // stays in use across the suite's tests.
    static inline double s_now = 5000.0;
};

TEST_F(FlashCompanionSound, PlaysPausesAndStopsWithTheMovie)
{
    CFlash movie(u"intro.swf", 8, 8, NameKey("music"));
    const int handle = movie.GetSoundHandle();
    Frame();
    ASSERT_TRUE(Playing(handle));
    CFlash::PauseAll(true);
    Frame();
    EXPECT_TRUE(Paused(handle));
    CFlash::PauseAll(false);
    Frame();
    EXPECT_FALSE(Paused(handle));
    movie.Stop();
    Frame();
    EXPECT_FALSE(Playing(handle));
    movie.Play();
    EXPECT_NE(movie.GetSoundHandle(), handle) << "a new start is a new sound";
    Frame();
    EXPECT_TRUE(Playing(movie.GetSoundHandle()));
}

TEST_F(FlashCompanionSound, DestroyingAMovieStopsItsSound)
{
    // Declared outside the block, so the sound can still be asked about once the movie is
    // destroyed at the closing brace.
    int handle = 0;
    {
        CFlash movie(u"intro.swf", 8, 8, NameKey("music"));
        handle = movie.GetSoundHandle();
        Frame();
        ASSERT_TRUE(Playing(handle));
    }
    Frame();
    EXPECT_FALSE(Playing(handle));
}

TEST_F(FlashCompanionSound, AnUndeclaredSoundLeavesTheMovieSilent)
{
    CFlash movie(u"intro.swf", 8, 8, NameKey("nothing"));
    EXPECT_EQ(movie.GetState(), CFlash::kPlaying);
    EXPECT_FALSE(Playing(movie.GetSoundHandle()));
}
} // namespace

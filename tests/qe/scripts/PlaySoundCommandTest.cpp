/*
 * Checks when CPlaySoundCommand reports finished and what happens to the sound it started.
 * Commands are compiled from quest XML and made through the command registry, then play a looping
 * sound on a loopback device. Frame moves a hand-driven clock, the rendered audio and the audio
 * manager forward together, so the timings depend on no real waiting. Without a length the command
 * is finished at once; with one it waits and then fades the sound out.
 */
#include "qe/scripts/PlaySoundCommand.h"

#include "engine/core/MessageBox.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "qe/ScriptDataFormat.h"
#include "qe/scripts/CommandRegistry.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/qe/QuestXmlFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace qe::scripts
{
namespace
{
// Milliseconds returned by the time source. The value is carried over from test to test and not
// reset, so the clock does not run backwards.
double s_Now = 0.0;

// "hum" loops, so only the command can end it; a real Ogg file on the loopback device.
constexpr const char* kSounds = R"(<?xml version="1.0"?>
<sounds>
  <sound id="hum" file="sounds/stereo.ogg" group_template="sound" volume="60" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

class PlaySoundCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        hx::platform::ForceDialogHeadless(true);
        hx::SetMessageBoxSilent(true);
        std::filesystem::create_directories("sounds");
        std::filesystem::copy_file(hx::sound::test::FixturePath("stereo.ogg"), "sounds/stereo.ogg",
                                   std::filesystem::copy_options::overwrite_existing);
        hx::CTimeSource::SetReader([] { return s_Now; });
        hx::sound::test::EnsureLoopbackPool();
        hx::sound::SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(kSounds, std::strlen(kSounds), "sounds.xml"));
        hx::AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
    }
    void TearDown() override
    {
        // A stop without fade, then a frame of 0 ms, lets the manager process the stop before the
        // next test without moving the clock.
        hx::AudioManager::Instance().StopAll(0);
        Frame(0);
    }

    static void Frame(int ms)
    {
        s_Now += ms;
        hx::CTimeSystem::Instance().Update();
        // Multiplying first keeps integer division from losing short frames: at a rate of 48000,
        // 200 ms gives 9600, while 200 / 1000 would already be 0.
        hx::sound::test::Render(ms * hx::sound::test::kRate / 1000);
        hx::AudioManager::Instance().Update();
    }

    std::unique_ptr<CPlaySoundCommand> Create(const std::string& command)
    {
        // Kept in a member because the returned command is made from a record inside this image.
        m_Image = test::BuildScripts(test::QuestXml(
            "<Structure><level id=\"l\"><scene id=\"s\" guid=\"S1\"/></level></Structure>\n"
            "<scene_content guid=\"S1\"><objects/><scripts><action_block id=\"a\" guid=\"A1\" object=\"x\">"
            "<correct_commands>" +
            command + "</correct_commands></action_block></scripts></scene_content>\n"));
        const SceneScriptRecord* script = FirstSceneScript(*FirstScriptLevel(m_Image.data(), m_Image.size()));
        const auto* record = reinterpret_cast<const CommandRecord*>(
            script->FirstBlock(BlockKind::Action)->Bytes() + sizeof(ActionBlockRecord));
        std::unique_ptr<CCommandBase> made = CCommandRegistry::Instance().Create(*record, nullptr, nullptr);
        return std::unique_ptr<CPlaySoundCommand>(static_cast<CPlaySoundCommand*>(made.release()));
    }

    std::vector<unsigned char> m_Image;
};

TEST_F(PlaySoundCommandTest, OnePairStartsTheSoundAndLeavesItPlaying)
{
    auto command = Create("<play_sound name=\"hum\"/>");
    EXPECT_TRUE(command->IsFinished());
    ASSERT_NE(command->GetHandle(), 0);
    for (int i = 0; i < 10; ++i)
        Frame(200);
    EXPECT_TRUE(hx::AudioManager::Instance().IsPlaying(command->GetHandle()));
}

// Three frames of 300 ms reach 900, short of the length; 100 more make exactly 1000, which already
// counts as passed. The 500 ms after that must cover the whole fade.
TEST_F(PlaySoundCommandTest, ALengthStopsTheSoundWithAShortFadeOnceItHasPassed)
{
    auto command = Create("<play_sound ms=\"1000\" name=\"hum\"/>");
    ASSERT_FALSE(command->IsFinished());
    const int handle = command->GetHandle();
    ASSERT_NE(handle, 0);
    for (int i = 0; i < 3; ++i)
    {
        Frame(300);
        command->Update();
    }
    EXPECT_FALSE(command->IsFinished());
    Frame(100);
    command->Update();
    EXPECT_TRUE(command->IsFinished());
    EXPECT_TRUE(hx::AudioManager::Instance().IsPlaying(handle)) << "the sound fades out, it is not cut";
    for (int i = 0; i < 5; ++i)
        Frame(100);
    EXPECT_FALSE(hx::AudioManager::Instance().IsPlaying(handle));
}

// The frames add up to 2000 ms, twice the length, so a stop left behind by the command would show.
TEST_F(PlaySoundCommandTest, DeletingARunningCommandLeavesItsSoundPlaying)
{
    auto command = Create("<play_sound ms=\"1000\" name=\"hum\"/>");
    const int handle = command->GetHandle();
    command.reset();
    for (int i = 0; i < 10; ++i)
        Frame(200);
    EXPECT_TRUE(hx::AudioManager::Instance().IsPlaying(handle));
}
} // namespace
} // namespace qe::scripts

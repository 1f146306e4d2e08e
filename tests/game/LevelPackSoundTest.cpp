// A level change while a sound streams out of the old level's pack: the pack's mapping goes away
// with the exchange, so the sound must be stopped first; the streaming thread then never decodes
// from unmapped memory (which would crash this test under the address sanitizer).

#include "engine/core/PackFileSystem.h"
#include "engine/sound/AudioManager.h"
#include "engine/sound/SoundDeclarationTable.h"
#include "tests/engine/core/PackTestSupport.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/game/GameWorld.h"

#include <cstring>

namespace hx::game::test
{
namespace
{
constexpr const char* kDeclarations = R"(<?xml version="1.0"?>
<sounds>
  <sound id="hum" file="sounds/hum.ogg" group_template="sound" volume="100" repeat="-1"
         max_concurrent_sound_play="-1" concurrent_sound_play_delay="-1"/>
</sounds>
)";

class LevelPackSound : public GameWorld
{
protected:
    static void SetUpTestSuite() { sound::test::EnsureLoopbackPool(); }
    // The sound table checks that each file is there: it is registered while a level pack holds it.
    static void RegisterSounds()
    {
        sound::SoundDeclarationTable table;
        ASSERT_TRUE(table.BuildFromXml(kDeclarations, std::strlen(kDeclarations), "test.xml"));
        AudioManager::Instance().RegisterSoundTypes(table);
        table.Release();
    }
    void Frame(int count = 1, double ms = 16) override
    {
        for (int i = 0; i < count; ++i)
        {
            GameWorld::Frame(1, ms);
            sound::test::Render(int(ms * sound::test::kRate / 1000.0));
            AudioManager::Instance().Update();
        }
    }
    void SetUp() override
    {
        GameWorld::SetUp();
        const std::vector<std::uint8_t> ogg = sound::test::ReadBytes(sound::test::FixturePath("mono.ogg"));
        for (int n = 0; n < 3; ++n)
        {
            tools::CPackWriter writer;
            ASSERT_TRUE(writer.AddFile("sounds/hum.ogg", std::vector<unsigned char>(ogg.begin(), ogg.end())));
            hx::test::WriteBytes("packs/game" + std::to_string(n) + ".pack", writer.Build());
        }
    }
    void TearDown() override
    {
        AudioManager::Instance().StopAll(0.0f);
        AudioManager::Instance().Update();
        GameWorld::TearDown();
        for (int n = 0; n < 3; ++n)
            CPackFileSystem::Instance().UnmountPack("packs/game" + std::to_string(n) + ".pack");
        fs::remove_all("packs");
    }
};

TEST_F(LevelPackSound, ASoundFromTheOldLevelsPackStopsBeforeThePackGoes)
{
    Open();
    Shown();
    RegisterSounds();
    Frame(2);
    const int handle = AudioManager::Instance().PlaySound(NameKey("hum"));
    ASSERT_GT(handle, 0) << "the sound streams from game0.pack";
    Frame(5);
    ASSERT_TRUE(AudioManager::Instance().IsPlaying(handle));
    m_Window->SetLevelComplete();
    Frame();
    ASSERT_EQ(LevelName(), "Block_1");
    EXPECT_FALSE(CPackFileSystem::Instance().IsPackMounted("packs/game0.pack"));
    EXPECT_FALSE(AudioManager::Instance().IsPlaying(handle));
    Frame(60);
    const int again = AudioManager::Instance().PlaySound(NameKey("hum"));
    EXPECT_GT(again, 0) << "the same sound plays on from the new level's pack";
    Frame(10);
    EXPECT_TRUE(AudioManager::Instance().IsPlaying(again));
}
TEST_F(LevelPackSound, SoundsPausedBehindTheLoadPopupPlayAgainWhenItCloses)
{
    // The sound comes from a loose file here, so that it plays before any level pack is mounted.
    fs::create_directories("sounds");
    fs::copy_file(sound::test::FixturePath("mono.ogg"), "sounds/hum.ogg",
                  fs::copy_options::overwrite_existing);
    RegisterSounds();
    WriteFile(SavePath(), std::vector<unsigned char>(300, 7));
    m_Window = new CGameWindow;
    const int handle = AudioManager::Instance().PlaySound(NameKey("hum"));
    ASSERT_GT(handle, 0);
    for (int i = 0; i < 5; ++i)
    {
        sound::test::Render(2048);
        AudioManager::Instance().Update();
    }
    EXPECT_GT(sound::test::Rms(sound::test::Render(2048)), 100.0);
    m_Window->ContinueOrNewGame();
    ASSERT_NE(AudioManager::Instance().FindSound(handle), nullptr);
    EXPECT_TRUE(AudioManager::Instance().FindSound(handle)->IsPaused())
        << "the level start behind the popup paused it";
    ASSERT_TRUE(m_Window->IsPopupOpen()) << "the save existed but did not load";
    EXPECT_EQ(Shown(), std::vector<std::string>{"Error: Cannot load the game."});
    m_Window->OnMouseDown({690, 490}, 0, 0, false);
    ASSERT_FALSE(m_Window->IsPopupOpen());
    ASSERT_NE(AudioManager::Instance().FindSound(handle), nullptr);
    EXPECT_FALSE(AudioManager::Instance().FindSound(handle)->IsPaused());
    EXPECT_GT(sound::test::Rms(sound::test::Render(2048)), 100.0) << "closing the popup lets it play again";
    fs::remove_all("sounds");
}
} // namespace
} // namespace hx::game::test

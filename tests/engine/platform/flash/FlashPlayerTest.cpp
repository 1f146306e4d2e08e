/*
 * Checks the factory that supplies a Flash player and the scripted player that stands in for one.
 * A movie must be registered under its path before it can be loaded, and it stays still until
 * played; the test then moves it on by explicit frame counts. Drawing goes into a caller-owned
 * buffer of four bytes per pixel.
 */
#include "engine/platform/flash/FlashPlayer.h"
#include "engine/platform/flash/ScriptedFlashPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using hx::platform::CScriptedFlashPlayer;

TEST(FlashPlayer, ThereIsNoPlayerUnlessOneIsInstalled)
{
    EXPECT_EQ(hx::platform::CreateFlashPlayer(), nullptr);
    hx::platform::SetFlashPlayerFactory([] { return std::make_unique<CScriptedFlashPlayer>(); });
    EXPECT_NE(hx::platform::CreateFlashPlayer(), nullptr);
    // The factory is shared by the whole process, so it is removed again to leave later tests
    // without a player.
    hx::platform::SetFlashPlayerFactory(nullptr);
    EXPECT_EQ(hx::platform::CreateFlashPlayer(), nullptr);
}

TEST(ScriptedFlashPlayer, PlaysItsScriptedMoviesToTheirEnd)
{
    CScriptedFlashPlayer player;
    player.AddMovie("/movies/a.swf", 3);
    EXPECT_FALSE(player.LoadMovie("/movies/b.swf"));
    ASSERT_TRUE(player.LoadMovie("/movies/a.swf"));
    EXPECT_FALSE(player.IsPlaying());
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    player.Advance(2);
    EXPECT_EQ(player.GetFrame(), 2);
    EXPECT_TRUE(player.IsPlaying());
    // Three frames are numbered 0 to 2, so 2 + 1 steps past the end and stops play.
    player.Advance(1);
    EXPECT_FALSE(player.IsPlaying()) << "past the last frame";
    player.GotoFrame(0);
    EXPECT_EQ(player.GetFrame(), 0);
    player.SetVariable(u"x", u"7");
    EXPECT_EQ(player.GetVariable(u"x"), u"7");
    EXPECT_EQ(player.GetVariable(u"y"), u"");
}

TEST(ScriptedFlashPlayer, DrawsOverThePictureWithoutClearingIt)
{
    CScriptedFlashPlayer player;
    player.AddMovie("/m.swf", 5);
    ASSERT_TRUE(player.LoadMovie("/m.swf"));
    player.SetRect(16, 8);
    std::vector<uint8_t> pixels(16 * 8 * 4, 0x33);
    player.Play();
    player.Draw(pixels.data(), 16, 8);
    player.Advance(1);
    player.Draw(pixels.data(), 16, 8);
    const uint32_t first = CScriptedFlashPlayer::FrameColour(0);
    const uint32_t second = CScriptedFlashPlayer::FrameColour(1);
    EXPECT_EQ(pixels[0], static_cast<uint8_t>(first));
    // Byte 2 of the pixel at x = 4, y = 0, which the second frame painted. Pixel 0 still holds the
    // first frame's colour, so the second draw did not clear it.
    EXPECT_EQ(pixels[4 * 4 + 2], static_cast<uint8_t>(second >> 16));
    EXPECT_EQ(pixels[(7 * 16 + 15) * 4], 0x33) << "outside the squares the picture stays";
}
} // namespace

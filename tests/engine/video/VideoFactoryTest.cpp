/*
 * Checks how the factory functions turn a path into a Theora or WebM player, what a failed open
 * leaves behind, and what an opened player draws. A failure shows up in three places that the
 * tests compare: the ok flag, a closed but non-null player, and a dialog that is recorded and not
 * shown. Players are also opened from a mounted pack. The drawing tests seek first, draw inside a
 * frame of the shared renderer and then read single pixels back from the screen.
 */
#include "engine/video/VideoFactory.h"
#include "engine/core/PackFileSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "engine/video/TheoraOpaqueVideo.h"
#include "engine/video/TheoraTranslucentVideo.h"
#include "engine/video/WebMOpaqueVideo.h"
#include "engine/video/WebMTranslucentVideo.h"

#include "tools/pack/PackWriter.h"

#include "tests/engine/video/ManualClock.h"
#include "tests/engine/video/VideoFixtures.h"
#include "tests/engine/video/VideoGpu.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using hx::test::VideoFixture;

class VideoFactory : public testing::Test
{
protected:
    // Dialogs left by an earlier test are taken away here, so that the counts below cover only
    // what the running test caused.
    void SetUp() override
    {
        hx::platform::ForceDialogHeadless(true);
        hx::platform::TakeShownDialogs();
    }
};

TEST_F(VideoFactory, PicksThePlayerByThePath)
{
    // A folder with ".ogv" in its name puts the mark in the path while the file itself ends in
    // ".webm".
    std::filesystem::create_directories("clips.ogv");
    std::filesystem::copy_file(VideoFixture("ramp.webm"), "clips.ogv/intro.webm",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(VideoFixture("ramp.ogv"), "upper.OGV",
                               std::filesystem::copy_options::overwrite_existing);
    struct Case
    {
        std::string path;
        bool theora;
        bool opens;
    };
    const Case cases[] = {
        {VideoFixture("ramp.webm"), false, true},
        {VideoFixture("ramp.ogv"), true, true},
        {"clips.ogv/intro.webm", true, false}, // ".ogv" anywhere picks Theora, which cannot read WebM
        {"upper.OGV", false, false},           // the test is case-sensitive
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected result, so a factory that leaves the flag
        // unwritten fails the check.
        bool ok = !c.opens;
        std::unique_ptr<hx::graphics::CVideo> video = hx::graphics::CreateOpaqueVideo(c.path, &ok);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(ok, c.opens) << c.path;
        const bool isTheora = dynamic_cast<hx::graphics::CTheoraOpaqueVideo*>(video.get()) != nullptr;
        const bool isWebM = dynamic_cast<hx::graphics::CWebMOpaqueVideo*>(video.get()) != nullptr;
        EXPECT_EQ(isTheora, c.theora) << c.path;
        EXPECT_EQ(isWebM, !c.theora) << c.path;
        EXPECT_EQ(video->GetWidth(), c.opens ? 64 : 0) << c.path;
    }
    // Only the two cases that do not open leave a dialog, in the order of the table.
    const auto shown = hx::platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "Can't load opaque Theora video: clips.ogv/intro.webm");
    EXPECT_EQ(shown[1].text, "Can't load opaque WebM video: upper.OGV");
}

TEST_F(VideoFactory, AFailedOpenStillHandsOutAClosedPlayer)
{
    hx::test::ManualClock clock;
    bool ok = true;
    auto video = hx::graphics::CreateOpaqueVideo("missing.webm", &ok);
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(ok);
    // Time passes on the clock, yet a closed player must stay at 0.
    clock.Tick(100);
    video->Update();
    hx::test::ShowFrame(*video);
    EXPECT_EQ(video->GetTime(), 0u);
    EXPECT_EQ(video->GetDuration(), 0u);
    EXPECT_EQ(video->GetHeight(), 0);
    // ok may be left out
    EXPECT_NE(hx::graphics::CreateOpaqueVideo("missing.ogv", nullptr), nullptr);
}

TEST_F(VideoFactory, TranslucentVideosNameBothFiles)
{
    bool ok = false;
    auto good =
        hx::graphics::CreateTranslucentVideo(VideoFixture("ramp.webm"), VideoFixture("fall.webm"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(dynamic_cast<hx::graphics::CWebMTranslucentVideo*>(good.get()), nullptr);
    auto theora =
        hx::graphics::CreateTranslucentVideo(VideoFixture("ramp.ogv"), VideoFixture("fall.ogv"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(dynamic_cast<hx::graphics::CTheoraTranslucentVideo*>(theora.get()), nullptr);
    EXPECT_TRUE(hx::platform::TakeShownDialogs().empty());

    // Each failed pair gives one dialog that names both paths, colour first; the list was emptied
    // just above, so exactly two are expected.
    auto bad = hx::graphics::CreateTranslucentVideo("a.webm", "b.webm", &ok);
    EXPECT_FALSE(ok);
    auto badTheora = hx::graphics::CreateTranslucentVideo("a.ogv", "b.ogv", &ok);
    EXPECT_FALSE(ok);
    const auto shown = hx::platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Can't load translucent WebM video: 'a.webm' and 'b.webm'");
    EXPECT_EQ(shown[1].text, "Can't load translucent Theora video: 'a.ogv' and 'b.ogv'");
}

TEST_F(VideoFactory, ReopeningAndClosingReleaseTheTexture)
{
    HX_REQUIRE_VIDEO_GPU();
    hx::graphics::CWebMOpaqueVideo video;
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm")));
    // The second file has another size, 32 across where the first has 64, so a texture kept from
    // the first open would show in the surface's width.
    ASSERT_TRUE(video.Open(VideoFixture("small.webm"))) << "an open video is closed first";
    EXPECT_EQ(video.GetWidth(), 32);
    EXPECT_EQ(video.GetSurface().GetWidth(), 32);
    EXPECT_EQ(video.GetDuration(), 1000u);
    video.Close();
    EXPECT_FALSE(video.GetSurface().Exists());
    EXPECT_EQ(video.GetWidth(), 0);
    video.Close(); // closing a closed video does nothing
    ASSERT_TRUE(video.Open(VideoFixture("ramp.webm")));
    EXPECT_EQ(video.GetWidth(), 64);
}
} // namespace

namespace
{
TEST_F(VideoFactory, VideosPlayFromAMountedPack)
{
    HX_REQUIRE_VIDEO_GPU();
    hx::tools::CPackWriter writer;
    ASSERT_TRUE(writer.AddFile("videos/intro.webm", hx::test::ReadBytes(VideoFixture("ramp.webm"))));
    ASSERT_TRUE(writer.AddFile("videos/intro_alpha.webm", hx::test::ReadBytes(VideoFixture("fall.webm"))));
    ASSERT_TRUE(writer.AddFile("videos/intro.ogv", hx::test::ReadBytes(VideoFixture("ramp.ogv"))));
    // Something ahead of the videos, so that they lie at an offset inside the pack.
    ASSERT_TRUE(writer.AddFile("a/first.bin", std::vector<unsigned char>(5000, 7)));
    ASSERT_TRUE(writer.WriteTo("videos.pack"));
    hx::CPackFileSystem& files = hx::CPackFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("videos.pack"));

    bool ok = false;
    // The pack entry was added with a forward slash; the backslash here must find the same entry.
    auto webm = hx::graphics::CreateOpaqueVideo("videos\\intro.webm", &ok);
    EXPECT_TRUE(ok);
    // Frames last 100 ms, so 1230 falls in frame 12. The cast in the check below relies on the
    // path having picked the WebM player.
    webm->Seek(1230);
    EXPECT_EQ(
        hx::test::RampIndexFromBgra(
            hx::test::ShownCentre(static_cast<hx::graphics::CWebMOpaqueVideo&>(*webm).GetSurface()).data()),
        12);
    auto pair = hx::graphics::CreateTranslucentVideo("videos/intro.webm", "videos/intro_alpha.webm", &ok);
    EXPECT_TRUE(ok);
    auto theora = hx::graphics::CreateOpaqueVideo("videos/intro.ogv", &ok);
    EXPECT_TRUE(ok);
    theora->Seek(450);
    EXPECT_EQ(hx::test::RampIndexFromBgra(
                  hx::test::ShownCentre(static_cast<hx::graphics::CTheoraOpaqueVideo&>(*theora).GetSurface())
                      .data()),
              4);
    // The players go while the pack they were opened from is still mounted.
    webm.reset();
    pair.reset();
    theora.reset();
    files.UnmountPack("videos.pack");
    EXPECT_TRUE(hx::platform::TakeShownDialogs().empty());
}
} // namespace

namespace
{
// Draws the frame at 1500 ms (luma 166: a mid grey) of each kind of video into a rectangle.
class VideoDraw : public testing::TestWithParam<std::pair<const char*, const char*>>
{
};

// One test body serves the four kinds of video. A null second name selects an opaque player, any
// other name a translucent one, and the checks differ only in the brightness expected inside the
// rectangle.
TEST_P(VideoDraw, FillsItsRectangleTintedAndNothingElse)
{
    HX_REQUIRE_VIDEO_GPU();
    const auto [colour, alpha] = GetParam();
    bool ok = false;
    std::unique_ptr<hx::graphics::CVideo> video =
        alpha ? hx::graphics::CreateTranslucentVideo(VideoFixture(colour), VideoFixture(alpha), &ok)
              : hx::graphics::CreateOpaqueVideo(VideoFixture(colour), &ok);
    ASSERT_TRUE(ok);
    // Frame 15 runs from 1500 to 1599 ms, so 1550 lies in its middle.
    video->Seek(1550);
    hx::CRenderer& renderer = *hx::test::VideoRenderer();
    ASSERT_TRUE(renderer.BeginFrame());
    // Its own width (64), 200 high; then a red-only tint at 100 x 10 below it.
    video->Draw(renderer, 10.0f, 20.0f, -1.0f, 200.0f);
    // Only green and blue are cleared; the check at the end relies on the default leaving red at
    // full strength.
    hx::Color16 redOnly;
    redOnly.g = 0;
    redOnly.b = 0;
    video->Draw(renderer, 0.0f, 225.0f, 100.0f, 10.0f, redOnly);
    // The screen is read before the frame ends. ReadScreen flushes the batch first, so both draws
    // are in the pixels.
    const std::vector<uint32_t> screen = hx::test::ReadScreen();
    renderer.EndFrame();
    ASSERT_EQ(screen.size(), size_t(hx::test::kScreenWidth) * hx::test::kScreenHeight);
    auto at = [&](int x, int y) { return screen[size_t(y) * hx::test::kScreenWidth + x]; };
    auto grey = [](uint32_t argb) { return int(argb & 0xFF); };
    // Column 42 and row 120 are the middle of the first rectangle. Opaque, luma 166 becomes about
    // (166 - 16) * 255 / 219 = 175. The fall file's frame 15 has luma 85, an alpha of about 80 out
    // of 255, which over black leaves a much darker grey.
    const uint32_t inside = at(42, 120);
    if (alpha)
        EXPECT_LT(grey(inside), 174) << "the alpha file's frame 15 is half transparent";
    else
        EXPECT_NEAR(grey(inside), 171, 4);
    // Without this, a translucent video that drew nothing would pass the upper limit above.
    EXPECT_NE(grey(inside), 0);
    // The rectangle covers columns 10 to 73 and rows 20 to 219; these points lie near two opposite
    // corners.
    for (auto [x, y] : {std::pair{11, 21}, {73, 218}})
        EXPECT_EQ(at(x, y) & 0xFFFFFF, inside & 0xFFFFFF) << x << "," << y;
    // One point beyond each side: right, below, left and above. Row 221 lies in the gap before the
    // tinted strip, which starts at row 225.
    for (auto [x, y] : {std::pair{75, 120}, {42, 221}, {9, 100}, {42, 19}})
        EXPECT_EQ(at(x, y) & 0xFFFFFF, 0u) << "outside at " << x << "," << y;
    // Column 99 is the last one of the strip, so this also proves its full width of 100.
    const uint32_t tinted = at(99, 230);
    EXPECT_EQ(tinted & 0xFFFF, 0u) << "green and blue tinted away";
    EXPECT_EQ((tinted >> 16) & 0xFF, inside & 0xFF) << "red kept";
}

INSTANTIATE_TEST_SUITE_P(Kinds, VideoDraw,
                         testing::Values(std::pair<const char*, const char*>{"ramp.webm", nullptr},
                                         std::pair<const char*, const char*>{"ramp.ogv", nullptr},
                                         std::pair<const char*, const char*>{"ramp.webm", "fall.webm"},
                                         std::pair<const char*, const char*>{"ramp.ogv", "fall.ogv"}));

TEST(VideoDrawClosed, AnUnopenedVideoDrawsNothing)
{
    HX_REQUIRE_VIDEO_GPU();
    // This test has no fixture, so it silences the dialog itself.
    hx::platform::ForceDialogHeadless(true);
    auto video = hx::graphics::CreateOpaqueVideo("missing.webm", nullptr);
    hx::CRenderer& renderer = *hx::test::VideoRenderer();
    ASSERT_TRUE(renderer.BeginFrame());
    video->Draw(renderer, 0.0f, 0.0f, 100.0f, 100.0f);
    const std::vector<uint32_t> screen = hx::test::ReadScreen();
    renderer.EndFrame();
    for (uint32_t pixel : screen)
        ASSERT_EQ(pixel & 0xFFFFFF, 0u);
    // Drops the dialog of the failed open, so that it does not stay in the list for later tests.
    hx::platform::TakeShownDialogs();
}
} // namespace

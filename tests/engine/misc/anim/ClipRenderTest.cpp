/*
 * Draws clips with a real renderer into a small window and checks single pixels of the frames read
 * back. The window, renderer, textures and fonts are built once for the suite, and the tests are
 * skipped when no device can be had. A test writes its clip XML under properties, loads the
 * library, loads an instance by clip id, places it by its centre and draws it, mostly through
 * FrameAt. The library is a process-wide object, so TearDown empties it and removes the files
 * before the next test. Engine time comes from s_now and moves only when a test adds to it.
 */
#include "engine/misc/anim/ClipInstance.h"

#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/misc/anim/ClipTestFiles.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <gtest/gtest.h>

namespace hx::misc::anim
{
namespace
{
// The window's size in pixels; At also uses the width as the row length of a frame.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Colours are packed as alpha, red, green, blue from the top byte down, and frames read back are
// compared in that form.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The four frames of an animated strip, 100 ms each.
constexpr uint32_t kStrip[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// An 8 x 8 picture of four 4 x 4 quarters: red, green over blue, white.
std::vector<uint32_t> Quadrants()
{
    std::vector<uint32_t> pixels(64);
    // Pixels go row by row: (5, 2) is index 21 and lies in the green quarter, (2, 5) is index 42
    // and lies in the blue one.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[size_t(y) * 8 + x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
    return pixels;
}

// A clip 40 x 48 (the left part of the window): a red square moving right, a nested clip holding
// a blue square, a green square half outside the clip's rectangle and a hidden object.
const char* kClips = R"(
<Clip id="inner" w="10" h="10"><image id="b" i_id="blue" vis="true" p="5 5" py="-4 -4 4 -4 4 4 -4 4"/></Clip>
<Clip id="scene" w="40" h="48">
  <image id="mover" i_id="red" vis="true">
    <kp t="0" p="8 8" py="-4 -4 4 -4 4 4 -4 4" c="-1" itpl="true"/>
    <kp t="1000" p="28 8" py="-4 -4 4 -4 4 4 -4 4" c="-1"/>
  </image>
  <clip id="nest" clip_id="inner" vis="true" p="10 30" py="-5 -5 5 -5 5 5 -5 5"/>
  <image id="edge" i_id="green" vis="true" p="40 20" py="-4 -4 4 -4 4 4 -4 4"/>
  <image id="hidden" i_id="green" p="20 40" py="-4 -4 4 -4 4 4 -4 4"/>
</Clip>)";

// Milliseconds returned by the reader that SetUpTestSuite installs. It is not reset between tests,
// so a test may rely on differences but not on a start at 0.
double s_now = 0.0;

class ClipRenderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CTimeSource::SetReader([] { return s_now; });
        s_Window = new hx::test::GpuTestWindow(kWidth, kHeight);
        platform::gpu::SetMainWindow(s_Window->Get());
        s_Renderer = new CRenderer();
        // The device is asked for only if the display mode was set. A failure of either leaves
        // s_HaveDevice false, and SetUp then skips each test.
        s_HaveDevice = s_Renderer->SetDisplayMode(false, true, 0, 0) && CRenderDevice::Instance().GetDevice();
        // Returning here leaves the files, the table and the fonts null, which is harmless because
        // no test body runs without a device.
        if (!s_HaveDevice)
            return;
        // The texture manager keeps the table it was given: one for the suite.
        s_Files = new hx::test::CMemoryFiles();
        s_Table = new CResourcesTable();
        // Each of these pictures is 2 x 2 pixels of one colour, so a quad drawn with it has that
        // colour wherever it is sampled.
        for (const auto& [name, colour] :
             {std::pair{"red.png", kRed}, {"blue.png", kBlue}, {"green.png", kGreen}, {"grey.png", kGrey}})
            s_Files->Add(name, hx::test::EncodePng(2, 2, std::vector<uint32_t>(4, colour), 2));
        s_Files->Add("corners.png", hx::test::EncodePng(8, 8, Quadrants(), 2));
        // The strip is 16 x 4 pixels. The column decides the colour: pixels 6 and 22 are both in
        // column 6, and 6 / 4 = 1 picks green.
        std::vector<uint32_t> strip(16 * 4);
        for (size_t i = 0; i < strip.size(); ++i)
            strip[i] = kStrip[(i % 16) / 4];
        s_Files->Add("strip.png", hx::test::EncodePng(16, 4, strip, 2));
        s_Files->Add("fonts/block.png", hx::test::EncodePng(64, 64, hx::test::BlockFontPixels(), 6));
        // Kept in a named string because the begin and end iterators below must come from the same
        // object.
        const std::string font = hx::test::BlockFontXml();
        s_Files->Add("fonts/block.xml", std::vector<uint8_t>(font.begin(), font.end()));
        // Images refer to their pictures by path. The strip is cut into 4 columns and 1 row, so
        // each cell is 4 x 4 pixels and holds one colour of kStrip.
        const std::string xml =
            "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"red.png\"/>"
            "<surface path=\"blue.png\"/><surface path=\"green.png\"/><surface path=\"grey.png\"/>"
            "<surface path=\"corners.png\"/><surface path=\"strip.png\"/>"
            "<surface path=\"fonts/block.png\"/></surfaces>"
            "<group id=\"g\"><image id=\"red\" path=\"red.png\"/><image id=\"blue\" "
            "path=\"blue.png\"/><image id=\"green\" path=\"green.png\"/><image id=\"grey\" "
            "path=\"grey.png\"/><image id=\"corners\" path=\"corners.png\"/>"
            "<image id=\"strip\" path=\"strip.png\" cols=\"4\" rows=\"1\" anim_type=\"loop\" "
            "frame_delay=\"100\"/><image id=\"block_tex\" path=\"fonts/block.png\"/></group></resources>";
        s_Table->BuildFromXmlText(*s_Files, xml.data(), xml.size(), "res.xml");
        CTextureManager& textures = CTextureManager::Instance();
        textures.SetDevice(CRenderDevice::Instance().GetDevice());
        textures.SetFileSource(s_Files);
        textures.CreateTextureInfo(*s_Table);
        // Text objects find their fonts in the process-wide font manager.
        const std::string fonts = "<?xml version=\"1.0\"?><fonts><font id=\"block\" image=\"block_tex\" "
                                  "file=\"fonts/block.xml\"/></fonts>";
        // Fonts come after the textures because the block font names block_tex, an image of the
        // table above. If the parse fails nothing is loaded, and the text test stops at its check
        // for the font.
        s_Fonts = new CDeclarationSet();
        if (s_Fonts->Parse(fonts.data(), fonts.size()))
            core::CFontManager::Instance().LoadAll(*s_Fonts, nullptr);
    }
    static void TearDownTestSuite()
    {
        // Tear-down runs against the order of set-up: textures go first, then the renderer, then
        // the window it drew into. It also runs when no device was found.
        CTextureManager::Instance().ReleaseAllTextures();
        s_Renderer->ReleaseGraphics(false);
        delete s_Renderer;
        // The texture manager outlives the suite and keeps pointing at the table, so it stays.
        platform::gpu::SetMainWindow(nullptr);
        // The window is deleted only after the platform layer has been told to forget it, so no
        // pointer to a dead window stays behind.
        delete s_Window;
    }

    void SetUp() override
    {
        if (!s_HaveDevice)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
        // Clears what an interrupted earlier run may have left. An old cache file would be loaded
        // in place of the XML that the test writes.
        test::RemoveClipSources();
    }

    void TearDown() override
    {
        // Runs for skipped tests too, since the framework calls TearDown after a skip in SetUp.
        CClipLibrary::Instance().Clear();
        test::RemoveClipSources();
    }

    // The instance drawn at clip time t, read back.
    static std::vector<uint32_t> FrameAt(CClipInstance& clip, int t)
    {
        // Sets the clip's own time, so the frame depends on t alone and not on the frames drawn
        // before it.
        clip.SetTime(t);
        EXPECT_TRUE(s_Renderer->BeginFrame());
        clip.Render(*s_Renderer);
        // Quads collect in the batch, so they must be flushed before the read back or the frame
        // would lack them. The read in turn comes before EndFrame, while the frame is still open.
        s_Renderer->GetBatch().Flush();
        std::vector<uint32_t> pixels;
        uint32_t w = 0, h = 0;
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, w, h);
        s_Renderer->EndFrame();
        return pixels;
    }

    static std::vector<std::vector<uint32_t>> Frames()
    {
        // Loads a new instance from whatever the library holds at the moment, so the same call
        // serves both the XML and the cache. EXPECT is used because ASSERT needs a function that
        // returns void.
        CClipInstance clip;
        EXPECT_TRUE(clip.Load("scene", true));
        // Half of 40 x 48, which puts the clip's corner at the window's corner: clip coordinates
        // and window pixels are then the same numbers.
        clip.SetPosition(20, 24); // the clip's centre
        std::vector<std::vector<uint32_t>> frames;
        // The last time lies past the mover's final key at 1000 and shows that it stays where that
        // key put it.
        for (int t : {0, 250, 500, 1000, 1500})
            frames.push_back(FrameAt(clip, t));
        return frames;
    }

    // No bounds are checked: x must be 0 to 63 and y 0 to 47. Pixel (12, 14) is index 14 * 64 + 12
    // = 908.
    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y)
    {
        return frame[size_t(y) * kWidth + x];
    }

    static inline hx::test::GpuTestWindow* s_Window = nullptr;
    static inline CRenderer* s_Renderer = nullptr;
    static inline bool s_HaveDevice = false;
    static inline hx::test::CMemoryFiles* s_Files = nullptr;
    static inline CResourcesTable* s_Table = nullptr;
    static inline CDeclarationSet* s_Fonts = nullptr;
};

TEST_F(ClipRenderTest, TheXmlAndTheCacheDrawTheSameFrames)
{
    test::WriteFile("properties/clips.xml", test::ClipXml(kClips));
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    // An owned library means that the clips were built from the text; the cache case below expects
    // the opposite.
    ASSERT_TRUE(CClipLibrary::Instance().IsOwned());
    const auto fromXml = Frames();

    // The mover's centre runs from x 8 to 28 over the second; the square is 8 wide.
    const int centres[5] = {8, 13, 18, 28, 28};
    for (int i = 0; i < 5; ++i)
    {
        // At 250 ms the centre is 8 + 20 / 4 = 13 and the square covers x 9 to 16. The two probes
        // beside it, 8 and 17, are the first pixels outside.
        EXPECT_EQ(At(fromXml[i], centres[i], 8), kRed) << i;
        EXPECT_EQ(At(fromXml[i], centres[i] - 5, 8), kBlack) << i;
        EXPECT_EQ(At(fromXml[i], centres[i] + 4, 8), kBlack) << i;
        EXPECT_EQ(At(fromXml[i], 10, 30), kBlue) << "the nested clip is drawn";
        // The edge square spans x 36 to 44 and the clip ends at 40, so 38 is inside the cut and 41
        // beyond it.
        EXPECT_EQ(At(fromXml[i], 38, 20), kGreen);
        EXPECT_EQ(At(fromXml[i], 41, 20), kBlack) << "clipped to the declared rectangle";
        EXPECT_EQ(At(fromXml[i], 20, 40), kBlack) << "an object without vis is not created";
    }

    ClipsLoader loader;
    const std::string xml = test::ClipXml(kClips);
    ASSERT_TRUE(loader.LoadText(xml.data(), xml.size(), "clips.xml"));
    // The XML file is still in place, so the check after the next Load also shows that the cache
    // is preferred when both exist.
    test::WriteBytes("properties/clips.bindump", loader.BuildImage());
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    ASSERT_FALSE(CClipLibrary::Instance().IsOwned()) << "the cache is read in place";
    const auto fromCache = Frames();
    // Compares whole frames, so a difference away from the points probed above is found as well.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(fromXml[i] == fromCache[i]) << "frame " << i;
}

TEST_F(ClipRenderTest, TheInstancePlacesScalesAndFlipsItsDrawing)
{
    test::WriteFile("properties/clips.xml", test::ClipXml(kClips));
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("scene", true));
    // A clip 40 wide centred at x 32 starts at 12, the offset added to the clip coordinates below.
    clip.SetPosition(32, 24);
    clip.Flip() = 1; // mirrored about the clip's centre: the mover at 8 lands at 40 - 8 = 32, shifted by 12
    auto frame = FrameAt(clip, 0);
    EXPECT_EQ(At(frame, 12 + 32, 8), kRed);
    EXPECT_EQ(At(frame, 12 + 8, 8), kBlack);
    clip.Flip() = 0;
    clip.SetSize(20, 24); // half size about the centre (32, 24)
    frame = FrameAt(clip, 0);
    EXPECT_EQ(At(frame, 22 + 4, 12 + 4), kRed) << "(8, 8) of the clip at half scale from (22, 12)";
    // At half scale the square spans 2 to 6 from the clip's corner, so its unscaled centre at 8 is
    // now empty.
    EXPECT_EQ(At(frame, 22 + 8, 12 + 8), kBlack);
}
// Four copies of the quartered picture with flip bits 0 to 3, then an additive grey square over a
// red one and a plain grey square over another red one.
TEST_F(ClipRenderTest, FlipsMirrorTheImageAndAdditiveBlendingEndsWithItsObject)
{
    // Each copy is 16 x 16, so a quarter of the picture covers 8 x 8 pixels. The copies start at x
    // 0, 18 and 36 in the first row and at y 18 in the second, with gaps between them.
    test::WriteFile("properties/clips.xml", test::ClipXml(R"(<Clip id="f" w="64" h="48">
      <image id="f0" i_id="corners" vis="true" p="8 8" py="-8 -8 8 -8 8 8 -8 8"/>
      <image id="f1" i_id="corners" vis="true" flip="1" p="26 8" py="-8 -8 8 -8 8 8 -8 8"/>
      <image id="f2" i_id="corners" vis="true" flip="2" p="44 8" py="-8 -8 8 -8 8 8 -8 8"/>
      <image id="f3" i_id="corners" vis="true" flip="3" p="8 26" py="-8 -8 8 -8 8 8 -8 8"/>
      <image id="r1" i_id="red" vis="true" p="30 38" py="-4 -4 4 -4 4 4 -4 4"/>
      <image id="add" i_id="grey" vis="true" add_b="true" p="30 38" py="-4 -4 4 -4 4 4 -4 4"/>
      <image id="r2" i_id="red" vis="true" p="50 38" py="-4 -4 4 -4 4 4 -4 4"/>
      <image id="plain" i_id="grey" vis="true" p="50 38" py="-4 -4 4 -4 4 4 -4 4"/>
      <image id="missing" i_id="undeclared" vis="true" p="50 20" py="-4 -4 4 -4 4 4 -4 4"/>
    </Clip>)"));
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("f", true));
    clip.SetPosition(32, 24);
    const auto frame = FrameAt(clip, 0);
    // The top-left and bottom-right quarters of each copy.
    const struct
    {
        // The copy's top-left corner. Flip bit 1 swaps left and right and bit 2 swaps top and
        // bottom, so with both set white stands at the top left and red at the bottom right.
        int x, y;
        uint32_t topLeft, bottomRight;
    } copies[] = {
        {0, 0, kRed, kWhite}, {18, 0, kGreen, kBlue}, {36, 0, kBlue, kGreen}, {0, 18, kWhite, kRed}};
    for (const auto& c : copies)
    {
        // Offsets 2 and 13 fall well inside the first and last quarter, away from the seams at 8.
        EXPECT_EQ(At(frame, c.x + 2, c.y + 2), c.topLeft) << c.x << "," << c.y;
        EXPECT_EQ(At(frame, c.x + 13, c.y + 13), c.bottomRight) << c.x << "," << c.y;
    }
    // Red stays at its limit, 0xFF + 0x80 being cut to 0xFF, while green and blue rise from 0 to
    // 0x80.
    EXPECT_EQ(At(frame, 30, 38), 0xFFFF8080u) << "grey added to red";
    EXPECT_EQ(At(frame, 50, 38), kGrey) << "the next objects draw normally again";
    // No other object reaches this point: f2 ends at y 16 and the plain square begins at y 34. The
    // clip itself still loads with the undeclared id in it.
    EXPECT_EQ(At(frame, 50, 20), kBlack) << "an undeclared image draws nothing";
}
// An animated image shows the frame of the engine clock's time since the object's Play, whatever
// its own keys do.
TEST_F(ClipRenderTest, AnimatedImagesRunWithTheEngineClock)
{
    test::WriteFile("properties/clips.xml", test::ClipXml(R"(<Clip id="a" w="64" h="48">
      <image id="s" i_id="strip" vis="true" p="10 10" py="-8 -8 8 -8 8 8 -8 8"/></Clip>)"));
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("a", true));
    clip.SetPosition(32, 24);
    // Six frames pass the end of the strip, so frames 4 and 5 must show red and green again.
    // FrameAt is not used here because it would set the clip's time.
    for (int frame = 0; frame < 6; ++frame)
    {
        ASSERT_TRUE(s_Renderer->BeginFrame());
        clip.Render(*s_Renderer);
        s_Renderer->GetBatch().Flush();
        std::vector<uint32_t> pixels;
        uint32_t w = 0, h = 0;
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, w, h);
        s_Renderer->EndFrame();
        EXPECT_EQ(At(pixels, 10, 10), kStrip[frame % 4]) << frame;
        // The clock is updated before the clip, so that the clip's Update and the next Render see
        // the new time.
        s_now += 100.0;
        CTimeSystem::Instance().Update();
        clip.Update();
    }
}
// The block font draws each glyph as a 6 x 8 block one unit below the line's top, 8 apart.
TEST_F(ClipRenderTest, TextObjectsDrawTheirTextInTheirBox)
{
    ASSERT_NE(core::CFontManager::Instance().FindFont("block"), nullptr);
    // The label's box and quad are both 40 x 20, so its text is drawn unscaled. The colour
    // -16776961 of the second text is 0xFF0000FF, blue.
    test::WriteFile("properties/clips.xml", test::ClipXml(R"(<Clip id="t" w="64" h="48">
      <text id="label" vis="true" ft="block" tx="AB" tx_fl="585" bnd="0 0 40 20" p="10 10"
            py="0 0 40 0 40 20 0 20" c="-1"/>
      <text id="tall" vis="true" ft="block" tx="A" tx_fl="585" bnd="0 0 20 20" p="10 30"
            py="0 0 40 0 40 10 0 10" c="-16776961"/>
    </Clip>)"));
    ASSERT_TRUE(CClipLibrary::Instance().Load());
    CClipInstance clip;
    ASSERT_TRUE(clip.Load("t", true));
    clip.SetPosition(32, 24);
    const auto frame = FrameAt(clip, 0);
    // Glyph A covers x 10 to 15 and B starts 8 further on at 18, which leaves 16 and 17 black.
    EXPECT_EQ(At(frame, 12, 14), kWhite);
    EXPECT_EQ(At(frame, 17, 14), kBlack) << "between the glyphs";
    EXPECT_EQ(At(frame, 20, 14), kWhite);
    EXPECT_EQ(At(frame, 12, 10), kBlack) << "one unit below the line's top";
    // A box of 20 x 20 mapped onto a quad of 40 x 10: the glyph is twice as wide and half as high.
    EXPECT_EQ(At(frame, 21, 31), kBlue);
    // Doubled in width, the glyph runs from x 10 to 22, so 21 is still inside and 23 is not.
    EXPECT_EQ(At(frame, 23, 31), kBlack);
}
} // namespace
} // namespace hx::misc::anim

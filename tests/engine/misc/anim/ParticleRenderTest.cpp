/*
 * Draws particles through a real OpenGL device into a 64 x 64 window and compares the pixels read
 * back with worked-out colours and positions. The suite creates the window, renderer and an
 * in-memory 8 x 8 white image once; SetUp registers the image and opens a frame for each test. A
 * test then loads its descriptions, makes emitters or particle objects, renders them and calls
 * Frame to flush and read the picture. TearDown closes the frame and empties the texture manager
 * and particle library. Without a usable device the tests are skipped.
 */
#include "engine/core/Application.h"
#include "engine/core/TimeSystem.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/RenderStatistics.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/anim/ParticleEmitter.h"
#include "engine/misc/anim/ParticleObject.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/misc/anim/ParticleTestSupport.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/engine/platform/gpu/GpuTestWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace hx::misc::anim
{
namespace
{
// Side of the window in pixels. At uses it as the row length of the picture, so it must match the
// width read back, which Frame checks.
constexpr int kScreen = 64;
// Opaque black as 0xAARRGGBB, the colour expected wherever nothing was drawn.
constexpr std::uint32_t kBlack = 0xFF000000u;

// One still particle of 8 x 8 units (an 8 x 8 white image at size 1) at (x, y), of one colour for
// its whole life; extra attributes come last and so override the ones before.
std::string StillParticle(const char* id, float x, float y, const char* color, const std::string& extra = "")
{
    // An emission of 1 with a maximum of 1 keeps exactly one particle alive for its 10000 ms.
    // Colours are signed decimal forms of 0xAARRGGBB, so "-1" is opaque white, and using one
    // colour for start, middle and end makes the result independent of age.
    return std::string("<particle id=\"") + id + "\" pos=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" emission=\"1\" flags=\"4096\" max_life_particles=\"1\" life_time_min=\"10000\" "
           "life_time_max=\"10000\" size=\"1 1 1 0 0\" tex_id=\"dot\" base_var_color=\"0\" var_color=\"0\" "
           "start_color=\"" +
           color + "\" mid_color=\"" + color + "\" end_color=\"" + color + "\" " + extra + "/>";
}

// The static members are shared by the whole suite; only the frame flag and the clock belong to a
// single test.
class ParticleRenderTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Window = new test::GpuTestWindow(kScreen, kScreen);
        // The display mode call takes no window, so the main window has to be registered before
        // it.
        platform::gpu::SetMainWindow(s_Window->Get());
        s_Renderer = new CRenderer();
        // The outcome is stored, not asserted, so that a machine without a suitable context skips
        // the tests and does not fail them.
        s_HaveDevice = s_Renderer->SetDisplayMode(false, true, 0, 0) && CRenderDevice::Instance().GetDevice();
        // The texture manager keeps pointing at the table and the files: both live for the suite.
        s_Files = new test::CMemoryFiles();
        // A fully white image leaves the tint unchanged, so the pixels show the particle's colour
        // times the current colour directly.
        s_Files->Add("dot.png", test::EncodePng(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF), 6));
        const std::string xml = "<?xml version=\"1.0\"?>\n<resources><surfaces><surface path=\"dot.png\"/>"
                                "</surfaces><group id=\"fx\"><image id=\"dot\" path=\"dot.png\"/></group>"
                                "</resources>";
        s_Table = new CResourcesTable();
        s_Table->BuildFromXmlText(*s_Files, xml.data(), xml.size(), "fx.xml");
    }
    static void TearDownTestSuite()
    {
        // Textures go while the device still exists, and the table and files they refer to are
        // deleted last. The main window pointer is cleared before the window itself is deleted.
        CTextureManager::Instance().ReleaseAllTextures();
        s_Renderer->ReleaseGraphics(false);
        delete s_Renderer;
        s_Renderer = nullptr;
        platform::gpu::SetMainWindow(nullptr);
        delete s_Window;
        s_Window = nullptr;
        delete s_Table;
        s_Table = nullptr;
        delete s_Files;
        s_Files = nullptr;
    }

    void SetUp() override
    {
        if (!s_HaveDevice)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
        CParticleEmitter::SetRandomState(CParticleEmitter::kRandomStart);
        CTextureManager& textures = CTextureManager::Instance();
        // The previous TearDown released the textures, so the device, the file source and the
        // table's entries are given to the manager again before any emitter looks up "dot".
        textures.SetDevice(CRenderDevice::Instance().GetDevice());
        textures.SetFileSource(s_Files);
        textures.CreateTextureInfo(*s_Table);
        ASSERT_TRUE(s_Renderer->BeginFrame());
        m_InFrame = true;
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp skipped or failed. The flag keeps EndFrame from being
        // called without a matching BeginFrame.
        if (m_InFrame)
            s_Renderer->EndFrame();
        CTextureManager::Instance().ReleaseAllTextures();
        CParticleLibrary::Instance().Release();
    }

    // Loads the name and lets its burst out.
    std::unique_ptr<CParticleEmitter> Emitter(const char* name, std::int32_t age = 0)
    {
        auto emitter = std::make_unique<CParticleEmitter>(m_Clock.CreateTimer());
        EXPECT_TRUE(emitter->Load(name));
        // With a delta of 0 the update releases the particle without ageing it. The age passed to
        // Advance is then its exact age, which the colour test depends on.
        emitter->GetTimer()->m_Delta = 0;
        emitter->Update();
        if (age > 0)
            emitter->Advance(age, age);
        EXPECT_EQ(emitter->GetParticleCount(), 1);
        return emitter;
    }

    std::vector<uint32_t> Frame()
    {
        // Quads are collected in a batch, so they must be flushed before the read or they would be
        // missing from the picture. The frame is still open here, as EndFrame comes only in
        // TearDown.
        s_Renderer->GetBatch().Flush();
        std::vector<uint32_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        CRenderDevice::Instance().GetDevice()->ReadBackBuffer(pixels, width, height);
        EXPECT_EQ(width, uint32_t(kScreen));
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y)
    {
        // Pixels are stored row by row: (40, 12) is at 12 * 64 + 40 = 808.
        return frame[size_t(y) * kScreen + x];
    }

    // Every pixel of the square [x0, x0 + size) x [y0, y0 + size) is near colour.
    static void ExpectSquare(const std::vector<uint32_t>& frame, int x0, int y0, int size, uint32_t color)
    {
        // The ASSERT leaves the helper at the first wrong pixel, so a bad square gives one message
        // and not one per pixel. The distance of 2 leaves room for rounding in the colour
        // arithmetic.
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x)
                ASSERT_LE(test::ColorDistance(At(frame, x, y), color), 2)
                    << x << "," << y << " is " << std::hex << At(frame, x, y);
    }

    static inline test::GpuTestWindow* s_Window = nullptr;
    static inline CRenderer* s_Renderer = nullptr;
    static inline bool s_HaveDevice = false;
    // Set only once BeginFrame has succeeded, and read by TearDown.
    bool m_InFrame = false;
    static inline test::CMemoryFiles* s_Files = nullptr;
    static inline CResourcesTable* s_Table = nullptr;
    // Creates the timers for the emitters made by Emitter. Those emitters are locals of the test
    // body, so they are destroyed before this clock.
    CTimeSystem m_Clock;
};

TEST_F(ParticleRenderTest, AParticleCoversItsImageSizeInItsColourTimesTheCurrentColour)
{
    test::LoadParticleXml(StillParticle("plain", 12, 12, "-14630848") + // 0xFF20C040
                          StillParticle("tinted", 40, 12, "-1") +
                          StillParticle("tiny", 12, 40, "-1", "size=\"0.09 0.09 0.09 0 0\"") +
                          StillParticle("scaled", 40, 40, "-1"));
    auto plain = Emitter("plain");
    auto tinted = Emitter("tinted");
    auto tiny = Emitter("tiny");
    auto scaled = Emitter("scaled");
    scaled->SetParticleScale(2.0f, 0.5f);
    plain->Render(*s_Renderer);
    s_Renderer->PushColor();
    // White times (128, 255, 0) gives the 0xFF80FF00 expected below. The colour is popped before
    // the next two particles, which must stay untinted.
    s_Renderer->SetColor(Color16{128, 255, 0, 255});
    tinted->Render(*s_Renderer);
    s_Renderer->PopColor();
    tiny->Render(*s_Renderer);
    scaled->Render(*s_Renderer);
    const std::vector<uint32_t> frame = Frame();

    ExpectSquare(frame, 9, 9, 6, 0xFF20C040); // the inside of [8, 16)
    // An 8 x 8 particle centred on (12, 12) ends at 8 and 16 on both axes, so columns 6 and 17 and
    // row 17 must be untouched.
    EXPECT_EQ(At(frame, 6, 12), kBlack);
    EXPECT_EQ(At(frame, 17, 12), kBlack);
    EXPECT_EQ(At(frame, 12, 17), kBlack);
    ExpectSquare(frame, 37, 9, 6, 0xFF80FF00);
    EXPECT_EQ(At(frame, 12, 40), kBlack); // below 0.1 nothing is drawn
    // 16 x 4 units around (40, 40).
    for (int x = 33; x < 47; ++x)
        ASSERT_LE(test::ColorDistance(At(frame, x, 39), 0xFFFFFFFF), 2) << x;
    // At half height the particle covers only rows 38 to 41, and at double width columns 32 to 47.
    // Row 36 and column 30 therefore lie outside it.
    EXPECT_EQ(At(frame, 40, 36), kBlack);
    EXPECT_EQ(At(frame, 30, 40), kBlack);
}

TEST_F(ParticleRenderTest, AdditiveParticlesAddToWhatIsBehind)
{
    test::LoadParticleXml(
        StillParticle("add", 16, 16, "-13619152", "flags=\"4608\"") + // 0xFF303030, 0x1000|0x200
        StillParticle("over", 44, 16, "-13619152"));
    const Color16 grey{0x40, 0x40, 0x40, 255};
    // The grey fills rows 0 to 31 only, which is enough to lie behind both particles at height 16.
    s_Renderer->FillQuad({0, 0}, {64, 0}, {64, 32}, {0, 32}, &grey);
    auto add = Emitter("add");
    auto over = Emitter("over");
    EXPECT_TRUE(add->IsAdditive());
    add->Render(*s_Renderer);
    over->Render(*s_Renderer);
    const std::vector<uint32_t> frame = Frame();
    // The additive particle sums with the background, 0x30 + 0x40 = 0x70 per channel. The one
    // without the 0x200 flag replaces it and stays at 0x30.
    ExpectSquare(frame, 13, 13, 6, 0xFF707070);
    ExpectSquare(frame, 41, 13, 6, 0xFF303030);
    EXPECT_LE(test::ColorDistance(At(frame, 30, 16), 0xFF404040), 1);
}

TEST_F(ParticleRenderTest, ColoursBlendAlongTheLife)
{
    // Red at birth, green at half life, blue at death: a quarter of the way is half red, half green.
    const std::string fade = "life_time_min=\"1000\" life_time_max=\"1000\" start_color=\"-65536\" "
                             "mid_color=\"-16711936\" end_color=\"-16776961\"";
    test::LoadParticleXml(StillParticle("early", 16, 16, "-1", fade) +
                          StillParticle("late", 44, 16, "-1", fade));
    // Age 250 of 1000 is halfway from start to middle colour, and 750 is halfway from middle to
    // end. Half of 255 is 127, or 0x7F, in each of the two channels involved: red and green first,
    // then green and blue.
    auto quarter = Emitter("early", 250);
    quarter->Render(*s_Renderer);
    auto late = Emitter("late", 750);
    late->Render(*s_Renderer);
    const std::vector<uint32_t> frame = Frame();
    ExpectSquare(frame, 13, 13, 6, 0xFF7F7F00);
    ExpectSquare(frame, 41, 13, 6, 0xFF007F7F);
}

TEST_F(ParticleRenderTest, RotationTurnsTheQuadAndClipsCutIt)
{
    // The spin of 0.7853982 is a quarter of pi, or 45 degrees. An 8 x 8 square turned that far has
    // its tips at 4 * 1.414, about 5.66 units from the centre.
    test::LoadParticleXml(
        StillParticle("turned", 16, 16, "-1", "spin=\"0.7853982 0.7853982 0.7853982 0 0\"") +
        StillParticle("cut", 44, 44, "-1"));
    auto turned = Emitter("turned");
    auto cut = Emitter("cut");
    turned->Render(*s_Renderer);
    s_Renderer->PushState();
    // The clip ends at x = 44, the centre of the particle spanning 40 to 48, so only its left
    // half, columns 40 to 43, may appear.
    const FloatPoint clip[4] = {{32, 32}, {44, 32}, {44, 64}, {32, 64}};
    s_Renderer->PushClip(clip);
    cut->Render(*s_Renderer);
    // There is no separate call to remove the clip: restoring the saved state ends it.
    s_Renderer->PopState();
    const std::vector<uint32_t> frame = Frame();
    // A diamond: its tips reach 5.6 units out, its corners' old places stay dark.
    EXPECT_LE(test::ColorDistance(At(frame, 16, 11), 0xFFFFFFFF), 2);
    EXPECT_LE(test::ColorDistance(At(frame, 20, 16), 0xFFFFFFFF), 2);
    // The centre of pixel (12, 12) is 3.5 units off on both axes. The diamond only reaches points
    // whose two offsets add up to at most 5.66, and 3.5 + 3.5 = 7 lies outside.
    EXPECT_EQ(At(frame, 12, 12), kBlack);
    EXPECT_EQ(At(frame, 19, 19), kBlack);
    ExpectSquare(frame, 41, 41, 2, 0xFFFFFFFF);
    EXPECT_EQ(At(frame, 45, 44), kBlack); // right of the clip
}

TEST_F(ParticleRenderTest, NothingIsDrawnWithoutImageOrUnderATransparentColour)
{
    test::LoadParticleXml(StillParticle("ghost", 16, 16, "-1") +
                          StillParticle("lost", 44, 16, "-1", "tex_id=\"missing\""));
    auto ghost = Emitter("ghost");
    auto lost = Emitter("lost");
    // An unknown image name does not stop the description from loading or the particle from being
    // emitted. The emitter just has no image, and Render must cope with that.
    EXPECT_EQ(lost->GetImage(), nullptr);
    s_Renderer->PushColor();
    // Zero alpha in the current colour must hide the particle even though its own colour is opaque
    // white.
    s_Renderer->SetColor(Color16{255, 255, 255, 0});
    ghost->Render(*s_Renderer);
    s_Renderer->PopColor();
    lost->Render(*s_Renderer);
    const std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(At(frame, 16, 16), kBlack);
    EXPECT_EQ(At(frame, 44, 16), kBlack);
}

TEST_F(ParticleRenderTest, DeveloperLevelTwoCountsPixelsAndTexelsByName)
{
    test::LoadParticleXml(StillParticle("counted", 16, 16, "-1") + StillParticle("uncounted", 44, 16, "-1"));
    auto uncounted = Emitter("uncounted");
    uncounted->Render(*s_Renderer);
    // This emitter was rendered before an application with debug level 2 existed, so no entry may
    // have been made under its name.
    EXPECT_EQ(CRenderStatistics::Instance().FindRasterizedPixels("uncounted"), nullptr);
    {
        // The temporary stream is destroyed at the end of this statement, so the file is complete
        // and closed before the application starts and takes its debug level from it.
        std::ofstream("game.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings debug=\"2\"/>\n";
        core::CApplication application;
        ASSERT_EQ(application.GetDebugLevel(), 2);
        auto counted = Emitter("counted");
        counted->SetParticleScale(2.0f, 1.0f);
        counted->Render(*s_Renderer);
        const auto* pixels = CRenderStatistics::Instance().FindRasterizedPixels("counted");
        const auto* texels = CRenderStatistics::Instance().FindFetchedTexels("counted");
        ASSERT_NE(pixels, nullptr);
        ASSERT_NE(texels, nullptr);
        // Pixels follow the scaled size on screen, 16 x 8 = 128, while texels follow the 8 x 8
        // image, 64, whatever the scale.
        EXPECT_FLOAT_EQ((*pixels)[0], 16.0f * 8.0f);
        EXPECT_FLOAT_EQ((*texels)[0], 64.0f);
    }
    // Removed so that an application created later in this folder does not pick up debug level 2.
    std::remove("game.xml");
}
} // namespace
} // namespace hx::misc::anim

namespace hx::misc::anim
{
namespace
{
// A particle object's particle 10 units right of its emitter, drawn as the object says.
TEST_F(ParticleRenderTest, ParticleObjectsMirrorWithTheirFlipAndHideWhenTransparent)
{
    // A direction of half pi points right. At speed 100 the particle covers 10 units in 100 ms.
    test::LoadParticleXml(StillParticle(
        "jet", 0, 0, "-1", "direction=\"1.5707964\" start_speed_min=\"100\" start_speed_max=\"100\""));
    // Two steps are needed: the first only releases the particle at the emitter, and the second
    // moves it. The three objects stand 20 rows apart, so their 8-unit squares cannot overlap.
    auto place = [](CParticleObject& object, float x, float y)
    {
        object.SetPosition(x, y);
        object.GetEmitter().Advance(100, 100); // the burst
        object.GetEmitter().Advance(100, 100); // 10 units to the right
        ASSERT_EQ(object.GetEmitter().GetParticleCount(), 1);
    };
    CParticleObject plain("jet");
    place(plain, 32, 12);
    CParticleObject mirrored("jet");
    place(mirrored, 32, 32);
    // Flag 1 mirrors the drawing about the object's position: the particle 10 units right of x =
    // 32 appears at 22 and not at 42.
    mirrored.SetFlags(1);
    CParticleObject clear("jet");
    place(clear, 32, 52);
    clear.SetColor(Color16{255, 255, 255, 0});
    plain.Draw(*s_Renderer);
    mirrored.Draw(*s_Renderer);
    clear.Draw(*s_Renderer);
    clear.GetEmitter().Advance(100, 100);
    // The age is 0 after the burst step, 100 after the second step and 200 after the one just
    // above, so drawing with zero alpha has not held the emitter back.
    EXPECT_EQ(clear.GetEmitter().GetParticles()[0].age, 200u); // still simulated
    const std::vector<uint32_t> frame = Frame();
    // The plain particle is centred on x = 42 and the mirrored one on 22. For both, the place
    // where the other would be is checked to be dark.
    ExpectSquare(frame, 39, 9, 6, 0xFFFFFFFF);
    EXPECT_EQ(At(frame, 22, 12), kBlack);
    ExpectSquare(frame, 19, 29, 6, 0xFFFFFFFF);
    EXPECT_EQ(At(frame, 42, 32), kBlack);
    EXPECT_EQ(At(frame, 42, 52), kBlack);
}
} // namespace
} // namespace hx::misc::anim

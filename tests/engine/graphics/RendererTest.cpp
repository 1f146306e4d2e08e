/*
 * Checks the renderer as a whole, mostly by drawing a frame on a real device and reading its
 * pixels. A drawing test opens a frame, changes state, draws, calls Sync to push the queue out and
 * copy the back buffer, and then samples that copy with At. Other tests follow the device through
 * loss, failed resets, mode changes and release, where BeginFrame is the point at which recovery
 * is tried. Requests to the application go through a Host of callbacks, which the tests replace to
 * record what they are asked. The statistics test at the end needs no device.
 */
#include "engine/graphics/Renderer.h"
#include "engine/graphics/RenderStatistics.h"
#include "tests/engine/graphics/RendererFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hx
{
namespace
{

using namespace platform::gpu;
using test::ColorDistance;

// Also the current colour that each frame starts with.
constexpr Color16 kWhite{255, 255, 255, 255};

class RendererTest : public test::RendererFixture
{
protected:
    // A window of the given size and a fresh mode for it.
    void Window(int width, int height)
    {
        // The window is resized before the mode is set, so that the two agree. A failed ASSERT
        // returns only from this helper, not from the test that called it.
        m_Window->Resize(width, height);
        ASSERT_TRUE(m_Renderer.SetDisplayMode(false, true, uint32_t(width), uint32_t(height)));
        ASSERT_EQ(uint32_t(width), m_Renderer.GetWidth());
    }
    void Fill(float x0, float y0, float x1, float y1, Color16 colour)
    {
        // The corners go round from top left to bottom left. Coordinates are in design units,
        // which equal pixels as long as no source size is set.
        m_Renderer.FillQuad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, &colour);
    }
    void Sync()
    {
        // Draws wait in the batch, so without the flush the copy would miss them. At then reads
        // this one copy, while Pixel would read the back buffer again for each probe.
        m_Renderer.GetBatch().Flush();
        ReadBack();
    }
};

TEST_F(RendererTest, AspectMapsTheDesignAreaIntoTheWindow)
{
    // With keep set, the smaller of the two scales is used for both axes and the rest becomes
    // bars: 1920 / 1280 = 1.5 and 1080 / 800 = 1.35, so the area is 1728 wide with (1920 - 1728) /
    // 2 = 96 on each side. Bars are whole pixels: for 1366 x 768 the offset 68.6 becomes 69, and x
    // is scaled by what is left, 1228 / 1280 = 0.959375. Without keep each axis has its own scale,
    // and a source size of 0 means a scale of 1.
    struct Case
    {
        int w, h;
        uint8_t keep;
        int32_t sw, sh;
        float kx, ky, ox, oy;
    } cases[] = {
        {1920, 1080, 1, 1280, 800, 1.35f, 1.35f, 96, 0}, {1024, 768, 1, 1280, 800, 0.8f, 0.8f, 0, 64},
        {1024, 768, 0, 1280, 800, 0.8f, 0.96f, 0, 0},    {1366, 768, 1, 1280, 800, 0.959375f, 0.96f, 69, 0},
        {1280, 800, 1, 1280, 800, 1, 1, 0, 0},           {1024, 768, 1, 0, 0, 1, 1, 0, 0},
    };
    FloatRect reportedView;
    FloatPoint reportedK;
    CRenderer::Host host;
    host.setViewRect = [&](const FloatRect& view, FloatPoint k)
    {
        reportedView = view;
        reportedK = k;
    };
    m_Renderer.SetHost(host);
    for (const Case& c : cases)
    {
        Window(c.w, c.h);
        m_Renderer.SetKeepAspect(c.keep);
        m_Renderer.SetSourceSize(c.sw, c.sh);
        EXPECT_FLOAT_EQ(c.kx, m_Renderer.GetAspectK()->x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(c.ky, m_Renderer.GetAspectK()->y) << c.w << "x" << c.h;
        FloatRect view = m_Renderer.GetViewRect();
        EXPECT_FLOAT_EQ(c.ox, view.x);
        EXPECT_FLOAT_EQ(c.oy, view.y);
        EXPECT_FLOAT_EQ(float(c.w) - 2 * c.ox, view.width);
        EXPECT_FLOAT_EQ(float(c.h) - 2 * c.oy, view.height);
        EXPECT_FLOAT_EQ(view.x, reportedView.x);
        EXPECT_FLOAT_EQ(c.kx, reportedK.x);
        EXPECT_EQ(c.sw, m_Renderer.GetSourceSize().width);
    }
}

TEST_F(RendererTest, LetterboxBarsStayBlack)
{
    struct Case
    {
        int w, h;
        // A pixel just outside and just inside the design area on each side of the bars.
        uint32_t outX0, outY0, inX0, inY0, inX1, inY1, outX1, outY1;
    } cases[] = {
        {1920, 1080, 95, 540, 96, 540, 1823, 540, 1824, 540},
        {1024, 768, 512, 63, 512, 64, 512, 703, 512, 704},
    };
    for (const Case& c : cases)
    {
        Window(c.w, c.h);
        m_Renderer.SetSourceSize(1280, 800);
        ASSERT_TRUE(m_Renderer.BeginFrame());
        // The fill covers the whole design area, so any black left is a bar. At 1920 x 1080 that
        // area takes columns 96 to 1823, and at 1024 x 768 rows 64 to 703.
        Fill(0, 0, 1280, 800, kWhite);
        Sync();
        EXPECT_EQ(0xFF000000u, At(c.outX0, c.outY0)) << c.w;
        EXPECT_EQ(0xFFFFFFFFu, At(c.inX0, c.inY0)) << c.w;
        EXPECT_EQ(0xFFFFFFFFu, At(c.inX1, c.inY1)) << c.w;
        EXPECT_EQ(0xFF000000u, At(c.outX1, c.outY1)) << c.w;
        m_Renderer.EndFrame();
    }
}

TEST_F(RendererTest, FilledRectangleCoversExactlyItsPixels)
{
    ASSERT_TRUE(m_Renderer.BeginFrame());
    Fill(10, 5, 20, 9, Color16{0x33, 0x66, 0x99, 255});
    Sync();
    // The right and bottom edges are exclusive: x from 10 to 20 and y from 5 to 9 cover columns 10
    // to 19 and rows 5 to 8. The probes sit on both sides of each edge.
    EXPECT_EQ(0xFF336699u, At(10, 5));
    EXPECT_EQ(0xFF336699u, At(19, 8));
    EXPECT_EQ(0xFF000000u, At(9, 5));
    EXPECT_EQ(0xFF000000u, At(20, 8));
    EXPECT_EQ(0xFF000000u, At(10, 4));
    EXPECT_EQ(0xFF000000u, At(10, 9));
    m_Renderer.EndFrame();
}

TEST_F(RendererTest, FillPartlyOutsideTheWindowIsClampedToIt)
{
    ASSERT_TRUE(m_Renderer.BeginFrame());
    // The fixture's window is 64 x 48, so the quad sticks out on all four sides and the corner
    // pixels must still be filled.
    Fill(-100, -50, 500, 300, Color16{0, 255, 0, 255});
    Sync();
    for (auto [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {0u, 47u}, {63u, 47u}, {30u, 20u}})
    {
        EXPECT_EQ(0xFF00FF00u, At(x, y)) << x << "," << y;
    }
    m_Renderer.EndFrame();
}

TEST_F(RendererTest, LinesAndRectangleOutlines)
{
    ASSERT_TRUE(m_Renderer.BeginFrame());
    Color16 red{255, 0, 0, 255};
    m_Renderer.DrawLine({5, 10}, {40, 10}, &red);
    // Unlike a fill, an outline lights its far edges: x = 10 + 20 = 30 and y = 20 + 16 = 36 are
    // drawn.
    m_Renderer.DrawRect(FloatRect{10, 20, 20, 16}, &red);
    Sync();
    // Line ends follow the rasteriser's rules: only the inner pixels are compared.
    for (uint32_t x = 7; x < 38; ++x)
    {
        EXPECT_EQ(0xFFFF0000u, At(x, 10)) << x;
    }
    EXPECT_EQ(0xFF000000u, At(20, 9));
    EXPECT_EQ(0xFF000000u, At(20, 11));
    EXPECT_EQ(0xFFFF0000u, At(20, 20)) << "top edge";
    EXPECT_EQ(0xFFFF0000u, At(20, 36)) << "bottom edge";
    EXPECT_EQ(0xFFFF0000u, At(10, 28)) << "left edge";
    EXPECT_EQ(0xFFFF0000u, At(30, 28)) << "right edge";
    EXPECT_EQ(0xFF000000u, At(20, 28)) << "inside stays empty";
    m_Renderer.EndFrame();
}

TEST_F(RendererTest, ClippedLinesDrawNoStraySegments)
{
    ASSERT_TRUE(m_Renderer.BeginFrame());
    const FloatPoint clip[4] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}};
    m_Renderer.PushState();
    m_Renderer.PushClip(clip);
    Color16 white = kWhite;
    // Two outlines partly outside the clip, merged into one line list by the batch.
    m_Renderer.DrawRect(FloatRect{5, 15, 20, 10}, &white);
    // In a line list each pair of vertices is a segment. If clipping left an odd vertex behind,
    // later pairs would shift and join ends of different edges, which is what the stray pixel
    // check looks for.
    m_Renderer.DrawRect(FloatRect{30, 5, 20, 20}, &white);
    m_Renderer.PopState();
    Sync();
    uint32_t lit = 0;
    for (uint32_t y = 0; y < 48; ++y)
    {
        for (uint32_t x = 0; x < 64; ++x)
        {
            bool on = At(x, y) != 0xFF000000u;
            lit += on ? 1 : 0;
            if (on)
            {
                // Lines may light the clip's far edges, so column 40 and row 30 are allowed here.
                EXPECT_TRUE(x >= 10 && x < 41 && y >= 10 && y < 31)
                    << "outside the clip at " << x << "," << y;
                // Every lit pixel lies on one of the two outlines' rows or columns.
                bool onOutline = y == 15 || y == 25 || x == 25 || y == 5 || x == 30 || x == 50;
                EXPECT_TRUE(onOutline) << "stray pixel at " << x << "," << y;
            }
        }
    }
    // Keeps the test from passing on an empty picture; about 65 pixels of the two outlines lie
    // inside the clip.
    EXPECT_GT(lit, 40u);
    m_Renderer.EndFrame();
}

TEST_F(RendererTest, RotatedQuadIsClippedToThePushedClip)
{
    ASSERT_TRUE(m_Renderer.BeginFrame());
    const FloatPoint clip[4] = {{16, 16}, {48, 16}, {48, 40}, {16, 40}};
    m_Renderer.PushState();
    // The clip goes in before the rotation and is expected to stay upright; only the fill is
    // turned.
    m_Renderer.PushClip(clip);
    Matrix3x3 rotation;
    Matrix3x3::RotationAbout(rotation, 0.78539816f, 32, 24);
    m_Renderer.MultiplyTransform(rotation);
    // A square of half size 10 about (32, 24), turned into a diamond reaching 14.1 along the axes.
    Fill(22, 14, 42, 34, Color16{255, 255, 0, 255});
    m_Renderer.PopState();
    Sync();
    // A point is in the diamond if its x and y distances from (32, 24) add up to less than 14.1.
    // (20, 24) is 12 away and lit, (16, 24) is 16 away, and the old corner (22, 14) has 10 + 10 =
    // 20. (32, 14) is only 10 away but lies above the clip's top at 16.
    struct Probe
    {
        uint32_t x, y;
        bool lit;
    } probes[] = {
        {32, 17, true},  {32, 24, true}, {20, 24, true},
        {44, 24, true},  {32, 36, true}, {32, 14, false}, // inside the diamond, above the clip
        {16, 24, false},                                  // left of the diamond
        {22, 14, false},                                  // a corner of the unturned square
    };
    for (const Probe& p : probes)
    {
        EXPECT_EQ(p.lit ? 0xFFFFFF00u : 0xFF000000u, At(p.x, p.y)) << p.x << "," << p.y;
    }
    m_Renderer.EndFrame();
}

TEST_F(RendererTest, BlendModesOverAKnownBackground)
{
    // The source is C0 80 40 at about half alpha over 00 C0 80. None writes the source as it is.
    // Normal mixes the halves, for green 0x40 + 0x60 = 0xA0. Additive keeps the whole background,
    // so green 0x40 + 0xC0 passes the top and stays at 0xFF.
    struct Case
    {
        int32_t mode;
        uint32_t expected;
    } cases[] = {
        {BlendNone, 0xFFC08040},
        {BlendNormal, 0xFF60A060},
        {BlendAdditive, 0xFF60FFA0},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_Renderer.BeginFrame());
        Fill(0, 0, 64, 48, Color16{0, 0xC0, 0x80, 255});
        m_Renderer.PushBlendMode();
        m_Renderer.SetBlendMode(c.mode);
        Fill(8, 8, 24, 24, Color16{0xC0, 0x80, 0x40, 0x80});
        m_Renderer.PopBlendMode();
        Fill(30, 8, 40, 24, Color16{0xC0, 0x80, 0x40, 0x80}); // normal again after the pop
        Sync();
        EXPECT_LE(ColorDistance(c.expected, At(16, 16)), 1)
            << "mode " << c.mode << std::hex << " " << At(16, 16);
        EXPECT_LE(ColorDistance(0xFF60A060u, At(35, 16)), 1) << "mode " << c.mode;
        m_Renderer.EndFrame();
    }
}

TEST_F(RendererTest, ColourStateIsPushedAndPoppedAcrossDraws)
{
    ASSERT_TRUE(m_Renderer.BeginFrame());
    m_Renderer.SetColor(Color16{255, 0, 0, 255});
    Fill(0, 0, 10, 10, kWhite);
    m_Renderer.PushState();
    m_Renderer.SetColor(Color16{128, 255, 255, 255});
    // Channels multiply with 255 as one: red 255 * 128 / 255 = 0x80, green 0 and blue 0xFF.
    Fill(10, 0, 20, 10, Color16{255, 0, 255, 255}); // modulated by the current colour
    const FloatPoint clip[4] = {{20, 0}, {25, 0}, {25, 10}, {20, 10}};
    m_Renderer.PushClip(clip);
    // Only columns 20 to 24 pass the clip. The draw is white, so the pixel shows the current
    // colour itself.
    Fill(20, 0, 40, 10, kWhite);
    m_Renderer.PopState();
    Fill(40, 0, 50, 10, kWhite);
    Fill(50, 0, 60, 10, Color16{255, 255, 255, 0}); // zero alpha draws nothing
    m_Renderer.SetColor(Color16{255, 255, 255, 0});
    Fill(0, 20, 10, 30, kWhite); // nor does a zero current alpha
    Sync();
    EXPECT_EQ(0xFFFF0000u, At(5, 5));
    EXPECT_EQ(0xFF8000FFu, At(15, 5));
    EXPECT_EQ(0xFF80FFFFu, At(22, 5)) << "inside the pushed clip";
    EXPECT_EQ(0xFF000000u, At(30, 5)) << "clipped";
    EXPECT_EQ(0xFFFF0000u, At(45, 5)) << "colour and clip popped";
    EXPECT_EQ(0xFF000000u, At(55, 5));
    EXPECT_EQ(0xFF000000u, At(5, 25));
    m_Renderer.EndFrame();
    ASSERT_TRUE(m_Renderer.BeginFrame());
    EXPECT_EQ(kWhite, *m_Renderer.GetColor()) << "each frame starts from the defaults";
    m_Renderer.EndFrame();
}

TEST_F(RendererTest, LostDeviceSkipsFramesAndRecoversThroughReset)
{
    // A render target left in the batch's states must not block the reset.
    GpuRef<CGpuTexture> target;
    ASSERT_EQ(kOk,
              Device()->CreateTexture(8, 8, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, target));
    ASSERT_TRUE(m_Renderer.BeginFrame());
    m_Renderer.GetBatch().SetTexture(0, target.Get());
    m_Renderer.EndFrame();
    // From here only the batch can still hold the render target, so its count can reach 0 only if
    // the batch lets go before the reset.
    target.Reset();
    uint32_t liveTextures = Device()->GetLiveTextureCount();

    Device()->SimulateLoss();
    Device()->ResetCounters();
    for (int frame = 0; frame < 3; ++frame)
    {
        // While the device is lost a frame is refused at its start, so nothing is drawn or
        // presented and EndFrame is not called.
        EXPECT_FALSE(m_Renderer.BeginFrame());
    }
    EXPECT_EQ(0u, Device()->GetCounters().draws);
    EXPECT_EQ(0u, Device()->GetCounters().presents);

    Device()->SimulateRestore();
    Device()->FailNextResets(1);
    EXPECT_FALSE(m_Renderer.BeginFrame()) << "a failed reset skips the frame";
    ASSERT_TRUE(m_Renderer.BeginFrame()) << "and is retried at the next one";
    // Two resets were tried, but only the one that succeeded is counted.
    EXPECT_EQ(1u, Device()->GetCounters().resets);
    EXPECT_EQ(0u, Device()->GetLiveRenderTargetCount());
    EXPECT_LE(Device()->GetLiveTextureCount(), liveTextures);
    Fill(0, 0, 64, 48, Color16{0, 0, 255, 255});
    // There is no Sync here: EndFrame itself sends the queued fill, and Pixel reads it back
    // afterwards.
    m_Renderer.EndFrame();
    EXPECT_EQ(0xFF0000FFu, Pixel(10, 10));
    EXPECT_FALSE(m_Renderer.IsDeviceLost());
}

TEST_F(RendererTest, DisplayModeChangesReportTheirOutcome)
{
    CGpuDevice* device = Device();
    Device()->ResetCounters();
    // The values repeat the mode already set by the fixture.
    EXPECT_TRUE(m_Renderer.SetDisplayMode(false, true, m_Renderer.GetWidth(), m_Renderer.GetHeight()));
    EXPECT_EQ(0u, Device()->GetCounters().resets) << "unchanged values leave the device alone";

    Device()->FailNextResets(1);
    m_Window->Resize(40, 30);
    EXPECT_FALSE(m_Renderer.SetDisplayMode(false, true, 40, 30)) << "a failed reset is not a success";
    // The refused mode is remembered: the retry in BeginFrame brings the back buffer to the 40 x
    // 30 asked for above.
    ASSERT_TRUE(m_Renderer.BeginFrame()) << "the next frame retries";
    m_Renderer.EndFrame();
    EXPECT_EQ(40u, device->GetBackBufferWidth());
    EXPECT_EQ(device, Device());

    EXPECT_TRUE(m_Renderer.SetDisplayMode(true, true, 32, 24));
    EXPECT_EQ(32u, Device()->GetBackBufferWidth());
    EXPECT_EQ(device, Device()) << "switching to full screen resets the same device";
}

TEST_F(RendererTest, PendingRefreshInAWindowGoesThroughTheApplication)
{
    struct Request
    {
        bool fullScreen, colour32;
        uint32_t w, h;
    };
    std::vector<Request> requests;
    CRenderer::Host host;
    host.setDisplayMode = [&](bool f, bool c, uint32_t w, uint32_t h) { requests.push_back({f, c, w, h}); };
    host.getWindowSize = [](uint32_t& w, uint32_t& h)
    {
        w = 50;
        h = 40;
    };
    m_Renderer.SetHost(host);
    // Without a request this does nothing, so the host must not have been called yet.
    m_Renderer.ApplyPendingDisplayChange();
    EXPECT_TRUE(requests.empty());
    m_Renderer.RequestDisplayRefresh(false);
    // In a window the renderer does not change the mode itself. It asks the host, passing on the
    // requested colour flag and the size from getWindowSize, and the request is then used up.
    m_Renderer.ApplyPendingDisplayChange();
    ASSERT_EQ(1u, requests.size());
    EXPECT_FALSE(requests[0].fullScreen);
    EXPECT_FALSE(requests[0].colour32);
    EXPECT_EQ(50u, requests[0].w);
    EXPECT_FALSE(m_Renderer.IsDisplayRefreshPending());

    // The refresh was taken: the next switch to full screen makes the device anew.
    CGpuDevice* before = Device();
    // A new device could be placed at the old one's address, so comparing pointers would prove
    // nothing. A texture of the old device that now refuses to lock does prove the change.
    GpuRef<CGpuTexture> texture;
    ASSERT_EQ(kOk, before->CreateTexture(4, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, texture));
    EXPECT_TRUE(m_Renderer.SetDisplayMode(true, true, 32, 24));
    ASSERT_NE(nullptr, Device());
    LockedRect rect;
    EXPECT_EQ(kInvalidCall, texture->LockRect(rect, 0)) << "the old device's textures are gone with it";
}

TEST_F(RendererTest, PendingRefreshInFullScreenWaitsForTheLoss)
{
    std::vector<bool> colours;
    CRenderer::Host host;
    host.setDisplayMode = [&](bool f, bool c, uint32_t w, uint32_t h)
    {
        EXPECT_TRUE(f);
        // A size of 0 x 0 leaves the choice of size to the application.
        EXPECT_EQ(0u, w);
        EXPECT_EQ(0u, h);
        colours.push_back(c);
    };
    m_Renderer.SetHost(host);
    ASSERT_TRUE(m_Renderer.SetDisplayMode(true, true, 64, 48));
    m_Renderer.RequestDisplayRefresh(false);
    m_Renderer.ApplyPendingDisplayChange();
    EXPECT_TRUE(colours.empty()) << "full screen acts on it only after a loss";
    ASSERT_TRUE(m_Renderer.BeginFrame());
    m_Renderer.EndFrame();
    Device()->SimulateLoss();
    EXPECT_FALSE(m_Renderer.BeginFrame());
    Device()->SimulateRestore();
    // The first frame after the restore sees the waiting request. Instead of resetting, it lets
    // the device go and calls the host once with the requested colour flag; the host here makes no
    // new device, so none exists afterwards.
    EXPECT_FALSE(m_Renderer.BeginFrame()) << "the device is released and the application asked";
    EXPECT_EQ(nullptr, Device());
    ASSERT_EQ(1u, colours.size());
    EXPECT_FALSE(colours[0]);
}

TEST_F(RendererTest, DisplayModesAndReleases)
{
    ASSERT_TRUE(m_Renderer.EnumerateDisplayModes());
    ASSERT_FALSE(m_Renderer.GetDisplayModes().empty()) << "a headless driver still offers modes";
    for (const CRenderer::DisplayModeEntry& mode : m_Renderer.GetDisplayModes())
    {
        EXPECT_GT(mode.width, 0u);
        EXPECT_EQ(1, mode.available);
    }
    CGpuDevice* device = Device();
    // true keeps the device but drops what was taken from it, such as the back buffer; false drops
    // the device as well.
    m_Renderer.ReleaseGraphics(true);
    EXPECT_EQ(device, Device()) << "keeping the device";
    EXPECT_EQ(nullptr, CRenderDevice::Instance().GetBackBuffer());
    m_Renderer.ReleaseGraphics(false);
    EXPECT_EQ(nullptr, Device());
    ASSERT_TRUE(m_Renderer.BeginFrame()) << "the next frame makes a device again";
    EXPECT_NE(nullptr, Device());
    m_Renderer.EndFrame();
}

TEST(RenderStatisticsTest, HistoriesAgeAndNamedEntriesAddUp)
{
    CRenderStatistics stats;
    NameKey smoke("smoke");
    NameKey fire("fire");
    stats.AddRasterizedPixels(smoke, 2.5f, 4);
    stats.AddRasterizedPixels(smoke, 1.0f, 2);
    stats.AddRasterizedPixels(fire, 3.0f, 1);
    stats.AddFetchedTexels(fire, 10.0f, 3);
    // Each call adds value times count to the current frame at index 0: 2.5 * 4 + 1 * 2 + 3 * 1 =
    // 15, of which smoke has 12.
    EXPECT_FLOAT_EQ(15.0f, stats.GetRasterizedPixels()[0]);
    EXPECT_FLOAT_EQ(12.0f, (*stats.FindRasterizedPixels("smoke"))[0]);
    EXPECT_FLOAT_EQ(3.0f, (*stats.FindRasterizedPixels("fire"))[0]);
    EXPECT_FLOAT_EQ(30.0f, (*stats.FindFetchedTexels("fire"))[0]);
    // Pixels and texels have separate named entries, so a name known to one is still null in the
    // other.
    EXPECT_EQ(nullptr, stats.FindFetchedTexels("smoke"));
    stats.NextFrame();
    EXPECT_FLOAT_EQ(0.0f, stats.GetRasterizedPixels()[0]);
    EXPECT_FLOAT_EQ(15.0f, stats.GetRasterizedPixels()[1]);
    EXPECT_FLOAT_EQ(12.0f, (*stats.FindRasterizedPixels("smoke"))[1]);
    // The history has 32 slots, 0 to 31. With the call above this makes 32 steps: the 15 reaches
    // slot 31 after 31 of them and falls out at the last. The named entries are dereferenced
    // below, so they must still be found once their values have aged out.
    for (int i = 0; i < 31; ++i)
    {
        stats.NextFrame();
    }
    EXPECT_FLOAT_EQ(0.0f, stats.GetRasterizedPixels()[31]);
    EXPECT_FLOAT_EQ(0.0f, (*stats.FindRasterizedPixels("smoke"))[31]);
    EXPECT_FLOAT_EQ(0.0f, (*stats.FindFetchedTexels("fire"))[31]) << "gone after 32 frames";
}

} // namespace
} // namespace hx

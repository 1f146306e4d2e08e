// The back buffer is drawn either straight into the window (turned over on the way) or into an
// offscreen buffer stretched onto the window at Present. Callers must see one top-down picture
// either way: in read-back, in the window, with lines and with render targets in between.
//
// Under the headless driver the window's surface keeps the size the window was made with, so a
// window resized and then reset gets a back buffer of another size than its surface: the
// offscreen path.

#include "engine/platform/gpu/GpuDevice.h"
#include "tests/engine/platform/gpu/GpuDeviceFixture.h"

#include <gtest/gtest.h>

namespace hx::platform::gpu
{
namespace
{

struct Vertex
{
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
static_assert(sizeof(Vertex) == 32);

constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The pixels [x0, x1) x [y0, y1), placed as the renderer places them (corners moved by -0.5).
std::vector<Vertex> Rect(float x0, float y0, float x1, float y1, uint32_t color)
{
    x0 -= 0.5f;
    y0 -= 0.5f;
    x1 -= 0.5f;
    y1 -= 0.5f;
    return {{x0, y0, 0, 1, color, 0, 0, 0}, {x1, y0, 0, 1, color, 0, 1, 0}, {x0, y1, 0, 1, color, 0, 0, 1},
            {x0, y1, 0, 1, color, 0, 0, 1}, {x1, y0, 0, 1, color, 0, 1, 0}, {x1, y1, 0, 1, color, 0, 1, 1}};
}

class BackBufferPathTest : public GpuDeviceFixture
{
protected:
    // A windowed reset at the window's new size.
    void ResizeAndReset(int width, int height)
    {
        m_Window.Resize(width, height);
        PresentParams params;
        ASSERT_EQ(kOk, m_Device->Reset(params));
        ASSERT_EQ(uint32_t(width), m_Device->GetBackBufferWidth());
    }

    void Draw(const std::vector<Vertex>& v, PrimitiveType type = PrimitiveType::TriangleList,
              uint32_t primitives = 2)
    {
        ASSERT_EQ(kOk, m_Device->DrawPrimitiveUP(type, primitives, v.data(), 32));
    }

    // Blue, with red over the top-left quarter and a green bar over the bottom eighth: no two
    // corners alike, so any turn or mirror shows.
    void DrawPicture()
    {
        const float w = float(m_Device->GetBackBufferWidth());
        const float h = float(m_Device->GetBackBufferHeight());
        ASSERT_EQ(kOk, m_Device->BeginScene());
        m_Device->Clear(kBlue);
        Draw(Rect(0, 0, w / 2, h / 2, kRed));
        Draw(Rect(0, h - h / 8, w, h, kGreen));
        ASSERT_EQ(kOk, m_Device->EndScene());
    }

    // Samples the picture at fractions of the width and height.
    static void ExpectPicture(const std::vector<uint32_t>& pixels, uint32_t w, uint32_t h, const char* where)
    {
        ASSERT_EQ(size_t(w) * h, pixels.size()) << where;
        auto at = [&](double fx, double fy) { return pixels[size_t(fy * h) * w + size_t(fx * w)]; };
        EXPECT_EQ(kRed, at(0.1, 0.1)) << where << ": top left";
        EXPECT_EQ(kBlue, at(0.9, 0.1)) << where << ": top right";
        EXPECT_EQ(kBlue, at(0.1, 0.6)) << where << ": middle left";
        EXPECT_EQ(kGreen, at(0.1, 0.97)) << where << ": bottom left";
        EXPECT_EQ(kGreen, at(0.9, 0.97)) << where << ": bottom right";
        EXPECT_EQ(kRed, pixels[0]) << where << ": first pixel";
        EXPECT_EQ(kGreen, pixels.back()) << where << ": last pixel";
    }

    void ExpectPictureEverywhere()
    {
        DrawPicture();
        std::vector<uint32_t> pixels;
        uint32_t w = 0;
        uint32_t h = 0;
        ASSERT_TRUE(m_Device->ReadBackBuffer(pixels, w, h));
        EXPECT_EQ(m_Device->GetBackBufferWidth(), w);
        EXPECT_EQ(m_Device->GetBackBufferHeight(), h);
        ExpectPicture(pixels, w, h, "back buffer");
        ASSERT_EQ(kOk, m_Device->Present());
        ASSERT_TRUE(m_Device->ReadWindow(pixels, w, h));
        ExpectPicture(pixels, w, h, "window after present");
    }

};

TEST_F(BackBufferPathTest, BothPathsShowTheSamePictureTopDown)
{
    EXPECT_TRUE(m_Device->DrawsIntoWindow()) << "a back buffer of the window's size is the window's own";
    ExpectPictureEverywhere();

    ResizeAndReset(32, 24);
    EXPECT_FALSE(m_Device->DrawsIntoWindow()) << "a back buffer of another size is drawn offscreen";
    ExpectPictureEverywhere();

    ResizeAndReset(64, 48);
    EXPECT_TRUE(m_Device->DrawsIntoWindow()) << "back to the window's size, back to the window";
    ExpectPictureEverywhere();
}

TEST_F(BackBufferPathTest, ExactEdgesLinesAndPointsLandOnTheSameRowsOnBothPaths)
{
    for (bool direct : {true, false})
    {
        SCOPED_TRACE(direct ? "window" : "offscreen");
        if (!direct)
        {
            ResizeAndReset(40, 30);
        }
        ASSERT_EQ(direct, m_Device->DrawsIntoWindow());
        ASSERT_EQ(kOk, m_Device->BeginScene());
        m_Device->Clear(0xFF000000);
        Draw(Rect(3, 5, 9, 8, kRed));
        // A line from (2, 12) to (12, 12) and a point at (20, 3), on whole coordinates as the
        // renderer sends them (minus the half pixel).
        const std::vector<Vertex> line = {{1.5f, 11.5f, 0, 1, kGreen, 0, 0, 0},
                                          {11.5f, 11.5f, 0, 1, kGreen, 0, 0, 0}};
        Draw(line, PrimitiveType::LineList, 1);
        const std::vector<Vertex> point = {{19.5f, 2.5f, 0, 1, kWhite, 0, 0, 0}};
        Draw(point, PrimitiveType::PointList, 1);
        std::vector<uint32_t> p;
        uint32_t w = 0;
        uint32_t h = 0;
        ASSERT_TRUE(m_Device->ReadBackBuffer(p, w, h));
        auto at = [&](int x, int y) { return p[size_t(y) * w + size_t(x)]; };
        EXPECT_EQ(kRed, at(3, 5));
        EXPECT_EQ(kRed, at(8, 7));
        EXPECT_EQ(0xFF000000u, at(3, 4)) << "the row above the fill stays clear";
        EXPECT_EQ(0xFF000000u, at(3, 8)) << "the row below the fill stays clear";
        EXPECT_EQ(0xFF000000u, at(2, 5));
        EXPECT_EQ(0xFF000000u, at(9, 5));
        EXPECT_EQ(kGreen, at(2, 12));
        EXPECT_EQ(kGreen, at(11, 12));
        EXPECT_EQ(0xFF000000u, at(5, 11)) << "the line keeps to its row";
        EXPECT_EQ(0xFF000000u, at(5, 13));
        EXPECT_EQ(kWhite, at(20, 3));
        EXPECT_EQ(0xFF000000u, at(20, 2));
        EXPECT_EQ(0xFF000000u, at(20, 4));
        ASSERT_EQ(kOk, m_Device->EndScene());
    }
}

TEST_F(BackBufferPathTest, RenderTargetsStayTopDownWhenTheBackBufferIsTheWindow)
{
    ASSERT_TRUE(m_Device->DrawsIntoWindow());
    GpuRef<CGpuTexture> target;
    ASSERT_EQ(kOk,
              m_Device->CreateTexture(8, 8, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, target));
    GpuRef<CGpuSurface> surface = target->GetSurfaceLevel();
    ASSERT_EQ(kOk, m_Device->BeginScene());
    m_Device->SetRenderTarget(surface.Get());
    m_Device->Clear(kBlue);
    Draw(Rect(0, 0, 8, 2, kRed));
    std::vector<uint32_t> texels;
    ASSERT_TRUE(target->ReadPixels(texels));
    EXPECT_EQ(kRed, texels[0]) << "the target's row 0 is its top";
    EXPECT_EQ(kBlue, texels[7 * 8]);

    // Drawn one to one onto the back buffer, the top stays at the top.
    m_Device->SetRenderTarget(nullptr);
    m_Device->Clear(0xFF000000);
    m_Device->SetTexture(0, target.Get());
    Draw(Rect(4, 4, 12, 12, kWhite));
    m_Device->SetTexture(0, nullptr);
    ASSERT_EQ(kOk, m_Device->EndScene());
    std::vector<uint32_t> p;
    uint32_t w = 0;
    uint32_t h = 0;
    ASSERT_TRUE(m_Device->ReadBackBuffer(p, w, h));
    EXPECT_EQ(kRed, p[size_t(4) * w + 4]);
    EXPECT_EQ(kRed, p[size_t(5) * w + 11]);
    EXPECT_EQ(kBlue, p[size_t(6) * w + 4]);
    EXPECT_EQ(kBlue, p[size_t(11) * w + 11]);
    EXPECT_EQ(0xFF000000u, p[size_t(3) * w + 4]);
    surface.Reset();
    target.Reset();
}

TEST_F(BackBufferPathTest, ALostAndResetDeviceDrawsIntoTheWindowAgain)
{
    m_Device->SimulateLoss();
    EXPECT_EQ(kDeviceLost, m_Device->BeginScene());
    m_Device->SimulateRestore();
    PresentParams params;
    ASSERT_EQ(kOk, m_Device->Reset(params));
    EXPECT_TRUE(m_Device->DrawsIntoWindow());
    ExpectPictureEverywhere();

    // A failed reset on the offscreen path, then a good one at the window's size.
    ResizeAndReset(32, 24);
    ASSERT_FALSE(m_Device->DrawsIntoWindow());
    m_Window.Resize(64, 48);
    m_Device->FailNextResets(1);
    EXPECT_EQ(kInvalidCall, m_Device->Reset(params));
    EXPECT_EQ(kDeviceLost, m_Device->BeginScene());
    ASSERT_EQ(kOk, m_Device->Reset(params));
    EXPECT_TRUE(m_Device->DrawsIntoWindow());
    ExpectPictureEverywhere();
}

} // namespace
} // namespace hx::platform::gpu

/*
 * Checks when a render batch queues, merges and sends its draws to the GPU device. SetUp opens a
 * scene on a real device and zeroes the device's counters; the batch tests then set states, push
 * vertices, flush, and compare counters, pixels or a written trace with what they expect. States
 * are weighed at the next push and queued vertices go out on a flush, so the order of set, push,
 * flush and count decides each result.
 */
#include "engine/graphics/RenderBatch.h"
#include "engine/graphics/RenderTrace.h"
#include "tests/engine/graphics/RendererFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace hx
{
namespace
{

using namespace platform::gpu;

// Each group of three vertices is the same right triangle: (-0.5, -0.5), (7.5, -0.5) and (-0.5,
// 7.5). Pixel (1, 1) lies well inside it, which is why tests probe that one.
std::vector<RenderVertex> Triangles(uint32_t count, uint32_t colour = 0xFFFFFFFF)
{
    std::vector<RenderVertex> v(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        v[i] = RenderVertex{
            float(i % 3 == 1 ? 8 : 0) - 0.5f, float(i % 3 == 2 ? 8 : 0) - 0.5f, 0, 1, colour, 0, 0, 0};
    }
    return v;
}

class RenderBatchTest : public test::RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // GTEST_SKIP returns only from the base SetUp, so the skip has to be checked again here
        // before the device is used.
        if (IsSkipped())
        {
            return;
        }
        ASSERT_TRUE(m_Batch.InitDeviceStates());
        ASSERT_TRUE(m_Batch.BeginScene());
        for (GpuRef<CGpuTexture>* t : {&m_A, &m_B})
        {
            ASSERT_EQ(kOk, Device()->CreateTexture(4, 4, 1, kUsageNone, Format::A8R8G8B8, Pool::Managed, *t));
        }
        // Opening the scene already sends states; counting from here leaves each test only its own
        // cost.
        Device()->ResetCounters();
    }
    void TearDown() override
    {
        // The textures and the batch's objects must go before the base class releases the device.
        // GoogleTest calls TearDown after a skip too, so this also runs with nothing created.
        m_A.Reset();
        m_B.Reset();
        m_Batch.ReleaseDeviceObjects();
        RendererFixture::TearDown();
    }
    // type is 4 for a triangle list and 2 for a line list; count is in vertices, not primitives.
    void Push(uint32_t type, uint32_t count)
    {
        std::vector<RenderVertex> v = Triangles(count);
        m_Batch.PushPrimitives(type, v.data(), count);
    }
    const DeviceCounters& Counters() const { return Device()->GetCounters(); }

    CRenderBatch m_Batch;
    GpuRef<CGpuTexture> m_A;
    GpuRef<CGpuTexture> m_B;
};

TEST_F(RenderBatchTest, DrawsOfEqualStateMergeIntoOneDeviceDraw)
{
    m_Batch.SetTexture(0, m_A.Get());
    Push(4, 6);
    m_Batch.SetTexture(0, m_A.Get());
    m_Batch.SetBlendMode(BlendNormal);
    Push(4, 6);
    // Repeating the texture and the blend mode already in force must not split the queue.
    EXPECT_EQ(0u, Counters().draws);
    m_Batch.Flush();
    EXPECT_EQ(1u, Counters().draws);
    EXPECT_EQ(12u, Counters().vertices);
}

TEST_F(RenderBatchTest, AChangeRevertedBeforeTheNextPushCostsNothing)
{
    m_Batch.SetTexture(0, m_A.Get());
    Push(4, 6);
    m_Batch.SetTexture(0, m_B.Get());
    m_Batch.SetTexture(0, m_A.Get());
    m_Batch.SetBlendMode(BlendAdditive);
    m_Batch.SetBlendMode(BlendNormal);
    Push(4, 6);
    m_Batch.Flush();
    EXPECT_EQ(1u, Counters().draws);
    EXPECT_EQ(1u, Counters().textureSets) << "only the first texture reached the device";
}

TEST_F(RenderBatchTest, TypeAndStateChangesFlush)
{
    Push(4, 3);
    Push(2, 2); // a line between triangles
    Push(4, 3);
    m_Batch.SetTexture(0, m_B.Get());
    Push(4, 3);
    m_Batch.Flush();
    // The line flushes the first triangle, the second triangle flushes the line, the new texture
    // flushes that triangle, and the closing Flush sends the last.
    EXPECT_EQ(4u, Counters().draws);
    EXPECT_EQ(1u, Counters().textureSets);
}

TEST_F(RenderBatchTest, OverflowFlushesWholePrimitives)
{
    // The queue holds 6000 vertices, so one full draw goes out and a single triangle stays behind.
    Push(4, 6003);
    EXPECT_EQ(1u, Counters().draws);
    EXPECT_EQ(6000u, Counters().vertices);
    EXPECT_EQ(3u, m_Batch.GetQueuedCount());
    m_Batch.Flush();

    // 6 slots left: two whole triangles fit, the rest follows after a flush.
    Push(4, 5994);
    Device()->ResetCounters();
    Push(4, 12);
    EXPECT_EQ(1u, Counters().draws);
    EXPECT_EQ(6000u, Counters().vertices);
    EXPECT_EQ(6u, m_Batch.GetQueuedCount());

    // Lines keep pairs.
    m_Batch.Flush();
    Push(2, 5998);
    Device()->ResetCounters();
    Push(2, 4);
    EXPECT_EQ(6000u, Counters().vertices);
    EXPECT_EQ(2u, m_Batch.GetQueuedCount());
}

TEST_F(RenderBatchTest, BlendModesSendTheirFactorsAndOthersNothing)
{
    struct Case
    {
        int32_t mode;
        uint64_t sends;
    } cases[] = {{BlendNone, 2}, {BlendAdditive, 2}, {BlendNormal, 2}, {0, 0}, {4, 0}};
    for (const Case& c : cases)
    {
        // This push settles the mode left by the case before, so the counted sends belong to
        // c.mode alone. The order of the cases matters: each of the first three differs from the
        // mode before it, starting from normal, and so costs both factors.
        Push(4, 3);
        Device()->ResetCounters();
        m_Batch.SetBlendMode(c.mode);
        Push(4, 3);
        EXPECT_EQ(c.sends, Counters().renderStateSends) << "mode " << c.mode;
    }
}

TEST_F(RenderBatchTest, AdditiveBlendAddsOverTheBackground)
{
    // Blend mode 3 over a background: source alpha times source plus the background.
    Device()->Clear(0xFF204060);
    m_Batch.SetBlendMode(BlendAdditive);
    std::vector<RenderVertex> v = Triangles(3, 0x80FF2000);
    m_Batch.PushPrimitives(4, v.data(), 3);
    m_Batch.Flush();
    // Alpha 0x80 is about one half: red 0xFF adds 0x80 to 0x20, green 0x20 adds 0x10 to 0x40, and
    // blue stays 0x60. One step of rounding is allowed.
    EXPECT_LE(test::ColorDistance(0xFFA05060, Pixel(1, 1)), 1) << std::hex << Pixel(1, 1);
}

TEST_F(RenderBatchTest, PendingTextureStaysAliveUntilDrawn)
{
    CGpuTexture* raw = m_A.Get();
    std::vector<uint32_t> green(16, 0xFF00FF00);
    raw->Upload(green.data(), 64);
    Device()->Clear(0xFF000000);
    m_Batch.SetTexture(0, raw);
    uint32_t live = Device()->GetLiveTextureCount();
    m_A.Reset(); // its owner lets go, as an eviction in mid-frame would
    // With m_A let go, only a reference held by the batch can keep the count level.
    EXPECT_EQ(live, Device()->GetLiveTextureCount());
    Push(4, 3);
    m_Batch.Flush();
    EXPECT_EQ(0xFF00FF00u, Pixel(1, 1));
    m_Batch.EndFrame();
    m_Batch.BeginScene();
    EXPECT_EQ(live - 1, Device()->GetLiveTextureCount()) << "dropped at the frame boundary";
}

TEST_F(RenderBatchTest, MissingEventQueriesAreDetectedOnce)
{
    Device()->SetQueriesSupported(false);
    m_Batch.EndFrame();
    EXPECT_FALSE(m_Batch.UsesEventQueries());
    m_Batch.BeginScene();
    m_Batch.EndFrame();
    // Two frames have ended, yet the count stays at 1: after the first failure the batch does not
    // ask again, and both frames are still presented.
    EXPECT_EQ(1u, Counters().queriesCreated);
    EXPECT_EQ(2u, Counters().presents);
}

TEST_F(RenderBatchTest, BeginSceneClearsToOpaqueBlackAndForcesStates)
{
    m_Batch.EndFrame();
    Device()->Clear(0xFF123456);
    Device()->ResetCounters();
    ASSERT_TRUE(m_Batch.BeginScene());
    EXPECT_EQ(0xFF000000u, Pixel(5, 5));
    EXPECT_EQ(2u, Counters().renderStateSends) << "blend factors";
    EXPECT_EQ(2u * 7u, Counters().stageStateSends);
    EXPECT_EQ(2u * 5u, Counters().samplerStateSends);
}

TEST_F(RenderBatchTest, TracedFrameWritesOneSnapshot)
{
    m_Batch.EndFrame();
    // A fixed time makes the file name predictable, so the snapshot can be opened below. The hooks
    // outlive this test unless cleared, and the namer captures this fixture.
    RenderTrace::SetClock([] { return std::time_t(1700000000); });
    RenderTrace::SetTextureNamer([this](const CGpuTexture* t) { return t == m_A.Get() ? "a.png" : "b.png"; });
    m_Batch.SetTrace(true);
    ASSERT_TRUE(m_Batch.BeginScene());
    m_Batch.SetTexture(0, m_A.Get());
    // A 4x4 texture over an 8x8 triangle with texture coordinates spanning half of it.
    std::vector<RenderVertex> v = {{0, 0, 0, 1, 0xFF102030, 0, 0, 0},
                                   {8, 0, 0, 1, 0xFF102030, 0, 1, 0},
                                   {0, 8, 0, 1, 0xFF102030, 0, 0, 1}};
    m_Batch.PushPrimitives(4, v.data(), 3);
    // The textures go A, B, A, none. Beyond its first use A is set once more and the zero texture
    // twice more, which makes the 3 sub-optimal changes in the statistics.
    m_Batch.SetTexture(0, m_B.Get());
    m_Batch.PushPrimitives(4, v.data(), 3);
    m_Batch.SetTexture(0, m_A.Get());
    m_Batch.PushPrimitives(4, v.data(), 3);
    m_Batch.SetTexture(0, nullptr);
    m_Batch.PushPrimitives(4, v.data(), 3);
    m_Batch.EndFrame();
    EXPECT_FALSE(m_Batch.IsTracing()) << "one frame only";
    RenderTrace::SetClock(nullptr);
    RenderTrace::SetTextureNamer(nullptr);

    std::ifstream file(RenderTrace::SnapshotFileName(1700000000));
    ASSERT_TRUE(file.good()) << RenderTrace::SnapshotFileName(1700000000);
    std::stringstream text;
    text << file.rdbuf();
    const std::string s = text.str();
    EXPECT_EQ(0u, s.find("General statistics:\n"));
    // The forced states of the scene's start set "no texture" on both stages: the zero texture
    // is listed first and set three times in all, the first texture twice.
    EXPECT_NE(std::string::npos, s.find("Total sub-optimal texture changes (non-batching): 3\n"));
    EXPECT_NE(std::string::npos, s.find("Total triangles drawn: 4\n"));
    // Half of 8 x 8 is 32 pixels for each of the four triangles. The texels follow the same way:
    // half of 4 x 4 is 8.
    EXPECT_NE(std::string::npos, s.find("Total pixels rasterized: 128\n"));
    EXPECT_NE(std::string::npos, s.find("Total texels fetched: 24\n"))
        << "three textured triangles of 8 texels";
    EXPECT_NE(std::string::npos, s.find("texture change: #2(4x4): a.png\n"));
    EXPECT_NE(std::string::npos, s.find("texture change: #1(0x0): zero texture\n"));
    EXPECT_NE(
        std::string::npos,
        s.find("  1,    0,    0,       0,  3,      3,     32,      0,       0,    0.00, zero texture\n"));
    EXPECT_NE(std::string::npos, s.find("push a TriangleList with 3 vertices:\n    >x=   0.0 y=   0.0 u=0.00 "
                                        "v=0.00 a=255 r= 16 g= 32 b= 48\n     x=   8.0"));
    // The closing line has 19 characters with its newline, so this holds only if nothing follows
    // it.
    EXPECT_EQ(s.size() - 19, s.rfind("End of render log.\n"));
}

TEST(RenderTraceTest, SnapshotNameFollowsTheTimeString)
{
    std::string name = RenderTrace::SnapshotFileName(1700000000);
    EXPECT_EQ(0u, name.find("render_snapshot_at_"));
    EXPECT_EQ(std::string::npos, name.find(' '));
    EXPECT_EQ(std::string::npos, name.find(':'));
    // The prefix has 19 characters; 24 is the length of a ctime string without its newline.
    EXPECT_EQ(19u + 24u, name.size());
}

} // namespace
} // namespace hx

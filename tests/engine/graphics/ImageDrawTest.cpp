/*
 * Draws images and sprites through the suite's renderer and checks the resulting pixels against
 * colours computed from the source textures. The fixture encodes three small PNG files in memory,
 * describes them in an XML resource table, has the texture manager create images from that table
 * and opens a frame. Four of the tests then issue their draws, call Frame() once to get the pixels
 * and look them up through At(). The last test reads no pixels: it compares how much the batch has
 * queued after each tiled draw.
 */
#include "engine/core/Timer.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureManager.h"
#include "engine/platform/gpu/GpuFactory.h"
#include "tests/engine/graphics/SuiteRendererFixture.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <gtest/gtest.h>

namespace hx
{
namespace
{

// Cell (column, row) of a 3 x 3 grid of 2 x 2 texel blocks, each its own colour.
uint32_t CellColor(int column, int row)
{
    // The column goes into bits 16 to 23 and the row into bits 8 to 15, so a mismatch shows which
    // axis is wrong. The largest value is 40 + 70 * 2 = 180, which still fits in eight bits.
    return 0xFF000000u | uint32_t(40 + 70 * column) << 16 | uint32_t(40 + 70 * row) << 8 | 0x20;
}

std::vector<uint32_t> NinePatch()
{
    std::vector<uint32_t> pixels(36);
    // Integer division gives two texels to each cell: texel (3, 5) takes CellColor(1, 2).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            pixels[size_t(y) * 6 + x] = CellColor(x / 2, y / 2);
    return pixels;
}

// A strip of four 4 x 4 frames: frame k is filled with one colour.
uint32_t FrameColor(int frame)
{
    // Frame 0 has 0x30 in bits 16 to 23 and 0xF0 in the low byte; frame 3 has 0xC0 and 0x60. From
    // frame 5 on the first value would spill out of its byte.
    return 0xFF000000u | uint32_t(0x30 * (frame + 1)) << 16 | 0x80u << 8 | uint32_t(0xF0 - 0x30 * frame);
}

// Each test gets its own files, table and manager, and its body runs inside a frame that is
// already open.
class ImageDrawTest : public test::SuiteRendererFixture
{
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp at once and bypasses the test body, but googletest still calls
        // TearDown, which therefore can't assume that a frame was begun.
        if (!s_HaveDevice)
            GTEST_SKIP() << "no OpenGL 3.3 core context here";
        m_Files.Add("nine.png", test::EncodePng(6, 6, NinePatch(), 6));
        std::vector<uint32_t> strip(16 * 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x)
                strip[size_t(y) * 16 + x] = FrameColor(x / 4);
        m_Files.Add("walk.png", test::EncodePng(16, 4, strip, 6));
        m_Files.Add("grey.png", test::EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF808080), 2));
        // The walk image cuts its strip into four columns with a delay of 100 each, so one loop
        // lasts 400. The other two images give no grid and are used whole.
        const std::string xml = "<?xml version=\"1.0\"?>\n<resources><surfaces><surface "
                                "path=\"nine.png\"/><surface path=\"walk.png\"/>"
                                "<surface path=\"grey.png\"/></surfaces><group id=\"scene\">"
                                "<image id=\"panel\" path=\"nine.png\"/>"
                                "<image id=\"walk\" path=\"walk.png\" cols=\"4\" rows=\"1\" "
                                "anim_type=\"loop\" frame_delay=\"100\"/>"
                                "<image id=\"grey\" path=\"grey.png\"/></group></resources>";
        ASSERT_TRUE(m_Table.BuildFromXmlText(m_Files, xml.data(), xml.size(), "scene.xml"));
        m_Manager.SetDevice(CRenderDevice::Instance().GetDevice());
        m_Manager.SetFileSource(&m_Files);
        // Images are made from the table and the files, so the table is built and the file source
        // set before this call.
        m_Manager.CreateTextureInfo(m_Table);
        ASSERT_TRUE(s_Renderer->BeginFrame());
        m_InFrame = true;
    }

    void TearDown() override
    {
        // EndFrame is paired only with a BeginFrame that succeeded; a skip or a failed assertion
        // in SetUp leaves the flag false.
        if (m_InFrame)
            s_Renderer->EndFrame();
        m_Manager.ReleaseAllTextures();
    }

    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y)
    {
        // Pixels are stored row by row, kScreen to a row. There is no range check, so callers keep
        // x and y on the screen.
        return frame[size_t(y) * kScreen + x];
    }

    bool m_InFrame = false;
    // Declared before the manager, which is given its address, so that it is destroyed after the
    // manager.
    test::CMemoryFiles m_Files;
    CResourcesTable m_Table;
    CTextureManager m_Manager;
};

TEST_F(ImageDrawTest, TiledImagesRepeatTheirMiddleCells)
{
    CRenderer& draw = *s_Renderer;
    CImage* panel = m_Manager.GetImage("panel");
    ASSERT_NE(panel, nullptr);
    // 10 x 8 at (4, 4): columns left, three middle, right; rows top, two middle, bottom.
    draw.DrawImageTiled(panel, FloatRect{4, 4, 10, 8}, panel->GetFirstFrameUV(), nullptr);
    // 7 wide at (20, 4): left, one middle, a one-texel remainder, right.
    draw.DrawImageFrameTiled(panel, FloatRect{20, 4, 7, 6}, 0, nullptr);
    const std::vector<uint32_t> frame = Frame();
    // Source cell expected at each destination pixel: the edge cells keep their two pixels, and
    // the middle cell fills the 10 - 4 = 6 columns and 8 - 4 = 4 rows between them.
    const int columns[10] = {0, 0, 1, 1, 1, 1, 1, 1, 2, 2};
    const int rows[8] = {0, 0, 1, 1, 1, 1, 2, 2};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(At(frame, 4 + x, 4 + y), CellColor(columns[x], rows[y])) << x << "," << y;
    // The middle span is 7 - 4 = 3 pixels: one full cell of two and a cut one of one, both from
    // column 1. The height equals the source's, so rows are simply y / 2.
    const int narrow[7] = {0, 0, 1, 1, 1, 2, 2};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(At(frame, 20 + x, 4 + y), CellColor(narrow[x], y / 2)) << x << "," << y;
    // x = 14 is the first column past 4 + 10, and x = 27 the first past 20 + 7.
    EXPECT_EQ(At(frame, 14, 4), 0xFF000000u); // nothing beyond the destination
    EXPECT_EQ(At(frame, 27, 4), 0xFF000000u);
}

TEST_F(ImageDrawTest, AnimatedFramesFollowTheClockAndStretchedImagesFillTheirRectangle)
{
    CRenderer& draw = *s_Renderer;
    CImage* walk = m_Manager.GetImage("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->GetWidth(), 4);
    // With 100 per frame these times fall in frames 0, 2 and 3; 399 is the last moment before the
    // loop wraps.
    const int times[3] = {0, 250, 399};
    for (int k = 0; k < 3; ++k)
    {
        const int index = walk->GetFrameIndex(times[k]);
        draw.DrawImageFrameAt(walk, float(8 * k), 20, unsigned(index), nullptr);
    }
    draw.DrawImageFrame(walk, FloatRect{40, 20, 4, 4}, 99, nullptr); // out of range: frame 0
    // Colours multiply the texel: 0x80 * 128 / 255 is about 0x40 in the second channel, which
    // gives the 0xFF804080 expected below. The comparison allows a distance of 1 for rounding.
    const Color16 half{255, 128, 255, 255};
    draw.DrawImageUV(m_Manager.GetImage("grey"), FloatRect{0, 40, 16, 12}, UVRect{0, 0, 1, 1}, &half);
    const Color16 clear{255, 255, 255, 0};
    draw.DrawImageUV(m_Manager.GetImage("grey"), FloatRect{30, 40, 8, 8}, UVRect{0, 0, 1, 1}, &clear);
    // A null image must be accepted and leave the background untouched, checked at (43, 43).
    draw.DrawImageUV(nullptr, FloatRect{40, 40, 8, 8}, UVRect{0, 0, 1, 1}, nullptr);
    const std::vector<uint32_t> frame = Frame();

    // Written out by hand rather than taken from GetFrameIndex, so a wrong index fails here too.
    const int expected[3] = {0, 2, 3};
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(At(frame, 8 * k + x, 20 + y), FrameColor(expected[k])) << k;
    EXPECT_EQ(At(frame, 41, 21), FrameColor(0));
    for (int y = 40; y < 52; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_LE(test::ColorDistance(At(frame, x, y), 0xFF804080), 1) << x << "," << y;
    EXPECT_EQ(At(frame, 16, 45), 0xFF000000u);
    EXPECT_EQ(At(frame, 33, 43), 0xFF000000u); // zero alpha draws nothing
    EXPECT_EQ(At(frame, 43, 43), 0xFF000000u);
}

TEST_F(ImageDrawTest, PartsAndQuadsTakeTheirRegionOfTheTexture)
{
    CRenderer& draw = *s_Renderer;
    CImage* panel = m_Manager.GetImage("panel");
    // The centre cell (texels 2..3) at 1:1, and a zero-width part that falls back to the whole frame.
    draw.DrawImagePartAt(panel, 2, 2, PixelRect{2, 2, 2, 2}, nullptr);
    draw.DrawImagePart(panel, FloatRect{10, 2, 6, 6}, PixelRect{0, 0, 0, 4}, nullptr);
    // Corners run clockwise from the top left. They form an upright 6 x 6 square, so the quad must
    // give the same pixels as the whole frame drawn at (10, 2).
    const FloatPoint quad[4] = {{30, 2}, {36, 2}, {36, 8}, {30, 8}};
    draw.DrawImageQuad(panel, quad, UVRect{0, 0, 1, 1}, nullptr);
    // An image without any frame has no region to take, so (51, 3) must stay background.
    CImage empty;
    draw.DrawImagePart(&empty, FloatRect{50, 2, 4, 4}, PixelRect{0, 0, 2, 2}, nullptr);
    const std::vector<uint32_t> frame = Frame();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(At(frame, 2 + x, 2 + y), CellColor(1, 1));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            EXPECT_EQ(At(frame, 10 + x, 2 + y), CellColor(x / 2, y / 2)) << x << "," << y;
            EXPECT_EQ(At(frame, 30 + x, 2 + y), CellColor(x / 2, y / 2)) << x << "," << y;
        }
    EXPECT_EQ(At(frame, 51, 3), 0xFF000000u);
}

TEST_F(ImageDrawTest, ASceneOfSpritesDrawsTheirFramesRegionsAndTiles)
{
    CSprite walker(m_Manager.GetImage("walk"));
    ASSERT_NE(walker.GetTimer(), nullptr);
    // Setting the elapsed time directly keeps the result independent of the real clock: 250 at 100
    // per frame is frame 2.
    walker.GetTimer()->m_Elapsed = 250; // frame 2
    Matrix3x3::Translation(walker.Transform(), 2, 3);

    CSprite panel(m_Manager.GetImage("panel"));
    panel.SetRect(20, 0, 10, 8);
    panel.SetFlags(kSpriteTiled);

    CSprite stretched(m_Manager.GetImage("grey"));
    stretched.SetScale(4);
    stretched.SetRect(0, 30, 0, 0); // the image's size, 2 x 2, scaled to 8 x 8
    // Zero in the third channel turns the grey 0xFF808080 into 0xFF808000.
    stretched.SetColor(Color16{255, 255, 0, 255});

    CSprite part(m_Manager.GetImage("panel"));
    part.SetSourceRect(4, 4, 2, 2); // the bottom-right cell
    part.SetRect(40, 30.6f, 2, 2);
    // Snapping must drop the fraction: y = 30.6 is expected on row 30, where rounding to the
    // nearest would give 31.
    part.SetFlags(kSpriteSnap);

    // A sprite without an image must still survive Draw; no pixel is checked for it.
    CSprite nothing(nullptr);
    for (CSprite* sprite : {&walker, &panel, &stretched, &part, &nothing})
        sprite->Draw(*s_Renderer);
    const std::vector<uint32_t> frame = Frame();

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(At(frame, 2 + x, 3 + y), FrameColor(2)) << x << "," << y;
    EXPECT_EQ(At(frame, 1, 3), 0xFF000000u);
    const int columns[10] = {0, 0, 1, 1, 1, 1, 1, 1, 2, 2};
    const int rows[8] = {0, 0, 1, 1, 1, 1, 2, 2};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(At(frame, 20 + x, y), CellColor(columns[x], rows[y])) << x << "," << y;
    for (int y = 30; y < 38; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_LE(test::ColorDistance(At(frame, x, y), 0xFF808000), 1) << x << "," << y;
    EXPECT_EQ(At(frame, 8, 33), 0xFF000000u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(At(frame, 40 + x, 30 + y), CellColor(2, 2));
}

TEST_F(ImageDrawTest, TiledDrawsCutTheDestinationIntoTheRightNumberOfCells)
{
    CImage* panel = m_Manager.GetImage("panel");
    const UVRect whole = panel->GetFirstFrameUV();
    struct Case
    {
        const char* name;
        FloatRect dst;
        UVRect uv;
        // Number of cells expected. Each one adds six to the batch's count, so 20 cells must queue
        // 120.
        uint32_t draws;
    } cases[] = {
        {"five by four", FloatRect{0, 0, 10, 8}, whole, 20},
        {"three and a half cells wide", FloatRect{0, 0, 7, 6}, whole, 4 * 3},
        {"remainder below one unit dropped", FloatRect{0, 0, 6.5f, 6}, whole, 3 * 3},
        {"exactly the source", FloatRect{0, 0, 6, 6}, whole, 1},
        {"narrower than the source", FloatRect{0, 0, 4, 20}, whole, 1},
        // A sliver of a texel over a large area would be millions of cells: drawn stretched.
        {"tiny source", FloatRect{0, 0, 1000, 1000}, UVRect{0, 0, 0.001f, 0.001f}, 1},
        {"empty source", FloatRect{0, 0, 10, 10}, UVRect{0.5f, 0.5f, 0.5f, 0.5f}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Empties the batch so that the count below belongs to this case alone.
        s_Renderer->GetBatch().Flush();
        s_Renderer->DrawImageTiled(panel, c.dst, c.uv, nullptr);
        EXPECT_EQ(s_Renderer->GetBatch().GetQueuedCount(), c.draws * 6);
    }
    s_Renderer->GetBatch().Flush();
    // The UV passed with it is valid, so it is the lack of frames that must stop the draw.
    CImage frameless;
    s_Renderer->DrawImageTiled(&frameless, FloatRect{0, 0, 10, 10}, whole, nullptr);
    s_Renderer->DrawImagePartTiled(nullptr, FloatRect{0, 0, 10, 10}, PixelRect{0, 0, 2, 2}, nullptr);
    EXPECT_EQ(s_Renderer->GetBatch().GetQueuedCount(), 0u);
}

} // namespace
} // namespace hx

/*
 * Draws short strings through the renderer's anchored text call and checks where the lit pixels
 * land. SetUp serves an in-memory font image and XML, builds the resource table from them, hands
 * it to the texture manager and then loads the font through the font manager, so each stage
 * depends on the one before. Draw renders one frame, reads it back and reduces it to the box of
 * lit pixels. The tests compare that box with the anchor point, or expect it to stay empty.
 */
#include "engine/graphics/DeclarationSet.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResourcesTable.h"
#include "engine/graphics/TextureManager.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/graphics/RendererFixture.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace hx
{
namespace
{

// The renderer's anchored text, drawn with the block font (every glyph a white 6 x 8 block)
// and read back.
class RendererTextTest : public test::RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // A skip raised in the base SetUp returns to this function rather than ending it, so the
        // rest has to be left out by hand.
        if (IsSkipped())
        {
            return;
        }
        const std::string xml = test::BlockFontXml();
        m_Files.Add("fonts/block.png", test::EncodePng(64, 64, test::BlockFontPixels(), 6));
        m_Files.Add("fonts/block.xml", std::vector<uint8_t>(xml.begin(), xml.end()));
        const std::string resources =
            "<?xml version=\"1.0\"?>\n<resources><surfaces>"
            "<surface path=\"fonts/block.png\"/></surfaces><group id=\"fonts\">"
            "<image id=\"block_tex\" path=\"fonts/block.png\"/></group></resources>";
        ASSERT_TRUE(m_Table.BuildFromXmlText(m_Files, resources.data(), resources.size(), "resources.xml"));
        m_Textures.SetDevice(Device());
        m_Textures.SetFileSource(&m_Files);
        m_Textures.CreateTextureInfo(m_Table);
        const std::string fonts = "<?xml version=\"1.0\"?><fonts>"
                                  "<font id=\"block\" image=\"block_tex\" file=\"fonts/block.xml\"/></fonts>";
        ASSERT_TRUE(m_Set.Parse(fonts.data(), fonts.size()));
        m_Fonts = std::make_unique<core::CFontManager>(m_Textures, m_Files);
        m_Fonts->LoadAll(m_Set, nullptr);
        m_Font = m_Fonts->FindFont("block");
        ASSERT_NE(nullptr, m_Font);
    }
    // Runs in reverse of SetUp: the font manager was constructed on m_Textures, so it goes first,
    // and the textures are released before the base fixture that supplied their device is torn
    // down.
    void TearDown() override
    {
        m_Fonts.reset();
        m_Textures.ReleaseAllTextures();
        RendererFixture::TearDown();
    }

    struct Bounds
    {
        // The minima start high and the maxima at -1, so the first lit pixel replaces all four,
        // and an x1 still at -1 means nothing was lit.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1; // lit pixels span [x0, x1] x [y0, y1]
        bool Empty() const { return x1 < 0; }
    };
    Bounds Draw(const graphics::CFont* font, const WString& text, float x, float y, int h, int v)
    {
        EXPECT_TRUE(m_Renderer.BeginFrame());
        const Color16 white{255, 255, 255, 255};
        m_Renderer.DrawTextAnchored(font, text, x, y, h, v, 12345, &white, nullptr);
        // The batch is flushed before the read-back so that quads still queued in it reach the
        // image being read.
        m_Renderer.GetBatch().Flush();
        ReadBack();
        m_Renderer.EndFrame();
        Bounds b;
        for (int py = 0; py < int(m_ReadHeight); ++py)
        {
            for (int px = 0; px < int(m_ReadWidth); ++px)
            {
                // Opaque black counts as background; a pixel of another value widens the box.
                if (At(uint32_t(px), uint32_t(py)) != 0xFF000000u)
                {
                    b.x0 = std::min(b.x0, px);
                    b.y0 = std::min(b.y0, py);
                    b.x1 = std::max(b.x1, px);
                    b.y1 = std::max(b.y1, py);
                }
            }
        }
        return b;
    }

    test::CMemoryFiles m_Files;
    CResourcesTable m_Table;
    CTextureManager m_Textures;
    CDeclarationSet m_Set;
    std::unique_ptr<core::CFontManager> m_Fonts;
    const graphics::CFont* m_Font = nullptr;
};

// Blocks are 6 wide with an advance of 8, so "AB" lights columns 0 to 5 and 8 to 13 from its
// start, and x1 - x0 is 13. The other limits leave a few pixels for spacing around the glyphs.
TEST_F(RendererTextTest, AnchorsPlaceTheTextAroundThePoint)
{
    // Right and bottom: the text ends at the anchor point.
    Bounds b = Draw(m_Font, u"AB", 50, 40, 1, 1);
    ASSERT_FALSE(b.Empty());
    EXPECT_LT(b.x1, 50);
    EXPECT_GE(b.x1, 44);
    EXPECT_LT(b.y1, 40);
    EXPECT_GE(b.y1, 30);
    EXPECT_EQ(6 + 8 - 1, b.x1 - b.x0) << "two blocks, 8 apart";

    // Left and top (any other anchor): the text starts at the point.
    b = Draw(m_Font, u"AB", 10, 12, 2, 7);
    ASSERT_FALSE(b.Empty());
    EXPECT_GE(b.x0, 10);
    EXPECT_LE(b.x0, 12);
    EXPECT_GE(b.y0, 12);
    EXPECT_LE(b.y0, 16);

    // Centred both ways.
    b = Draw(m_Font, u"AB", 32, 24, 0, 0);
    ASSERT_FALSE(b.Empty());
    // Both edges are inclusive, hence the + 1: columns 25 to 38 give (25 + 38 + 1) / 2 = 32.
    EXPECT_NEAR(32.0, (b.x0 + b.x1 + 1) / 2.0, 2.0);
    EXPECT_NEAR(24.0, (b.y0 + b.y1 + 1) / 2.0, 3.0);
}

TEST_F(RendererTextTest, NoFontOrNoTextDrawsNothing)
{
    EXPECT_TRUE(Draw(nullptr, u"AB", 32, 24, 0, 0).Empty());
    EXPECT_TRUE(Draw(m_Font, u"", 32, 24, 0, 0).Empty());
}

} // namespace
} // namespace hx

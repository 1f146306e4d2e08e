#include "tools/font/FontBaker.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/FontImage.h"
#include "engine/misc/imagelib/PNGDecoder.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hx::tools
{
namespace
{
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontBakerTest, EveryGlyphCellHoldsItsInkAndTheDescriptionReadsBack)
{
    FontBakeRequest request;
    request.fontPath = kDejaVu;
    request.pixelSize = 20;
    request.codes = DefaultFontCodes();
    BakedFont baked;
    std::string error;
    ASSERT_TRUE(BakeFont(request, baked, error)) << error;
    ASSERT_EQ(baked.pixels.size(), std::size_t(baked.width) * baked.height);

    std::vector<std::uint8_t> table;
    ASSERT_TRUE(graphics::BuildFontImage(baked.descriptionXml.data(), baked.descriptionXml.size(),
                                         baked.width, baked.height, table, "baked.xml"));
    ASSERT_TRUE(graphics::IsValidFontImage(table.data(), table.size()));
    graphics::CFont font;
    font.UseTable(reinterpret_cast<const graphics::FontImageHeader*>(table.data()));
    EXPECT_GE(font.GetPixelHeight(), 20);
    EXPECT_GT(font.GetBaseline(), font.GetPixelHeight() / 2);
    EXPECT_GT(font.GetSpaceAdvance(), 0);
    for (std::uint16_t code : request.codes)
    {
        const graphics::FontGlyph* glyph = font.FindGlyph(code);
        ASSERT_NE(glyph, nullptr) << code;
        if (code == u' ')
            continue;
        EXPECT_GT(glyph->advance, 0) << code;
        // Every visible character has ink inside its own cell of the image.
        bool ink = false;
        for (int y = glyph->y; y < glyph->y + glyph->height && !ink; ++y)
            for (int x = glyph->x; x < glyph->x + glyph->width && !ink; ++x)
                ink = (baked.pixels[std::size_t(y) * baked.width + std::size_t(x)] >> 24) != 0;
        EXPECT_TRUE(ink) << code;
    }
    // Kerning comes along where the font has it ("AV" pulls together in DejaVu Sans).
    EXPECT_GT(baked.pairCount, 0u);
    EXPECT_LT(font.GetTextWidth(u"AV"), font.GetTextWidth(u"A") + font.GetTextWidth(u"V"));

    ASSERT_TRUE(WritePng("baked.png", baked.width, baked.height, baked.pixels, error)) << error;
    const std::vector<std::uint8_t> png = test::ReadBytes("baked.png");
    ImageBuffer decoded;
    misc::imagelib::CPNGDecoder decoder;
    ASSERT_TRUE(decoder.Decode(png.data(), png.size(), decoded));
    ASSERT_EQ(decoded.m_Width, baked.width);
    ASSERT_EQ(decoded.m_Height, baked.height);
    for (std::size_t i = 0; i < baked.pixels.size(); i += 97)
        ASSERT_EQ(decoded.m_Pixels[i] >> 24, baked.pixels[i] >> 24) << i;
}

// DejaVu Sans has no CJK ideographs and no Hangul syllables.
TEST(FontBakerTest, CharactersTheFontLacksAreListedAndLeftOut)
{
    FontBakeRequest request;
    request.fontPath = kDejaVu;
    request.pixelSize = 16;
    request.codes = {u'\uAC00', u'A', u'\u4E2D', u'b'};
    BakedFont baked;
    std::string error;
    ASSERT_TRUE(BakeFont(request, baked, error)) << error;
    EXPECT_EQ(baked.missingCodes, (std::vector<std::uint16_t>{0x4E2D, 0xAC00}));
    EXPECT_EQ(baked.glyphCount, 2u);
    std::vector<std::uint8_t> table;
    ASSERT_TRUE(graphics::BuildFontImage(baked.descriptionXml.data(), baked.descriptionXml.size(),
                                         baked.width, baked.height, table, "baked.xml"));
    graphics::CFont font;
    font.UseTable(reinterpret_cast<const graphics::FontImageHeader*>(table.data()));
    EXPECT_NE(font.FindGlyph(u'A'), nullptr);
    EXPECT_EQ(font.FindGlyph(u'\u4E2D'), nullptr);

    // With none of them in the font nothing is worth writing: the space alone is no font.
    request.codes = {u'\u4E2D', u'\uAC00'};
    BakedFont none;
    EXPECT_FALSE(BakeFont(request, none, error));
    EXPECT_EQ(error, "the font has none of the characters asked for");
    EXPECT_EQ(none.missingCodes, (std::vector<std::uint16_t>{0x4E2D, 0xAC00}));
}

// A font may carry bitmaps of its own for a size, stored one bit a texel; the baker must read them
// as such, not as the grey bytes FreeType renders outlines into. The font is the font tool's fuzz
// seed: outlines and a one-bit strike at 12 pixels whose glyphs are hollow frames.
TEST(FontBakerTest, AFontsOwnOneBitBitmapsAreBakedAsFullCoverage)
{
    std::vector<std::uint8_t> seed =
        test::ReadBytes(HX_SOURCE_DIR "/fuzz/tools/corpus/font_ttf/bitmap_strike.bin");
    ASSERT_GT(seed.size(), 1u);
    seed.erase(seed.begin()); // the fuzz target's choice of bake
    std::ofstream("strike.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
    FontBakeRequest request;
    request.fontPath = "strike.ttf";
    request.pixelSize = 12;
    request.codes = {u'A', u'o'};
    BakedFont baked;
    std::string error;
    ASSERT_TRUE(BakeFont(request, baked, error)) << error;
    std::vector<std::uint8_t> table;
    ASSERT_TRUE(graphics::BuildFontImage(baked.descriptionXml.data(), baked.descriptionXml.size(),
                                         baked.width, baked.height, table, "strike.xml"));
    graphics::CFont font;
    font.UseTable(reinterpret_cast<const graphics::FontImageHeader*>(table.data()));
    const graphics::FontGlyph* glyph = font.FindGlyph(u'A');
    ASSERT_NE(glyph, nullptr);
    ASSERT_GE(glyph->width, 8);
    ASSERT_GE(glyph->height, 9);
    const auto alpha = [&](int x, int y)
    { return baked.pixels[std::size_t(y) * baked.width + std::size_t(x)] >> 24; };
    // The strike's 'A' is an 8 x 9 frame: its top is the cell's first row with ink.
    int top = glyph->y;
    while (top < glyph->y + glyph->height && alpha(glyph->x, top) == 0)
        ++top;
    ASSERT_LE(top + 9, glyph->y + glyph->height);
    for (int x = glyph->x; x < glyph->x + 8; ++x)
    {
        EXPECT_EQ(alpha(x, top), 255u) << "top edge at " << x;
        EXPECT_EQ(alpha(x, top + 8), 255u) << "bottom edge at " << x;
    }
    for (int y = top + 1; y < top + 8; ++y)
    {
        EXPECT_EQ(alpha(glyph->x, y), 255u) << "left edge at " << y;
        EXPECT_EQ(alpha(glyph->x + 7, y), 255u) << "right edge at " << y;
        for (int x = glyph->x + 1; x < glyph->x + 7; ++x)
            EXPECT_EQ(alpha(x, y), 0u) << "inside the frame at " << x << ", " << y;
    }
}

TEST(FontBakerTest, UnreadableFontsAndSizesAreRefused)
{
    struct Case
    {
        const char* path;
        int size;
    } cases[] = {{"/nonexistent/font.ttf", 16},
                 {HX_SOURCE_DIR "/CMakeLists.txt", 16},
                 {kDejaVu, 0},
                 {kDejaVu, 900},
                 {kDejaVu, 250}};
    for (const Case& c : cases)
    {
        FontBakeRequest request;
        request.fontPath = c.path;
        request.pixelSize = c.size;
        request.codes = {u'A', u'\u0416'}; // at 250 pixels Zhe advances further than one byte holds
        BakedFont baked;
        std::string error;
        EXPECT_FALSE(BakeFont(request, baked, error)) << c.path << " " << c.size;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(WritePng("/nonexistent/folder/x.png", 1, 1, {0u}, error));
}

} // namespace
} // namespace hx::tools

/*
 * Builds binary font images from small XML descriptions and checks them both as raw bytes and
 * through CFont. Build turns XML into an image and FontOn points a font at those bytes, after
 * which the tests ask for glyphs, kerning, text widths and replacement glyphs. The later tests
 * damage a good image one field at a time and feed in a truncated description, both of which must
 * be refused. Expected values are worked out by hand from the XML attributes.
 */
#include "engine/graphics/FontImage.h"
#include "engine/graphics/Font.h"
#include "tests/engine/graphics/BlockFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace hx::graphics
{
namespace
{

// Wraps the body in a Font element and requires the build to succeed. The default texture is 100
// pixels square, so texture coordinates read as hundredths: x 10 becomes 0.1.
std::vector<std::uint8_t> Build(const std::string& body, const std::string& fontAttributes = "Version=\"2\"",
                                std::uint32_t texture = 100)
{
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Font " + fontAttributes + ">" + body + "</Font>";
    std::vector<std::uint8_t> image;
    EXPECT_TRUE(BuildFontImage(xml.data(), xml.size(), texture, texture, image, "test.xml"));
    return image;
}

// The font is handed a pointer into the vector's bytes, so callers keep the image in a local
// variable for as long as they use the font.
CFont FontOn(const std::vector<std::uint8_t>& image)
{
    CFont font;
    font.UseTable(reinterpret_cast<const FontImageHeader*>(image.data()));
    return font;
}

// Rect holds left, top, right and bottom. "10 20 30 45" gives width 30 - 10 = 20 and height 45 -
// 20 = 25, or 26 below version 2. A missing Version counts as an old one. The extra row also moves
// uvBottom, from 0.45 to 0.46.
TEST(FontImageTest, RectHeightGainsOneBelowVersionTwo)
{
    struct Case
    {
        const char* version;
        int width;
        int height;
    } cases[] = {{"Version=\"1\"", 20, 26}, {"", 20, 26}, {"Version=\"2\"", 20, 25}};
    for (const Case& c : cases)
    {
        const auto image =
            Build("<Char Code=\"a\" Rect=\"10 20 30 45\" Width=\"7.9\" TopOffset=\"3\"/>", c.version);
        const CFont font = FontOn(image);
        const FontGlyph* glyph = font.FindGlyph('a');
        ASSERT_NE(glyph, nullptr) << c.version;
        EXPECT_EQ(glyph->x, 10);
        EXPECT_EQ(glyph->y, 20);
        EXPECT_EQ(glyph->width, c.width) << c.version;
        EXPECT_EQ(glyph->height, c.height) << c.version;
        EXPECT_EQ(glyph->advance, 7); // truncated
        EXPECT_EQ(glyph->topOffset, 3);
        EXPECT_FLOAT_EQ(glyph->uvLeft, 0.1f);
        EXPECT_FLOAT_EQ(glyph->uvRight, 0.3f);
        EXPECT_FLOAT_EQ(glyph->uvBottom, float(20 + c.height) / 100.0f);
    }
}

// Padding is read as left, top, right, bottom. The vertical padding comes off the pixel height
// first, 30 - 2 - 4 = 24, and Baseline is then subtracted from that reduced height, 24 - 5 = 19,
// which turns a distance from the bottom into one from the top.
TEST(FontImageTest, HeaderMetricsFollowTheAttributeOrder)
{
    const auto image =
        Build("", "Padding=\"1 2 3 4\" PixHeight=\"30\" Baseline=\"5\" Space=\"9\" LineGap=\"6\" "
                  "SymbolGap=\"-1\" KernPairs=\"x\" KernData=\"y\"");
    FontImageHeader header;
    std::memcpy(&header, image.data(), sizeof(header));
    EXPECT_EQ(header.magic, kFontImageMagic);
    EXPECT_EQ(header.totalSize, image.size());
    EXPECT_EQ(header.paddingLeft, 1);
    EXPECT_EQ(header.paddingTop, 2);
    EXPECT_EQ(header.paddingRight, 3);
    EXPECT_EQ(header.paddingBottom, 4);
    EXPECT_EQ(header.pixelHeight, 30 - 2 - 4);
    EXPECT_EQ(header.baseline, 24 - 5);
    EXPECT_EQ(header.spaceAdvance, 9);
    EXPECT_EQ(header.lineGap, 6);
    EXPECT_EQ(header.symbolGap, -1);
    EXPECT_EQ(header.glyphCount, 2u); // the generated space and newline
}

// The description's own space element loses to the generated one: its advance is 4 from the Space
// attribute, not 30 from Width. An element that omits attributes takes them from the element
// before it, so 'c' gets advance 5, top offset 2 and the height 6 of b's Rect.
TEST(FontImageTest, SpaceAndNewlineAreGeneratedAndValuesCarryOverBetweenChars)
{
    const auto image = Build("<Char Code=\" \" Width=\"30\" Rect=\"1 1 5 5\"/>"
                             "<Char Code=\"b\" Width=\"5\" TopOffset=\"2\" Rect=\"0 0 4 6\"/>"
                             "<Char Code=\"c\"/>"
                             "<Char Code=\"b\" Width=\"6\"/>",
                             "Version=\"2\" Space=\"4\"");
    const CFont font = FontOn(image);
    const FontGlyph* space = font.FindGlyph(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->advance, 4);
    EXPECT_EQ(space->width, 0);
    EXPECT_EQ(space->pairCount, 0u);
    const FontGlyph* newline = font.FindGlyph('\n');
    ASSERT_NE(newline, nullptr);
    EXPECT_EQ(newline->advance, 0);
    const FontGlyph* c = font.FindGlyph('c');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->advance, 5); // left out: the previous element's value
    EXPECT_EQ(c->topOffset, 2);
    EXPECT_EQ(c->height, 6);
    const FontGlyph* b = font.FindGlyph('b');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->advance, 6); // the later element replaced the earlier glyph
}

// A pair is stored with the glyph of its second character and keyed by the code of the first, so
// "xa" works although 'x' has no glyph. The second "xa" replaces the first, the one-character "a"
// is ignored, and "aq" is dropped because 'q' has no glyph. That leaves 'a' with two pairs.
TEST(FontImageTest, KerningPairsAttachToTheirSecondCharacter)
{
    // The 'a' after the Cyrillic letter is written as \x61 because a plain 'a' would be taken as
    // one more digit of the \x96 escape.
    const auto image =
        Build("<Char Code=\"a\" Width=\"5\" Rect=\"0 0 1 1\"/><Char Code=\"\xD0\x96\" Width=\"5\"/>"
              "<Pair Chars=\"xa\" Value=\"-1\"/><Pair Chars=\"xa\" Value=\"-4\"/>"
              "<Pair Chars=\"a\" Value=\"9\"/><Pair Chars=\"\xD0\x96\x61\" Value=\"2\"/>"
              "<Pair Chars=\"a\xD0\x96\" Value=\"3\"/><Pair Chars=\"aq\" Value=\"7\"/>");
    const CFont font = FontOn(image);
    ASSERT_TRUE(IsValidFontImage(image.data(), image.size()));
    const FontGlyph* a = font.FindGlyph('a');
    // U+0416 is the character that the UTF-8 bytes D0 96 in the description decode to.
    const FontGlyph* zhe = font.FindGlyph(0x416);
    ASSERT_TRUE(a && zhe);
    EXPECT_EQ(a->pairCount, 2u);
    // The glyph passed is the second character's and the code is that of the character before it.
    // A pair that is not listed gives 0.
    EXPECT_EQ(font.GetKerning(*a, 'x'), -4);
    EXPECT_EQ(font.GetKerning(*a, 0x416), 2);
    EXPECT_EQ(font.GetKerning(*a, 'a'), 0);
    EXPECT_EQ(font.GetKerning(*zhe, 'a'), 3);
    EXPECT_EQ(font.FindGlyph('q'), nullptr);
}

TEST(FontImageTest, TextWidthAddsKerningAdvanceAndGapAndNeverWraps)
{
    const auto image = test::BlockFontImage();
    const CFont font = FontOn(image);
    // Each width is the sum of advances plus the kerning between direct neighbours. "AVA" is 8,
    // then 8 - 3 = 5, then 8 - 2 = 6, or 19 in all. In "A~V" the box stands between the letters,
    // so V keeps its full 8. In "~`" the kerning still applies although '~' has no glyph, because
    // pairs look only at the code of the character before.
    struct Case
    {
        std::u16string text;
        std::uint32_t width;
    } cases[] = {
        {u"", 0},
        {u"~~~", 3 * 6},     // no glyphs: three replacement boxes
        {u"AV", 8 + 8 - 3},  // kerning
        {u"AVA", 8 + 5 + 6}, // both pairs
        {u"A~V", 8 + 6 + 8}, // the glyph-less '~' breaks the pair
        {u"~`", 6 - 2},      // the box, then advance 0 and kerning -2
        {u"\u200B`", 0},     // advance 0, kerning -2: clamped, not 4294967294
        {u"A B", 24},
        {u"A\n", 8}, // the newline glyph has no advance
        {u"\U0001F600", 6}, // one box for both halves of the pair
        {u"\u05E9\u05DC\u05D5\u05DD", 4 * 6},
        {u"A\r\t\u200D\uFE0F\uFEFFB", 16}, // controls and format characters take no room
        {u"A\u00A0B\u3000", 32},              // other spaces as wide as the space
        {u"\xDE00\xD83D", 12},                // halves out of order: each shows
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.GetTextWidth(c.text), c.width) << std::string(c.text.begin(), c.text.end());
}

// A character the table lacks is shown with the table's replacement character, else its "?",
// else the box; one without pixels does not count. The glyph a character has is always its own.
TEST(FontImageTest, CharactersTheTableLacksShowTheReplacementTheTableHas)
{
    const std::string letter = "<Char Code=\"a\" Width=\"5\" Rect=\"0 0 4 6\"/>";
    const std::string question = "<Char Code=\"?\" Width=\"7\" Rect=\"10 0 16 9\"/>";
    // EF BF BD is the UTF-8 form of U+FFFD, the Unicode replacement character.
    const std::string replacement = "<Char Code=\"\xEF\xBF\xBD\" Width=\"9\" Rect=\"20 0 28 9\"/>";
    const std::string emptyReplacement = "<Char Code=\"\xEF\xBF\xBD\" Width=\"9\" Rect=\"0 0 0 0\"/>";
    const std::string metrics = "Version=\"2\" PixHeight=\"20\" Baseline=\"4\" Space=\"6\"";
    struct Case
    {
        const char* what;
        std::string chars;
        std::uint32_t shownCode; // 0: the box
    } cases[] = {
        {"both", letter + question + replacement, 0xFFFD},
        {"a question mark", letter + question, '?'},
        {"a replacement without pixels", letter + question + emptyReplacement, '?'},
        {"neither", letter, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto image = Build(c.chars, metrics);
        const CFont font = FontOn(image);
        EXPECT_EQ(font.GetShownGlyph('a', 0), font.FindGlyph('a'));
        EXPECT_EQ(font.GetShownGlyph(' ', 0), font.FindGlyph(' '));
        EXPECT_EQ(font.GetShownGlyph(0xA0, 'a'), font.FindGlyph(' ')) << "a no-break space is a space";
        // A Hebrew letter, a Chinese character, each half of a surrogate pair on its own, and
        // plain '~'. After 'a' the second half 0xDE00 stands alone and is shown like any other
        // lacking character.
        for (const std::uint32_t lacking : {0x5D0u, 0x4E2Du, 0xD83Du, 0xDE00u, std::uint32_t('~')})
        {
            const FontGlyph* shown = font.GetShownGlyph(lacking, 'a');
            ASSERT_NE(shown, nullptr) << std::hex << lacking;
            EXPECT_EQ(font.IsReplacementBox(*shown), c.shownCode == 0);
            if (c.shownCode != 0)
            {
                EXPECT_EQ(shown, font.FindGlyph(c.shownCode));
            }
        }
        // Here the half follows its partner, which has already shown the replacement for the whole
        // character. Returning null keeps one emoji from showing two boxes.
        EXPECT_EQ(font.GetShownGlyph(0xDE00, 0xD83D), nullptr) << "the pair's second half";
        for (const std::uint32_t nothing : {0x0Du, 0x09u, 0x200Bu, 0x200Du, 0xFE0Fu, 0xFEFFu, 0x85u})
            EXPECT_EQ(font.GetShownGlyph(nothing, 'a'), nullptr) << std::hex << nothing;
    }
    // The box stands on the baseline (16 below the line's top), 12 high and 8 wide, one pixel
    // free on either side.
    const auto image = Build(letter, metrics);
    const CFont font = FontOn(image);
    // Baseline 4 from the bottom of a 20 pixel line puts the baseline 20 - 4 = 16 below the top.
    // The 12 high box therefore starts at 4, and its advance is 1 + 8 + 1 = 10.
    const FontGlyph& box = *font.GetShownGlyph(0x5D0, 0);
    EXPECT_EQ(box.topOffset + box.height, 16);
    EXPECT_EQ(box.height, 12);
    EXPECT_EQ(box.width, 8);
    EXPECT_EQ(box.x, 1);
    EXPECT_EQ(box.advance, 10);
    // The box's advance of 10 plus 5 for 'a'.
    EXPECT_EQ(font.GetTextWidth(u"\u05D0a"), 15u);
    // A copy answers with its own box.
    const CFont copy = font;
    EXPECT_TRUE(copy.IsReplacementBox(*copy.GetShownGlyph(0x5D0, 0)));
    // The box is recognised as belonging to one particular font. If a copy went on handing out the
    // source's box, that pointer would depend on the source staying alive.
    EXPECT_FALSE(copy.IsReplacementBox(box));
    // Without a table nothing shows.
    EXPECT_EQ(CFont().GetShownGlyph(0x5D0, 0), nullptr);
}

// Each case spoils one thing in a fresh copy of a good image, and the validator must refuse it and
// give a reason. Layout assumed here: header, then the glyph records, then the kerning pairs.
TEST(FontImageTest, DamagedImagesAreRefusedAsAWhole)
{
    const std::vector<std::uint8_t> good = test::BlockFontImage();
    ASSERT_TRUE(IsValidFontImage(good.data(), good.size()));
    FontImageHeader header;
    std::memcpy(&header, good.data(), sizeof(header));
    const std::size_t pairArea = sizeof(FontImageHeader) + header.glyphCount * sizeof(FontGlyph);
    // The glyph of 'A' (after '\n', ' ', '!', '-', '.', and ten digits) carries the "VA" pair.
    auto glyphAt = [&](std::vector<std::uint8_t>& bytes, std::uint16_t code) -> std::uint8_t*
    {
        // Walks the glyph records that follow the header and compares the code in the first two
        // bytes of each. It relies on the undamaged header's count, so it has to be called before
        // the damage is done.
        for (std::uint32_t i = 0; i < header.glyphCount; ++i)
        {
            std::uint8_t* at = bytes.data() + sizeof(FontImageHeader) + i * sizeof(FontGlyph);
            std::uint16_t c;
            std::memcpy(&c, at, 2);
            if (c == code)
                return at;
        }
        return nullptr;
    };
    struct Case
    {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&, std::uint8_t* glyphA, std::size_t pairArea);
    } cases[] = {
        {"magic", [](std::vector<std::uint8_t>& b, std::uint8_t*, std::size_t) { b[3] = 1; }},
        {"stored size", [](std::vector<std::uint8_t>& b, std::uint8_t*, std::size_t) { b.push_back(0); }},
        {"cut short", [](std::vector<std::uint8_t>& b, std::uint8_t*, std::size_t) { b.resize(40); }},
        {"glyph count",
         [](std::vector<std::uint8_t>& b, std::uint8_t*, std::size_t)
         {
             // The pair offset at byte 32 makes a glyph record at least 36 bytes long, so this
             // many records need more than 4 GB. A size check done in 32 bits would wrap around
             // and could let the image pass.
             const std::uint32_t n = 0x10000000;
             std::memcpy(b.data() + 44, &n, 4);
         }},
        {"code order",
         [](std::vector<std::uint8_t>& b, std::uint8_t* a, std::size_t)
         {
             // Overwrites the low byte of the code, turning 'A' into a second 'B' right before the
             // real one. The codes then no longer rise strictly from record to record.
             std::memcpy(a, "B", 1);
             (void)b;
         }},
        {"pair offset",
         [](std::vector<std::uint8_t>&, std::uint8_t* a, std::size_t area)
         {
             // Four bytes before the pair area lies inside the last glyph record, so the pairs
             // would overlap the glyph table.
             const std::uint32_t offset = std::uint32_t(area - 4);
             std::memcpy(a + 32, &offset, 4);
         }},
        {"pair count",
         [](std::vector<std::uint8_t>&, std::uint8_t* a, std::size_t)
         {
             // With pairs of four bytes or more, this count reaches 2^32 bytes, which again would
             // wrap in 32-bit arithmetic.
             const std::uint32_t count = 0x40000000;
             std::memcpy(a + 28, &count, 4);
         }},
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> bad = good;
        std::uint8_t* a = glyphAt(bad, 'A');
        ASSERT_NE(a, nullptr);
        c.damage(bad, a, pairArea);
        // Writes the new length into the size field at offset 4, so the image is not refused
        // merely for a size mismatch before the intended check is reached. The "stored size" case
        // is left out because that mismatch is what it tests. The length test keeps the four-byte
        // write inside the buffer.
        if (bad.size() >= 8 && std::string(c.what) != "stored size")
        {
            const std::uint32_t size = std::uint32_t(bad.size());
            std::memcpy(bad.data() + 4, &size, 4);
        }
        std::string reason;
        EXPECT_FALSE(IsValidFontImage(bad.data(), bad.size(), &reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
    }
}

TEST(FontImageTest, BrokenDescriptionIsRefused)
{
    // The text ends inside the attributes of a Char element, so the document is not well formed
    // and the build must report failure.
    const std::string xml = "<?xml version=\"1.0\"?><Font><Char Code=\"a\"";
    std::vector<std::uint8_t> image;
    EXPECT_FALSE(BuildFontImage(xml.data(), xml.size(), 64, 64, image, "cut.xml"));
}

} // namespace
} // namespace hx::graphics

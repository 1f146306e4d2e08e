#include "engine/graphics/Font.h"
#include "engine/graphics/TextRender.h"
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/graphics/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hx::graphics
{
namespace
{

// Layout needs no texture: a font on the block table alone.
class TextLayoutTest : public testing::Test
{
protected:
    TextLayoutTest() : m_Image(test::BlockFontImage())
    {
        m_Font.UseTable(reinterpret_cast<const FontImageHeader*>(m_Image.data()));
    }

    std::vector<std::uint8_t> m_Image;
    CFont m_Font;
    CTextRender m_Text;
};

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c == u'\n' ? std::string("\\n") : std::string(1, char(c));
    return out;
}

TEST_F(TextLayoutTest, MeasuringCharacterPositionsAndHitTestsAgree)
{
    // Box at (100, 50). Rectangles are {x, y, advance, height}; height 8 is the first line of a
    // trimmed layout (vertical centring brings the trim).
    struct Case
    {
        std::u16string text;
        IntRect box;
        std::uint32_t flags;
        TextSize size;
        std::vector<IntRect> rects;
    } cases[] = {
        {u"", {100, 50, 40, 100}, 0, {0, 0}, {}},
        {u"AB", {100, 50, 40, 100}, 0, {16, 10}, {{100, 50, 8, 10}, {108, 50, 8, 10}}},
        {u"AV", {100, 50, 40, 100}, 0, {13, 10}, {{100, 50, 8, 10}, {105, 50, 8, 10}}},
        {u"A\n\nB",
         {100, 50, 40, 100},
         0,
         {8, 34},
         {{100, 50, 8, 10}, {108, 50, 0, 10}, {100, 62, 0, 10}, {100, 74, 8, 10}}},
        // One word wider than the box breaks right after the character that reached the width;
        // measuring never wraps.
        {u"ABCDEF",
         {100, 50, 20, 100},
         kTextWordWrap,
         {48, 10},
         {{100, 50, 8, 10},
          {108, 50, 8, 10},
          {116, 50, 8, 10},
          {100, 62, 8, 10},
          {108, 62, 8, 10},
          {116, 62, 8, 10}}},
        {u"AB CD EF",
         {100, 50, 40, 100},
         kTextWordWrap,
         {64, 10},
         {{100, 50, 8, 10},
          {108, 50, 8, 10},
          {116, 50, 8, 10},
          {100, 62, 8, 10},
          {108, 62, 8, 10},
          {116, 62, 8, 10},
          {100, 74, 8, 10},
          {108, 74, 8, 10}}},
        {u"AB", {100, 50, 40, 100}, kTextCenter, {16, 10}, {{112, 50, 8, 10}, {120, 50, 8, 10}}},
        {u"AB", {100, 50, 40, 100}, kTextRight, {16, 10}, {{124, 50, 8, 10}, {132, 50, 8, 10}}},
        {u"AB", {100, 50, 40, 100}, kTextVCenter, {16, 8}, {{100, 95, 8, 8}, {108, 95, 8, 8}}},
        {u"A\n", {100, 50, 40, 100}, kTextVCenter, {8, 8}, {{100, 89, 8, 8}, {108, 89, 0, 8}}},
        {u"A\nB",
         {100, 50, 40, 100},
         kTextBottom,
         {8, 22},
         {{100, 126, 8, 10}, {108, 126, 0, 10}, {100, 138, 8, 10}}},
        // A wrap right at the last character leaves no empty line to centre.
        {u"ABC",
         {100, 50, 24, 100},
         kTextWordWrap | kTextVCenter,
         {24, 8},
         {{100, 95, 8, 8}, {108, 95, 8, 8}, {116, 95, 8, 8}}},
        // A wrapped line of three words spreads its spare width over its two gaps and ends at the
        // box's right edge; the break space stretches nothing visible, the last line stays as it is.
        {u"A B C DD",
         {100, 50, 44, 100},
         kTextWordWrap | kTextJustify,
         {64, 10},
         {{100, 50, 8, 10},
          {108, 50, 8, 10},
          {118, 50, 8, 10},
          {126, 50, 8, 10},
          {136, 50, 8, 10},
          {144, 50, 8, 10},
          {100, 62, 8, 10},
          {108, 62, 8, 10}}},
        // Three words share the spare width between their two gaps; two words are left alone.
        {u"A B C",
         {100, 50, 60, 100},
         kTextJustify,
         {40, 10},
         {{100, 50, 8, 10}, {108, 50, 8, 10}, {126, 50, 8, 10}, {134, 50, 8, 10}, {152, 50, 8, 10}}},
        {u"A B",
         {100, 50, 60, 100},
         kTextJustify,
         {24, 10},
         {{100, 50, 8, 10}, {108, 50, 8, 10}, {116, 50, 8, 10}}},
        // A line wider than the box gets no extra spacing.
        {u"AB CD EF",
         {100, 50, 40, 100},
         kTextJustify,
         {64, 10},
         {{100, 50, 8, 10},
          {108, 50, 8, 10},
          {116, 50, 8, 10},
          {124, 50, 8, 10},
          {132, 50, 8, 10},
          {140, 50, 8, 10},
          {148, 50, 8, 10},
          {156, 50, 8, 10}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Narrow(c.text) + " flags " + std::to_string(c.flags));
        const WChar* text = c.text.c_str();
        TextSize size{-1, -1};
        ASSERT_TRUE(m_Text.MeasureText(m_Font, text, c.box, c.flags, 0, size));
        EXPECT_EQ(size.w, c.size.w);
        EXPECT_EQ(size.h, c.size.h);
        IntRect rect;
        if (c.text.empty())
        {
            ASSERT_TRUE(m_Text.GetCharPosition(m_Font, text, c.box, c.flags, 0, 0, rect));
            EXPECT_EQ(rect.x, c.box.x);
            EXPECT_EQ(rect.y, c.box.y);
            EXPECT_EQ(rect.width, 0);
        }
        for (std::size_t i = 0; i < c.rects.size(); ++i)
        {
            SCOPED_TRACE("index " + std::to_string(i));
            const IntRect& want = c.rects[i];
            ASSERT_TRUE(m_Text.GetCharPosition(m_Font, text, c.box, c.flags, 0, std::int32_t(i), rect));
            EXPECT_EQ(rect.x, want.x);
            EXPECT_EQ(rect.y, want.y);
            EXPECT_EQ(rect.width, want.width);
            EXPECT_EQ(rect.height, want.height);
            if (want.width == 0)
                continue;
            // Just either side of the middle of the character's rectangle lies the character (kerned
            // cells overlap, and the earlier glyph wins there).
            std::int32_t index = -2;
            bool before = false;
            bool upper = false;
            const float x = float(want.x - c.box.x);
            const float y = float(want.y - c.box.y);
            ASSERT_TRUE(m_Text.HitTest(m_Font, text, c.box, c.flags, 0,
                                       {x + float(want.width) / 2 - 0.5f, y + 1}, true, index, before,
                                       upper));
            EXPECT_EQ(index, std::int32_t(i));
            EXPECT_TRUE(before);
            EXPECT_TRUE(upper);
            ASSERT_TRUE(m_Text.HitTest(m_Font, text, c.box, c.flags, 0,
                                       {x + float(want.width) / 2 + 0.5f, y + float(want.height) - 1}, true,
                                       index, before, upper));
            EXPECT_EQ(index, std::int32_t(i));
            EXPECT_FALSE(before);
            EXPECT_FALSE(upper);
        }
        if (!c.text.empty())
        {
            EXPECT_FALSE(
                m_Text.GetCharPosition(m_Font, text, c.box, c.flags, 0, std::int32_t(c.text.size()), rect));
        }
    }
}

TEST_F(TextLayoutTest, NearestHitTestTakesTheClosestGlyphOfThePointsLine)
{
    const IntRect box{0, 0, 200, 100};
    struct Case
    {
        std::u16string text;
        FloatPoint point;
        bool exact;
        std::int32_t index;
        bool before;
    } cases[] = {
        {u"AB\nCD", {60, 4}, false, 2, false},  // right of line 0: its newline
        {u"AB\nCD", {60, 14}, false, 4, false}, // right of line 1 (no newline): its last character
        {u"AB\nCD", {60, 4}, true, -1, false},  // exact mode: nothing
        {u"AB\nCD", {5, 40}, false, -1, false}, // below every line
        {u"AB\nCD", {3, 13}, false, 3, true},   {u"", {0, 0}, false, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Narrow(c.text) + " at " + std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        std::int32_t index = -2;
        bool before = true;
        bool upper = false;
        ASSERT_TRUE(
            m_Text.HitTest(m_Font, c.text.c_str(), box, 0, 0, c.point, c.exact, index, before, upper));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(before, c.before);
    }
}

TEST_F(TextLayoutTest, ConflictingFlagsAndNullTextAreRefused)
{
    struct Case
    {
        std::uint32_t flags;
        const char* message; // null: accepted
    } cases[] = {
        {kTextCenter | kTextRight, "[graphics][2]: Invalid horizontal text alignment"},
        {kTextLeft | kTextJustify, "[graphics][2]: Invalid horizontal text alignment"},
        {kTextTop | kTextBottom, "[graphics][2]: Invalid vertical text alignment"},
        {kTextWordWrap | kTextNoWrap, "[graphics][2]: Invalid text wrapping flags"},
        {kTextWordWrap | kTextNoWrapAlt, "[graphics][2]: Invalid text wrapping flags"},
        {kTextMeasure | kTextCenter | kTextRight, nullptr}, // measuring drops the alignment first
        {kTextMeasure | kTextWordWrap, nullptr},
    };
    for (const Case& c : cases)
    {
        test::CLogCapture log;
        std::uint32_t flags = c.flags;
        std::uint32_t length = 0;
        EXPECT_EQ(CTextRender::CheckArguments(u"AB", flags, length), c.message == nullptr) << c.flags;
        if (c.message != nullptr)
            EXPECT_TRUE(log.Contains(c.message)) << c.flags;
        else
            EXPECT_EQ(length, 2u);
    }
    std::uint32_t flags = kTextMeasure | kTextWordWrap | kTextVCenter;
    std::uint32_t length = 0;
    ASSERT_TRUE(CTextRender::CheckArguments(u"ABC", flags, length));
    EXPECT_EQ(flags, kTextMeasure | kTextNoWrap | kTextLeft | kTextTop | kTextTrimFirstLine);
    EXPECT_EQ(length, 3u);

    test::CLogCapture log;
    TextSize size;
    EXPECT_FALSE(m_Text.MeasureText(m_Font, nullptr, {0, 0, 10, 10}, 0, 0, size));
    EXPECT_TRUE(log.Contains("[graphics][3]: CTextRender::RenderText - invalid string pointer"));
    std::int32_t index = 0;
    bool before = false;
    bool upper = false;
    EXPECT_FALSE(m_Text.HitTest(m_Font, u"AB", {0, 0, 10, 10}, kTextTop | kTextBottom, 0, {0, 0}, false,
                                index, before, upper));
}

TEST_F(TextLayoutTest, ExplicitLengthAndStrongNegativeKerning)
{
    TextSize size;
    ASSERT_TRUE(m_Text.MeasureText(m_Font, u"ABCD", {0, 0, 100, 100}, 0, 2, size));
    EXPECT_EQ(size.w, 16);
    // A length beyond the text stops at its terminator.
    ASSERT_TRUE(m_Text.MeasureText(m_Font, u"AB", {0, 0, 100, 100}, 0, 50, size));
    EXPECT_EQ(size.w, 16);
    // '`' after a zero-width space (no room in any font) has advance 0 and kerning -2: the width
    // stays 0.
    ASSERT_TRUE(m_Text.MeasureText(m_Font, u"\u200B`", {0, 0, 100, 100}, 0, 0, size));
    EXPECT_EQ(size.w, 0);
    EXPECT_EQ(size.h, 10);
    // After the glyph-less '~', shown as the replacement box 6 wide, the same pair takes 2 off.
    ASSERT_TRUE(m_Text.MeasureText(m_Font, u"~`", {0, 0, 100, 100}, 0, 0, size));
    EXPECT_EQ(size.w, 4);
    // Wrapping a box of width 0 still moves forward one character per line.
    IntRect rect;
    ASSERT_TRUE(m_Text.GetCharPosition(m_Font, u"ABC", {0, 0, 0, 100}, kTextWordWrap, 0, 2, rect));
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 24);
}

// Metrics far outside any real font are limited when a font takes its table, with a log line, and
// lay out as that limit: no sum of a metric and a position wraps around.
TEST(TextLayoutMetrics, OutOfRangeMetricsAreLimitedAndLayOutWithoutWrapping)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* logged;
        std::int32_t lineGap;
        std::int32_t pixelHeight;
        std::int32_t paddingTop;
    };
    const Case cases[] = {
        {"LineGap=\"2\"", "LineGap=\"3333333332\"", "line gap 2147483647 is out of range, 32767 is used",
         32767, 10, 0},
        {"LineGap=\"2\"", "LineGap=\"-3333333332\"", "line gap -2147483648 is out of range, -32767 is used",
         -32767, 10, 0},
        {"PixHeight=\"10\"", "PixHeight=\"2147483000\"", "pixel height 2147483000 is out of range", 2, 32767,
         0},
        {"Padding=\"0 0 0 0\"", "Padding=\"0 99999999999 0 0\"", "padding top 2147483647 is out of range", 2,
         -32767, 32767},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        std::string xml = test::BlockFontXml();
        xml.replace(xml.find(c.from), std::string(c.from).size(), c.to);
        std::vector<std::uint8_t> image;
        ASSERT_TRUE(BuildFontImage(xml.data(), xml.size(), test::kBlockTextureSize, test::kBlockTextureSize,
                                   image, "huge.xml"));
        test::CLogCapture log;
        CFont font;
        font.SetName(NameKey(std::string_view("huge")));
        font.UseTable(reinterpret_cast<const FontImageHeader*>(image.data()));
        EXPECT_TRUE(log.Contains(std::string("Font 'huge': ") + c.logged)) << log.Text();
        EXPECT_EQ(font.GetLineGap(), c.lineGap);
        EXPECT_EQ(font.GetPixelHeight(), c.pixelHeight);
        EXPECT_EQ(font.GetPaddingTop(), c.paddingTop);

        // Three lines, one pitch apart, at the limited metrics.
        const std::int64_t pitch = std::int64_t(c.lineGap) + c.pixelHeight;
        CTextRender text;
        IntRect rect;
        ASSERT_TRUE(text.GetCharPosition(font, u"A\nB\nC", {5, 7, 100, 100}, 0, 0, 4, rect));
        EXPECT_EQ(rect.y, 7 + 2 * pitch);
        TextSize size;
        ASSERT_TRUE(text.MeasureText(font, u"A\nB\nC", {0, 0, 100, 100}, 0, 0, size));
        EXPECT_EQ(size.h, std::max<std::int64_t>(0, 2 * pitch) + font.GetLineHeight());
        const std::uint32_t flagSets[] = {kTextVCenter, kTextBottom, kTextCenter | kTextWordWrap,
                                          kTextJustify};
        for (std::uint32_t flags : flagSets)
        {
            ASSERT_TRUE(text.MeasureText(font, u"A B\nC D E\n", {0, 0, 100, 100}, flags, 0, size));
            std::int32_t index = 0;
            bool before = false;
            bool upper = false;
            ASSERT_TRUE(text.HitTest(font, u"A\nB\nC", {0, 0, 100, 100}, flags, 0,
                                     {3.0f, float(rect.y - 7 + 1)}, true, index, before, upper));
        }
    }
}

// Lines of a long text at the greatest pitch pile up past what 32 bits hold: positions stop growing
// at a bound instead of wrapping to the top.
TEST(TextLayoutMetrics, ManyLinesAtTheGreatestPitchNeverWrapAround)
{
    std::string xml = test::BlockFontXml();
    xml.replace(xml.find("LineGap=\"2\""), 11, "LineGap=\"32767\"");
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(BuildFontImage(xml.data(), xml.size(), test::kBlockTextureSize, test::kBlockTextureSize,
                               image, "tall.xml"));
    CFont font;
    font.UseTable(reinterpret_cast<const FontImageHeader*>(image.data()));
    std::u16string lines;
    for (int i = 0; i < 70000; ++i)
        lines += u"A\n";
    CTextRender text;
    std::int32_t previous = -1;
    for (std::int32_t index : {0, 2000, 60000, 139998})
    {
        IntRect rect;
        ASSERT_TRUE(text.GetCharPosition(font, lines.c_str(), {0, 0, 100, 100}, 0, 0, index, rect));
        EXPECT_GE(rect.y, previous) << index;
        previous = rect.y;
    }
    TextSize size;
    ASSERT_TRUE(text.MeasureText(font, lines.c_str(), {0, 0, 100, 100}, 0, 0, size));
    EXPECT_GE(size.h, previous);
}

} // namespace
} // namespace hx::graphics

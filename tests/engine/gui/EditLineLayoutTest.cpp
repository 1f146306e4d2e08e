// The edit field's kept line layout against the text renderer's full walk: after every edit of a
// long series (characters with and without glyphs, kerning pairs, zero-width glyphs, line breaks
// that take the text out of its reach and back), every character position, hit test and measure
// it gives equals the walk's over the same text, box and flags.

#include "engine/gui/EditLineLayout.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/TextRender.h"
#include "tests/engine/graphics/BlockFont.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace hx::gui
{
namespace
{
using namespace hx::graphics;

std::tuple<int, int, int, int> Tie(const IntRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

std::string Narrow(const WString& text)
{
    std::string out;
    for (const WChar c : text)
        out += c == u'\n' ? std::string("\\n") : c == 0 ? std::string("\\0") : std::string(1, char(c));
    return out;
}

class EditLineLayoutTest : public testing::Test
{
protected:
    EditLineLayoutTest() : m_Image(test::BlockFontImage())
    {
        m_Font.UseTable(reinterpret_cast<const FontImageHeader*>(m_Image.data()));
    }

    // Every question the field asks, both ways, for every alignment the field uses and a box wider
    // and one narrower than the text.
    void ExpectSameAsTheWalk(const WString& text)
    {
        ASSERT_TRUE(m_Layout.Serves(text)) << Narrow(text);
        const IntRect boxes[] = {{7, 3, 400, 30}, {-20, 5, 12, 4}};
        const std::uint32_t horizontal[] = {kTextLeft, kTextCenter, kTextRight};
        const std::uint32_t vertical[] = {kTextTop, kTextVCenter, kTextBottom};
        for (const IntRect& box : boxes)
            for (const std::uint32_t h : horizontal)
                for (const std::uint32_t v : vertical)
                    ExpectSameAsTheWalk(text, box, h | v);
    }

    void ExpectSameAsTheWalk(const WString& text, const IntRect& box, std::uint32_t flags)
    {
        const std::string where = Narrow(text) + " flags " + std::to_string(flags) + " box width " +
                                  std::to_string(box.width);
        for (std::int32_t index = -1; index <= std::int32_t(text.size()); ++index)
        {
            IntRect walked{1, 2, 3, 4};
            IntRect kept{1, 2, 3, 4};
            const bool walkFound = m_Walk.GetCharPosition(m_Font, text.c_str(), box, flags, 0, index, walked);
            const bool keptFound = m_Layout.GetCharPosition(box, flags, index, kept);
            ASSERT_EQ(walkFound, keptFound) << where << " index " << index;
            if (walkFound)
            {
                ASSERT_EQ(Tie(walked), Tie(kept)) << where << " index " << index;
            }
        }
        for (float y : {-1.0f, 0.0f, 4.5f, 9.0f, 10.0f, 14.0f, 30.0f})
        {
            for (float x = -12.0f; x < float(text.size() * 8 + 24); x += 2.5f)
            {
                std::int32_t walkIndex = 0;
                std::int32_t keptIndex = 0;
                bool walkBefore = false;
                bool keptBefore = false;
                bool walkUpper = false;
                bool keptUpper = false;
                ASSERT_TRUE(m_Walk.HitTest(m_Font, text.c_str(), box, flags, 0, {x, y}, false, walkIndex,
                                           walkBefore, walkUpper));
                ASSERT_TRUE(m_Layout.HitTest(box, flags, {x, y}, keptIndex, keptBefore, keptUpper));
                ASSERT_EQ(std::make_tuple(walkIndex, walkBefore, walkUpper),
                          std::make_tuple(keptIndex, keptBefore, keptUpper))
                    << where << " point " << x << "," << y;
            }
        }
        TextSize walkSize;
        TextSize keptSize;
        ASSERT_TRUE(m_Walk.MeasureText(m_Font, text.c_str(), box, flags, 0, walkSize));
        ASSERT_TRUE(m_Layout.MeasureText(flags, keptSize));
        ASSERT_EQ(std::make_pair(walkSize.w, walkSize.h), std::make_pair(keptSize.w, keptSize.h)) << where;
    }

    std::vector<std::uint8_t> m_Image;
    CFont m_Font;
    CTextRender m_Walk;
    CEditLineLayout m_Layout;
};

TEST_F(EditLineLayoutTest, KnownTextsAnswerAsTheWalk)
{
    // Kerning both ways, a zero-width glyph, characters without glyphs (one kerning against the
    // next), a text of nothing but glyphless characters, and the empty text; characters that take
    // no room (one kerning against the next), a UTF-16 pair and its halves alone.
    const WString texts[] = {u"",          u"A",         u"AVA",          u"VAVAV",         u"A`B",
                             u"~`A",       u"??",        u"a?b c~d",      u"``",            u"\u200B`A",
                             u"A\U0001F600B", u"\xDE00\xD83D" u"A", u"\u05D0\u05D1 \u05D2", u"A\r\u200DB\u00A0C"};
    for (const WString& text : texts)
    {
        m_Layout.Reset(&m_Font, text);
        ExpectSameAsTheWalk(text);
    }
}

TEST_F(EditLineLayoutTest, EveryEditKeepsTheAnswersOfAFullWalk)
{
    // Characters with glyphs, kerning partners, a zero-width glyph, glyphless ones, a newline, and
    // the halves of a UTF-16 pair and a zero-width space, whose room depends on what precedes them.
    const WString alphabet = u"AVAVBxy`~?0 \n\xD83D\xDE00\u200B";
    std::mt19937 random(20261216);
    WString text;
    m_Layout.Reset(&m_Font, text);
    for (int step = 0; step < 300; ++step)
    {
        const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
        const std::size_t kind = pick(10);
        if (kind < 6 || text.empty())
        {
            const std::size_t at = pick(text.size() + 1);
            WString piece;
            for (std::size_t n = 1 + pick(kind == 0 ? 4 : 1); n > 0; --n)
                piece += alphabet[pick(alphabet.size())];
            text.insert(at, piece);
            m_Layout.Inserted(text, std::int32_t(at), std::int32_t(piece.size()));
        }
        else if (kind < 9)
        {
            const std::size_t at = pick(text.size());
            const std::size_t count = 1 + pick(std::min<std::size_t>(3, text.size() - at));
            text.erase(at, count);
            m_Layout.Erased(text, std::int32_t(at), std::int32_t(count));
        }
        else
        {
            text = text.substr(0, pick(text.size() + 1)) + u"VA";
            m_Layout.Reset(&m_Font, text);
        }
        if (text.size() > 24)
        {
            text.erase(0, 6);
            m_Layout.Erased(text, 0, 6);
        }
        const bool oneLine = text.find(u'\n') == WString::npos;
        ASSERT_EQ(m_Layout.Serves(text), oneLine) << Narrow(text);
        if (oneLine)
            ExpectSameAsTheWalk(text);
    }
}

TEST_F(EditLineLayoutTest, WhatItCannotAnswerItLeavesToTheWalk)
{
    const WString twoLines = u"AB\nCD";
    m_Layout.Reset(&m_Font, twoLines);
    EXPECT_FALSE(m_Layout.Serves(twoLines)) << "a line break";
    const WString withNul(u"AB\0CD", 5);
    m_Layout.Reset(&m_Font, withNul);
    EXPECT_FALSE(m_Layout.Serves(withNul)) << "the walk stops at a NUL";
    m_Layout.Reset(&m_Font, u"ABC");
    EXPECT_FALSE(m_Layout.Serves(u"ABCD")) << "a text it was not told about";
    m_Layout.Reset(nullptr, u"ABC");
    EXPECT_FALSE(m_Layout.Serves(u"ABC")) << "no font";

    // A bad report (an insertion past the end) lays the whole text out again.
    WString text = u"AVA";
    m_Layout.Reset(&m_Font, text);
    text += u"V";
    m_Layout.Inserted(text, 9, 1);
    ExpectSameAsTheWalk(text);
}
} // namespace
} // namespace hx::gui

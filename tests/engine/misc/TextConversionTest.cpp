/*
 * Checks the conversions between UTF-8, wide and ANSI text, and the XML escaping built on such
 * texts. Valid text must survive a round trip unchanged, while malformed input yields U+FFFD
 * instead of an error. The ANSI side is expected to carry UTF-8 bytes, which is why the same
 * samples serve both.
 */
#include "engine/misc/TextConversion.h"

#include <gtest/gtest.h>

namespace hx
{
namespace
{
TEST(TextConversion, Utf8AndWideRoundTrip)
{
    // The last sample passes its length of 10, since a plain literal would end at the embedded
    // null and never test it.
    const std::string texts[] = {"",
                                 "plain",
                                 "caf\xC3\xA9",
                                 "\xE2\x82\xAC\xE4\xB8\xAD",
                                 "\xF0\x9F\x98\x80 smile",
                                 std::string("nul\0inside", 10)};
    for (const std::string& text : texts)
    {
        EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
        EXPECT_EQ(WideToAnsi(AnsiToWide(text)), text);
        EXPECT_EQ(Utf8ToAnsi(text), text);
    }
    EXPECT_EQ(Utf8ToWide("caf\xC3\xA9"), u"caf\u00e9");
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(WideToUtf8(u"\u20AC"), "\xE2\x82\xAC");
}

TEST(TextConversion, MalformedInputBecomesReplacementCharacters)
{
    struct Case
    {
        std::string utf8;
        WString wide;
    };
    // A sequence that is merely cut off gives one U+FFFD, as for E2 82, but bytes that can form no
    // valid character give one each, as for ED A0 80. Literals are split after \xFF because a
    // following "b" would be read as another hex digit.
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},                               // cut off at the end
        {"\xC3(", u"\uFFFD("},                             // continuation missing
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xE2\x82", u"\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
    // A surrogate without its partner has no UTF-8 form, so it becomes EF BF BD, the encoding of
    // U+FFFD.
    EXPECT_EQ(WideToUtf8(WString(u"x") + WChar(0xD800) + u"y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(WideToUtf8(WString(1, WChar(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToAnsi("a\xFF"), "a\xEF\xBF\xBD");
}

TEST(TextConversion, LongTextsAreConvertedWhole)
{
    const std::string text(200000, 'q');
    EXPECT_EQ(Utf8ToWide(text).size(), text.size());
}

TEST(TextConversion, XmlEscape)
{
    EXPECT_EQ(XmlEscape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    // Tab, line feed and carriage return are written as references, so an XML parser does not
    // normalize them to spaces in attribute values.
    EXPECT_EQ(XmlEscape("\t\n\r\x1F"), "&#x09;&#x0A;&#x0D;") << "XML 1.0 allows no other control character";
    EXPECT_EQ(XmlEscape("a\x01" "b\x08" "c\x0B\x0C"), "abc");
    EXPECT_EQ(XmlEscape("caf\xC3\xA9 ~"), "caf\xC3\xA9 ~");
    EXPECT_EQ(XmlEscape(std::string("\0", 1)), "");
    EXPECT_EQ(WideToXmlText(u"<\u00e9>"), "&lt;\xC3\xA9&gt;");
}
} // namespace
} // namespace hx

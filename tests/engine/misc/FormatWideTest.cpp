// The wide formatter: its conversions and its bound.

#include "engine/misc/FormatWide.h"

#include <gtest/gtest.h>

namespace hx
{
namespace
{
// The capacity goes to the formatter unchecked, so it must lie between 1 and 128, the size of the
// buffer. With 0 nothing would be written and buffer[0] would be read uninitialized.
WString Format(std::size_t capacity, const WChar* format, ...)
{
    WChar buffer[128];
    va_list args;
    va_start(args, format);
    const std::size_t written = FormatWideV(buffer, capacity, format, args);
    va_end(args);
    // The returned count leaves out the terminator, which must stand right behind the text.
    EXPECT_EQ(buffer[written], 0);
    return WString(buffer, written);
}

TEST(FormatWide, Conversions)
{
    EXPECT_EQ(Format(128, u"%d|%i", 42, 7), u"42|7");
    EXPECT_EQ(Format(128, u"[%5d]", 42), u"[   42]");
    EXPECT_EQ(Format(128, u"[%05i]", 42), u"[00042]");
    EXPECT_EQ(Format(128, u"[%3d]", 12345), u"[12345]");
    EXPECT_EQ(Format(128, u"[%.3d]", 5), u"[5]") << "precision is ignored for integers";
    EXPECT_EQ(Format(128, u"[%ld]", 9), u"[9]");
    EXPECT_EQ(Format(128, u"[%s]", u"abc"), u"[abc]");
    EXPECT_EQ(Format(128, u"[%6s]", u"abc"), u"[   abc]");
    EXPECT_EQ(Format(128, u"[%.2f]", 3.14159), u"[3.14]");
    // "-2.500" has 6 characters; the two padding zeros go between the sign and the digits.
    EXPECT_EQ(Format(128, u"[%08.3f]", -2.5), u"[-002.500]");
    EXPECT_EQ(Format(128, u"100%%"), u"100%");
    // The unknown conversion takes no argument, so %d still receives the 1.
    EXPECT_EQ(Format(128, u"%q%d", 1), u"q1") << "an unknown conversion is written as it stands";
    EXPECT_EQ(Format(128, u"%u", 4000000000u), u"4000000000");
    EXPECT_EQ(Format(128, u"%d", -12), u"-12");
    EXPECT_EQ(Format(128, u"%s", static_cast<const WChar*>(nullptr)), u"");
    EXPECT_EQ(Format(128, u"end %"), u"end ");
}

TEST(FormatWide, StopsOneShortOfTheCapacity)
{
    EXPECT_EQ(Format(5, u"abcdefgh"), u"abcd");
    EXPECT_EQ(Format(5, u"%s", u"abcdefgh"), u"abcd");
    // "00007" is cut to three characters, so the padding survives and the digit is lost.
    EXPECT_EQ(Format(4, u"%05d", 7), u"000");
    EXPECT_EQ(Format(1, u"abc"), u"");
    WChar untouched = u'x';
    // Capacity 0 leaves no room even for a terminator.
    EXPECT_EQ(FormatWide(&untouched, 0, u"abc"), 0u);
    EXPECT_EQ(untouched, u'x');
}
} // namespace
} // namespace hx

/*
 * Checks small value types and text helpers at their limits: far edges, rounding, clamping and
 * terminators. The rectangle cases run through both IntRect and FloatRect, so the two must agree
 * on what counts as inside. The rest compares results with fixed values, except for the random
 * ids, where only length, alphabet and buffer use can be tested.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/misc/Color16.h"
#include "engine/misc/FixedCString.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/IntRect.h"
#include "engine/misc/TextHelpers.h"

namespace hx
{
namespace
{
TEST(Rects, ContainsExcludesTheFarEdges)
{
    const IntRect r{10, 20, 5, 5};
    struct Case
    {
        int x, y;
        bool inside;
    };
    // The rectangle covers x from 10 to 14 and y from 20 to 24; 15 and 25 are the first values
    // outside.
    const Case cases[] = {{10, 20, true}, {14, 24, true}, {15, 22, false}, {12, 25, false}, {9, 22, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ((FloatRect{10, 20, 5, 5}).Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    EXPECT_TRUE((FloatRect{9.5f, 19.5f, 1, 1}).Contains(10, 20));
    // The distance from the left edge, reduced to 32 bits, would be 9 and so fall within the width
    // of 100. The test must not be done with wrapped values.
    EXPECT_FALSE((IntRect{2147483640, 0, 100, 1}).Contains(-2147483647, 0)) << "no wrap at the range end";
}

TEST(Rects, FromFloatRectTruncatesTowardZero)
{
    // Rounding down would turn -0.5 into -1, and rounding to nearest would turn 3.99 into 4.
    const IntRect r = IntRect::FromFloatRect({-0.5f, 1.9f, 2.5f, 3.99f});
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.height, 3);
}

TEST(Color16, FromArgbAndModulate)
{
    // The packed order is alpha, red, green, blue, but Color16 lists alpha last: 80 becomes the
    // final 128.
    const Color16 c = Color16::FromArgb(0x80FF4001);
    EXPECT_EQ(c, (Color16{255, 64, 1, 128}));
    EXPECT_EQ(c.ToArgb(), 0x80FF4001u);

    Color16 m{255, 128, 0, 255};
    // Each channel is multiplied and divided by 255: 255 * 128 / 255 = 128, and 128 * 128 / 255 =
    // 64.25, cut to 64. Dividing by 256 would give 127 for the first.
    m.Modulate({128, 128, 128, 128});
    EXPECT_EQ(m, (Color16{128, 64, 0, 128}));
    Color16 unchanged{12, 34, 56, 78};
    unchanged.Modulate(Color16{});
    EXPECT_EQ(unchanged, (Color16{12, 34, 56, 78})) << "opaque white is neutral";
    Color16 over{300, -20, 255, 255};
    over.Modulate({255, 255, 255, 255});
    EXPECT_EQ(over, (Color16{255, 0, 255, 255})) << "clamped to 0..255";
}

TEST(TextHelpers, NumbersAndBooleans)
{
    EXPECT_STREQ(IntToText(-2147483647 - 1), "-2147483648");
    EXPECT_STREQ(IntToText(42), "42");
    EXPECT_STREQ(BoolToText(2), "true");
    EXPECT_STREQ(BoolToText(0), "false");
}

TEST(FixedCString, ClearEqualsAndUid)
{
    char a[16] = "abc";
    FixedCString::Clear(a);
    EXPECT_EQ(a[0], '\0');
    EXPECT_TRUE(FixedCString::Equals("same", "same"));
    EXPECT_FALSE(FixedCString::Equals("same", "sam"));
    for (int i = 0; i < 200; ++i)
    {
        char uid[10];
        // The filler makes stray writes visible: eight characters and the terminator use indexes 0
        // to 8, so index 9 must still hold X.
        std::memset(uid, 'X', sizeof(uid));
        MakeRandomUid(uid);
        ASSERT_EQ(std::strlen(uid), 8u);
        EXPECT_EQ(std::string(uid).find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"),
                  std::string::npos)
            << uid;
        EXPECT_EQ(uid[9], 'X') << "nothing written past the terminator";
    }
}
} // namespace
} // namespace hx

/*
 * Checks plane geometry helpers for clamping, curves, line and segment crossings, nearest points
 * and mapping into and out of a quad. Results come back through an output point, while the
 * intersection functions also return whether there is one. Expected points are small enough to
 * work out by hand and are compared with a tolerance.
 */
#include "engine/misc/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hx
{
namespace
{
void ExpectPoint(FloatPoint actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
}

TEST(Geometry, ClampFloatTakesEitherBoundOrder)
{
    struct Case
    {
        float v, a, b, result;
    };
    const Case cases[] = {{5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 10, 0, 10}, {11, 0, 10, 10}, {3, 3, 3, 3}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ClampFloat(c.v, c.a, c.b), c.result) << c.v << " in " << c.a << ".." << c.b;
    }
}

TEST(Geometry, BezierEndsAndArgumentOrder)
{
    const FloatPoint start{0, 0}, end{10, 0}, c1{0, 10}, c2{10, 10};
    FloatPoint out;
    BezierPoint(out, start, end, c1, c2, 0);
    ExpectPoint(out, 0, 0);
    BezierPoint(out, start, end, c1, c2, 1);
    ExpectPoint(out, 10, 0);
    BezierPoint(out, start, end, c1, c2, 0.5f);
    // At 0.5 the weights are 1/8 for the ends and 3/8 for the control points: x = 30/8 + 10/8 = 5
    // and y = 30/8 + 30/8 = 7.5. Swapping end and c1 in the argument list would change this.
    ExpectPoint(out, 5, 7.5f);
}

TEST(Geometry, LineIntersection)
{
    // The odd start value shows in the parallel case that a failed call leaves the output alone.
    FloatPoint out{-7, -7};
    // The crossing (2, 2) lies beyond (1, 1), so the points define endless lines, unlike in
    // IntersectSegments.
    EXPECT_TRUE(LineIntersection({0, 0}, {1, 1}, {0, 4}, {4, 0}, out));
    ExpectPoint(out, 2, 2);
    out = {-7, -7};
    EXPECT_FALSE(LineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, out)) << "parallel";
    ExpectPoint(out, -7, -7);
}

TEST(Geometry, SegmentsCountOnlyStrictCrossings)
{
    struct Case
    {
        FloatPoint p1, p2, p3, p4;
        bool crosses;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, {4, 4}, {0, 4}, {4, 0}, true, "X crossing"},
        {{0, 0}, {2, 2}, {2, 2}, {4, 0}, false, "touching at an end point"},
        {{0, 0}, {1, 1}, {0, 4}, {4, 0}, false, "lines cross beyond the first segment"},
        {{0, 0}, {4, 0}, {0, 1}, {4, 1}, false, "parallel"},
    };
    for (const Case& c : cases)
    {
        FloatPoint out;
        EXPECT_EQ(IntersectSegments(c.p1, c.p2, c.p3, c.p4, out), c.crosses) << c.what;
    }
}

TEST(Geometry, ClosestPointOnSegment)
{
    struct Case
    {
        FloatPoint a, b, p;
        float x, y;
        const char* what;
    };
    // In the diagonal case the foot is halfway, at (5, 5). The last two have their foot outside
    // the segment and must stop at the nearer end.
    const Case cases[] = {
        {{0, 0}, {0, 10}, {3, 4}, 0, 4, "vertical segment"},
        {{0, 0}, {10, 0}, {3, 4}, 3, 0, "horizontal segment"},
        {{0, 0}, {10, 10}, {0, 10}, 5, 5, "diagonal, foot inside"},
        {{0, 0}, {10, 10}, {-5, -3}, 0, 0, "foot before a"},
        {{0, 0}, {10, 0}, {30, 1}, 10, 0, "foot past b"},
    };
    for (const Case& c : cases)
    {
        FloatPoint out;
        ClosestPointOnSegment(out, c.a, c.b, c.p);
        EXPECT_NEAR(out.x, c.x, 1e-3f) << c.what;
        EXPECT_NEAR(out.y, c.y, 1e-3f) << c.what;
    }
}

TEST(Geometry, QuadMappings)
{
    const FloatPoint square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    FloatPoint out;
    QuadPointAt(out, square, 0.25f, 0.5f);
    ExpectPoint(out, 2.5f, 5);
    QuadPointAt(out, square, 0, 0);
    ExpectPoint(out, 0, 0);

    // The path model's mapping subtracts the diagonals' crossing as well as p0, then clamps.
    QuadCoordsOf(out, square, {7, 9});
    // (7, 9) less the crossing (5, 5) is (2, 4), and dividing by the side of 10 gives (0.2, 0.4).
    ExpectPoint(out, 0.2f, 0.4f);
    QuadCoordsOf(out, square, {100, -100});
    ExpectPoint(out, 1, 0);

    // A quarter-turned quad has p1.x == p0.x: no NaN may come out.
    const FloatPoint turned[4] = {{0, 0}, {0, 10}, {-10, 10}, {-10, 0}};
    QuadCoordsOf(out, turned, {-3, 4});
    EXPECT_FALSE(std::isnan(out.x));
    EXPECT_FALSE(std::isnan(out.y));
}
} // namespace
} // namespace hx

/*
 * Checks a curve whose anchors are given in a unit square and carried to world space by a
 * placement, that is, a position plus four corner offsets. The tests build their curves through
 * one helper, then compare segments, lengths, points and nearest parameters with values worked out
 * by hand. Since the helper's placement makes the unit square 100 units wide, a fraction of the
 * length turns easily into a distance.
 */
#include "engine/misc/anim/PathCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hx::misc::anim
{
namespace
{
// Handles on the anchors make straight segments.
PathPoint Straight(float x, float y)
{
    return {{x, y}, {x, y}, {x, y}};
}

// A curve whose unit square spans the world square (0, 0)-(100, 100), as authored: a centred quad.
PathCurve Square(bool closed, std::initializer_list<FloatPoint> anchors)
{
    PathCurve curve;
    ObjectPlacement placement;
    placement.position = {50, 50};
    // Offsets from the position, in the order of the unit corners (0,0), (1,0), (1,1), (0,1). Unit
    // (1,0) takes the second one: 50 + 50 and 50 - 50 give world (100, 0).
    const FloatPoint corners[4] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
    std::copy(corners, corners + 4, placement.corners);
    // The placement has to come before the points: lengths are measured in world units as the
    // curve is built, and a later SetPlacement does not measure them again.
    curve.SetPlacement(placement);
    curve.SetClosed(closed);
    for (FloatPoint a : anchors)
        curve.AddPoint(Straight(a.x, a.y));
    return curve;
}

void ExpectPoint(FloatPoint p, float x, float y, const char* what)
{
    EXPECT_NEAR(p.x, x, 0.05f) << what;
    EXPECT_NEAR(p.y, y, 0.05f) << what;
}

TEST(PathCurveTest, SegmentsFollowTheClosedFlag)
{
    const PathCurve open = Square(false, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(open.Segments().size(), 2u);
    EXPECT_NEAR(open.GetTotalLength(), 200.0f, 0.01f);
    // Built open and closed afterwards, so the flag itself must add the last segment to points
    // already there, and take it away again below.
    PathCurve closed = Square(false, {{0, 0}, {1, 0}, {1, 1}});
    closed.SetClosed(true);
    EXPECT_EQ(closed.Segments().size(), 3u);
    // The added side runs from (100, 100) back to (0, 0), a diagonal of about 141.42, for a total
    // of 341.42.
    EXPECT_NEAR(closed.GetTotalLength(), 200.0f + 100.0f * std::sqrt(2.0f), 0.05f);
    closed.SetClosed(false);
    EXPECT_EQ(closed.Segments().size(), 2u);
}

TEST(PathCurveTest, PointsAlongTheLength)
{
    const PathCurve open = Square(false, {{0, 0}, {1, 0}, {1, 1}});
    ExpectPoint(open.PointAt(0.0f), 0, 0, "start");
    ExpectPoint(open.PointAt(0.25f), 50, 0, "middle of the first segment");
    // 0.75 of 200 is 150: the first segment uses up 100 and the remaining 50 go along the second.
    ExpectPoint(open.PointAt(0.75f), 100, 50, "middle of the second");
    ExpectPoint(open.PointAt(1.0f), 100, 100, "end");
    ExpectPoint(open.PointAt(7.0f), 100, 100, "clamped");
    const PathCurve loop = Square(true, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ExpectPoint(loop.PointAt(1.0f), 0, 0, "a closed path ends at its first anchor");
    // 0.625 of 400 is 250, so 50 units back from (100, 100) towards (0, 100).
    ExpectPoint(loop.PointAt(0.625f), 50, 100, "on the third side");
}

TEST(PathCurveTest, DegenerateCurvesAnswerWithoutDividing)
{
    const PathCurve one = Square(false, {{0.5f, 0.5f}});
    // One anchor makes no segment, and the answer is then (-1, -1), not the anchor.
    ExpectPoint(one.PointAt(0.5f), -1, -1, "no segments");
    FloatPoint offset;
    EXPECT_EQ(one.NearestParameter({3, 3}, offset), 0.0f);
    const PathCurve dot = Square(false, {{0.5f, 0.5f}, {0.5f, 0.5f}});
    EXPECT_EQ(dot.GetTotalLength(), 0.0f);
    ExpectPoint(dot.PointAt(0.7f), 50, 50, "a curve of length 0 gives its first anchor");
    EXPECT_EQ(dot.NearestParameter({0, 0}, offset), 0.0f);
    EXPECT_FALSE(std::isnan(offset.x));
}

TEST(PathCurveTest, AnchorsOutsideTheUnitSquareAreDropped)
{
    // NaN compares false with any number, so the range check must be one that a NaN fails; just
    // (0, 0) and (1, 0) are kept.
    const PathCurve curve = Square(false, {{0, 0}, {1.2f, 0}, {NAN, 0}, {1, 0}});
    EXPECT_EQ(curve.Points().size(), 2u);
}

TEST(PathCurveTest, NearestParameterAndOffset)
{
    const PathCurve open = Square(false, {{0, 0}, {1, 0}, {1, 1}});
    FloatPoint offset;
    // The nearest point is (50, 0), 50 units into 200. The offset is curve minus point, so its y
    // is 0 - (-10) = 10.
    EXPECT_NEAR(open.NearestParameter({50, -10}, offset), 0.25f, 0.001f);
    ExpectPoint(offset, 0, 10, "offset from the point to the curve");
    EXPECT_NEAR(open.NearestParameter({130, 75}, offset), 0.875f, 0.001f);
}

TEST(PathCurveTest, MovingThePlacementMovesTheCurveWithoutMeasuring)
{
    PathCurve curve = Square(false, {{0, 0}, {1, 0}, {1, 1}});
    ObjectPlacement placement = curve.GetPlacement();
    placement.position = {150, 50};
    for (FloatPoint& c : placement.corners)
        c = {c.x * 2, c.y * 2};
    curve.SetPlacement(placement);
    EXPECT_NEAR(curve.GetTotalLength(), 200.0f, 0.01f) << "lengths are not measured again";
    ExpectPoint(curve.PointAt(0.0f), 50, -50, "start moved and scaled");
    // The curve is really 400 long now, but 0.25 still means 50 of the measured 200, half of the
    // first segment; half of its new 200 units from x = 50 is x = 150.
    ExpectPoint(curve.PointAt(0.25f), 150, -50, "the fraction stays that of the measured length");
    const FloatRect bounds = curve.GetBounds();
    EXPECT_NEAR(bounds.width, 200.0f, 0.05f);
    EXPECT_NEAR(bounds.height, 200.0f, 0.05f);
}
} // namespace
} // namespace hx::misc::anim

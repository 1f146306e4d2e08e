// The quad hit test shared by the container controls: inside, outside and boundary points of
// upright, rotated, mirrored and degenerate quads, and the widget form through a transform.

#include "engine/gui/QuadHitTest.h"

#include "engine/gui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hx::test
{
namespace
{
using gui::IsPointInQuad;

TEST(QuadHitTest, UprightQuadExcludesItsBoundary)
{
    const FloatPoint quad[4] = {{10, 20}, {110, 20}, {110, 60}, {10, 60}};
    struct Case
    {
        FloatPoint p;
        bool inside;
    } const cases[] = {
        {{50, 40}, true},   {{10.5f, 20.5f}, true}, {{109.9f, 59.9f}, true}, {{10, 40}, false},
        {{110, 40}, false}, {{50, 20}, false},      {{50, 60}, false},       {{9, 40}, false},
        {{50, 61}, false},  {{200, 200}, false},    {{-50, -50}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInQuad(quad, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(QuadHitTest, RotatedAndMirroredQuadsAreTestedByTheirEdges)
{
    // A diamond: a square of side 10*sqrt(2) turned by 45 degrees around (20, 20).
    const FloatPoint diamond[4] = {{20, 10}, {30, 20}, {20, 30}, {10, 20}};
    const FloatPoint mirrored[4] = {{10, 20}, {20, 30}, {30, 20}, {20, 10}};
    for (const auto* quad : {diamond, mirrored})
    {
        EXPECT_TRUE(IsPointInQuad(quad, {20, 20}));
        EXPECT_TRUE(IsPointInQuad(quad, {27, 20}));
        EXPECT_FALSE(IsPointInQuad(quad, {12, 12})) << "inside the bounding box, outside the diamond";
        EXPECT_FALSE(IsPointInQuad(quad, {25, 15})) << "on an edge";
    }
}

TEST(QuadHitTest, DegenerateQuadContainsNothing)
{
    const FloatPoint flat[4] = {{0, 0}, {10, 0}, {10, 0}, {0, 0}};
    EXPECT_FALSE(IsPointInQuad(flat, {5, 0}));
    const FloatPoint point[4] = {};
    EXPECT_FALSE(IsPointInQuad(point, {0, 0}));
}

TEST(QuadHitTest, WidgetQuadFollowsPositionAndTransform)
{
    RefPtr<gui::CWidget> widget = new gui::CWidget("", 0, 0);
    widget->SetSize(40, 10);
    widget->SetPosition(100, 100);
    EXPECT_TRUE(gui::IsPointInWidgetQuad(*widget, {120, 105}));
    EXPECT_FALSE(gui::IsPointInWidgetQuad(*widget, {145, 105}));

    // Turned by 90 degrees: the quad now runs downwards from the position.
    Matrix3x3 turn;
    turn.m00 = 0;
    turn.m01 = 1;
    turn.m10 = -1;
    turn.m11 = 0;
    widget->SetTransform(turn);
    FloatPoint corners[4];
    widget->GetCorners(corners);
    const FloatPoint centre = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    EXPECT_TRUE(gui::IsPointInWidgetQuad(*widget, centre));
    EXPECT_FALSE(gui::IsPointInWidgetQuad(*widget, {120, 105})) << "the old, unturned place";
}
} // namespace
} // namespace hx::test

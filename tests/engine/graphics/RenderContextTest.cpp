/*
 * Checks the state stacks and the clipping of the render context with plain numbers, without a
 * device. Clip quads are narrowed against the active clip as they are pushed, and triangles or
 * lines are then cut in place against the result. The helpers build vertices and rectangles, run
 * the clip and measure the area that is left. Upright rectangles exercise the shortcut and rotated
 * quads the general path.
 */
#include "engine/graphics/RenderContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace hx
{
namespace
{

RenderVertex V(float x, float y, float u = 0, float v = 0)
{
    return RenderVertex{x, y, 0, 1, 0xFF808080u, 0, u, v};
}

// Pixel quad corners TL, TR, BR, BL; the context has the identity view unless a test sets one.
void PushRect(CRenderContext& context, float x0, float y0, float x1, float y1)
{
    // Tests that read the clip back rely on this order: points[0] is the top left corner and
    // points[2] the bottom right one.
    const FloatPoint quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    context.PushClipQuad(quad);
}

// Two triangles sharing the diagonal from top right to bottom left. u and v run from 0 to 1 over
// the rectangle, so they show where a clipped vertex lies in it.
std::vector<RenderVertex> Quad(float x0, float y0, float x1, float y1)
{
    return {V(x0, y0, 0, 0), V(x1, y0, 1, 0), V(x0, y1, 0, 1),
            V(x0, y1, 0, 1), V(x1, y0, 1, 0), V(x1, y1, 1, 1)};
}

// ClipPolygon works in place and updates count, and cutting can add vertices. The vector is
// therefore grown to capacity first, with the old size kept in count, and cut to the result
// afterwards. A result of 0 means that everything was clipped away. capacity must be at least
// v.size(), or the resize drops input.
uint32_t Clip(const CRenderContext& context, std::vector<RenderVertex>& v, uint32_t capacity = 256)
{
    uint32_t count = uint32_t(v.size());
    v.resize(capacity);
    context.ClipPolygon(v.data(), count, capacity);
    v.resize(count);
    return count;
}

// Sums absolute areas, so mixed winding cannot cancel out and overlapping triangles count twice.
// Quad(0, 0, 10, 10) gives 50 + 50 = 100.
float Area(const std::vector<RenderVertex>& v)
{
    float area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
    {
        area += 0.5f * std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                                 (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y));
    }
    return area;
}

TEST(RenderContextTest, ResetGivesOneDefaultEntryPerStack)
{
    CRenderContext context;
    context.SetColor(Color16{1, 2, 3, 4});
    context.SetBlendMode(3);
    Matrix3x3 move;
    Matrix3x3::Translation(move, 5, 6);
    context.MultiplyTransform(move);
    PushRect(context, 0, 0, 10, 10);
    context.Reset();
    EXPECT_EQ((Color16{255, 255, 255, 255}), *context.GetColor());
    EXPECT_EQ(2, context.GetBlendMode());
    EXPECT_FALSE(context.HasClip());
    EXPECT_EQ(nullptr, context.GetShader());
    // m20 is the x translation, which was 5 before the reset.
    EXPECT_EQ(0.0f, context.GetTransform()->m20);
    EXPECT_EQ(1.0f, context.GetTransform()->m00);
}

TEST(RenderContextTest, MultiplyAppliesTheNewMatrixFirst)
{
    CRenderContext context;
    Matrix3x3 scale;
    Matrix3x3::Scale(scale, 2, 2);
    Matrix3x3 move;
    Matrix3x3::Translation(move, 10, 0);
    context.MultiplyTransform(scale); // top = scale
    context.MultiplyTransform(move);  // top = move x scale: move first, then scale
    context.SetViewTransform({0.5f, 0.5f}, {100, 200});
    std::vector<RenderVertex> v = {V(1, 1)};
    uint32_t count = 1;
    // Scaling first would give x = 1 * 2 + 10 = 12 and end at 105.5. y is 200.5 in either order,
    // so x is the check that tells them apart.
    context.EmitVertices(v.data(), count, 1);
    // ((1 + 10) * 2, 1 * 2) through the view: (11 + 100, 1 + 200), then the half-pixel shift.
    EXPECT_FLOAT_EQ(110.5f, v[0].x);
    EXPECT_FLOAT_EQ(200.5f, v[0].y);
}

TEST(RenderContextTest, StateStacksRestoreTheClipExactly)
{
    CRenderContext context;
    // No clip, PushState, PushClip, PopState: no clip again.
    context.PushAll();
    PushRect(context, 0, 0, 100, 100);
    EXPECT_TRUE(context.HasClip());
    context.PopAll();
    EXPECT_FALSE(context.HasClip());

    // With an outer clip: the inner one is undone and the outer one is back at the same depth.
    PushRect(context, 0, 0, 100, 100);
    int32_t depth = context.GetClipDepth();
    context.PushAll();
    PushRect(context, 10, 10, 50, 50);
    EXPECT_FLOAT_EQ(10.0f, context.GetClip()->points[0].x);
    context.SetColor(Color16{9, 9, 9, 9});
    context.PopAll();
    // The depth shows an entry left on the stack even where the corners would look right.
    EXPECT_EQ(depth, context.GetClipDepth());
    EXPECT_FLOAT_EQ(0.0f, context.GetClip()->points[0].x);
    EXPECT_FLOAT_EQ(100.0f, context.GetClip()->points[2].x);
    EXPECT_EQ((Color16{255, 255, 255, 255}), *context.GetColor());
}

TEST(RenderContextTest, NestingDeeperThanTheStacksStaysBalanced)
{
    CRenderContext context;
    context.SetColor(Color16{10, 10, 10, 10});
    for (int i = 0; i < 40; ++i)
    {
        context.PushAll();
        // SetColor overwrites the top entry only, so the 10s at the bottom have to survive all 40
        // levels. Pushes beyond the depth of the stacks must still pair with their pops.
        context.SetColor(Color16{20, 20, 20, 20});
    }
    for (int i = 0; i < 40; ++i)
    {
        context.PopAll();
    }
    EXPECT_EQ((Color16{10, 10, 10, 10}), *context.GetColor());
    for (int i = 0; i < 5; ++i)
    {
        context.PopAll(); // more pops than pushes keep the default entry
    }
    EXPECT_EQ((Color16{10, 10, 10, 10}), *context.GetColor());
}

TEST(RenderContextTest, RectangleClipShortcut)
{
    CRenderContext context;
    PushRect(context, 10, 10, 50, 40);
    struct Case
    {
        const char* what;
        float x0, y0, x1, y1;
        bool unchanged;
        bool empty;
    } cases[] = {
        {"inside", 12, 12, 48, 38, true, false},
        {"left of it", 0, 12, 9, 38, false, true},
        {"below it", 12, 41, 48, 60, false, true},
        {"touching the left edge from outside", 0, 12, 10, 38, false, true},
        {"crossing the right edge", 40, 12, 60, 38, false, false},
    };
    for (const Case& c : cases)
    {
        std::vector<RenderVertex> v = Quad(c.x0, c.y0, c.x1, c.y1);
        std::vector<RenderVertex> before = v;
        uint32_t n = Clip(context, v);
        if (c.unchanged)
        {
            ASSERT_EQ(6u, n) << c.what;
            // The comparison is exact because a quad wholly inside must come back untouched, not
            // recomputed.
            for (size_t i = 0; i < 6; ++i)
            {
                EXPECT_EQ(before[i].x, v[i].x) << c.what;
                EXPECT_EQ(before[i].u, v[i].u) << c.what;
            }
        }
        else if (c.empty)
        {
            EXPECT_EQ(0u, n) << c.what;
        }
        else
        {
            ASSERT_GT(n, 0u) << c.what;
            EXPECT_EQ(0u, n % 3) << c.what;
            // The quad spans x 40 to 60 and the clip ends at 50, so a width of 10 remains, over
            // the full height 38 - 12 = 26.
            EXPECT_NEAR(10.0f * 26.0f, Area(v), 0.01f) << c.what;
            for (const RenderVertex& vertex : v)
            {
                EXPECT_LE(vertex.x, 50.0f + 1e-4f) << c.what;
                EXPECT_GE(vertex.u, 0.0f);
                EXPECT_LE(vertex.u, 1.0f);
                EXPECT_EQ(0xFF808080u, vertex.diffuse);
            }
        }
    }
}

TEST(RenderContextTest, ClippedTextureCoordinatesFollowThePlane)
{
    CRenderContext context;
    PushRect(context, 0, 0, 50, 100);
    std::vector<RenderVertex> v = Quad(0, 0, 100, 100); // u runs 0..1 over x 0..100
    // The cut at x = 50 creates vertices that must get u = 0.5, which holds only if u and v are
    // interpolated by the same fraction as the position.
    Clip(context, v);
    ASSERT_FALSE(v.empty());
    for (const RenderVertex& vertex : v)
    {
        EXPECT_NEAR(vertex.x / 100.0f, vertex.u, 1e-5f);
        EXPECT_NEAR(vertex.y / 100.0f, vertex.v, 1e-5f);
    }
}

TEST(RenderContextTest, LinesStayLinesWhenClipped)
{
    CRenderContext context;
    PushRect(context, 10, 10, 50, 40);
    // Two vertices are clipped as a line, and the ends keep their order. The third case follows y
    // = x * 5 / 6, so it meets the top edge y = 10 at x = 12 and the bottom edge y = 40 at x = 48.
    struct Case
    {
        float x0, y0, x1, y1;
        uint32_t count;
        float ex0, ey0, ex1, ey1;
    } cases[] = {
        {0, 20, 30, 20, 2, 10, 20, 30, 20},  // enters through the left edge
        {20, 20, 80, 20, 2, 20, 20, 50, 20}, // leaves through the right edge
        {0, 0, 60, 50, 2, 12, 10, 48, 40},   // through two edges of a corner pair
        {0, 5, 60, 5, 0, 0, 0, 0, 0},        // above the clip
        {60, 0, 80, 50, 0, 0, 0, 0, 0},      // right of it
    };
    for (const Case& c : cases)
    {
        std::vector<RenderVertex> v = {V(c.x0, c.y0), V(c.x1, c.y1)};
        ASSERT_EQ(c.count, Clip(context, v)) << c.x0 << "," << c.y0;
        if (c.count == 2)
        {
            EXPECT_NEAR(c.ex0, v[0].x, 1e-3f);
            EXPECT_NEAR(c.ey0, v[0].y, 1e-3f);
            EXPECT_NEAR(c.ex1, v[1].x, 1e-3f);
            EXPECT_NEAR(c.ey1, v[1].y, 1e-3f);
        }
    }
}

TEST(RenderContextTest, DisjointClipsHideEverythingUntilPopped)
{
    CRenderContext context;
    PushRect(context, 0, 0, 10, 10);
    context.PushAll();
    PushRect(context, 20, 20, 30, 30);
    // An empty clip is still a clip: it has no points and rejects everything, whereas having no
    // clip lets everything through.
    ASSERT_TRUE(context.HasClip());
    EXPECT_EQ(0, context.GetClip()->Count());
    std::vector<RenderVertex> v = Quad(0, 0, 40, 40);
    EXPECT_EQ(0u, Clip(context, v));
    PushRect(context, 0, 0, 40, 40); // narrowing the empty clip keeps it empty
    EXPECT_EQ(0, context.GetClip()->Count());
    // One PopAll undoes both clips pushed since PushAll and brings back the rectangle from 0 to
    // 10.
    context.PopAll();
    v = Quad(2, 2, 8, 8);
    EXPECT_EQ(6u, Clip(context, v));
}

TEST(RenderContextTest, NearlyEqualClipReplacesTheActiveOne)
{
    CRenderContext context;
    PushRect(context, 10, 10, 50, 50);
    PushRect(context, 10.3f, 9.8f, 50.4f, 50.2f);
    ASSERT_EQ(4, context.GetClip()->Count());
    EXPECT_FLOAT_EQ(10.3f, context.GetClip()->points[0].x) << "replaced, not intersected";
    // The bottom edge tells replacing from intersecting: an intersection would keep it at 50,
    // while the left edge would be 10.3 either way.
    EXPECT_FLOAT_EQ(50.2f, context.GetClip()->points[2].y);
}

TEST(RenderContextTest, VerticesOnAClipEdgeStay)
{
    CRenderContext context;
    // A rotated (diamond) clip takes the general path.
    const FloatPoint diamond[4] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    context.PushClipQuad(diamond);
    // Two corners coincide with corners of the diamond, the edge between them runs along its side,
    // and the third is its centre. Points on an edge count as inside, so the whole area of 50 * 50
    // / 2 = 1250 stays.
    std::vector<RenderVertex> v = {V(50, 0), V(100, 50), V(50, 50)};
    ASSERT_EQ(3u, Clip(context, v));
    EXPECT_NEAR(1250.0f, Area(v), 0.01f);
}

// Fraction of a grid of sample points inside a triangle fan, against the same count taken with
// an independent inside test of the subject triangle and the clip quad.
TEST(RenderContextTest, ClippedAreaMatchesTheIntersectionForRandomShapes)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(0.0f, 100.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    // A point is inside a convex shape if it lies on the same side of every edge. The first
    // nonzero sign picks the side, so either winding works, and a point exactly on an edge's line
    // does not decide.
    auto inside = [](const FloatPoint* p, int n, float x, float y)
    {
        int sign = 0;
        for (int i = 0; i < n; ++i)
        {
            FloatPoint a = p[i];
            FloatPoint b = p[(i + 1) % n];
            float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (s != 0)
            {
                if (sign != 0 && s != sign)
                {
                    return false;
                }
                sign = s;
            }
        }
        return true;
    };
    for (int trial = 0; trial < 200; ++trial)
    {
        CRenderContext context;
        float cx = coordinate(random);
        float cy = coordinate(random);
        float r = 10 + coordinate(random) * 0.4f;
        float a0 = angle(random);
        FloatPoint quad[4];
        for (int i = 0; i < 4; ++i)
        {
            // The corners follow one circle in rising angle, so the shape is convex. Moving the
            // odd corners by 0.3 radians turns the square into a longer rectangle.
            float a = a0 + float(i) * 1.5707963f + (i % 2 == 0 ? 0.0f : 0.3f);
            quad[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
        }
        context.PushClipQuad(quad);
        std::vector<RenderVertex> v = {V(coordinate(random), coordinate(random), 0, 0),
                                       V(coordinate(random), coordinate(random), 1, 0),
                                       V(coordinate(random), coordinate(random), 0, 1)};
        // Copied now because Clip rewrites v in place.
        FloatPoint triangle[3] = {{v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[2].x, v[2].y}};
        Clip(context, v);
        float expected = 0;
        for (float y = 0.25f; y < 100; y += 0.5f)
        {
            for (float x = 0.25f; x < 100; x += 0.5f)
            {
                if (inside(triangle, 3, x, y) && inside(quad, 4, x, y))
                {
                    // Samples lie 0.5 apart both ways, so each hit stands for 0.5 * 0.5 of area.
                    // The grid spans 0 to 100, which holds the whole triangle and so the whole
                    // intersection.
                    expected += 0.25f;
                }
            }
        }
        float area = Area(v);
        EXPECT_NEAR(expected, area, 2.0f + 0.05f * expected) << "trial " << trial;
        for (const RenderVertex& vertex : v)
        {
            EXPECT_TRUE(vertex.u >= 0.0f && vertex.u <= 1.0f && vertex.v >= 0.0f && vertex.v <= 1.0f);
        }
    }
}

TEST(RenderContextTest, ManyNestedRotatedClipsStayBoundedAndInside)
{
    CRenderContext context;
    for (int level = 0; level < 12; ++level)
    {
        float a = float(level) * 0.37f;
        FloatPoint quad[4];
        for (int i = 0; i < 4; ++i)
        {
            float t = a + float(i) * 1.5707963f;
            quad[i] = {50 + 45 * std::cos(t), 50 + 45 * std::sin(t)};
        }
        // Each square is turned 0.37 radians further about the same centre, so a cut can add
        // corners, and the count must still stay within the limit.
        context.PushClipQuad(quad);
        ASSERT_LE(context.GetClip()->Count(), CRenderContext::kMaxClipPoints);
    }
    std::vector<RenderVertex> v = Quad(0, 0, 100, 100);
    // Room for 24 vertices is 8 triangles; whatever the clip shape would need, the result has to
    // end on a whole triangle within that room.
    uint32_t n = Clip(context, v, 24);
    EXPECT_LE(n, 24u) << "never more than the caller's room";
    EXPECT_EQ(0u, n % 3);
}

} // namespace
} // namespace hx

/*
 * Keeps the stacks of drawing state and turns local vertices into clipped screen vertices.
 * PushClipQuad maps a quad through the current transform and the view and intersects it with the
 * current clip, so clips are stored in the same space that EmitVertices maps vertices into. The
 * view therefore has to be set before clips are pushed. An empty clip stack means unclipped
 * drawing, whereas a clip without points hides everything.
 */
#include "engine/graphics/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hx
{
namespace
{

// Compared with Edge::Distance, which grows with edge length: on an edge 100 pixels long it
// amounts to 0.001 pixel.
constexpr float kOnEdge = 0.1f;
// Tolerance in pixels for comparing coordinates directly.
constexpr float kSnap = 0.5f;
// Working room of the clipper: a convex subject gains at most one point per clip edge.
constexpr int32_t kWorkPoints = 2 * CRenderContext::kMaxClipPoints + 8;

struct Edge
{
    float a, b, c;
    // The signed distance times the edge's length, as a and b are not normalized. For the edge
    // (0,0) to (10,0) the point (5,2) gives -20.
    float Distance(FloatPoint p) const { return a * p.x + b * p.y + c; }
};

Edge MakeEdge(FloatPoint from, FloatPoint to)
{
    Edge e;
    e.a = to.y - from.y;
    e.b = from.x - to.x;
    e.c = -(e.a * from.x + e.b * from.y);
    return e;
}

// Edges of the clip with the inside on the non-negative side, whichever way it winds.
int32_t ClipEdges(const CRenderContext::ClipArea& clip, Edge* edges)
{
    const int32_t n = clip.Count();
    const FloatPoint* c = clip.points.data();
    // The sign tells the winding from the first three corners. The square (0,0), (10,0), (10,10),
    // (0,10) gives 100, so its corners are walked backwards; the first edge runs from (0,0) to
    // (0,10) and yields 10x, positive inside.
    float orientation = (c[2].y - c[0].y) * (c[1].x - c[0].x) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    bool forwards = orientation <= kOnEdge;
    for (int32_t e = 0; e < n; ++e)
    {
        if (forwards)
        {
            edges[e] = MakeEdge(c[(e + n - 1) % n], c[e]);
        }
        else
        {
            edges[e] = MakeEdge(c[(n - e) % n], c[(2 * n - e - 1) % n]);
        }
    }
    return n;
}

// Callers pass points on opposite sides, each at least kOnEdge away, so the divisor is not zero.
// Distances 30 and -10 give t = 0.75.
FloatPoint Crossing(FloatPoint p, float dp, FloatPoint q, float dq)
{
    float t = dp / (dp - dq);
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

float Clamp01(float v)
{
    if (!(v >= 0.0f))
    {
        return 0.0f; // also NaN
    }
    return v > 1.0f ? 1.0f : v;
}

// Texture coordinates on the plane through a triangle's three (x, y, u, v).
struct UvPlane
{
    RenderVertex v0;
    // Offsets of the second and third corners from the first; det is twice the triangle's signed
    // area.
    float dx1, dy1, dx2, dy2, det;
    float du1, dv1, du2, dv2;

    UvPlane(const RenderVertex* t)
        : v0(t[0]), dx1(t[1].x - t[0].x), dy1(t[1].y - t[0].y), dx2(t[2].x - t[0].x), dy2(t[2].y - t[0].y),
          det(dx1 * dy2 - dx2 * dy1), du1(t[1].u - t[0].u), dv1(t[1].v - t[0].v), du2(t[2].u - t[0].u),
          dv2(t[2].v - t[0].v)
    {
    }
    void At(FloatPoint p, float& u, float& v) const
    {
        // A triangle without area has no plane: it shows nothing, its first corner's UV will do.
        if (std::fabs(det) < 1e-9f)
        {
            u = Clamp01(v0.u);
            v = Clamp01(v0.v);
            return;
        }
        float px = p.x - v0.x;
        float py = p.y - v0.y;
        // l1 and l2 are the weights of the second and third corners. In the triangle (0,0),
        // (10,0), (0,10) the point (5,2) gets 0.5 and 0.2.
        float l1 = (px * dy2 - dx2 * py) / det;
        float l2 = (dx1 * py - px * dy1) / det;
        u = Clamp01(v0.u + l1 * du1 + l2 * du2);
        v = Clamp01(v0.v + l1 * dv1 + l2 * dv2);
    }
};

// Fields other than position and texture coordinates are taken over from tmpl without
// interpolation.
RenderVertex FromTemplate(const RenderVertex& tmpl, FloatPoint p, float u, float v)
{
    RenderVertex out = tmpl;
    out.x = p.x;
    out.y = p.y;
    out.u = u;
    out.v = v;
    return out;
}

} // namespace

CRenderContext::CRenderContext()
{
    Reset();
}

// Every stack except the clips gets a base entry, so Top has something to return. The view
// transform is left as it was.
void CRenderContext::Reset()
{
    m_Transforms.Clear();
    m_Colors.Clear();
    m_Clips.Clear();
    m_BlendModes.Clear();
    m_Shaders.Clear();
    m_Transforms.Push(Matrix3x3{});
    m_Colors.Push(Color16{255, 255, 255, 255});
    m_BlendModes.Push(2);
    m_Shaders.Push(nullptr);
}

void CRenderContext::PushAll()
{
    m_Transforms.PushCopy();
    m_Colors.PushCopy();
    m_BlendModes.PushCopy();
    if (HasClip())
    {
        m_Clips.PushCopy();
    }
    m_Shaders.PushCopy();
}

void CRenderContext::PopAll()
{
    m_Transforms.Pop();
    m_Colors.Pop();
    m_BlendModes.Pop();
    // Without a clip PushAll adds no entry. If PushClipQuad then creates the first one, this pop
    // removes it and drawing is unclipped again.
    if (HasClip())
    {
        m_Clips.Pop();
    }
    m_Shaders.Pop();
}

// Changes the top entry in place, so push a copy first if the earlier transform is needed again.
void CRenderContext::MultiplyTransform(const Matrix3x3& m)
{
    Matrix3x3 product;
    m.Multiply(product, m_Transforms.Top());
    m_Transforms.Top() = product;
}

// Scale first, then offset: with k.x = 2 and offset.x = 10, x = 5 lands on 20.
void CRenderContext::SetViewTransform(FloatPoint k, FloatPoint offset)
{
    m_View = Matrix3x3{};
    m_View.m00 = k.x;
    m_View.m11 = k.y;
    m_View.m20 = offset.x;
    m_View.m21 = offset.y;
}

// Adds an entry only when there is no clip yet. Otherwise it narrows the top one in place, and the
// wider clip comes back only if it was copied beforehand, as PushAll does.
void CRenderContext::PushClipQuad(const FloatPoint quad[4])
{
    Matrix3x3 m;
    m_Transforms.Top().Multiply(m, m_View);
    ClipArea q;
    for (int i = 0; i < 4; ++i)
    {
        q.points[size_t(i)] = m.TransformPoint(quad[i]);
    }
    // Index of the last point, so -1 marks a clip that shows nothing.
    q.last = 3;
    if (!HasClip())
    {
        m_Clips.Push(q);
        return;
    }
    ClipArea& top = m_Clips.Top();
    if (top.Count() == 0)
    {
        return;
    }
    if (top.Count() == 4)
    {
        bool same = true;
        for (size_t i = 0; i < 4 && same; ++i)
        {
            // A quad matching the current one corner for corner within half a pixel replaces it
            // without any clipping.
            same = std::fabs(q.points[i].x - top.points[i].x) < kSnap &&
                   std::fabs(q.points[i].y - top.points[i].y) < kSnap;
        }
        if (same)
        {
            top = q;
            return;
        }
    }
    FloatPoint out[kWorkPoints];
    int32_t n = top.Count() >= 3 ? ClipPoints(q.points.data(), 4, top, out, kWorkPoints) : 0;
    if (n < 3)
    {
        // The empty clip stays on the stack; removing it would make drawing unclipped.
        top.last = -1;
        return;
    }
    // Past the capacity some corners are dropped: the polygon of the rest lies inside the true
    // intersection, so the clip only gets tighter, never looser.
    n = std::min(n, kMaxClipPoints);
    std::copy(out, out + n, top.points.begin());
    top.last = n - 1;
}

// Cuts the subject against one clip edge after another, each pass reading the points the previous
// one left. Returns the number of points written to out, or 0 when nothing remains.
int32_t CRenderContext::ClipPoints(const FloatPoint* subject, int32_t subjectCount, const ClipArea& clip,
                                   FloatPoint* out, int32_t outCapacity)
{
    if (clip.Count() < 3 || subjectCount < 2)
    {
        return 0;
    }
    Edge edges[kMaxClipPoints];
    int32_t edgeCount = ClipEdges(clip, edges);
    FloatPoint bufferA[kWorkPoints];
    FloatPoint bufferB[kWorkPoints];
    FloatPoint* source = bufferA;
    FloatPoint* target = bufferB;
    int32_t count = std::min(subjectCount, kWorkPoints);
    std::copy(subject, subject + count, source);
    for (int32_t e = 0; e < edgeCount; ++e)
    {
        if (count < 2)
        {
            return 0;
        }
        const Edge& edge = edges[e];
        int32_t written = 0;
        auto emit = [&](FloatPoint p)
        {
            if (written < kWorkPoints)
            {
                target[written++] = p;
            }
        };
        // Starting from the last point includes the side that closes the polygon.
        FloatPoint prev = source[count - 1];
        float dPrev = edge.Distance(prev);
        for (int32_t i = 0; i < count; ++i)
        {
            FloatPoint cur = source[i];
            float dCur = edge.Distance(cur);
            // A point on the edge is emitted as it stands, and its neighbours add no crossing for
            // it, which would duplicate the point.
            if (std::fabs(dCur) < kOnEdge)
            {
                emit(cur);
            }
            else if (std::fabs(dPrev) >= kOnEdge)
            {
                if (dCur <= -kOnEdge)
                {
                    if (dPrev > -kOnEdge)
                    {
                        // Leaving the inside emits just the crossing; entering emits the crossing
                        // and then the point.
                        emit(Crossing(prev, dPrev, cur, dCur));
                    }
                }
                else
                {
                    if (dPrev <= -kOnEdge)
                    {
                        emit(Crossing(prev, dPrev, cur, dCur));
                    }
                    emit(cur);
                }
            }
            else if (dCur >= kOnEdge)
            {
                emit(cur);
            }
            prev = cur;
            dPrev = dCur;
        }
        // The swap after each pass also means that the final result is found in source.
        std::swap(source, target);
        count = written;
    }
    if (count < 2)
    {
        return 0;
    }
    count = std::min(count, outCapacity);
    std::copy(source, source + count, out);
    return count;
}

// Rewrites vertices and count in place. A count of 2 is treated as a line and larger counts as a
// triangle list, so strips and fans must be converted before they come here.
void CRenderContext::ClipPolygon(RenderVertex* vertices, uint32_t& count, uint32_t capacity) const
{
    const ClipArea* clip = GetClip();
    if (clip == nullptr)
    {
        return;
    }
    if (clip->Count() < 3)
    {
        count = 0;
        return;
    }
    if (count < 2)
    {
        return;
    }
    const FloatPoint* l = clip->points.data();
    // Accepts an upright rectangle whose first two corners share a horizontal side; other quads go
    // straight to the general clipping.
    if (clip->Count() == 4 && std::fabs(l[0].y - l[1].y) < kSnap && std::fabs(l[2].y - l[3].y) < kSnap &&
        std::fabs(l[0].x - l[3].x) < kSnap && std::fabs(l[1].x - l[2].x) < kSnap)
    {
        float xmin = std::min(l[0].x, l[1].x);
        float xmax = std::max(l[0].x, l[1].x);
        float ymin = std::min(l[0].y, l[2].y);
        float ymax = std::max(l[0].y, l[2].y);
        if (xmax - xmin < kSnap || ymax - ymin < kSnap)
        {
            count = 0;
            return;
        }
        bool allInside = true;
        bool anyRightOfMin = false;
        bool anyLeftOfMax = false;
        // These two flags follow the comparisons below: anyBelowMin records a y greater than ymin,
        // anyAboveMax a y less than ymax.
        bool anyBelowMin = false;
        bool anyAboveMax = false;
        for (uint32_t i = 0; i < count; ++i)
        {
            const RenderVertex& v = vertices[i];
            allInside = allInside && v.x >= xmin && v.x <= xmax && v.y >= ymin && v.y <= ymax;
            anyRightOfMin = anyRightOfMin || v.x > xmin;
            anyLeftOfMax = anyLeftOfMax || v.x < xmax;
            anyBelowMin = anyBelowMin || v.y > ymin;
            anyAboveMax = anyAboveMax || v.y < ymax;
        }
        if (allInside)
        {
            return;
        }
        // Everything lies on or beyond one side. For a clip starting at x = 0, vertices at -30,
        // -10 and 0 are dropped.
        if (!anyRightOfMin || !anyLeftOfMax || !anyBelowMin || !anyAboveMax)
        {
            count = 0;
            return;
        }
    }

    // From here on the output takes its remaining fields from the first vertex, while draws
    // returned above keep their own.
    const RenderVertex tmpl = vertices[0];
    if (count == 2)
    {
        // A line is clipped as a segment: as a degenerate triangle it would come back as three
        // vertices, and an odd vertex in a line list joins up with the next line drawn.
        Edge edges[kMaxClipPoints];
        int32_t edgeCount = ClipEdges(*clip, edges);
        FloatPoint a{vertices[0].x, vertices[0].y};
        FloatPoint b{vertices[1].x, vertices[1].y};
        float enter = 0.0f;
        float exit = 1.0f;
        for (int32_t e = 0; e < edgeCount; ++e)
        {
            float da = edges[e].Distance(a);
            float db = edges[e].Distance(b);
            bool aIn = da > -kOnEdge;
            bool bIn = db > -kOnEdge;
            if (!aIn && !bIn)
            {
                count = 0;
                return;
            }
            if (aIn && bIn)
            {
                continue;
            }
            // A segment from x = -5 to 15 against a clip from 0 to 10 gets enter = 0.25 and exit =
            // 0.75, which are x = 0 and x = 10.
            float t = da / (da - db);
            if (!aIn)
            {
                enter = std::max(enter, t);
            }
            else
            {
                exit = std::min(exit, t);
            }
        }
        // Enter past exit means that the line passes outside a corner of the clip.
        if (enter > exit || capacity < 2)
        {
            count = 0;
            return;
        }
        // Copied because vertices[0] is overwritten before the second end is computed.
        RenderVertex first = vertices[0];
        RenderVertex second = vertices[1];
        auto at = [&](float t)
        {
            FloatPoint p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            return FromTemplate(tmpl, p, Clamp01(first.u + t * (second.u - first.u)),
                                Clamp01(first.v + t * (second.v - first.v)));
        };
        vertices[0] = at(enter);
        vertices[1] = at(exit);
        return;
    }

    // The output can outgrow the input, so the input triangles are read from a copy.
    std::vector<RenderVertex>& input = m_ClipInput;
    input.assign(vertices, vertices + count);
    uint32_t written = 0;
    FloatPoint polygon[kWorkPoints];
    // One or two vertices left over after the last full triangle are ignored.
    for (uint32_t t = 0; t + 2 < uint32_t(input.size()); t += 3)
    {
        const RenderVertex* triangle = &input[t];
        FloatPoint corners[3] = {
            {triangle[0].x, triangle[0].y}, {triangle[1].x, triangle[1].y}, {triangle[2].x, triangle[2].y}};
        int32_t m = ClipPoints(corners, 3, *clip, polygon, kWorkPoints);
        if (m < 3)
        {
            continue;
        }
        UvPlane plane(triangle);
        // Splits the polygon into a fan around its first point: 5 corners become 3 triangles, or 9
        // vertices.
        for (int32_t k = 1; k + 1 < m; ++k)
        {
            // When the room runs out, the output ends on a whole triangle and the rest is left
            // out.
            if (written + 3 > capacity)
            {
                count = written;
                return;
            }
            for (FloatPoint p : {polygon[0], polygon[k], polygon[k + 1]})
            {
                float u = 0;
                float v = 0;
                plane.At(p, u, v);
                vertices[written++] = FromTemplate(tmpl, p, u, v);
            }
        }
    }
    count = written;
}

// The array must have room for capacity vertices, since clipping can raise count above its input
// value.
void CRenderContext::EmitVertices(RenderVertex* vertices, uint32_t& count, uint32_t capacity)
{
    Matrix3x3 m;
    m_Transforms.Top().Multiply(m, m_View);
    for (uint32_t i = 0; i < count; ++i)
    {
        RenderVertex& v = vertices[i];
        // Both old coordinates are saved because v.x is overwritten before v.y is computed.
        float x = v.x;
        float y = v.y;
        v.x = x * m.m00 + y * m.m10 + m.m20;
        v.y = x * m.m01 + y * m.m11 + m.m21;
    }
    ClipPolygon(vertices, count, capacity);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The half-pixel shift follows clipping, as the stored clip points do not include it.
        vertices[i].x -= 0.5f;
        vertices[i].y -= 0.5f;
    }
}

} // namespace hx

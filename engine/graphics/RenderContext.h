#pragma once

#include "engine/graphics/RenderVertex.h"
#include "engine/misc/Color16.h"
#include "engine/misc/FloatPoint.h"
#include "engine/misc/Matrix3x3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hx
{

// A pixel-shader entry of the render context: the id of a device shader. Nothing makes one.
struct ShaderRef
{
    int32_t id = 0;
};

// The drawing state of the renderer as fixed-depth stacks (transform, colour, clip polygon,
// blend mode, shader entry) plus the view transform from design units to window pixels. Also
// turns the vertices of every draw into window pixels: transform, clip, half-pixel shift.
// Main thread only; no allocation.
class CRenderContext
{
public:
    static constexpr int32_t kDepth = 32;
    // A clip is the intersection of convex quads; each nested rotated quad can add four corners.
    static constexpr int32_t kMaxClipPoints = 32;

    struct ClipArea
    {
        std::array<FloatPoint, kMaxClipPoints> points{};
        int32_t last = -1; // -1: the empty polygon, which hides everything
        int32_t Count() const { return last + 1; }
    };

    template <typename T, int32_t Floor> class Stack
    {
    public:
        void Clear()
        {
            m_Top = -1;
            m_Overflow = 0;
        }
        void Push(const T& value)
        {
            // Past the depth the top is shared by the deeper levels; the count keeps pops balanced.
            if (m_Top + 1 < kDepth)
            {
                m_Entries[size_t(++m_Top)] = value;
            }
            else
            {
                ++m_Overflow;
            }
        }
        void PushCopy()
        {
            if (m_Top >= 0)
            {
                Push(m_Entries[size_t(m_Top)]);
            }
        }
        void Pop()
        {
            if (m_Overflow > 0)
            {
                --m_Overflow;
            }
            else if (m_Top > Floor)
            {
                --m_Top;
            }
        }
        bool Empty() const { return m_Top < 0; }
        int32_t Depth() const { return m_Top + 1 + m_Overflow; }
        T& Top() { return m_Entries[size_t(m_Top < 0 ? 0 : m_Top)]; }
        const T& Top() const { return m_Entries[size_t(m_Top < 0 ? 0 : m_Top)]; }

    private:
        std::array<T, kDepth> m_Entries{};
        int32_t m_Top = -1;
        int32_t m_Overflow = 0;
    };

    CRenderContext();

    // One default entry per stack: identity, opaque white, blend 2, no shader; no clip.
    void Reset();
    void PushAll();
    void PopAll();

    void PushTransform() { m_Transforms.PushCopy(); }
    void PopTransform() { m_Transforms.Pop(); }
    // top := m x top (m applies first).
    void MultiplyTransform(const Matrix3x3& m);
    Matrix3x3* GetTransform() { return &m_Transforms.Top(); }

    void PushColor() { m_Colors.PushCopy(); }
    void PopColor() { m_Colors.Pop(); }
    void SetColor(const Color16& color) { m_Colors.Top() = color; }
    Color16* GetColor() { return &m_Colors.Top(); }

    void PushBlendMode() { m_BlendModes.PushCopy(); }
    void PopBlendMode() { m_BlendModes.Pop(); }
    void SetBlendMode(int32_t mode) { m_BlendModes.Top() = mode; }
    int32_t GetBlendMode() const { return m_BlendModes.Top(); }

    const ShaderRef* GetShader() const { return m_Shaders.Top(); }

    // View = scale by k, then move by offset.
    void SetViewTransform(FloatPoint k, FloatPoint offset);
    const Matrix3x3& GetViewTransform() const { return m_View; }

    // Narrows the clip to the quad (design units, through the current and view transforms).
    void PushClipQuad(const FloatPoint quad[4]);
    bool HasClip() const { return !m_Clips.Empty(); }
    const ClipArea* GetClip() const { return m_Clips.Empty() ? nullptr : &m_Clips.Top(); }
    int32_t GetClipDepth() const { return m_Clips.Depth(); }

    // Transforms, clips and shifts the list in place. capacity bounds the clipped result: fan
    // triangles that would not fit are left out.
    void EmitVertices(RenderVertex* vertices, uint32_t& count, uint32_t capacity);
    // Clips a triangle list, or one line (two vertices), in window pixels against the top clip.
    // A line stays a line: 0 or 2 vertices come back.
    void ClipPolygon(RenderVertex* vertices, uint32_t& count, uint32_t capacity) const;

    // Clips the convex (or any) subject polygon against the convex clip; used by the particle
    // renderer too. Returns the point count of out (0 when less than a segment is left).
    static int32_t ClipPoints(const FloatPoint* subject, int32_t subjectCount, const ClipArea& clip,
                              FloatPoint* out, int32_t outCapacity);

private:
    Stack<Matrix3x3, 0> m_Transforms;
    Stack<Color16, 0> m_Colors;
    Stack<ClipArea, -1> m_Clips;
    Stack<int32_t, 0> m_BlendModes;
    Stack<const ShaderRef*, 0> m_Shaders;
    Matrix3x3 m_View;
    // Copy of the list being clipped; grows to the largest draw once, then stays.
    mutable std::vector<RenderVertex> m_ClipInput;
};

} // namespace hx
